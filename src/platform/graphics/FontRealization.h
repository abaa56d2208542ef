#pragma once
// A logical font made concrete for one device scale: the installed face at a whole
// pixel size, its metrics, and the outlines and widths of its glyphs in the font's
// own frame (x along the baseline, y downward, the pen at the origin). Vertical ("@")
// faces take the face's vertical forms where it has them and turn those and the glyphs
// of the other full-width characters a quarter turn counter-clockwise in that frame, so
// that they stand upright once the baseline runs downward. Bold and italic are
// synthesised where the face has no such style. Realized fonts are cached per thread.

#include "platform/graphics/FontVerticalForms.h"
#include "platform/graphics/GdiObjects.h"

#include <QPainterPath>
#include <QRawFont>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vcl {

struct TGlyphInfo {
    QPainterPath Outline; // in the font's frame
    int Advance = 0;      // whole device pixels
    QRectF Ink;           // bounds of the outline (empty for blank glyphs)
};

class TRealizedFont {
public:
    TRealizedFont(const TLogFont& logFont, double scaleX, double scaleY);

    const TLogFont& LogFont() const { return FLogFont; }
    int EmHeight() const { return FEm; }
    int Ascent() const { return FAscent; }
    int Descent() const { return FDescent; }
    int Height() const { return FAscent + FDescent; }
    int InternalLeading() const { return Height() - FEm; }
    int ExternalLeading() const { return FExternalLeading; }
    int AveCharWidth() const { return FAveCharWidth; }
    int MaxCharWidth() const { return FMaxCharWidth; }
    int Weight() const { return FLogFont.lfWeight == 0 ? 400 : FLogFont.lfWeight; }
    bool Vertical() const { return FVertical; }
    // The escapement as an angle in degrees, counter-clockwise on the page.
    double Escapement() const { return FLogFont.lfEscapement / 10.0; }
    double UnderlinePosition() const { return FUnderlinePosition; } // below the baseline
    double StrikeOutPosition() const { return FStrikeOutPosition; } // above the baseline
    double LineThickness() const { return FLineThickness; }

    // The glyph of a character (a code point), or of a glyph index.
    const TGlyphInfo& Glyph(char32_t ch);
    const TGlyphInfo& GlyphByIndex(uint32_t index);

private:
    TGlyphInfo MakeGlyph(uint32_t index, bool turn);

    TLogFont FLogFont;
    QRawFont FRaw;
    int FEm = 0;
    int FAscent = 0;
    int FDescent = 0;
    int FExternalLeading = 0;
    int FAveCharWidth = 0;
    int FMaxCharWidth = 0;
    double FWidthScale = 1;
    bool FVertical = false;
    bool FSynthBold = false;
    bool FSynthItalic = false;
    double FUnderlinePosition = 0;
    double FStrikeOutPosition = 0;
    double FLineThickness = 1;
    std::unique_ptr<TVerticalForms> FVerticalForms;
    std::unordered_map<char32_t, TGlyphInfo> FByChar;
    std::unordered_map<uint32_t, TGlyphInfo> FByIndex;
};

// The realized font of a DC font at the DC's scale (cached for the calling thread).
TRealizedFont& RealizeFont(const TLogFont& logFont, double scaleX, double scaleY);

} // namespace vcl
