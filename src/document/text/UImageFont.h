#pragma once
// Image fonts: decorative letters drawn from glyph pictures instead of a font. The
// glyphs are the pictures of one shared file image pack over every file of the
// image-font folder and its sub-folders, sorted by full path; font number N (from 1)
// takes the 64 pictures from (N - 1) x 64 on, in glyph order.
//
// TImageFont measures and draws a line of such glyphs at a glyph height in logical
// units; its change notifier announces every change of the font number or the height.

#include "foundation/UChangeNotify.h"

#include "platform/core/Persistent.h"
#include "platform/core/Types.h"

#include <QString>
#include <QStringView>

namespace vcl {
class TCanvas;
}

class TFileImagePack;

// The characters with glyphs, in glyph order.
inline constexpr int ImageFontGlyphCount = 64;
QStringView ImageFontGlyphs();
// The position of Ch in the glyph order; -1 for any other character.
int GlyphIndex(QStringView ch);

// The glyph pack, made on first use: cache limit 64, every picture transparent with
// colour $F0F0F0, the files of "$(ImageFontFolder:inessential)" (or "Data\Font") as the
// frame's material locator finds them. When the folder is not found (the locator's disc
// prompt is shown once and given up), or there is no frame, the pack stays without files.
TFileImagePack& ImageFontPack();
// Frees the glyph pack (at shut-down, and at the latest when the application object
// goes); the next use makes and fills it again.
void FinalizeImageFont();

class TImageFont : public vcl::TPersistent {
    VCL_CLASS(TImageFont, vcl::TPersistent)

    // Font number 0 until set, height 16.
    TImageFont();
    ~TImageFont() override;

    // Answers IBroadcaster with the change notifier.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;
    IChangeNotify& ChangeNotify() { return FNotifier; }

    int FontNo() const { return FFontNo; }
    // When it differs: stored and announced as a change.
    void SetFontNo(int value);
    // The glyph height in logical units.
    int Height() const { return FHeight; }
    void SetHeight(int value);

    // The pack's picture of glyph Glyph in this font: (Glyph + FontNo x 64 - 64) modulo
    // the number of pictures, taken into 0..count - 1 for any font number; -1 when the
    // pack has no pictures.
    int PictureIndex(int glyph) const;
    // Height x the glyph picture's width scaled to Height; Height div 3 wide for a
    // character without a glyph or without a picture.
    vcl::TSize GetCharSize(QStringView ch) const;
    // The widths summed, the largest height.
    vcl::TSize TextExtent(QStringView text) const;
    // The glyph stretched into its size at (X, Y); nothing for a character without one.
    // The advance: the width of GetCharSize.
    int DrawChar(vcl::TCanvas& canvas, int x, QStringView ch, int y) const;
    // DrawChar for each character, X advancing by each advance.
    void TextOut(vcl::TCanvas& canvas, int x, QStringView text, int y) const;
    // Asks the pack for the height of the font's first picture, so that the pack is made
    // and filled before the first paint.
    void Preload() const;

protected:
    // Onto another image font: the font number and the height through its setters.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    // The picture of Ch's glyph; -1 for a character without one or an empty pack.
    int PictureOf(QStringView ch) const;

    TChangeNotify FNotifier;
    int FFontNo = 0;
    int FHeight = 16;
};
