/*
 * Checks the Gaussian blur of 8, 24 and 32-bit bitmaps against a slow floating-point blur and
 * against properties a blur must have, such as symmetry and unchanged uniform areas. The tests
 * build packed pixel bytes and send them through Blurred, which makes a bitmap, filters it in
 * place and reads the bytes back for comparison. Comparisons with the reference allow two levels,
 * while two runs of the blur itself must agree exactly. The last two tests change the global
 * thread pool's limit for a scope, since the kernels divide their work by it.
 */
#include "KernelFixtures.h"
#include "imaging/UImageUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using vcl::TPixelFormat;
using vcl::TRect;

namespace {

// A plain separable Gaussian of sigma (r + 1) / sqrt(2 ln 255), normalised, each line
// extended beyond its ends by its end samples; columns first, then rows.
TBytes ReferenceBlur(const TBytes& pixels, int width, int height, double radius)
{
    // At distance radius + 1 the weight is exp(-ln 255), 1/255 of the centre's. Radius 6 gives
    // sigma 7 / 3.33 = 2.10 and a reach of 11 samples; past five sigma a weight is below 4
    // millionths of the centre's and can be dropped.
    const double sigma = (radius + 1) / std::sqrt(2 * std::log(255.0));
    const int reach = static_cast<int>(std::ceil(5 * sigma));
    std::vector<double> kernel(static_cast<size_t>(2 * reach + 1));
    double total = 0;
    for (int k = -reach; k <= reach; ++k)
        total += kernel[static_cast<size_t>(k + reach)] = std::exp(-k * k / (2 * sigma * sigma));
    for (double& w : kernel)
        w /= total;
    // Both passes work on doubles, so the reference rounds once, at the very end.
    std::vector<double> work(pixels.begin(), pixels.end());
    // Filters every line along one axis; index(l, i) gives the offset of sample i of line l. The
    // sums go to a separate buffer first, because later samples of the same line still need the
    // unfiltered values of earlier ones.
    auto pass = [&](int lines, int length, auto index) {
        std::vector<double> line(static_cast<size_t>(length));
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < length; ++i) {
                double sum = 0;
                for (int k = -reach; k <= reach; ++k)
                    sum += kernel[static_cast<size_t>(k + reach)] * work[index(l, std::clamp(i + k, 0, length - 1))];
                line[static_cast<size_t>(i)] = sum;
            }
            for (int i = 0; i < length; ++i)
                work[index(l, i)] = line[static_cast<size_t>(i)];
        }
    };
    // Here a line is a column: l is x and i is y. The next call swaps the roles.
    pass(width, height, [&](int x, int y) { return static_cast<size_t>(y * width + x); });
    pass(height, width, [&](int y, int x) { return static_cast<size_t>(y * width + x); });
    TBytes result;
    for (double v : work)
        result.push_back(static_cast<int>(std::lround(v)));
    return result;
}

// Bars, a ramp and a bright spot: edges of every height.
TBytes TestPattern(int width, int height)
{
    TBytes pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Bars seven pixels wide: x 0 to 6 is 30, x 7 to 13 is 220.
            int v = (x / 7) % 2 ? 220 : 30;
            // Below the middle row a ramp from 0 to exactly 255 in the last column; the divisor
            // requires a width of at least 2.
            if (y > height / 2)
                v = x * 255 / (width - 1);
            // A 5 x 5 spot; for 90 x 70 pixels its centre is (30, 17).
            if (std::abs(x - width / 3) < 3 && std::abs(y - height / 4) < 3)
                v = 255;
            pixels[static_cast<size_t>(y * width + x)] = v;
        }
    return pixels;
}

// The default rectangle is far larger than the test bitmaps, so it stands for the whole bitmap and
// relies on the blur clipping it.
TBytes Blurred(TPixelFormat format, int width, int height, const TBytes& pixels, double rx, double ry,
               TRect rect = {0, 0, 1 << 20, 1 << 20})
{
    auto bitmap = MakeBitmap(format, width, height, pixels);
    GaussianBlurRect(bitmap.get(), rect, rx, ry);
    return PixelBytes(*bitmap);
}

// Walks the length of a, so b must be at least as long. The bytes are promoted to int before
// subtracting, so a negative difference does not wrap.
int MaxDifference(const TBytes& a, const TBytes& b)
{
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

} // namespace

