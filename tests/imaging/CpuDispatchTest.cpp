// Every kernel with a vector variant gives the same bytes on the baseline path and on
// each vector path, over noise (every byte value, edges everywhere) on sizes that leave
// partial vector blocks.

#include "KernelFixtures.h"
#include "imaging/CpuDispatch.h"
#include "imaging/LinearRowBlend.h"
#include "imaging/UGRBlender.h"
#include "imaging/UGREffector.h"
#include "imaging/UImageUtil.h"

#include <gtest/gtest.h>

#include <QSize>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using vcl::TBitmap;
using vcl::TPixelFormat;
using vcl::TRect;

namespace {

// Width and height of the noise pictures: no multiple of a vector's lanes.
constexpr int NoiseWidth = 203, NoiseHeight = 77;

std::unique_ptr<TBitmap> Noise(TPixelFormat format, unsigned seed, int width = NoiseWidth, int height = NoiseHeight)
{
    const size_t bytes = size_t(width) * size_t(height) * size_t(KernelBytesPerPixel(format));
    return MakeBitmap(format, width, height, NoiseBytes(bytes, seed));
}

// The bytes Run makes on the given path; the processor's own path is restored after.
TBytes BytesOnPath(TCpuPath path, const std::function<TBytes()>& run)
{
    LimitCpuPath(path);
    TBytes bytes = run();
    LimitCpuPath(TCpuPath::Avx512);
    return bytes;
}

// Run's bytes on every vector path the processor has are those of the baseline path.
void ExpectSameOnEveryPath(const std::string& what, const std::function<TBytes()>& run)
{
    SCOPED_TRACE(what);
    const TBytes baseline = BytesOnPath(TCpuPath::Baseline, run);
    for (TCpuPath path : {TCpuPath::Avx2, TCpuPath::Avx512}) {
        if (path > ProcessorCpuPath())
            break;
        SCOPED_TRACE(path == TCpuPath::Avx2 ? "AVX2" : "AVX-512");
        const TBytes vector = BytesOnPath(path, run);
        ASSERT_EQ(baseline.size(), vector.size());
        size_t differing = 0;
        for (size_t i = 0; i < baseline.size(); ++i)
            differing += baseline[i] != vector[i];
        EXPECT_EQ(differing, 0u) << "of " << baseline.size() << " bytes";
    }
}

class CpuDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (ProcessorCpuPath() == TCpuPath::Baseline)
            GTEST_SKIP() << "this processor runs the baseline path only";
    }
};

const TPixelFormat KernelFormats[] = {TPixelFormat::pf8bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit};

TEST_F(CpuDispatchTest, ALimitLowersThePathButNeverRaisesIt)
{
    for (TCpuPath limit : {TCpuPath::Baseline, TCpuPath::Avx2, TCpuPath::Avx512}) {
        LimitCpuPath(limit);
        EXPECT_EQ(CurrentCpuPath(), std::min(limit, ProcessorCpuPath())) << int(limit);
    }
    EXPECT_EQ(CurrentCpuPath(), ProcessorCpuPath());
}

// Radii of the fixed-point path (its largest included) and of the floating-point one,
// different per direction; a rectangle that leaves the picture, and lines of two and
// three steps.
TEST_F(CpuDispatchTest, GaussianBlur)
{
    struct TRadii {
        double X, Y;
    };
    for (TPixelFormat format : KernelFormats)
        for (TRadii radii : {TRadii{1, 3}, TRadii{8, 20}, TRadii{50, 50}, TRadii{51, 4}, TRadii{120, 0}})
            for (TRect rect : {TRect{5, -3, 250, 70}, TRect{0, 10, NoiseWidth, 12}, TRect{100, 0, 103, NoiseHeight}})
                ExpectSameOnEveryPath("format " + std::to_string(int(format)) + " radii " +
                                          std::to_string(radii.X) + " " + std::to_string(radii.Y) + " rect " +
                                          std::to_string(rect.Left) + "," + std::to_string(rect.Top),
                                      [&] {
                                          auto bitmap = Noise(format, 1);
                                          GaussianBlurRect(bitmap.get(), rect, radii.X, radii.Y);
                                          return PixelBytes(*bitmap);
                                      });
    // Whole pictures at radius 8. Rows over a kilobyte apart: the column pass gathers them
    // asking for rows ahead, beyond the picture's last. Rows of a pair of byte tiles and a
    // half: the row pass's transpositions, which take tiles in pairs where they can, leave
    // one tile of each band, and of each pair of bands, alone. Rows of 36 bytes, as wide as
    // the picture's lines: the column pass filters them where they lie, a group and a half.
    struct TPicture {
        const char* What;
        TPixelFormat Format;
        int Width, Height;
    };
    for (const TPicture& picture : {TPicture{"wide rows", TPixelFormat::pf32bit, 290, 40},
                                    TPicture{"a tile left alone", TPixelFormat::pf8bit, 221, 40},
                                    TPicture{"rows as wide as their lines", TPixelFormat::pf8bit, 36, 50}})
        ExpectSameOnEveryPath(picture.What, [&] {
            auto bitmap = Noise(picture.Format, 1, picture.Width, picture.Height);
            BlurBitmap(bitmap.get(), 8);
            return PixelBytes(*bitmap);
        });
}

