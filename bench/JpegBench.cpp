// JPEG pictures at the sizes users hit: decoding a 24-megapixel file (6,000 x 4,000) at
// full size and at 1/8, and re-encoding it as a 200 x 200 thumbnail; beside them
// OpenCV's decoder and encoder on the same data.
#include "BenchSupport.h"

#include "imaging/UPictureUtil.h"

#include "platform/pictures/JpegCodec.h"

#ifdef LD_HAVE_OPENCV
#include <opencv2/imgcodecs.hpp>
#endif

#include <memory>

namespace {

constexpr int Width = 6000;
constexpr int Height = 4000;
constexpr int Thumbnail = 200;

const QByteArray& LargeJpeg()
{
    // Encoded once, on the first call, which every caller makes ahead of its loop; the reference
    // stays valid until the program ends.
    static const QByteArray data = [] {
        vcl::TDibSection dib(Width, Height, vcl::TPixelFormat::pf24bit);
        bench::ForEachPixel24(dib, Width, Height, [](int x, int y, uint8_t* p) {
            // The divisors keep both ramps inside a byte: 5999 / 24 and 3999 / 16 both give 249.
            // The third channel repeats every 256 pixels and adds fine detail to the smooth ramps.
            p[0] = static_cast<uint8_t>(x / 24);
            p[1] = static_cast<uint8_t>(y / 16);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
        });
        return vcl::EncodeJpeg(dib, 90, false, false);
    }();
    return data;
}

std::unique_ptr<vcl::TJPEGImage> Loaded(const QByteArray& data)
{
    vcl::TMemoryStream stream;
    bench::LoadBytes(stream, data);
    // A new image each time, so an iteration cannot reuse the bitmap an earlier one decoded.
    auto jpeg = std::make_unique<vcl::TJPEGImage>();
    jpeg->LoadFromStream(stream);
    return jpeg;
}

void BM_DecodeJPEG(benchmark::State& state)
{
    const QByteArray& data = LargeJpeg();
    const auto scale = static_cast<vcl::TJPEGScale>(state.range(0));
    for (auto _ : state) {
        auto jpeg = Loaded(data);
        // The scale is set before the bitmap is first asked for; at 1/8 the 6000 x 4000 picture
        // comes out as 750 x 500.
        jpeg->SetScale(scale);
        benchmark::DoNotOptimize(jpeg->Bitmap());
    }
    // Every scale other than jsEighth is labelled 1/1, so a further Arg needs its own label.
    state.SetLabel(scale == vcl::TJPEGScale::jsEighth ? "1/8" : "1/1");
}
BENCHMARK(BM_DecodeJPEG)
    ->Arg(static_cast<int>(vcl::TJPEGScale::jsFullSize))
    ->Arg(static_cast<int>(vcl::TJPEGScale::jsEighth))
    ->Unit(benchmark::kMillisecond);

void BM_PictureToJPEGThumbnail(benchmark::State& state)
{
    const QByteArray& data = LargeJpeg();
    for (auto _ : state) {
        vcl::TPicture picture;
        // The temporary image dies at the end of this statement, so the line relies on SetGraphic
        // keeping no pointer to it.
        picture.SetGraphic(Loaded(data).get());
        vcl::TJPEGImage thumbnail;
        PictureToJPEG(&picture, &thumbnail, Thumbnail, Thumbnail, vcl::clNone, vcl::clWhite, true);
        benchmark::DoNotOptimize(thumbnail.Data().size());
    }
}
BENCHMARK(BM_PictureToJPEGThumbnail)->Unit(benchmark::kMillisecond);

void BM_CompressThumbnail(benchmark::State& state)
{
    // Made once, as only the assignment and the encoding are to be timed.
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(Thumbnail, Thumbnail);
    for (auto _ : state) {
        vcl::TJPEGImage jpeg;
        jpeg.Assign(&bitmap);
        jpeg.Compress();
        benchmark::DoNotOptimize(jpeg.Data().size());
    }
}
BENCHMARK(BM_CompressThumbnail)->Unit(benchmark::kMicrosecond);

#ifdef LD_HAVE_OPENCV
cv::Mat Bytes(const QByteArray& data)
{
    // A one-row header over the caller's bytes, not a copy: the array must outlive the matrix, as
    // LargeJpeg's static does. The cast is needed because cv::Mat takes a non-const pointer;
    // imdecode only reads.
    return cv::Mat(1, static_cast<int>(data.size()), CV_8UC1, const_cast<char*>(data.constData()));
}

void BM_OpenCVDecode(benchmark::State& state)
{
    const cv::Mat bytes = Bytes(LargeJpeg());
    const int flags = static_cast<int>(state.range(0));
    for (auto _ : state) {
        cv::Mat image = cv::imdecode(bytes, flags);
        benchmark::DoNotOptimize(image.data);
    }
    state.SetLabel(flags == cv::IMREAD_REDUCED_COLOR_8 ? "1/8" : "1/1");
}
BENCHMARK(BM_OpenCVDecode)->Arg(cv::IMREAD_COLOR)->Arg(cv::IMREAD_REDUCED_COLOR_8)->Unit(benchmark::kMillisecond);

void BM_OpenCVThumbnail(benchmark::State& state)
{
    const cv::Mat bytes = Bytes(LargeJpeg());
    for (auto _ : state) {
        cv::Mat reduced = cv::imdecode(bytes, cv::IMREAD_REDUCED_COLOR_8);
        cv::Mat small;
        // 750 x 500 shrinks to 200 x 200, by 3.75 across and 2.5 down, so the proportions are not
        // kept.
        cv::resize(reduced, small, cv::Size(Thumbnail, Thumbnail), 0, 0, cv::INTER_AREA);
        std::vector<uchar> encoded;
        cv::imencode(".jpg", small, encoded, {cv::IMWRITE_JPEG_QUALITY, 90});
        benchmark::DoNotOptimize(encoded.data());
    }
}
BENCHMARK(BM_OpenCVThumbnail)->Unit(benchmark::kMillisecond);

void BM_OpenCVEncodeThumbnail(benchmark::State& state)
{
    // One flat colour, so the encoder has next to no detail to code.
    const cv::Mat image(Thumbnail, Thumbnail, CV_8UC3, cv::Scalar(255, 255, 255));
    for (auto _ : state) {
        std::vector<uchar> encoded;
        cv::imencode(".jpg", image, encoded, {cv::IMWRITE_JPEG_QUALITY, 90});
        benchmark::DoNotOptimize(encoded.data());
    }
}
BENCHMARK(BM_OpenCVEncodeThumbnail)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
