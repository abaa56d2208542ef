#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/DibSection.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/Region.h"

#include "support/TestBitmaps.h"

#include <QThreadPool>

#include <cstring>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

std::unique_ptr<TBitmap> Make(TPixelFormat format, int width, int height, std::initializer_list<TColor> pixels)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    int i = 0;
    for (TColor c : pixels) {
        bitmap->Canvas()->SetPixels(i % width, i / width, c);
        ++i;
    }
    return bitmap;
}

TColor At(TBitmap& bitmap, int x, int y)
{
    return bitmap.Canvas()->Pixels(x, y);
}

} // namespace

TEST(Blitter, EveryRasterOperationOnTwoPixels)
{
    // Source: black, white; destination: white, black (as bytes 00 and FF); the brush
    // (pattern) is a solid $0F0F0F.
    constexpr TColor P = RGB(0x0F, 0x0F, 0x0F);
    const struct {
        uint32_t Rop;
        TColor First, Second;
    } cases[] = {
        {SRCCOPY, clBlack, clWhite},
        {SRCAND, clBlack, clBlack},
        {SRCPAINT, clWhite, clWhite},
        {SRCINVERT, clWhite, clWhite},
        {NOTSRCCOPY, clWhite, clBlack},
        {MERGEPAINT, clWhite, clBlack},
        {PATINVERT, RGB(0xF0, 0xF0, 0xF0), P},
        {PATCOPY, P, P},
        {WHITENESS, clWhite, clWhite},
        {BLACKNESS, clBlack, clBlack},
        {DSTINVERT, clBlack, clWhite},
        {SRCERASE, clBlack, clWhite},
        {MERGECOPY, clBlack, P},
    };
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit, TPixelFormat::pf8bit}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.Rop << " format " << static_cast<int>(format));
            auto source = Make(TPixelFormat::pf24bit, 2, 1, {clBlack, clWhite});
            auto dest = std::make_unique<TBitmap>();
            dest->SetPixelFormat(format);
            if (format == TPixelFormat::pf8bit) {
                // Grey entries equal to their index: bitwise operations on indices act as on colours.
                std::vector<TPaletteEntry> grey;
                for (int i = 0; i < 256; ++i)
                    grey.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0});
                dest->SetPalette(CreatePalette(grey));
            }
            dest->SetSize(2, 1);
            dest->Canvas()->SetPixels(0, 0, clWhite);
            dest->Canvas()->SetPixels(1, 0, clBlack);
            dest->Canvas()->Brush()->SetColor(P);
            dest->Canvas()->RequiredState({TCanvasState::csHandleValid, TCanvasState::csBrushValid});
            ASSERT_TRUE(BitBlt(dest->Canvas()->Handle(), 0, 0, 2, 1, source->Canvas()->Handle(), 0, 0, c.Rop));
            EXPECT_EQ(At(*dest, 0, 0), c.First);
            EXPECT_EQ(At(*dest, 1, 0), c.Second);
        }
    }
}