TEST(ImageUtilGaussianTest, AgreesWithAPlainGaussianWithinTwoLevels)
{
    const int width = 90, height = 70;
    const TBytes pattern = TestPattern(width, height);
    // For the largest radii the kernel is longer than the picture: radius 150 reaches 227 samples
    // each way over 90 columns, so the extended edges carry much of the sum.
    for (double radius : {1.0, 3.0, 8.0, 20.0, 30.0, 40.0, 45.0, 50.0, 51.0, 80.0, 150.0}) {
        const TBytes blurred = Blurred(TPixelFormat::pf8bit, width, height, pattern, radius, radius);
        EXPECT_LE(MaxDifference(blurred, ReferenceBlur(pattern, width, height, radius)), 2) << "radius " << radius;
    }
}

TEST(ImageUtilGaussianTest, SpreadsASinglePixelSymmetricallyWithinTheRadius)
{
    const int size = 41, c = 20;
    const double radius = 6;
    for (TPixelFormat format : {TPixelFormat::pf8bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        const int bpp = KernelBytesPerPixel(format);
        for (int channel = 0; channel < bpp; ++channel) {
            TBytes pixels(static_cast<size_t>(size * size * bpp), 0);
            // Sets one byte of the centre pixel: with three bytes per pixel it is byte 840 * 3 +
            // channel.
            pixels[static_cast<size_t>((c * size + c) * bpp + channel)] = 255;
            const TBytes out = Blurred(format, size, size, pixels, radius, radius);
            auto at = [&](int x, int y, int ch) { return out[static_cast<size_t>((y * size + x) * bpp + ch)]; };
            int total = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    total += at(x, y, channel);
                    // A nonzero byte in another channel would mean the filter stepped by the wrong
                    // pixel size.
                    for (int other = 0; other < bpp; ++other)
                        if (other != channel) {
                            ASSERT_EQ(at(x, y, other), 0);
                        }
                }
            // Each pixel is rounded to a whole level, so the spread light adds up to 255 only
            // roughly.
            EXPECT_NEAR(total, 255, 12) << bpp << " " << channel;
            for (int d = 1; d <= 10; ++d) {
                EXPECT_EQ(at(c + d, c, channel), at(c - d, c, channel)) << d;
                EXPECT_EQ(at(c, c + d, channel), at(c, c - d, channel)) << d;
                // Rows and columns are filtered in separate passes and may round differently,
                // hence one level of slack here but none between opposite sides.
                EXPECT_NEAR(at(c + d, c, channel), at(c, c + d, channel), 1) << d;
            }
            EXPECT_GT(at(c, c, channel), at(c + 1, c, channel));
            EXPECT_GT(at(c + 2, c, channel), 0);
            // Eight pixels from the centre the exact value is below 0.01, which must come out as
            // 0.
            EXPECT_EQ(at(c + static_cast<int>(radius) + 2, c, channel), 0);
        }
    }
}

// Weights that do not add up to exactly one would shift a level, most easily seen at 1, 254 and
// 255. Radius 150 also exceeds the 30 x 20 bitmap, so a missing edge extension would darken it.
TEST(ImageUtilGaussianTest, KeepsUniformBitmapsForEveryRadius)
{
    for (double radius : {1.0, 8.0, 50.0, 51.0, 150.0})
        for (int value : {0, 1, 128, 254, 255}) {
            const TBytes pixels(30 * 20 * 3, value);
            EXPECT_EQ(Blurred(TPixelFormat::pf24bit, 30, 20, pixels, radius, radius), pixels)
                << radius << " " << value;
        }
}

