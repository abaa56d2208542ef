/*
 * Checks bitmap resampling with the nearest, linear and cubic filters, mostly against bytes worked
 * out by hand. Resample gives the destination just a size, runs the kernel and returns packed
 * bytes; ShrunkRow recomputes the area average used for shrinking, in the same fixed-point steps,
 * so results can be compared exactly. Other tests cover the edge modes, inputs that must leave the
 * destination as it was, a bitmap resampled into itself, and equal output for one and several
 * threads. The last one compares the opaque 32-bit output with the 24-bit result for the same
 * source.
 */
#include "KernelFixtures.h"
#include "imaging/UImageUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

using vcl::TPixelFormat;
using vcl::TRect;

namespace {

// A default rectangle means the whole source, so an empty rectangle cannot be tested through this
// helper. The destination's size sets the scale.
TBytes Resample(const vcl::TBitmap& source, int width, int height, int filter, TRect srcRect = {}, int edge = emClamp)
{
    if (srcRect == TRect{})
        srcRect = TRect{0, 0, source.Width(), source.Height()};
    vcl::TBitmap dest;
    dest.SetSize(width, height);
    ResampleBitmapRect(&dest, &source, srcRect, filter, edge);
    // The destination was given no pixel format and must take over the source's.
    EXPECT_EQ(dest.PixelFormat(), source.PixelFormat());
    return PixelBytes(dest);
}

// Count pixels of Bpp channels area-averaged from the Width pixels at Row: destination
// pixel I covers [I x Step, (I + 1) x Step) in 16.16, and each source pixel counts with
// the 1/256ths of it inside that interval.
TBytes ShrunkRow(const uint8_t* row, int width, int bpp, int count)
{
    // Three pixels into two give a step of 98304, which is 1.5 pixels, and a scale of 43690, the
    // truncated 2/3. For the row 0, 90, 180 the first sum is 0 * 256 + 90 * 128 = 11520; times
    // 43690 and shifted by 24 that is 29.9996, so 29. Both truncations must stay as they are for
    // the bytes to match.
    const int64_t step = int64_t(width) * 65536 / count;
    const auto scale = uint32_t(int64_t(count) * 65536 / width);
    TBytes out;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t start = i * step, end = (i + 1) * step;
        for (int c = 0; c < bpp; ++c) {
            // The weights of a span times the scale come to about 2^24, so even a span of 255s
            // stays below 2^32 and the shift by 24 leaves a byte.
            uint32_t sum = 0;
            // A span ending exactly on a pixel border also visits the pixel after it, with weight
            // 0; the check against width keeps that visit from reading past the row.
            for (int64_t x = start >> 16; x <= end >> 16 && x < width; ++x) {
                const int64_t weight = (std::min(end, (x + 1) << 16) >> 8) - (std::max(start, x << 16) >> 8);
                sum += uint32_t(weight) * row[x * bpp + c];
            }
            out.push_back(uint8_t((sum * scale) >> 24));
        }
    }
    return out;
}

} // namespace

