#include "imaging/UAALine.h"

#include "platform/graphics/Bitmap.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

using TPixels = std::map<std::pair<int, int>, int>; // (x, y) -> value

// Records every pixel the line hands out; a pixel handed out twice is a fault.
struct TRecorder {
    TPixels Pixels;
    int Repeats = 0;
    void Attach(TAALineRec& line)
    {
        line.OnPixel = [this](int x, int y, int value) { Repeats += !Pixels.emplace(std::pair{x, y}, value).second; };
    }
};

double Coverage(vcl::TBitmap& bitmap)
{
    double sum = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            sum += bitmap.ScanLine(y)[x] / 255.0;
    return sum;
}

} // namespace

TEST(AALineRec, DefaultProfileCoversOneAndAHalfPixelDiscs)
{
    TAALineRec line;
    line.BuildTables();
    const std::vector<int32_t>& profile = line.Profile();
    ASSERT_EQ(profile.size(), 66u);
    EXPECT_EQ(line.Shift(), 10);
    EXPECT_EQ(line.Extent(), 65536);
    EXPECT_EQ(line.DotRadius(), 1);
    for (int k = 0; k <= 13; ++k)
        EXPECT_EQ(profile[size_t(k)], 255) << k;
    EXPECT_LT(profile[14], 255);
    EXPECT_EQ(profile[38], 130);
    EXPECT_EQ(profile[39], 124);
    EXPECT_EQ(profile[45], 86);
    EXPECT_EQ(profile[63], 1);
    EXPECT_EQ(profile[64], 0);
    EXPECT_EQ(profile[65], 0);
    for (size_t k = 1; k < profile.size(); ++k)
        EXPECT_LE(profile[k], profile[k - 1]) << k;

    line.SetIntensity(0.5);
    line.BuildTables();
    EXPECT_EQ(line.Profile()[0], 128) << "127.5 rounds half to even";
    EXPECT_EQ(line.Profile()[38], 65);
}

TEST(AALineRec, StraightAndDiagonalLinesPlotTheirPixels)
{
    TAALineRec line;
    TRecorder horizontal;
    horizontal.Attach(line);
    line.MoveTo(0, 5);
    line.LineTo(10, 5);
    TPixels expected;
    for (int x = 0; x <= 10; ++x)
        expected[{x, 5}] = 255;
    EXPECT_EQ(horizontal.Pixels, expected) << "the neighbour rows lie a whole pixel away";
    EXPECT_EQ(line.CurrentPoint(), (vcl::TPoint{10, 5}));

    // 45 degrees: the neighbours across lie 46341 / 65536 pixels away (entry 45).
    TRecorder diagonal;
    diagonal.Attach(line);
    line.LineTo(0, 15); // drawn from (0, 15) to (10, 5) after ordering
    expected.clear();
    for (int i = 0; i <= 10; ++i) {
        expected[{i, 15 - i}] = 255;
        expected[{i, 14 - i}] = 86;
        expected[{i, 16 - i}] = 86;
    }
    EXPECT_EQ(diagonal.Pixels, expected);
    EXPECT_EQ(diagonal.Repeats, 0);
    EXPECT_EQ(line.CurrentPoint(), (vcl::TPoint{0, 15})) << "the given end, not the ordered one";

    TRecorder dot;
    dot.Attach(line);
    line.LineTo(0, 15);
    EXPECT_EQ(dot.Pixels, (TPixels{{{0, 15}, 255}})) << "a zero-length line is one pixel";
}

TEST(AALineRec, NothingIsDrawnWithoutAHandler)
{
    TAALineRec line;
    line.MoveTo(1, 2);
    line.LineTo(30, 40);
    line.PutDot(5, 5);
    EXPECT_EQ(line.CurrentPoint(), (vcl::TPoint{30, 40}));
}

TEST(AALineRec, WideDotIsRoundAndSymmetric)
{
    TAALineRec line;
    line.SetHalfWidth(2.0); // reach 2.4 pixels: radius 3
    TRecorder dot;
    dot.Attach(line);
    line.PutDot(10, 10);
    EXPECT_EQ(line.DotRadius(), 3);
    EXPECT_EQ(dot.Pixels.size(), 36u) << "rows and columns -3..2";
    EXPECT_EQ(dot.Repeats, 0);
    EXPECT_EQ(dot.Pixels.at({10, 10}), 255);
    EXPECT_EQ(dot.Pixels.at({12, 12}), 0) << "beyond two pixels";
    for (int j = -2; j <= 2; ++j) {
        for (int l = -2; l <= 2; ++l) {
            const int value = dot.Pixels.at({10 + l, 10 + j});
            EXPECT_EQ(value, dot.Pixels.at({10 - l, 10 + j})) << l << ", " << j;
            EXPECT_EQ(value, dot.Pixels.at({10 + j, 10 + l})) << l << ", " << j;
        }
    }
    EXPECT_GT(dot.Pixels.at({12, 10}), dot.Pixels.at({12, 11}));
}

