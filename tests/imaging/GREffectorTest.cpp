#include "RecordingProgress.h"
#include "KernelFixtures.h"
#include "foundation/UPhasedProgress.h"
#include "imaging/UGREffector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

using vcl::TPixelFormat;
using vcl::TRect;

namespace {

std::string Steps(int count)
{
    std::string steps;
    for (int i = 0; i < count; ++i)
        steps += "S ";
    return steps;
}

TRect WholeOf(const vcl::TBitmap& bitmap) { return TRect{0, 0, bitmap.Width(), bitmap.Height()}; }

// Runs Effect over the whole of Source into a fresh Dest.
std::unique_ptr<vcl::TBitmap> Apply(TGREffector& effect, vcl::TBitmap& source, TPhasedProgressBase* progress = nullptr)
{
    auto dest = std::make_unique<vcl::TBitmap>();
    effect.Source = &source;
    effect.Dest = dest.get();
    effect.Rect = WholeOf(source);
    effect.Progress = progress;
    effect.Execute();
    return dest;
}

// One grey 24-bit pixel of every value 0..255 in a row.
std::unique_ptr<vcl::TBitmap> GreyRamp()
{
    TBytes bytes;
    for (int j = 0; j < 256; ++j)
        bytes.insert(bytes.end(), 3, uint8_t(j));
    return MakeBitmap(TPixelFormat::pf24bit, 256, 1, bytes);
}

std::vector<int> BrightnessContrastTable(int brightness, int contrast)
{
    auto source = GreyRamp();
    TGREffectBrightnessContrast effect;
    effect.Brightness = brightness;
    effect.Contrast = contrast;
    const TBytes bytes = PixelBytes(*Apply(effect, *source));
    std::vector<int> table;
    for (int j = 0; j < 256; ++j) {
        EXPECT_EQ(bytes[size_t(3 * j)], bytes[size_t(3 * j + 1)]);
        EXPECT_EQ(bytes[size_t(3 * j)], bytes[size_t(3 * j + 2)]);
        table.push_back(bytes[size_t(3 * j)]);
    }
    return table;
}

// A straightforward 3 x 3 box blur with repeated edges, rounded half up, one pass.
TBytes ReferenceBlur(const TBytes& bytes, int width, int height, int bytesPerPixel)
{
    TBytes result = bytes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = std::clamp(x + dx, 0, width - 1), sy = std::clamp(y + dy, 0, height - 1);
                        sum += bytes[size_t((sy * width + sx) * bytesPerPixel + c)];
                    }
                result[size_t((y * width + x) * bytesPerPixel + c)] = (2 * sum + 9) / 18;
            }
    return result;
}

TBytes Blurred(vcl::TBitmap& source, int radius)
{
    TGREffectBlur blur;
    blur.Radius = radius;
    return PixelBytes(*Apply(blur, source));
}

} // namespace

TEST(GREffectorTest, BrightnessContrastTables)
{
    std::vector<int> identity(256), threshold(256), darker(256), flat(256, 128), softer(256);
    for (int j = 0; j < 256; ++j) {
        identity[size_t(j)] = j;
        threshold[size_t(j)] = j >= 128 ? 255 : 0; // 127 / 255 < 0.5
        darker[size_t(j)] = j >= 127 ? j - 127 : 0;
        softer[size_t(j)] = (2 * j + 359) / 4; // Trunc(j / 2 + 89.75)
    }
    EXPECT_EQ(BrightnessContrastTable(0, 0), identity);
    EXPECT_EQ(BrightnessContrastTable(0, 100), threshold);
    EXPECT_EQ(BrightnessContrastTable(0, 250), threshold);
    EXPECT_EQ(BrightnessContrastTable(-50, 0), darker);
    EXPECT_EQ(BrightnessContrastTable(-50, 0)[255], 128);
    EXPECT_EQ(BrightnessContrastTable(0, -100), flat);
    EXPECT_EQ(BrightnessContrastTable(0, -400), flat);
    EXPECT_EQ(BrightnessContrastTable(20, -50), softer);
    EXPECT_EQ(BrightnessContrastTable(300, 0), std::vector<int>(256, 255));
}