TEST(Blitter, StretchingTakesThePixelUnderEachCentre)
{
    auto source = Make(TPixelFormat::pf24bit, 3, 1, {clRed, clLime, clBlue});
    auto dest = Make(TPixelFormat::pf24bit, 9, 2, {});
    HDC dc = dest->Canvas()->Handle();
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, 9, 1, source->Canvas()->Handle(), 0, 0, 3, 1, SRCCOPY);
    const TColor grown[] = {clRed, clRed, clRed, clLime, clLime, clLime, clBlue, clBlue, clBlue};
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(At(*dest, x, 0), grown[x]) << x;
    // Mirrored: a negative destination width turns the row around.
    StretchBlt(dc, 3, 1, -3, 1, source->Canvas()->Handle(), 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(At(*dest, 0, 1), clBlue);
    EXPECT_EQ(At(*dest, 2, 1), clRed);
    // Shrinking by two keeps every other pixel (the centre of 0..1 is 1).
    auto wide = Make(TPixelFormat::pf24bit, 4, 1, {clRed, clLime, clBlue, clYellow});
    StretchBlt(dc, 0, 0, 2, 1, wide->Canvas()->Handle(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(At(*dest, 0, 0), clLime);
    EXPECT_EQ(At(*dest, 1, 0), clYellow);
    // The halftone mode averages when shrinking.
    SetStretchBltMode(dc, HALFTONE);
    auto pair = Make(TPixelFormat::pf24bit, 2, 1, {clBlack, clWhite});
    StretchBlt(dc, 0, 0, 1, 1, pair->Canvas()->Handle(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(At(*dest, 0, 0), RGB(128, 128, 128));
}

TEST(Blitter, MonochromeBitmapsUseTheTextAndBackgroundColours)
{
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(2, 1);
    mask.Canvas()->SetPixels(0, 0, clBlack);
    mask.Canvas()->SetPixels(1, 0, clWhite);
    auto dest = Make(TPixelFormat::pf24bit, 2, 1, {});
    HDC dc = dest->Canvas()->Handle();
    SetTextColor(dc, clRed);
    SetBkColor(dc, clBlue);
    BitBlt(dc, 0, 0, 2, 1, mask.Canvas()->Handle(), 0, 0, SRCCOPY);
    EXPECT_EQ(At(*dest, 0, 0), clRed) << "0 bits take the text colour";
    EXPECT_EQ(At(*dest, 1, 0), clBlue) << "1 bits take the background colour";

    // Colour to monochrome: pixels of the source's background colour become white.
    auto colour = Make(TPixelFormat::pf24bit, 2, 1, {clLime, clRed});
    SetBkColor(colour->Canvas()->Handle(), clLime);
    BitBlt(mask.Canvas()->Handle(), 0, 0, 2, 1, colour->Canvas()->Handle(), 0, 0, SRCCOPY);
    EXPECT_EQ(At(mask, 0, 0), clWhite);
    EXPECT_EQ(At(mask, 1, 0), clBlack);

    // Masked drawing as the system does it: MERGEPAINT the mask, then SRCAND the image.
    auto image = Make(TPixelFormat::pf24bit, 2, 1, {clWhite, clYellow});
    TBitmap holes;
    holes.SetMonochrome(true);
    holes.SetSize(2, 1);
    holes.Canvas()->SetPixels(0, 0, clWhite); // transparent
    holes.Canvas()->SetPixels(1, 0, clBlack); // opaque
    auto target = Make(TPixelFormat::pf24bit, 2, 1, {clNavy, clNavy});
    HDC t = target->Canvas()->Handle();
    SetTextColor(t, clBlack);
    SetBkColor(t, clWhite);
    BitBlt(t, 0, 0, 2, 1, holes.Canvas()->Handle(), 0, 0, MERGEPAINT);
    BitBlt(t, 0, 0, 2, 1, image->Canvas()->Handle(), 0, 0, SRCAND);
    EXPECT_EQ(At(*target, 0, 0), clNavy);
    EXPECT_EQ(At(*target, 1, 0), clYellow);
}

TEST(Blitter, ClipAndSourceBoundsLimitTheCopy)
{
    auto source = Make(TPixelFormat::pf24bit, 2, 2, {clRed, clRed, clRed, clRed});
    auto dest = Make(TPixelFormat::pf24bit, 4, 4, {});
    HDC dc = dest->Canvas()->Handle();
    BitBlt(dc, 1, 1, 4, 4, source->Canvas()->Handle(), 0, 0, SRCCOPY);
    int red = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            red += At(*dest, x, y) == clRed;
    EXPECT_EQ(red, 4) << "only the source's pixels are copied";
    EXPECT_EQ(At(*dest, 3, 3), clWhite);
}

namespace {

std::unique_ptr<TBitmap> Noise(TPixelFormat format, int width, int height, unsigned seed)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    const int bytes = (width * BitsPerPixel(format) + 7) / 8;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap->ScanLine(y);
        for (int i = 0; i < bytes; ++i) {
            seed = seed * 1664525u + 1013904223u;
            row[i] = static_cast<uint8_t>(seed >> 24);
        }
    }
    return bitmap;
}

} // namespace

TEST(Blitter, MaskTransfersInBandsMatchOneThread)
{
    // A stretched 1-bit mask and 24-bit bits over a 32-bit bitmap of several bands.
    const auto mask = Noise(TPixelFormat::pf1bit, 1501, 1301, 1);
    const auto bits = Noise(TPixelFormat::pf24bit, 1501, 1301, 2);
    const auto draw = [&] {
        auto target = Noise(TPixelFormat::pf32bit, 1703, 1499, 3);
        SetStretchBltMode(target->Canvas()->Handle(), COLORONCOLOR);
        StretchBlt(target->Canvas()->Handle(), 1, 2, 1700, 1490, mask->Canvas()->Handle(), 0, 0, 1501, 1301, MERGEPAINT);
        StretchBlt(target->Canvas()->Handle(), 1, 2, 1700, 1490, bits->Canvas()->Handle(), 0, 0, 1501, 1301, SRCAND);
        return PixelBytes(*target);
    };
    std::vector<uint8_t> single;
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        const int saved = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        single = draw();
        pool->setMaxThreadCount(saved);
    }
    EXPECT_EQ(draw(), single);
}

TEST(Blitter, BitmapOntoItselfGoesRowAfterRow)
{
    // Each row XORs the row above it after that row has been changed; the bitmap is
    // large enough for several bands, which must not run at once here.
    const int width = 1801, height = 1700;
    auto bitmap = Noise(TPixelFormat::pf24bit, width, height, 4);
    std::vector<uint8_t> expected = PixelBytes(*bitmap);
    const size_t rowBytes = size_t(width) * 3;
    for (size_t y = 1; y < size_t(height); ++y)
        for (size_t i = 0; i < rowBytes; ++i)
            expected[y * rowBytes + i] ^= expected[(y - 1) * rowBytes + i];
    HDC dc = bitmap->Canvas()->Handle();
    StretchBlt(dc, 0, 1, width, height - 1, dc, 0, 0, width, height - 1, SRCINVERT);
    EXPECT_EQ(PixelBytes(*bitmap), expected);
}

TEST(Blitter, PlainCopyOntoItselfGoesRowAfterRow)
{
    // Shifted one row down and one pixel right: each row takes the row above it as that
    // row already is, overlapping within the row too.
    const int width = 1801, height = 1700;
    auto bitmap = Noise(TPixelFormat::pf24bit, width, height, 5);
    std::vector<uint8_t> expected = PixelBytes(*bitmap);
    const size_t rowBytes = size_t(width) * 3;
    for (size_t y = 1; y < size_t(height); ++y)
        std::memmove(&expected[y * rowBytes + 3], &expected[(y - 1) * rowBytes], rowBytes - 3);
    HDC dc = bitmap->Canvas()->Handle();
    BitBlt(dc, 1, 1, width - 1, height - 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(PixelBytes(*bitmap), expected);
}

TEST(Blitter, EnlargedCopiesRepeatTheirRowsExactly)
{
    // Plain copies that enlarge repeat the row just written (around the caches onto a
    // picture of 8 MB or more); OR onto black takes the general row transfer, which reads
    // every row from the source. Source rows above the source, a clip of two pieces and
    // mirroring must come out alike.
    const auto source = Noise(TPixelFormat::pf24bit, 37, 23, 6);
    struct TCase {
        const char* Name;
        int Width, DestTop, DestHeight, SourceTop, SourceHeight;
    };
    const TCase cases[] = {
        {"enlarged", 1500, 3, 1390, 0, 23},
        {"rows above the source", 1500, 0, 1400, -5, 28},
        {"mirrored", 1500, 1399, -1390, 0, 23},
        {"enlarged onto a large picture", 2100, 3, 1390, 0, 23},
        {"mirrored onto a large picture", 2100, 1399, -1390, 0, 23},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto draw = [&](uint32_t rop) {
            auto target = Make(TPixelFormat::pf24bit, c.Width, 1400, {});
            HDC dc = target->Canvas()->Handle();
            PatBlt(dc, 0, 0, c.Width, 1400, BLACKNESS);
            const HRGN clip = CreateRectRgn(0, 0, 700, 900);
            CombineRgn(clip, clip, CreateRectRgn(650, 400, c.Width, 1400), RGN_OR);
            SelectClipRgn(dc, clip);
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, 7, c.DestTop, c.Width - 20, c.DestHeight, source->Canvas()->Handle(), 0, c.SourceTop, 37,
                       c.SourceHeight, rop);
            return PixelBytes(*target);
        };
        const std::vector<uint8_t> copied = draw(SRCCOPY);
        EXPECT_EQ(copied, draw(SRCPAINT));
        EXPECT_NE(copied, draw(BLACKNESS)) << "the copy wrote something";
    }
}

TEST(Blitter, SourceRectanglesOfAnyExtentStayWithinRange)
{
    // A stored picture record may give any source origin and extent: ends past int and
    // origins far outside the bitmap copy nothing and leave the target as it was.
    TDibSection bits(4, 4, TPixelFormat::pf24bit);
    std::memset(bits.Bits(), 0x40, bits.SizeImage());
    auto target = Make(TPixelFormat::pf24bit, 8, 8, {});
    HDC dc = target->Canvas()->Handle();
    const std::vector<uint8_t> before = PixelBytes(*target);
    struct TCase {
        int X, Y, Width, Height;
    };
    const TCase cases[] = {
        {1819634944, 0, 1702130529, 4},
        {0, INT32_MAX, 4, INT32_MAX},
        {INT32_MIN, INT32_MIN, -5, -5},
    };
    for (const TCase& c : cases) {
        StretchDIBits(dc, 0, 0, 8, 8, c.X, c.Y, c.Width, c.Height, bits, SRCCOPY);
        EXPECT_EQ(PixelBytes(*target), before) << c.X << "," << c.Y;
    }
    StretchDIBits(dc, 0, 0, 8, 8, 0, 0, 4, 4, bits, SRCCOPY);
    EXPECT_NE(PixelBytes(*target), before) << "the bitmap itself is copied";
}
