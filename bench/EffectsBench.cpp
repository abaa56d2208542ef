// Timings of the pixel effects on a 6000 x 4000 24-bit photograph, on one thread and on
// the thread pool; with OpenCV installed, its nearest counterparts on the same data.

#include "BenchSupport.h"

#include "imaging/UGREffector.h"

#include <array>
#include <memory>

using vcl::TBitmap;
using vcl::TPixelFormat;

namespace {

constexpr int PhotoWidth = 6000, PhotoHeight = 4000;

// The photograph; range(0) of every benchmark is a thread count.
std::unique_ptr<TBitmap> Photo()
{
    return bench::ShapesWithNoise(TPixelFormat::pf24bit, PhotoWidth, PhotoHeight, 7);
}

void RunEffect(benchmark::State& state, TGREffector& effect)
{
    const bench::TPoolThreads threads(state.range(0));
    auto photo = Photo();
    TBitmap dest;
    effect.Source = photo.get();
    effect.Dest = &dest;
    effect.Rect = vcl::TRect{0, 0, PhotoWidth, PhotoHeight};
    for (auto _ : state)
        effect.Execute();
}

void BM_Blur10(benchmark::State& state)
{
    TGREffectBlur effect;
    effect.Radius = 10;
    RunEffect(state, effect);
}
void BM_UnsharpMask2(benchmark::State& state)
{
    TGREffectUnsharpMask effect;
    effect.Amount = 2;
    RunEffect(state, effect);
}
void BM_BrightnessContrast(benchmark::State& state)
{
    TGREffectBrightnessContrast effect;
    effect.Brightness = -20;
    effect.Contrast = 30;
    RunEffect(state, effect);
}
void BM_MonoTone(benchmark::State& state)
{
    TGREffectMonoTone effect;
    effect.RefColor = vcl::RGB(200, 120, 40);
    RunEffect(state, effect);
}
// Wall-clock times, since pool threads do the work beside the calling thread.
BENCHMARK(BM_Blur10)->ArgsProduct({bench::ThreadCounts()})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnsharpMask2)->ArgsProduct({bench::ThreadCounts()})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrightnessContrast)->ArgsProduct({bench::ThreadCounts()})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonoTone)->ArgsProduct({bench::ThreadCounts()})->UseRealTime()->Unit(benchmark::kMillisecond);

#ifdef LD_HAVE_OPENCV
cv::Mat PhotoMat()
{
    return bench::MatOf(*Photo());
}

cv::Mat ByteTable()
{
    cv::Mat table(1, 256, CV_8U);
    for (int j = 0; j < 256; ++j)
        table.at<uint8_t>(j) = static_cast<uint8_t>(255 - j);
    return table;
}

void BM_OpenCV_Blur10(benchmark::State& state)
{
    bench::SetOpenCVThreads(state.range(0));
    const cv::Mat photo = PhotoMat();
    cv::Mat a, b;
    for (auto _ : state) {
        cv::blur(photo, a, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        for (int pass = 1; pass < 10; ++pass) {
            cv::blur(a, b, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REPLICATE);
            cv::swap(a, b);
        }
    }
}
void BM_OpenCV_Unsharp2(benchmark::State& state)
{
    bench::SetOpenCVThreads(state.range(0));
    const cv::Mat photo = PhotoMat();
    cv::Mat a, b, out;
    for (auto _ : state) {
        cv::blur(photo, a, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::blur(a, b, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::addWeighted(photo, 2, b, -1, 0, out);
    }
}
void BM_OpenCV_LUT(benchmark::State& state)
{
    bench::SetOpenCVThreads(state.range(0));
    const cv::Mat photo = PhotoMat();
    const cv::Mat table = ByteTable();
    cv::Mat out;
    for (auto _ : state)
        cv::LUT(photo, table, out);
}
// The monotone's work in one pass over OpenCV's rows: each pixel's grey (OpenCV's
// weights) looked up in a table of three-byte tones.
void BM_OpenCV_FusedGreyLUT(benchmark::State& state)
{
    bench::SetOpenCVThreads(state.range(0));
    const cv::Mat photo = PhotoMat();
    std::array<cv::Vec3b, 256> tones;
    for (int j = 0; j < 256; ++j)
        tones[size_t(j)] = cv::Vec3b(uint8_t(j / 2), uint8_t(j), uint8_t(255 - j / 3));
    cv::Mat out(photo.size(), photo.type());
    for (auto _ : state) {
        cv::parallel_for_(cv::Range(0, photo.rows), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const cv::Vec3b* in = photo.ptr<cv::Vec3b>(y);
                cv::Vec3b* to = out.ptr<cv::Vec3b>(y);
                for (int x = 0; x < photo.cols; ++x) {
                    const int grey = (in[x][0] * 1868 + in[x][1] * 9617 + in[x][2] * 4899 + 8192) >> 14;
                    to[x] = tones[size_t(grey)];
                }
            }
        });
        benchmark::DoNotOptimize(out.data);
    }
}
// OpenCV's box filter and weighted sum run on the calling thread whatever its thread
// setting: they compare with our one-thread figures only.
BENCHMARK(BM_OpenCV_Blur10)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCV_Unsharp2)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCV_LUT)->ArgsProduct({bench::ThreadCounts()})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCV_FusedGreyLUT)->ArgsProduct({bench::ThreadCounts()})->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