TEST(ImageUtilResampleTest, NearestTakesCentredSourcePixels)
{
    auto row = MakeBitmap(TPixelFormat::pf8bit, 3, 1, {10, 20, 30});
    EXPECT_EQ(Resample(*row, 2, 1, rfNearest), (TBytes{10, 30}));
    auto square = MakeBitmap(TPixelFormat::pf24bit, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(Resample(*square, 4, 2, rfNearest),
              (TBytes{1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6, 7, 8, 9, 7, 8, 9, 10, 11, 12, 10, 11, 12}));
    EXPECT_EQ(Resample(*square, 1, 3, rfNearest), (TBytes{4, 5, 6, 10, 11, 12, 10, 11, 12}));
}

TEST(ImageUtilResampleTest, EnlargesTwoByTwoByInterpolation)
{
    auto square = MakeBitmap(TPixelFormat::pf8bit, 2, 2, {0, 100, 100, 200});
    // In each direction output i samples position (i - 1) / 2, that is -0.5, 0, 0.5 and 1. The
    // first is clamped to pixel 0, so the first two outputs are equal and the third is halfway.
    EXPECT_EQ(Resample(*square, 4, 4, rfLinear),
              (TBytes{0, 0, 50, 100, 0, 0, 50, 100, 50, 50, 100, 150, 100, 100, 150, 200}));
    // The cubic spline undershoots below the first pixel; output is clamped to 0.
    EXPECT_EQ(Resample(*square, 4, 4, rfCubic),
              (TBytes{0, 0, 44, 94, 0, 0, 50, 100, 44, 50, 100, 150, 94, 100, 150, 200}));
}

TEST(ImageUtilResampleTest, ShrinksThreeByThreeByAreaAveraging)
{
    // The spans' 16.16 factors truncate, so 90 over 1.5 pixels averages to 89.99.
    auto square = MakeBitmap(TPixelFormat::pf8bit, 3, 3, {0, 90, 180, 0, 90, 180, 0, 90, 180});
    // Both filters shrink by area, so they must agree. The second output is 90 * 128 + 180 * 256 =
    // 57600, scaled to 149.998 and cut to 149.
    for (int filter : {rfLinear, rfCubic})
        EXPECT_EQ(Resample(*square, 2, 2, filter), (TBytes{29, 149, 29, 149}));
}

// Shrunk in width only, every row comes out as its own area average: spans under two
// pixels, around eight and ten, long ones, whole ratios (a span ending with the row), for
// a rectangle inside the picture and one at its right edge.
TEST(ImageUtilResampleTest, ShrinksRowsByAreaOfEveryFormat)
{
    const int width = 203, height = 3;
    for (TPixelFormat format : {TPixelFormat::pf8bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        const int bpp = KernelBytesPerPixel(format);
        const TBytes pixels = NoiseBytes(size_t(width * height * bpp), 12);
        auto source = MakeBitmap(format, width, height, pixels);
        // The first rectangle ends at the last column and skips row 0; the second has pixels on
        // both sides of it.
        for (TRect rect : {TRect{0, 1, width, height}, TRect{7, 0, 150, 2}}) {
            const int rectWidth = rect.Right - rect.Left, rows = rect.Bottom - rect.Top;
            // For 203 pixels, 202 gives spans just over one pixel, 29 exactly seven and 1 the
            // whole row. The row count equals the rectangle's height, so nothing is averaged
            // vertically.
            for (int count : {rectWidth - 1, 120, 67, 45, 29, 22, 18, 14, 5, 1}) {
                TBytes expected;
                for (int y = rect.Top; y < rect.Bottom; ++y) {
                    const TBytes row = ShrunkRow(pixels.data() + (y * width + rect.Left) * bpp, rectWidth, bpp, count);
                    expected.insert(expected.end(), row.begin(), row.end());
                }
                EXPECT_EQ(Resample(*source, count, rows, rfLinear, rect), expected)
                    << bpp << " bytes, " << rect.Left << ".." << rect.Right << " to " << count;
            }
        }
    }
}

TEST(ImageUtilResampleTest, SameSizeCopiesEveryFormat)
{
    const TBytes pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                        25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
    for (TPixelFormat format : {TPixelFormat::pf8bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        // Nine pixels take 9, 27 or 36 bytes; each format uses that much of the start of the list.
        const int bytes = KernelBytesPerPixel(format) * 9;
        const TBytes own(pixels.begin(), pixels.begin() + bytes);
        auto square = MakeBitmap(format, 3, 3, own);
        for (int filter : {rfNearest, rfLinear, rfCubic})
            EXPECT_EQ(Resample(*square, 3, 3, filter), own) << KernelBytesPerPixel(format) << " " << filter;
    }
}

// The fourth byte is interpolated like the rest, from 40 and 240 to 140 halfway, and does not
// weight the other three as an alpha value would.
TEST(ImageUtilResampleTest, ResamplesEveryByteOfAPixelAsItsOwnChannel)
{
    auto wide = MakeBitmap(TPixelFormat::pf32bit, 2, 1, {0, 200, 100, 40, 100, 0, 100, 240});
    EXPECT_EQ(Resample(*wide, 4, 1, rfLinear),
              (TBytes{0, 200, 100, 40, 0, 200, 100, 40, 50, 100, 100, 140, 100, 0, 100, 240}));
}

// Just the first output, at -0.5, reaches beyond the rectangle, whose pixels are 100 and 200.
// Clamping repeats 100; extending averages it with the real neighbour 0 to 50; wrapping averages
// it with the rectangle's last pixel, 200, to 150.
TEST(ImageUtilResampleTest, EdgeModesChooseThePixelsBeyondTheRectangle)
{
    auto row = MakeBitmap(TPixelFormat::pf8bit, 4, 1, {0, 100, 200, 50});
    const TRect inner{1, 0, 3, 1};
    EXPECT_EQ(Resample(*row, 4, 1, rfLinear, inner, emClamp), (TBytes{100, 100, 150, 200}));
    EXPECT_EQ(Resample(*row, 4, 1, rfLinear, inner, emExtend), (TBytes{50, 100, 150, 200}));
    EXPECT_EQ(Resample(*row, 4, 1, rfLinear, inner, emWrap), (TBytes{150, 100, 150, 200}));
}

TEST(ImageUtilResampleTest, LeavesDestAloneForUnsuitableInputs)
{
    auto square = MakeBitmap(TPixelFormat::pf8bit, 2, 2, {0, 100, 100, 200});
    auto wide = MakeBitmap(TPixelFormat::pf16bit, 2, 2);
    auto empty = MakeBitmap(TPixelFormat::pf8bit, 0, 0);
    struct TCase {
        const char* Name;
        const vcl::TBitmap* Source;
        TRect SrcRect;
        int Filter, Edge;
    };
    // Each case breaks one condition and keeps the others valid, so a failure names the check that
    // is missing.
    const TCase cases[] = {
        {"rect beyond source", square.get(), TRect{0, 0, 3, 2}, rfLinear, emClamp},
        {"empty rect", square.get(), TRect{1, 0, 1, 2}, rfLinear, emClamp},
        {"16-bit source", wide.get(), TRect{0, 0, 2, 2}, rfLinear, emClamp},
        {"empty source", empty.get(), TRect{0, 0, 0, 0}, rfLinear, emClamp},
        {"unknown filter", square.get(), TRect{0, 0, 2, 2}, 3, emClamp},
        {"unknown edge mode", square.get(), TRect{0, 0, 2, 2}, rfCubic, 3},
    };
    for (const TCase& c : cases) {
        // The destination's format and size differ from every source's, so a change made before
        // the inputs are checked would show.
        auto dest = MakeBitmap(TPixelFormat::pf24bit, 3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        ResampleBitmapRect(dest.get(), c.Source, c.SrcRect, c.Filter, c.Edge);
        EXPECT_EQ(dest->PixelFormat(), TPixelFormat::pf24bit) << c.Name;
        EXPECT_EQ(PixelBytes(*dest), (TBytes{1, 2, 3, 4, 5, 6, 7, 8, 9})) << c.Name;
    }
    vcl::TBitmap none;
    ResampleBitmap(&none, square.get(), rfLinear); // a destination without pixels
    EXPECT_EQ(none.Width(), 0);
}

TEST(ImageUtilResampleTest, ResamplesABitmapIntoItself)
{
    auto row = MakeBitmap(TPixelFormat::pf8bit, 2, 1, {0, 100});
    row->SetSize(4, 1); // the new pixels are white; the first two keep 0 and 100
    // Writing from left to right straight into the row would replace the 100 with the second
    // output, 0, before the third and fourth outputs read it.
    ResampleBitmapRect(row.get(), row.get(), TRect{0, 0, 2, 1}, rfLinear, emClamp);
    EXPECT_EQ(PixelBytes(*row), (TBytes{0, 0, 50, 100}));
}

TEST(ImageUtilResampleTest, BandsOnThreadsMatchOneThread)
{
    // Odd sizes, each path of the vertical pass, large enough for several bands.
    const int width = 1211, height = 997;
    auto source = MakeBitmap(vcl::TPixelFormat::pf24bit, width, height, NoiseBytes(size_t(width) * height * 3, 8));
    struct TCase {
        int Width, Height, Filter, EdgeMode;
    };
    // Two cases enlarge both directions, one shrinks both, one is wider but shorter, and the last
    // takes nearest pixels.
    const TCase cases[] = {
        {1237, 1501, rfCubic, emWrap},   {1301, 1003, rfLinear, emExtend}, {403, 331, rfLinear, emClamp},
        {1999, 497, rfCubic, emClamp},   {1403, 1651, rfNearest, emClamp},
    };
    for (const TCase& c : cases) {
        // Makes a new destination for each run, so no bytes of the first run can hide a band that
        // the second one left out.
        const auto resampled = [&] {
            auto dest = MakeBitmap(vcl::TPixelFormat::pf24bit, c.Width, c.Height);
            ResampleBitmapRect(dest.get(), source.get(), vcl::TRect{3, 1, width, height - 2}, c.Filter, c.EdgeMode);
            return PixelBytes(*dest);
        };
        TBytes single;
        {
            // One thread applies to this block alone; the comparison below runs with the pool's
            // former count.
            const TOneThread oneThread;
            single = resampled();
        }
        EXPECT_EQ(resampled(), single) << c.Width << " x " << c.Height << " filter " << c.Filter;
    }
}

TEST(ImageUtilResampleTest, OpaqueThirtyTwoBitRowsHoldTheTwentyFourBitResult)
{
    const int width = 37, height = 23;
    auto source = MakeBitmap(TPixelFormat::pf24bit, width, height, NoiseBytes(size_t(width) * height * 3, 9));
    struct TCase {
        int Width, Height, Filter;
    };
    // Enlarged, shrunk, and wider but shorter (each direction its own way).
    const TCase cases[] = {{90, 61, rfLinear}, {90, 61, rfCubic}, {11, 7, rfLinear}, {80, 9, rfCubic}};
    for (const TCase& c : cases) {
        const TBytes plain = Resample(*source, c.Width, c.Height, c.Filter);
        // Starts as zeros, so the 255 in each fourth byte has to come from the call.
        TBytes opaque(size_t(c.Width) * c.Height * 4, 0);
        // The rows are plain memory described by a start and the bytes from one row to the next,
        // here without padding.
        ResampleToOpaque32(TPixelRows{opaque.data(), c.Width * 4}, c.Width, c.Height, *source, c.Filter);
        TBytes expected;
        for (size_t i = 0; i < plain.size(); i += 3)
            expected.insert(expected.end(), {plain[i], plain[i + 1], plain[i + 2], 255});
        EXPECT_EQ(opaque, expected) << c.Width << " x " << c.Height << " filter " << c.Filter;
    }
    // Other formats and filters write nothing.
    auto grey = MakeBitmap(TPixelFormat::pf8bit, 2, 2, {1, 2, 3, 4});
    // The grey source fails by its format alone, the 24-bit one by its filter alone; the sevens
    // show any write.
    TBytes untouched(4 * 4 * 4, 7);
    ResampleToOpaque32(TPixelRows{untouched.data(), 16}, 4, 4, *grey, rfLinear);
    ResampleToOpaque32(TPixelRows{untouched.data(), 16}, 4, 4, *source, rfNearest);
    EXPECT_EQ(untouched, TBytes(4 * 4 * 4, 7));
}
