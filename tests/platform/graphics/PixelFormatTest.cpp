/*
 * Checks how device-independent bitmaps store their rows, how colours survive a change of pixel
 * format, how the nearest palette entry is chosen, and how a QImage looks onto the same pixels.
 * Sample makes a small 32-bit block and converts it to the format under test. PixelAt decodes a
 * stored row back to 32-bit colours, so that the tests can compare pixels without regard to the
 * format.
 */
#include "platform/graphics/DibSection.h"
#include "platform/graphics/Palette.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A 5 x 3 block of varied colours (blue, green, red per pixel), in Format.
HBITMAP Sample(TPixelFormat format, TColorTable table = {})
{
    auto rgb = std::make_shared<TDibSection>(5, 3, TPixelFormat::pf32bit);
    const uint32_t colors[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xC0C0C0, 0x800000};
    // Each row starts two colours further on, so the block holds all eight: row 1 runs from red to
    // light grey, and row 2 from blue past dark red (index 7) round to black.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            reinterpret_cast<uint32_t*>(rgb->ScanLine(y))[x] = colors[(x + 2 * y) % 8];
    return rgb->Converted(format, std::move(table));
}

// Gives the colour as 0xRRGGBB. The fourth byte is masked off, as it carries no colour.
uint32_t PixelAt(const TDibSection& dib, int x, int y)
{
    std::vector<uint32_t> row(static_cast<size_t>(dib.Width()));
    DecodeScanLine(dib.ScanLine(y), dib.Format(), dib.ColorTable(), row.data(), dib.Width());
    return row[static_cast<size_t>(x)] & 0xFFFFFF;
}

} // namespace

TEST(PixelFormat, RowsAreDwordAlignedAndCountedFromTheTop)
{
    // A row's bits are rounded up to whole groups of 32: 33 bits take 8 bytes, 5 * 24 = 120 bits
    // take 16, and 3 * 16 = 48 bits take 8.
    EXPECT_EQ(BytesPerScanline(5, 1), 4);
    EXPECT_EQ(BytesPerScanline(33, 1), 8);
    EXPECT_EQ(BytesPerScanline(5, 4), 4);
    EXPECT_EQ(BytesPerScanline(5, 24), 16);
    EXPECT_EQ(BytesPerScanline(3, 16), 8);
    TDibSection dib(5, 3, TPixelFormat::pf24bit);
    EXPECT_EQ(dib.Stride(), 16);
    // Two strides of 16, and positive: lower rows lie at higher addresses.
    EXPECT_EQ(dib.ScanLine(2) - dib.ScanLine(0), 32);
    dib.ScanLine(0)[0] = 0x11; // blue of the top left pixel
    dib.ScanLine(0)[2] = 0x33; // its red
    EXPECT_EQ(PixelAt(dib, 0, 0), 0x330011u);
}

TEST(PixelFormat, ConversionsKeepEveryColourTheTargetCanHold)
{
    const HBITMAP reference = Sample(TPixelFormat::pf24bit);
    // Exact for these colours in every format: black, white, primaries, greys and the VGA maroon.
    for (TPixelFormat format : {TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf15bit,
                                TPixelFormat::pf16bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        const HBITMAP there = reference->Converted(format);
        const HBITMAP back = there->Converted(TPixelFormat::pf24bit);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint32_t expected = PixelAt(*reference, x, y);
                const uint32_t got = PixelAt(*back, x, y);
                // In five bits 0x80 becomes 10000, and widening it again fills the three low bits
                // in some way. The mask 0xF8 drops those bits from both sides.
                if (format == TPixelFormat::pf15bit || format == TPixelFormat::pf16bit) {
                    // Five or six bits per channel: the top bits survive.
                    EXPECT_EQ(got & 0xF8F8F8, expected & 0xF8F8F8) << x << "," << y;
                } else if (format == TPixelFormat::pf4bit && expected == 0x808080) {
                    EXPECT_EQ(got, 0x808080u);
                } else {
                    EXPECT_EQ(got, expected) << x << "," << y;
                }
            }
    }
    const HBITMAP mono = reference->Converted(TPixelFormat::pf1bit);
    EXPECT_EQ(PixelAt(*mono, 0, 0), 0u);
    EXPECT_EQ(PixelAt(*mono, 1, 0), 0xFFFFFFu);
    // 0xC0 is 192 away from black in each channel but just 63 from white.
    EXPECT_EQ(PixelAt(*mono, 4, 1), 0xFFFFFFu) << "light grey is nearer to white";
    EXPECT_EQ(PixelAt(*mono, 3, 2), 0u) << "dark red is nearer to black";
}

