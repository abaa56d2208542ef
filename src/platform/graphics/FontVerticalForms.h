#pragma once
// The vertical forms a face itself offers for vertical text: the glyphs its OpenType
// 'vert' feature puts in place of punctuation, brackets, the long vowel mark, small
// kana and the like (shaped top to bottom with HarfBuzz, one character at a time).
// The glyphs stand upright and sit where vertical typesetting wants them.

#include <QRawFont>

#include <cstdint>
#include <memory>

struct hb_font_t;

namespace vcl {

class TVerticalForms {
public:
    explicit TVerticalForms(const QRawFont& font);
    ~TVerticalForms();
    TVerticalForms(const TVerticalForms&) = delete;
    TVerticalForms& operator=(const TVerticalForms&) = delete;

    // Whether the face has a 'vert' feature at all.
    bool Available() const { return FAvailable; }
    // The glyph index of Ch's vertical form, or 0 when the face has none.
    uint32_t VerticalGlyph(char32_t ch) const;

private:
    hb_font_t* FFont = nullptr;
    bool FAvailable = false;
};

// Whether the installed family can draw vertical forms.
bool FamilyHasVerticalForms(const QString& family);

} // namespace vcl