TEST(ImageUtilGaussianTest, FiltersOnlyTheDirectionsWithARadiusOfOneOrMore)
{
    const int size = 21;
    TBytes spot(size * size, 0);
    spot[10 * size + 10] = 255;
    // With only rows filtered, the spot at (10, 10) can spread along row 10 and nowhere else.
    const TBytes rowsOnly = Blurred(TPixelFormat::pf8bit, size, size, spot, 3, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (y != 10) {
                EXPECT_EQ(rowsOnly[static_cast<size_t>(y * size + x)], 0);
            }
    EXPECT_GT(rowsOnly[10 * size + 12], 0);
    // 0.99 is just under the limit, so x stays unfiltered while y is blurred.
    const TBytes columnsOnly = Blurred(TPixelFormat::pf8bit, size, size, spot, 0.99, 3);
    EXPECT_GT(columnsOnly[12 * size + 10], 0);
    EXPECT_EQ(columnsOnly[10 * size + 12], 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every comparison with NaN is false, so a test for "radius below 1" would let it through; it
    // has to count as no radius.
    for (double r : {0.5, 0.0, -4.0, nan})
        EXPECT_EQ(Blurred(TPixelFormat::pf8bit, size, size, spot, r, r), spot) << r;
}

TEST(ImageUtilGaussianTest, BlursOnlyThePartOfTheRectInsideTheBitmap)
{
    const int width = 40, height = 30;
    const TBytes pattern = TestPattern(width, height);
    // Inside the bitmap this leaves x 0 to 19 and y 10 to 29, right and bottom being exclusive.
    const TRect rect{-5, 10, 20, 50};
    const TBytes out = Blurred(TPixelFormat::pf8bit, width, height, pattern, 4, 4, rect);
    bool changed = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y * width + x);
            if (x >= 20 || y < 10) {
                EXPECT_EQ(out[i], pattern[i]) << x << "," << y;
            } else {
                // Some pixels may keep their level by chance, so one changed pixel is enough.
                changed |= out[i] != pattern[i];
            }
        }
    EXPECT_TRUE(changed);
    // The rectangle starts at x = 40, one past the last column, and so covers nothing.
    EXPECT_EQ(Blurred(TPixelFormat::pf8bit, width, height, pattern, 4, 4, TRect{40, 0, 50, 30}), pattern);
}

TEST(ImageUtilGaussianTest, LeavesOtherFormatsAndEmptyBitmapsAlone)
{
    const TBytes pixels = TestPattern(16, 8);
    TBytes wide;
    // Two differing bytes per 16-bit pixel, so that any filtering would show.
    for (uint8_t v : pixels)
        wide.insert(wide.end(), {v, uint8_t(255 - v)});
    EXPECT_EQ(Blurred(TPixelFormat::pf16bit, 16, 8, wide, 5, 5), wide);
    auto empty = MakeBitmap(TPixelFormat::pf8bit, 0, 0);
    BlurBitmap(empty.get(), 5);
    EXPECT_EQ(empty->Width(), 0);
    // Passes by returning without touching a bitmap.
    BlurBitmap(nullptr, 5);
}

TEST(ImageUtilGaussianTest, BlurBitmapBlursBothDirectionsAlike)
{
    const TBytes pattern = TestPattern(50, 40);
    auto bitmap = MakeBitmap(TPixelFormat::pf8bit, 50, 40, pattern);
    BlurBitmap(bitmap.get(), 7);
    EXPECT_EQ(PixelBytes(*bitmap), Blurred(TPixelFormat::pf8bit, 50, 40, pattern, 7, 7));
    // Guards against both calls agreeing because neither did anything.
    EXPECT_NE(PixelBytes(*bitmap), pattern);
}

TEST(ImageUtilGaussianTest, BandsOnThreadsMatchOneThread)
{
    // Large enough for several bands in both passes, with odd sizes; both arithmetics.
    const int width = 701, height = 603;
    const TBytes noise = NoiseBytes(size_t(width) * height * 3, 9);
    for (const double radius : {6.0, 70.0}) {
        TBytes single;
        {
            // The limit ends with this block, so the second run uses the pool's former thread
            // count.
            const TOneThread oneThread;
            single = Blurred(TPixelFormat::pf24bit, width, height, noise, radius, radius / 2, TRect{1, 2, width, height - 1});
        }
        EXPECT_EQ(Blurred(TPixelFormat::pf24bit, width, height, noise, radius, radius / 2, TRect{1, 2, width, height - 1}),
                  single)
            << radius;
    }
}

// Rows of one level each, in stripes: only the column pass changes them, so a column it
// left out keeps its stripes. The column pass cuts the channels into whole strips and half
// ones by the number of threads, so each thread count cuts them differently.
TEST(ImageUtilGaussianTest, EveryColumnIsBlurredWhateverTheNumberOfThreads)
{
    const int width = 1500, height = 40;
    TBytes stripes(size_t(width) * height);
    // Stripes of five rows, 30 and 220 in turn.
    for (int y = 0; y < height; ++y)
        std::fill_n(stripes.begin() + ptrdiff_t(y) * width, width, (y / 5) % 2 ? 220 : 30);
    const TBytes reference = ReferenceBlur(stripes, width, height, 8);
    for (int threads : {1, 3, 16}) {
        const TThreadLimit limit(threads);
        // The stripes are 190 levels apart, so a column left unfiltered misses the reference by
        // far more than 2.
        EXPECT_LE(MaxDifference(Blurred(TPixelFormat::pf8bit, width, height, stripes, 8, 8), reference), 2)
            << threads << " threads";
    }
}