TEST(PixelFormat, IndexedRowsPackMostSignificantBitsFirst)
{
    // The five pixels take the top five bits of the row's first byte, hence the mask 0xF8; the
    // pattern 01000 there reads 0x40.
    const HBITMAP mono = Sample(TPixelFormat::pf1bit);
    // Row 0: black, white, red, green, blue -> 0 1 0 0 0 (the primaries are nearer black).
    EXPECT_EQ(mono->ScanLine(0)[0] & 0xF8, 0x40);
    TColorTable grey;
    for (int i = 0; i < 256; ++i)
        grey.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0});
    const HBITMAP eight = Sample(TPixelFormat::pf8bit, grey);
    EXPECT_EQ(eight->ScanLine(1)[3], 0x80) << "grey 128 takes the grey entry 128";
    // For a grey g the squared distance to pure green is 2 * g * g + (255 - g) * (255 - g), which
    // is least at g = 255 / 3 = 85.
    EXPECT_EQ(eight->ScanLine(1)[1], 85) << "pure green is nearest to grey 85";
    const HBITMAP four = Sample(TPixelFormat::pf4bit);
    EXPECT_EQ(four->ScanLine(0)[0] >> 4, 0) << "black is VGA entry 0, in the high nibble";
    EXPECT_EQ(four->ScanLine(0)[0] & 0x0F, 15) << "white is VGA entry 15";
}

TEST(PixelFormat, NearestPaletteEntryPrefersTheLowerIndexOnATie)
{
    // Entries hold blue first and red third, whereas the matcher takes red first. Entries 2 and 3
    // are equal, so the lookups of 100 and 110 must settle on index 2.
    TColorTable table{{0, 0, 0, 0}, {0, 0, 200, 0}, {0, 0, 100, 0}, {0, 0, 100, 0}};
    TPaletteMatcher matcher(table);
    EXPECT_EQ(matcher.Nearest(150, 0, 0), 1) << "150 lies 50 from 200 and 100: the lower index wins";
    EXPECT_EQ(matcher.Nearest(110, 0, 0), 2);
    EXPECT_EQ(matcher.Exact(100, 0, 0), 2);
    // Exact accepts no near miss: 101 is one off entry 2 and yields -1.
    EXPECT_EQ(matcher.Exact(101, 0, 0), -1);
    EXPECT_EQ(GetNearestPaletteIndex(PaletteOfColorTable(table), RGB(190, 0, 0)), 1);
}

TEST(PixelFormat, QImageViewsShareThePixels)
{
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf8bit, TPixelFormat::pf15bit,
                                TPixelFormat::pf16bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        HBITMAP dib = Sample(format);
        const QImage view = ImageOfDib(dib);
        // Equal addresses show that the view is no copy.
        EXPECT_EQ(view.constBits(), dib->Bits());
        EXPECT_EQ(view.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(view.pixel(0, 0) & 0xFFFFFF, 0u);
    }
    HBITMAP dib = Sample(TPixelFormat::pf24bit);
    QImage view = ImageOfDib(dib);
    // Gives up the test's own handle, so the view must hold a share in the pixels for the next
    // read to be valid.
    dib.reset();
    EXPECT_EQ(view.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu) << "the view keeps the pixels alive";
    // QImage has no format of four bits per pixel, so this image is spread out to one byte per
    // pixel and cannot share the bitmap's rows.
    const QImage four = ImageOfDib(Sample(TPixelFormat::pf4bit));
    EXPECT_EQ(four.format(), QImage::Format_Indexed8);
    EXPECT_EQ(four.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
}