TEST(GREffectorTest, ThirtyTwoBitPixelsKeepTheirFourthByte)
{
    auto source = MakeBitmap(TPixelFormat::pf32bit, 2, 1, {0, 100, 255, 7, 200, 50, 25, 9});
    auto dest = MakeBitmap(TPixelFormat::pf32bit, 2, 1, {1, 1, 1, 0x5A, 1, 1, 1, 0xA5});
    TGREffectBrightnessContrast effect;
    effect.Source = source.get();
    effect.Dest = dest.get();
    effect.Rect = WholeOf(*source);
    effect.Brightness = -50;
    effect.Execute();
    EXPECT_EQ(PixelBytes(*dest), (TBytes{0, 0, 128, 0x5A, 73, 0, 0, 0xA5}));
}

TEST(GREffectorTest, MonoToneTintsByLuminance)
{
    // Luminances 40, 133 and 200.
    auto source = MakeBitmap(TPixelFormat::pf24bit, 3, 1, {40, 40, 40, 10, 200, 50, 200, 200, 200});
    struct TCase {
        vcl::TColor RefColor;
        TBytes Expected;
    };
    const TCase cases[] = {
        {vcl::RGB(30, 160, 90), {37, 67, 12, 126, 216, 49, 197, 237, 162}},
        {vcl::RGB(60, 80, 220), {67, 19, 12, 217, 69, 48, 238, 171, 161}},
        {vcl::clGray, {40, 40, 40, 133, 133, 133, 200, 200, 200}},
    };
    for (const TCase& c : cases) {
        TGREffectMonoTone effect;
        effect.RefColor = c.RefColor;
        EXPECT_EQ(PixelBytes(*Apply(effect, *source)), c.Expected) << std::hex << c.RefColor;
    }
}

TEST(GREffectorTest, GreyMonoToneIsGreyscale)
{
    auto source = GreyRamp();
    TGREffectMonoTone effect;
    effect.RefColor = vcl::RGB(77, 77, 77);
    EXPECT_EQ(PixelBytes(*Apply(effect, *source)), PixelBytes(*source));
}

TEST(GREffectorTest, BlurOfHandComputedPixels)
{
    struct TCase {
        const char* Name;
        int Width, Height, Radius;
        TBytes Source, Expected;
    };
    const TCase cases[] = {
        {"1 x 1", 1, 1, 3, {17, 99, 254}, {17, 99, 254}},
        // A single row is its own neighbour above and below.
        {"row", 3, 1, 1, {0, 90, 9, 90, 0, 18, 180, 27, 0}, {30, 60, 12, 90, 39, 9, 150, 18, 6}},
        {"row twice", 3, 1, 2, {0, 90, 9, 90, 0, 18, 180, 27, 0}, {50, 53, 11, 90, 39, 9, 130, 25, 7}},
        // Blue sums 81, 108, 135, 162; green sums 5, 4, 4, 5 (5 / 9 rounds up, 4 / 9 down).
        {"square", 2, 2, 1, {0, 1, 0, 9, 0, 0, 18, 0, 0, 27, 1, 0}, {9, 1, 0, 12, 0, 0, 15, 0, 0, 18, 1, 0}},
        {"radius 0 is one pass", 2, 2, 0, {0, 1, 0, 9, 0, 0, 18, 0, 0, 27, 1, 0}, {9, 1, 0, 12, 0, 0, 15, 0, 0, 18, 1, 0}},
    };
    for (const TCase& c : cases) {
        auto source = MakeBitmap(TPixelFormat::pf24bit, c.Width, c.Height, c.Source);
        EXPECT_EQ(Blurred(*source, c.Radius), c.Expected) << c.Name;
    }
}

