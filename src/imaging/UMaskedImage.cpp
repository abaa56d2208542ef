/*
 * Draws a bitmap with one colour transparent, using a one-bit mask and a copy of the image whose
 * transparent pixels are white. Two stale flags decide what Update rebuilds, the mask first
 * because the masked copy is made from it. Draw rebuilds nothing, so Update has to run before it
 * once Invalidate has set the flags.
 */
#include "imaging/UMaskedImage.h"

#include "platform/graphics/Blitting.h"
#include "platform/graphics/Canvas.h"

#include <vector>

using namespace vcl;

void TMaskedImage::Assign(const TMaskedImage& source)
{
    FMaskStale = source.FMaskStale;
    FImageStale = source.FImageStale;
}

void TMaskedImage::Invalidate()
{
    FMaskStale = true;
    FImageStale = true;
}

void TMaskedImage::CreateMask(TBitmap* graphic, TBitmap* mask, TColor color)
{
    mask->SetHandle(nullptr);
    mask->SetMonochrome(true);
    const int width = graphic->Width(), height = graphic->Height();
    mask->SetSize(width, height);
    // Drops the high byte, so the comparison is on red, green and blue alone; 0x00FF00FF gives red
    // 255, green 0, blue 255.
    color &= 0xFFFFFF;
    const uint8_t red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
    const int stride = BytesPerScanline(width, 1);
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
    // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with 0x80 >> 2 = 0x20. Bits
    // left at zero mean opaque.
    auto mark = [&](int x, int y) { bits[static_cast<size_t>(y) * stride + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7)); };
    const TBitmap& source = *graphic;
    switch (graphic->PixelFormat()) {
    case TPixelFormat::pf8bit: {
        const HPALETTE palette = graphic->Palette();
        // The nearest entry need not be equal, so it is read back and compared before its index is
        // used.
        const int index = GetNearestPaletteIndex(palette, color);
        TPaletteEntry entry;
        if (index < 0 || GetPaletteEntries(palette, index, 1, &entry) != 1 || entry.peRed != red ||
            entry.peGreen != green || entry.peBlue != blue)
            break; // the colour is not in the palette: nothing is transparent
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = source.ScanLine(y);
            for (int x = 0; x < width; ++x)
                if (row[x] == index)
                    mark(x, y);
        }
        break;
    }
    case TPixelFormat::pf24bit:
    case TPixelFormat::pf32bit: {
        const int bytes = graphic->PixelFormat() == TPixelFormat::pf24bit ? 3 : 4;
        for (int y = 0; y < height; ++y) {
            const uint8_t* p = source.ScanLine(y);
            // Channels lie in blue, green, red order; the fourth byte of a 32-bit pixel is skipped
            // and has no say in the match.
            for (int x = 0; x < width; ++x, p += bytes)
                if (p[0] == blue && p[1] == green && p[2] == red)
                    mark(x, y);
        }
        break;
    }
    default:
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((graphic->Canvas()->Pixels(x, y) & 0xFFFFFF) == color)
                    mark(x, y);
    }
    for (int y = 0; y < height; ++y)
        std::copy_n(bits.data() + static_cast<size_t>(y) * stride, stride, mask->ScanLine(y));
}

TMaskedImageNT::TMaskedImageNT()
{
    FMask.SetMonochrome(true);
}

void TMaskedImageNT::Assign(const TMaskedImage& source)
{
    if (const auto* same = dynamic_cast<const TMaskedImageNT*>(&source)) {
        FMask.Assign(&same->FMask);
        FMaskedBits.Assign(&same->FMaskedBits);
    }
    TMaskedImage::Assign(source);
}

void TMaskedImageNT::UpdateMask(TBitmap* graphic, TColor transparentColor)
{
    // The colour is looked at only when the mask is stale; passing a new colour alone changes
    // nothing.
    if (!FMaskStale)
        return;
    TBitmap mask;
    CreateMask(graphic, &mask, transparentColor);
    FMask.Assign(&mask);
    FMaskStale = false;
}

void TMaskedImageNT::Update(TBitmap* bitmap, TColor transparentColor)
{
    UpdateMask(bitmap, transparentColor);
    if (!FImageStale)
        return;
    TBitmap image;
    image.Assign(bitmap);
    image.SetTransparent(false);
    image.SetPixelFormat(TPixelFormat::pf24bit);
    // The mask ORed over the pixels: white (set) bits make transparent pixels white.
    TCanvas* canvas = image.Canvas();
    canvas->SetCopyMode(cmSrcPaint);
    SetStretchBltMode(canvas->Handle(), COLORONCOLOR);
    canvas->CopyRect(TRect{0, 0, image.Width(), image.Height()}, *FMask.Canvas(),
                     TRect{0, 0, FMask.Width(), FMask.Height()});
    FMaskedBits.Assign(&image);
    FImageStale = false;
}

namespace {

// Stretches Source into Rect of Canvas with Rop, keeping the DC's colours, inside the
// canvas's change notifications (which make a shared bitmap's pixels its own first).
void StretchWithRop(TCanvas& canvas, const TRect& rect, TBitmap& source, TCopyMode rop)
{
    canvas.SetCopyMode(rop);
    if (canvas.OnChanging)
        canvas.OnChanging(&canvas);
    StretchBlt(canvas.Handle(), rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
               source.Canvas()->Handle(), 0, 0, source.Width(), source.Height(), static_cast<uint32_t>(rop));
    if (canvas.OnChange)
        canvas.OnChange(&canvas);
}

} // namespace

void TMaskedImageNT::Draw(TCanvas& canvas, const TRect& rect)
{
    if (FMask.Empty() || FMaskedBits.Empty())
        return;
    SetStretchBltMode(canvas.Handle(), COLORONCOLOR);
    // With black text and white background colours, target OR NOT mask whitens the opaque area and
    // keeps the target where mask bits are set. The AND must come second: it puts image pixels
    // over the white, and white ones keep the target, as 0x336699 AND 0xFFFFFF = 0x336699.
    StretchWithRop(canvas, rect, FMask, cmMergePaint);
    StretchWithRop(canvas, rect, FMaskedBits, cmSrcAnd);
}

void TMaskedImageNT::SetMask(TBitmap* mask)
{
    // A mask given from outside counts as current, so the next Update keeps it, ignores its colour
    // argument and rebuilds only the masked copy.
    FMask.Assign(mask);
    FMaskStale = false;
    FImageStale = true;
}

void TMaskedImageNT::GetMask(TBitmap* mask)
{
    mask->Assign(&FMask);
}
