// Timings of the pixel kernels at the sizes users hit: a 120 mm disc face at 600 dpi
// (2835 x 2835) and a 6000 x 4000 photograph, on one thread and on the thread pool; with
// OpenCV installed, its nearest counterparts on the same data, likewise.

#include "BenchSupport.h"

#include "imaging/PixelRows.h"
#include "imaging/UGRBlender.h"
#include "imaging/UImageUtil.h"

#include <cmath>
#include <memory>

using vcl::TBitmap;
using vcl::TPixelFormat;

namespace {

constexpr int DiscSide = 2835;
constexpr int PhotoWidth = 6000, PhotoHeight = 4000;

// The last range of our benchmarks and the first of OpenCV's is a thread count. Times are
// wall-clock times, since pool threads do the work beside the calling thread.

void BM_BlurBitmap(benchmark::State& state)
{
    const bench::TPoolThreads threads(state.range(1));
    const double radius = static_cast<double>(state.range(0));
    auto original = bench::ShapesWithNoise(TPixelFormat::pf8bit, DiscSide, DiscSide, 1);
    TBitmap work;
    for (auto _ : state) {
        state.PauseTiming();
        work.Assign(original.get()); // the first write copies the pixels
        WritableRows(work);
        state.ResumeTiming();
        BlurBitmap(&work, radius);
    }
}
BENCHMARK(BM_BlurBitmap)
    ->ArgsProduct({{8, 20, 50, 51}, bench::ThreadCounts()})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_BlendAlphaMapRatio(benchmark::State& state)
{
    const bench::TPoolThreads threads(state.range(0));
    auto dest = bench::ShapesWithNoise(TPixelFormat::pf24bit, DiscSide, DiscSide, 2);
    auto source = bench::ShapesWithNoise(TPixelFormat::pf24bit, DiscSide, DiscSide, 3);
    auto alpha = bench::ShapesWithNoise(TPixelFormat::pf8bit, DiscSide, DiscSide, 4);
    TGRBlendAlphaMapRatio blender;
    blender.Dest = dest.get();
    blender.Source = source.get();
    blender.AlphaMap = alpha.get();
    blender.DestRect = blender.SourceRect = blender.AlphaRect = vcl::TRect{0, 0, DiscSide, DiscSide};
    blender.Ratio = 70;
    for (auto _ : state)
        blender.Execute();
}
BENCHMARK(BM_BlendAlphaMapRatio)->ArgsProduct({bench::ThreadCounts()})->UseRealTime()->Unit(benchmark::kMillisecond);

void Resample(benchmark::State& state, int width, int height, int filter)
{
    const bench::TPoolThreads threads(state.range(0));
    auto photo = bench::ShapesWithNoise(TPixelFormat::pf24bit, PhotoWidth, PhotoHeight, 5);
    TBitmap dest;
    dest.SetPixelFormat(TPixelFormat::pf24bit);
    dest.SetSize(width, height);
    for (auto _ : state)
        ResampleBitmap(&dest, photo.get(), filter);
}
// Both shrink the photograph, so both average areas whatever the filter.
void BM_ResampleAreaToDiscFace(benchmark::State& state) { Resample(state, DiscSide, 1890, rfCubic); }
void BM_ResampleAreaShrink(benchmark::State& state) { Resample(state, 600, 400, rfLinear); }
BENCHMARK(BM_ResampleAreaToDiscFace)
    ->ArgsProduct({bench::ThreadCounts()})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleAreaShrink)->ArgsProduct({bench::ThreadCounts()})->UseRealTime()->Unit(benchmark::kMillisecond);

#ifdef LD_HAVE_OPENCV
// The deviation of the Gaussian that falls to 1/255 of its peak at Radius + 1.
double SigmaOf(double radius) { return (radius + 1) / std::sqrt(2 * std::log(255.0)); }


void BM_OpenCV_GaussianBlur(benchmark::State& state)
{
    bench::SetOpenCVThreads(state.range(0));
    const double sigma = SigmaOf(static_cast<double>(state.range(1)));
    const cv::Mat original = bench::MatOf(*bench::ShapesWithNoise(TPixelFormat::pf8bit, DiscSide, DiscSide, 1));
    cv::Mat out;
    for (auto _ : state)
        cv::GaussianBlur(original, out, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
}
BENCHMARK(BM_OpenCV_GaussianBlur)
    ->ArgsProduct({bench::ThreadCounts(), {8, 20, 50, 51}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The blender's work with the weights given: every pixel weighted by its own alpha (the
// same alpha map, scaled by the same ratio) against the destination's.
void BM_OpenCV_BlendLinear(benchmark::State& state)
{
    bench::SetOpenCVThreads(state.range(0));
    const cv::Mat dest = bench::MatOf(*bench::ShapesWithNoise(TPixelFormat::pf24bit, DiscSide, DiscSide, 2));
    const cv::Mat source = bench::MatOf(*bench::ShapesWithNoise(TPixelFormat::pf24bit, DiscSide, DiscSide, 3));
    const cv::Mat alpha = bench::MatOf(*bench::ShapesWithNoise(TPixelFormat::pf8bit, DiscSide, DiscSide, 4));
    cv::Mat sourceWeights, destWeights, out;
    alpha.convertTo(sourceWeights, CV_32F, 0.7 / 255);
    cv::subtract(cv::Scalar(1.0), sourceWeights, destWeights);
    for (auto _ : state)
        cv::blendLinear(source, dest, sourceWeights, destWeights, out);
}
BENCHMARK(BM_OpenCV_BlendLinear)->ArgsProduct({bench::ThreadCounts()})->UseRealTime()->Unit(benchmark::kMillisecond);

void OpenCVResize(benchmark::State& state, int width, int height, int interpolation)
{
    bench::SetOpenCVThreads(state.range(0));
    const cv::Mat photo = bench::MatOf(*bench::ShapesWithNoise(TPixelFormat::pf24bit, PhotoWidth, PhotoHeight, 5));
    cv::Mat out;
    for (auto _ : state)
        cv::resize(photo, out, cv::Size(width, height), 0, 0, interpolation);
}
void BM_OpenCV_ResizeAreaToDiscFace(benchmark::State& state) { OpenCVResize(state, DiscSide, 1890, cv::INTER_AREA); }
void BM_OpenCV_ResizeArea(benchmark::State& state) { OpenCVResize(state, 600, 400, cv::INTER_AREA); }
BENCHMARK(BM_OpenCV_ResizeAreaToDiscFace)
    ->ArgsProduct({bench::ThreadCounts()})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCV_ResizeArea)->ArgsProduct({bench::ThreadCounts()})->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