TEST_F(CpuDispatchTest, Resample)
{
    struct TTarget {
        int Width, Height, Filter;
    };
    for (TPixelFormat format : KernelFormats)
        for (TTarget target : {TTarget{61, 30, rfLinear}, TTarget{203, 150, rfLinear}, TTarget{450, 77, rfCubic},
                               TTarget{517, 200, rfCubic}, TTarget{90, 230, rfLinear}, TTarget{5, 3, rfLinear},
                               TTarget{17, 68, rfCubic}, TTarget{20, 150, rfLinear}, TTarget{23, 40, rfCubic},
                               TTarget{100, 9, rfLinear}, TTarget{40, 30, rfLinear}})
            for (int edge : {emClamp, emWrap})
                ExpectSameOnEveryPath("format " + std::to_string(int(format)) + " to " +
                                          std::to_string(target.Width) + " x " + std::to_string(target.Height) +
                                          " edge " + std::to_string(edge),
                                      [&] {
                                          auto source = Noise(format, 2);
                                          TBitmap dest;
                                          dest.SetSize(target.Width, target.Height);
                                          ResampleBitmapRect(&dest, source.get(), TRect{3, 2, 190, 70},
                                                             target.Filter, edge);
                                          return PixelBytes(dest);
                                      });
}

// A 24-bit source into opaque 32-bit rows, enlarged and shrunk.
TEST_F(CpuDispatchTest, ResampleToOpaque32)
{
    for (int filter : {rfLinear, rfCubic})
        for (QSize size : {QSize(517, 200), QSize(61, 30)})
            ExpectSameOnEveryPath("filter " + std::to_string(filter) + " to " + std::to_string(size.width()) + " x " +
                                      std::to_string(size.height()),
                                  [&] {
                                      auto source = Noise(TPixelFormat::pf24bit, 6);
                                      TBytes rows(size_t(size.width()) * size_t(size.height()) * 4);
                                      ResampleToOpaque32(TPixelRows{rows.data(), size.width() * 4}, size.width(),
                                                         size.height(), *source, filter);
                                      return rows;
                                  });
}

// Every pair of byte values blended at the fractions around the sign bit of 16-bit lanes
// and at the ends, as channels and as opaque 32-bit pixels (the last ones past whole vectors).
TEST_F(CpuDispatchTest, LinearRowBlend)
{
    std::vector<int32_t> upper, lower;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            upper.push_back(a);
            lower.push_back(b);
        }
    const int count = static_cast<int>(upper.size()) - 5, pixels = count / 3;
    for (int32_t fraction : {0, 1, 255, 32767, 32768, 32769, 40000, 65535})
        ExpectSameOnEveryPath("fraction " + std::to_string(fraction), [&] {
            TBytes bytes(size_t(count) + size_t(pixels) * 4);
            BlendRowsLinear(upper.data(), lower.data(), fraction, count, bytes.data());
            BlendRowsLinearToOpaque32(upper.data(), lower.data(), fraction, pixels, bytes.data() + count);
            return bytes;
        });
}

// The destination partly outside the picture, plain and at a ratio.
TEST_F(CpuDispatchTest, AlphaBlend)
{
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit})
        for (int ratio : {100, 70})
            ExpectSameOnEveryPath("format " + std::to_string(int(format)) + " ratio " + std::to_string(ratio), [&] {
                auto dest = Noise(format, 3);
                auto source = Noise(format, 4);
                auto alpha = Noise(TPixelFormat::pf8bit, 5);
                TGRBlendAlphaMapRatio blender;
                blender.Dest = dest.get();
                blender.Source = source.get();
                blender.AlphaMap = alpha.get();
                blender.DestRect = TRect{-7, 3, NoiseWidth - 7, NoiseHeight + 3};
                blender.SourceRect = blender.AlphaRect = TRect{0, 0, NoiseWidth, NoiseHeight};
                blender.Ratio = ratio;
                blender.Execute();
                return PixelBytes(*dest);
            });
}

TEST_F(CpuDispatchTest, Effects)
{
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        const auto run = [format](TGREffector& effect) {
            auto source = Noise(format, 6);
            TBitmap dest;
            effect.Source = source.get();
            effect.Dest = &dest;
            effect.Rect = TRect{2, 1, NoiseWidth, NoiseHeight - 1};
            effect.Execute();
            return PixelBytes(dest);
        };
        ExpectSameOnEveryPath("blur, format " + std::to_string(int(format)), [&] {
            TGREffectBlur blur;
            blur.Radius = 3;
            return run(blur);
        });
        ExpectSameOnEveryPath("unsharp mask, format " + std::to_string(int(format)), [&] {
            TGREffectUnsharpMask unsharp;
            unsharp.Amount = 2;
            return run(unsharp);
        });
        // Into a destination of noise, whose fourth bytes the per-pixel maps keep; rows of
        // 201 pixels, and of 190, whose 24-bit rows end within a pixel after the last whole
        // vector step.
        const auto runIntoNoise = [format](TGREffector& effect, int width = NoiseWidth - 2) {
            auto source = Noise(format, 6);
            auto dest = Noise(format, 7, width, NoiseHeight - 2);
            effect.Source = source.get();
            effect.Dest = dest.get();
            effect.Rect = TRect{2, 1, 2 + width, NoiseHeight - 1};
            effect.Execute();
            return PixelBytes(*dest);
        };
        ExpectSameOnEveryPath("monotone, format " + std::to_string(int(format)), [&] {
            TGREffectMonoTone monotone;
            monotone.RefColor = vcl::RGB(200, 120, 40);
            return runIntoNoise(monotone);
        });
        ExpectSameOnEveryPath("brightness and contrast, format " + std::to_string(int(format)), [&] {
            TGREffectBrightnessContrast curve;
            curve.Brightness = -20;
            curve.Contrast = 30;
            TBytes bytes = runIntoNoise(curve);
            const TBytes shorter = runIntoNoise(curve, 190);
            bytes.insert(bytes.end(), shorter.begin(), shorter.end());
            return bytes;
        });
    }
}

} // namespace
