// The filter chain of an image on a 6,000 x 4,000 24-bit picture, rendered through
// TImageData::GetFilteredPicture (clip, blur, monotone, light), once with a blur of
// 10 passes and once sharpening; beside it the nearest OpenCV pipeline on the same
// pixels: ten 3 x 3 box blurs repeating the edge, a grey conversion with a tint
// look-up, and a brightness and contrast look-up.
#include "BenchSupport.h"

#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include <cstdint>

namespace {

constexpr int Width = 6000;
constexpr int Height = 4000;

// A picture with some structure: diagonal colour bands.
void FillBands(vcl::TBitmap& bitmap)
{
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(Width, Height);
    bench::ForEachPixel24(bitmap, Width, Height, [](int x, int y, uint8_t* p) {
        p[0] = static_cast<uint8_t>(x + y);
        p[1] = static_cast<uint8_t>(x * 3);
        p[2] = static_cast<uint8_t>(y * 5);
    });
}

void RunChain(benchmark::State& state, int blurCount)
{
    TSafetyBitmap source;
    FillBands(source);
    TImageData data;
    data.Picture()->SetGraphic(&source);
    data.BlurFilter()->SetBlurCount(blurCount);
    data.MonotoneFilter()->SetRefColor(0x3080C0);
    data.LightFilter()->SetContrast(20);
    int brightness = 10;
    for (auto _ : state) {
        data.LightFilter()->SetBrightness(brightness);
        brightness = brightness == 10 ? 11 : 10;
        benchmark::DoNotOptimize(data.GetFilteredPicture()->Graphic());
    }
}

void BM_FilterChainBlur10(benchmark::State& state)
{
    RunChain(state, 10);
}
BENCHMARK(BM_FilterChainBlur10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterChainSharpen2(benchmark::State& state)
{
    RunChain(state, -2);
}
BENCHMARK(BM_FilterChainSharpen2)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef LD_HAVE_OPENCV
void BM_OpenCVBlur10MonotoneLight(benchmark::State& state)
{
    vcl::TBitmap bands;
    FillBands(bands);
    const cv::Mat source = bench::MatOf(bands);
    cv::Mat tint(1, 256, CV_8UC3), light(1, 256, CV_8UC1);
    for (int i = 0; i < 256; ++i) {
        tint.at<cv::Vec3b>(0, i) = cv::Vec3b(static_cast<uint8_t>(i * 3 / 4), static_cast<uint8_t>(i / 2),
                                              static_cast<uint8_t>(i / 4));
        light.at<uint8_t>(0, i) = cv::saturate_cast<uint8_t>((i - 128) * 1.2 + 128 + 25);
    }
    cv::Mat a, b, grey, grey3, tinted, result;
    for (auto _ : state) {
        source.copyTo(a);
        for (int pass = 0; pass < 10; ++pass) {
            cv::blur(a, b, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REPLICATE);
            cv::swap(a, b);
        }
        cv::cvtColor(a, grey, cv::COLOR_BGR2GRAY);
        cv::cvtColor(grey, grey3, cv::COLOR_GRAY2BGR);
        cv::LUT(grey3, tint, tinted);
        cv::LUT(tinted, light, result);
        benchmark::DoNotOptimize(result.data);
    }
}
BENCHMARK(BM_OpenCVBlur10MonotoneLight)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