TEST(AALineRec, DegenerateParametersGiveBoundedTables)
{
    const struct { double halfWidth, filterRadius; } cases[] = {
        {0, 0}, {0, 0.4}, {0.6, 0}, {1e-9, 0}, {-1, 0.2}, {0.6, -2}, {1e9, 0.4}, {NAN, 0.4}, {0.6, 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.halfWidth << " " << c.filterRadius);
        TAALineRec line;
        line.SetHalfWidth(c.halfWidth);
        line.SetFilterRadius(c.filterRadius);
        line.SetIntensity(3);
        line.BuildTables();
        ASSERT_GE(line.Profile().size(), 2u);
        EXPECT_EQ(line.Profile().back(), 0);
        for (int32_t entry : line.Profile()) {
            EXPECT_GE(entry, 0);
            EXPECT_LE(entry, 255);
        }
        EXPECT_GE(line.Extent(), 0);
        EXPECT_LE(line.DotRadius(), int(AALineMaxReach) + 1);
    }
}

TEST(AALineAlphaMap, CoverageIsSymmetricAndMatchesLengthTimesWidth)
{
    // A line and its mirror image upside down, with a half width of 1.5 pixels, drawn both ways.
    const struct { int x1, y1, x2, y2; } lines[] = {{6, 20, 34, 20}, {6, 8, 30, 31}, {20, 4, 26, 36}, {5, 30, 35, 14}};
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2);
        vcl::TBitmap forward, backward, mirrored;
        for (vcl::TBitmap* b : {&forward, &backward, &mirrored})
            SetPixelBytes(*b, vcl::TPixelFormat::pf8bit, 41, 41);
        auto draw = [](vcl::TBitmap& bitmap, int x1, int y1, int x2, int y2) {
            TAALineAlphaMap map;
            map.SetHalfWidth(1.5);
            map.SetBitmap(&bitmap);
            map.MoveTo(x1, y1);
            map.LineTo(x2, y2);
        };
        draw(forward, l.x1, l.y1, l.x2, l.y2);
        draw(backward, l.x2, l.y2, l.x1, l.y1);
        draw(mirrored, l.x1, 40 - l.y1, l.x2, 40 - l.y2);
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 41; ++x) {
                EXPECT_EQ(forward.ScanLine(y)[x], backward.ScanLine(y)[x]) << x << ", " << y;
                EXPECT_EQ(forward.ScanLine(y)[x], mirrored.ScanLine(40 - y)[x]) << x << ", " << y;
            }
        }
        // The band of width 3 along the line; its ends are cut square across the
        // major axis, which adds about one pixel to the length.
        const double length = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
        const double major = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1));
        EXPECT_NEAR(Coverage(forward), (length + length / major) * 3.0, 0.06 * length * 3.0);
    }
    vcl::TBitmap horizontal;
    SetPixelBytes(horizontal, vcl::TPixelFormat::pf8bit, 41, 41);
    TAALineAlphaMap map;
    map.SetHalfWidth(1.5);
    map.SetBitmap(&horizontal);
    map.MoveTo(6, 20);
    map.LineTo(34, 20);
    for (int x = 0; x < 41; ++x)
        for (int k = 1; k <= 20; ++k)
            EXPECT_EQ(horizontal.ScanLine(20 - k)[x], horizontal.ScanLine(20 + k)[x]) << x << ", " << k;
}

TEST(AALineAlphaMap, KeepsTheLargerValueAndDropsOutsidePixels)
{
    vcl::TBitmap bitmap;
    SetPixelBytes(bitmap, vcl::TPixelFormat::pf8bit, 10, 10);
    bitmap.ScanLine(4)[3] = 200; // beside the diagonal: the line brings 86
    bitmap.ScanLine(3)[3] = 10;  // on it: the line brings 255
    TAALineAlphaMap map;
    map.SetBitmap(&bitmap);
    EXPECT_EQ(map.Width(), 10);
    EXPECT_EQ(map.Height(), 10);
    map.MoveTo(-50, -50);
    map.LineTo(60, 60);
    EXPECT_EQ(bitmap.ScanLine(4)[3], 200);
    EXPECT_EQ(bitmap.ScanLine(3)[3], 255);
    EXPECT_EQ(bitmap.ScanLine(0)[1], 86);
    EXPECT_EQ(bitmap.ScanLine(9)[0], 0);

    vcl::TBitmap colour;
    colour.SetPixelFormat(vcl::TPixelFormat::pf32bit);
    colour.SetSize(4, 4);
    std::memset(colour.ScanLine(1), 9, 16);
    map.SetBitmap(&colour);
    EXPECT_EQ(map.Width(), 0) << "not an alpha map";
    map.MoveTo(0, 1);
    map.LineTo(3, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(colour.ScanLine(1)[i], 9);

    vcl::TBitmap empty;
    map.SetBitmap(&empty);
    map.LineTo(0, 0);
    map.SetBitmap(nullptr);
    map.PutDot(0, 0);
    EXPECT_EQ(map.Height(), 0);
}