TEST(GREffectorTest, BlurPassesFollowOneAnother)
{
    for (const TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        const int bytes = format == TPixelFormat::pf32bit ? 4 : 3;
        const TBytes noise = NoiseBytes(size_t(7 * 5 * bytes), 3);
        auto source = MakeBitmap(format, 7, 5, noise);
        TBytes expected = noise;
        for (int radius = 1; radius <= 4; ++radius) {
            expected = ReferenceBlur(expected, 7, 5, bytes);
            TBytes result = Blurred(*source, radius);
            if (bytes == 4) // the fourth byte is the new bitmap's
                for (size_t i = 3; i < result.size(); i += 4)
                    result[i] = expected[i];
            EXPECT_EQ(result, expected) << "radius " << radius << ", " << bytes << " bytes";
        }
    }
}

TEST(GREffectorTest, BlurInBandsMatchesTheReference)
{
    // Large enough for several bands, with odd sizes.
    const int width = 1501, height = 2001;
    const TBytes noise = NoiseBytes(size_t(width) * height * 3, 11);
    auto source = MakeBitmap(TPixelFormat::pf24bit, width, height, noise);
    EXPECT_EQ(Blurred(*source, 1), ReferenceBlur(noise, width, height, 3));
    TRecordingProgress progress;
    TGREffectBlur blur;
    EXPECT_EQ(PixelBytes(*Apply(blur, *source, &progress)), ReferenceBlur(noise, width, height, 3));
}

TEST(GREffectorTest, LargePictureGoesInChunksWithProgress)
{
    // Over 32 MB: two chunks of rows between progress updates.
    const int width = 2100, height = 4100;
    auto source = MakeBitmap(TPixelFormat::pf32bit, width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = source->ScanLine(y);
        for (int i = 0; i < width * 4; ++i)
            row[i] = static_cast<uint8_t>(i * 7 + y * 13 + 1);
    }
    TRecordingProgress progress;
    TGREffectColorChange copy;
    const auto dest = Apply(copy, *source, &progress);
    EXPECT_EQ(progress.Log, "B65 " + Steps(65) + "E ");
    int differentRows = 0;
    for (int y = 0; y < height; ++y)
        differentRows += std::memcmp(source->ScanLine(y), dest->ScanLine(y), size_t(width) * 4) != 0;
    EXPECT_EQ(differentRows, 0);
}

TEST(GREffectorTest, ColorChangeReplacesMatchingPixels)
{
    const vcl::TColor from = vcl::RGB(10, 20, 30), to = vcl::RGB(200, 150, 100);
    TGREffectColorChange effect;
    effect.FromColor = from;
    effect.ToColor = to;
    auto source24 = MakeBitmap(TPixelFormat::pf24bit, 3, 1, {30, 20, 10, 30, 20, 11, 0, 0, 0});
    EXPECT_EQ(PixelBytes(*Apply(effect, *source24)), (TBytes{100, 150, 200, 30, 20, 11, 0, 0, 0}));
    // A 32-bit pixel matches only with a fourth byte of 0; others are copied whole.
    auto source32 = MakeBitmap(TPixelFormat::pf32bit, 3, 1, {30, 20, 10, 0, 30, 20, 10, 1, 5, 6, 7, 8});
    EXPECT_EQ(PixelBytes(*Apply(effect, *source32)), (TBytes{100, 150, 200, 0, 30, 20, 10, 1, 5, 6, 7, 8}));
}

