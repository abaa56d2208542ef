// Gradient fills of 2,835 x 2,835 pixels (a 120 mm disc face at 600 dpi), one per kind,
// on a bitmap (the tile stretched) and on a printer canvas (the tile resampled); beside
// them the nearest OpenCV pipelines on the same sizes: a colour look-up of a 128 x 128
// index image stretched by nearest neighbour, and the printer's three steps: a linear
// resize of the tile, its conversion to 32 bits and its copy into a 32-bit page. Times
// are wall-clock times, since pool threads do the work beside the calling thread.
#include "BenchSupport.h"

#include "imaging/URectGrad.h"

#include <QImage>

#include <array>

namespace {

constexpr int Side = 2835;
const std::array<vcl::TColor, 3> Colours{0x0000FF, 0x00FF00, 0xFF0000};

void BM_PaintGradation(benchmark::State& state)
{
    const auto kind = static_cast<rgGradationKind>(state.range(0));
    vcl::TBitmap target;
    target.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    target.SetSize(Side, Side);
    for (auto _ : state) {
        PaintGradation(*target.Canvas(), vcl::TRect{0, 0, Side, Side}, Colours, 3, kind, 30, false);
        benchmark::DoNotOptimize(target.ScanLine(0));
    }
    state.SetLabel(GradationKindTypeInfo().NameOf(state.range(0)).toStdString());
}
BENCHMARK(BM_PaintGradation)->DenseRange(0, 6)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PaintGradationOnPrinter(benchmark::State& state)
{
    QImage page(Side, Side, QImage::Format_RGB32);
    for (auto _ : state) {
        vcl::TPainterCanvas printer(page, vcl::DT_RASPRINTER);
        PaintGradation(printer, vcl::TRect{0, 0, Side, Side}, Colours, 3, rgGradationKind::rgkCircleToCenter, 0,
                       false);
    }
    benchmark::DoNotOptimize(page.constBits());
}
BENCHMARK(BM_PaintGradationOnPrinter)->UseRealTime()->Unit(benchmark::kMillisecond);

#ifdef LD_HAVE_OPENCV
void BM_OpenCVLookUpAndNearestResize(benchmark::State& state)
{
    cv::Mat indices(GradTileSize, GradTileSize, CV_8UC1);
    for (int y = 0; y < GradTileSize; ++y)
        for (int x = 0; x < GradTileSize; ++x)
            indices.at<uint8_t>(y, x) = static_cast<uint8_t>((x + y) & 0xFF);
    cv::Mat ramp(1, 256, CV_8UC3);
    for (int i = 0; i < 256; ++i)
        ramp.at<cv::Vec3b>(0, i) = cv::Vec3b(static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i));
    cv::Mat grey3, tile, target;
    for (auto _ : state) {
        cv::cvtColor(indices, grey3, cv::COLOR_GRAY2BGR);
        cv::LUT(grey3, ramp, tile);
        cv::resize(tile, target, cv::Size(Side, Side), 0, 0, cv::INTER_NEAREST);
        benchmark::DoNotOptimize(target.data);
    }
}
BENCHMARK(BM_OpenCVLookUpAndNearestResize)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OpenCVLinearResizeToPage(benchmark::State& state)
{
    cv::Mat tile(GradTileSize, GradTileSize, CV_8UC3);
    cv::randu(tile, 0, 256);
    cv::Mat page(Side, Side, CV_8UC4);
    cv::Mat enlarged, widened;
    for (auto _ : state) {
        cv::resize(tile, enlarged, cv::Size(Side, Side), 0, 0, cv::INTER_LINEAR);
        cv::cvtColor(enlarged, widened, cv::COLOR_BGR2BGRA);
        widened.copyTo(page);
        benchmark::DoNotOptimize(page.data);
    }
}
BENCHMARK(BM_OpenCVLinearResizeToPage)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
