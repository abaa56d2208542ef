// Turning a 6000 x 4000 picture with a transparent colour by 30 degrees: both picture
// and mask are turned (the picture keeps its mask once made, as it does in use). With OpenCV at hand, its affine warp
// turns the same picture and the same 24-bit mask (nearest neighbour, white
// surround) in the same run for comparison.

#include "BenchSupport.h"

#include "imaging/URotateImage.h"
#include "imaging/USafetyBitmap.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int Width = 6000;
constexpr int Height = 4000;
constexpr int Angle = 30;
const vcl::TColor Key = vcl::RGB(0, 255, 0);

// A 24-bit picture of smooth colour ramps with a key-coloured band in the middle.
std::unique_ptr<TSafetyBitmap> MakePicture()
{
    const auto pixels = bench::Bitmap24(Width, Height, [](int x, int y, uint8_t* p) {
        const bool band = y >= Height * 2 / 5 && y < Height * 3 / 5;
        p[0] = band ? 0 : static_cast<uint8_t>(x * 7);
        p[1] = band ? 255 : static_cast<uint8_t>(y * 3);
        p[2] = band ? 0 : static_cast<uint8_t>((x + y) >> 4);
    });
    auto picture = std::make_unique<TSafetyBitmap>();
    picture->Assign(pixels.get());
    picture->SetTransparentColor(Key);
    picture->SetTransparent(true);
    return picture;
}

TSafetyBitmap& Picture()
{
    static const std::unique_ptr<TSafetyBitmap> picture = MakePicture();
    return *picture;
}

void BM_RotateImageWithMask(benchmark::State& state)
{
    TSafetyBitmap& source = Picture();
    for (auto _ : state) {
        TSafetyBitmap dest;
        RotateImage(source, dest, Angle, {Width, Height});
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
    TSafetyBitmap& source = Picture();
    // Read through a const view: writable scan lines would drop the picture's mask.
    const vcl::TBitmap& pixels = source;
    const cv::Mat picture(Height, Width, CV_8UC3, const_cast<uint8_t*>(pixels.ScanLine(0)),
                          size_t(pixels.ScanLine(1) - pixels.ScanLine(0)));
    TSafetyBitmap probe;
    RotateImage(source, probe, Angle, {Width, Height});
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