TEST(GREffectorTest, RectChoosesTheSourceArea)
{
    TBytes bytes;
    for (int i = 0; i < 4 * 3 * 3; ++i)
        bytes.push_back(i);
    auto source = MakeBitmap(TPixelFormat::pf24bit, 4, 3, bytes);
    vcl::TBitmap dest;
    TGREffectColorChange copy;
    copy.FromColor = copy.ToColor = vcl::clWhite;
    copy.Source = source.get();
    copy.Dest = &dest;
    copy.Rect = TRect{1, 1, 3, 3};
    copy.Execute();
    EXPECT_EQ(dest.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(PixelBytes(dest), (TBytes{15, 16, 17, 18, 19, 20, 27, 28, 29, 30, 31, 32}));
    // Beyond the source the rectangle is cut off.
    copy.Rect = TRect{2, -5, 9, 1};
    copy.Execute();
    EXPECT_EQ(PixelBytes(dest), (TBytes{6, 7, 8, 9, 10, 11}));
    copy.Rect = TRect{5, 5, 9, 9};
    copy.Execute();
    EXPECT_EQ(dest.Width(), 0);
}

TEST(GREffectorTest, UnsharpMaskRoundsAmountHalfToEven)
{
    const TBytes noise = NoiseBytes(6 * 5 * 3, 5);
    auto source = MakeBitmap(TPixelFormat::pf24bit, 6, 5, noise);
    const auto sharpened = [&](int radius) {
        const TBytes blurred = Blurred(*source, radius);
        TBytes result(noise.size());
        for (size_t i = 0; i < noise.size(); ++i)
            result[i] = std::clamp(2 * noise[i] - blurred[i], 0, 255);
        return result;
    };
    ASSERT_NE(sharpened(2), sharpened(3));
    ASSERT_NE(sharpened(4), sharpened(3));
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {2.6, 3}, {1.0, 1}};
    for (const auto& [amount, radius] : cases) {
        TGREffectUnsharpMask effect;
        effect.Amount = amount;
        EXPECT_EQ(PixelBytes(*Apply(effect, *source)), sharpened(radius)) << amount;
    }
}

TEST(GREffectorTest, SixteenBitSourceLeavesDestUnchanged)
{
    auto source = MakeBitmap(TPixelFormat::pf16bit, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    TGREffectMonoTone monoTone;
    TGREffectBrightnessContrast brightnessContrast;
    TGREffectBlur blur;
    TGREffectColorChange colorChange;
    TGREffectUnsharpMask unsharpMask;
    TGREffector* const effects[] = {&monoTone, &brightnessContrast, &blur, &colorChange, &unsharpMask};
    for (TGREffector* effect : effects) {
        auto dest = MakeBitmap(TPixelFormat::pf24bit, 1, 1, {9, 8, 7});
        TRecordingProgress progress;
        effect->Source = source.get();
        effect->Dest = dest.get();
        effect->Rect = WholeOf(*source);
        effect->Progress = &progress;
        effect->Execute();
        EXPECT_EQ(dest->PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(PixelBytes(*dest), (TBytes{9, 8, 7}));
        EXPECT_EQ(progress.Log, "");
    }
}

TEST(GREffectorTest, ProgressSteps)
{
    // 130 rows: steps at rows 0, 64 and 128.
    auto source = MakeBitmap(TPixelFormat::pf24bit, 3, 130);
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TGREffector>()> Make;
        std::string Expected;
    };
    const TCase cases[] = {
        {"mono tone", [] { return std::make_unique<TGREffectMonoTone>(); }, "B4 " + Steps(4) + "E "},
        {"brightness", [] { return std::make_unique<TGREffectBrightnessContrast>(); }, "B4 " + Steps(4) + "E "},
        {"colour change", [] { return std::make_unique<TGREffectColorChange>(); }, "B3 " + Steps(3) + "E "},
        {"one pass", [] { return std::make_unique<TGREffectBlur>(); }, "B3 " + Steps(3) + "E "},
        {"three passes",
         [] {
             auto blur = std::make_unique<TGREffectBlur>();
             blur->Radius = 3;
             return blur;
         },
         "B9 " + Steps(9) + "E "},
        {"unsharp",
         [] {
             auto unsharp = std::make_unique<TGREffectUnsharpMask>();
             unsharp->Amount = 2;
             return unsharp;
         },
         "B4 B6 " + Steps(6) + "E " + Steps(4) + "E "},
    };
    for (const TCase& c : cases) {
        TRecordingProgress progress;
        auto effect = c.Make();
        Apply(*effect, *source, &progress);
        EXPECT_EQ(progress.Log, c.Expected) << c.Name;
        EXPECT_EQ(progress.Depth(), 0) << c.Name;
    }
}
