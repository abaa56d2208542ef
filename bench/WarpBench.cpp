// Turning a 6000 x 4000 picture with a transparent colour by 30 degrees: the mask
// is taken, both picture and mask are turned. With OpenCV at hand, its affine warp
// turns the same picture and the same 24-bit mask (nearest neighbour, white
// surround) in the same run for comparison.

#include "BenchSupport.h"

#include "imaging/URotateImage.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int Width = 6000;
constexpr int Height = 4000;
constexpr int Angle = 30;
const vcl::TColor Key = vcl::RGB(0, 255, 0);

// A 24-bit picture of smooth colour ramps with a key-coloured band in the middle.
std::unique_ptr<vcl::TBitmap> MakePicture()
{
    auto picture = bench::Bitmap24(Width, Height, [](int x, int y, uint8_t* p) {
        const bool band = y >= Height * 2 / 5 && y < Height * 3 / 5;
        p[0] = band ? 0 : static_cast<uint8_t>(x * 7);
        p[1] = band ? 255 : static_cast<uint8_t>(y * 3);
        p[2] = band ? 0 : static_cast<uint8_t>((x + y) >> 4);
    });
    picture->SetTransparentColor(Key);
    picture->SetTransparent(true);
    return picture;
}

const vcl::TBitmap& Picture()
{
    static const std::unique_ptr<vcl::TBitmap> picture = MakePicture();
    return *picture;
}

void BM_RotateImageWithMask(benchmark::State& state)
{
    const vcl::TBitmap& source = Picture();
    for (auto _ : state) {
        vcl::TBitmap dest;
        std::unique_ptr<vcl::TBitmap> mask = RotateImage(source, dest, Angle, {Width, Height});
        benchmark::DoNotOptimize(mask.get());
        benchmark::DoNotOptimize(dest.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(Width) * Height);
}
BENCHMARK(BM_RotateImageWithMask)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef LD_HAVE_OPENCV
// The same work with OpenCV: the 24-bit mask of the key colour, then the picture and
// the mask warped onto the same bounding box as ours.
void BM_OpenCvWarpAffineWithMask(benchmark::State& state)
{
    const vcl::TBitmap& source = Picture();
    const cv::Mat picture(Height, Width, CV_8UC3, const_cast<uint8_t*>(source.ScanLine(0)),
                          size_t(source.ScanLine(1) - source.ScanLine(0)));
    vcl::TBitmap probe;
    (void)RotateImage(source, probe, Angle, {Width, Height});
    const double radians = Angle * std::numbers::pi / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    // Our bounding box starts at the turned bottom left corner's X.
    const double left = std::round(-Height * s);
    const cv::Matx23d turn(c, -s, -left, s, c, 0);
    const cv::Size size(probe.Width(), probe.Height());
    const cv::Scalar keyBgr(vcl::GetBValue(Key), vcl::GetGValue(Key), vcl::GetRValue(Key));
    for (auto _ : state) {
        cv::Mat hidden, mask, turnedPicture, turnedMask;
        cv::inRange(picture, keyBgr, keyBgr, hidden);
        cv::cvtColor(hidden, mask, cv::COLOR_GRAY2BGR);
        cv::warpAffine(picture, turnedPicture, turn, size, cv::INTER_NEAREST, cv::BORDER_CONSTANT,
                       cv::Scalar::all(255));
        cv::warpAffine(mask, turnedMask, turn, size, cv::INTER_NEAREST, cv::BORDER_CONSTANT, cv::Scalar::all(255));
        benchmark::DoNotOptimize(turnedPicture.data);
        benchmark::DoNotOptimize(turnedMask.data);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(Width) * Height);
}
BENCHMARK(BM_OpenCvWarpAffineWithMask)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
