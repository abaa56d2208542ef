#pragma once
// The pixel storage behind bitmaps and memory device contexts: a block of DWORD-aligned
// rows, top row first, in one of the DIB pixel formats, with its colour table.
// HBITMAP is a shared handle to one; device contexts select it, bitmaps own it.

#include "platform/graphics/PixelFormat.h"

#include <QImage>

#include <memory>

namespace vcl {

class TDibSection {
public:
    // A zero-filled block; Format must be one of pf1bit .. pf32bit (pfDevice is
    // taken as pf32bit). Indexed formats get Colors, or DefaultColorTable when empty.
    // Fails with EOutOfResources when the block cannot be allocated.
    TDibSection(int width, int height, TPixelFormat format, TColorTable colors = {});
    TDibSection(const TDibSection&) = delete;
    TDibSection& operator=(const TDibSection&) = delete;
    ~TDibSection();

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TPixelFormat Format() const { return FFormat; }
    int BitCount() const { return BitsPerPixel(FFormat); }
    int Stride() const { return FStride; }
    size_t SizeImage() const { return static_cast<size_t>(FStride) * static_cast<size_t>(FHeight); }
    uint8_t* Bits() { return FBits; }
    const uint8_t* Bits() const { return FBits; }
    // Row Y counted from the top; no range check.
    uint8_t* ScanLine(int y) { return FBits + static_cast<ptrdiff_t>(y) * FStride; }
    const uint8_t* ScanLine(int y) const { return FBits + static_cast<ptrdiff_t>(y) * FStride; }
    TColorTable& ColorTable() { return FColors; }
    const TColorTable& ColorTable() const { return FColors; }
    // A device bitmap (DDB) rather than a DIB section. Monochrome device bitmaps take
    // the text and background colours of the target when they are copied to colour.
    bool IsDevice() const { return FDevice; }
    void SetDevice(bool device) { FDevice = device; }

    std::shared_ptr<TDibSection> Clone() const;
    // A copy in another format; colours that an indexed format cannot hold take the
    // nearest entry of Colors (or of the default table of that format when empty).
    std::shared_ptr<TDibSection> Converted(TPixelFormat format, TColorTable colors = {}) const;

private:
    int FWidth;
    int FHeight;
    TPixelFormat FFormat;
    int FStride;
    uint8_t* FBits = nullptr;
    TColorTable FColors;
    bool FDevice = false;
};
using HBITMAP = std::shared_ptr<TDibSection>;

// The colour table a new bitmap of an indexed format gets: black and white for one
// bit, the sixteen VGA colours for four, our halftone palette for eight.
TColorTable DefaultColorTable(TPixelFormat format);

// The pixels as a QImage that shares the block (and keeps it alive) where Qt has the
// format: 1 bit (Mono), 8 bits (Indexed8), 15 bits (RGB555), 16 bits (RGB16),
// 24 bits (BGR888), 32 bits (RGB32; Qt ignores the fourth byte). 4-bit pixels are
// copied into an Indexed8 image.
QImage ImageOfDib(const HBITMAP& dib);
// The same view without keeping the block alive: valid while Dib is unchanged.
QImage BorrowedImageOf(const TDibSection& dib);
// A new block holding the image's pixels in Format (pfCustom: the format nearest to
// the image's own). Fails with EOutOfResources when the block cannot be allocated.
HBITMAP DibOfImage(const QImage& image, TPixelFormat format = TPixelFormat::pfCustom);

} // namespace vcl
