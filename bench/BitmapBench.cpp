// The bitmap layer at the sizes users hit, each beside the nearest QImage operation on
// the same data: loading a 6,000 x 4,000 24-bit BMP, converting it to 32 bits and back,
// stretching it to a 2,835 x 2,835 bitmap (a 120 mm disc face at 600 dpi), and drawing a
// 1,200 x 1,200 picture transparently.
#include "BenchSupport.h"

#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Canvas.h"

#include <QPainter>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>


namespace {

// Encodes the picture once, on the first call, and hands out the same bytes afterwards, so both
// loaders decode identical data. The pixels alone come to 6,000 x 4,000 x 3 = 72,000,000 bytes.
const QByteArray& LargeBmp()
{
    static const QByteArray file = [] {
        QImage image(6000, 4000, QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                // The casts keep the low eight bits, so the ramps repeat every 256 pixels: column
                // 300 stores 44.
                row[3 * x] = static_cast<uchar>(x);
                row[3 * x + 1] = static_cast<uchar>(y);
                row[3 * x + 2] = static_cast<uchar>(x ^ y);
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "BMP");
        writer.write(image);
        return bytes;
    }();
    return file;
}

void BM_DIBEngineLoad(benchmark::State& state)
{
    const QByteArray& file = LargeBmp();
    vcl::TMemoryStream stream;
    bench::LoadBytes(stream, file);
    for (auto _ : state) {
        // Loading moves the stream position, so each pass has to rewind before it reads the file
        // again.
        stream.SetPosition(0);
        // A new bitmap for each pass, as in the QImage counterpart, so allocating and freeing the
        // pixels belongs to the measured load.
        TSafetyBitmap bitmap;
        bitmap.LoadFromStream(stream);
        benchmark::DoNotOptimize(bitmap.Handle()->Bits());
    }
    // The rate is counted in bytes of the BMP file, the same measure as in BM_QtReaderLoad, so the
    // two figures can be compared directly.
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_DIBEngineLoad)->Unit(benchmark::kMillisecond);

void BM_QtReaderLoad(benchmark::State& state)
{
    const QByteArray& file = LargeBmp();
    for (auto _ : state) {
        QImage image;
        image.loadFromData(file, "BMP");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_QtReaderLoad)->Unit(benchmark::kMillisecond);

const QImage& LargeImage()
{
    // Converted to 24 bits whatever format the BMP reader returns, so that the QImage benchmarks
    // start from the same pixel layout as LargeBitmap.
    static const QImage image = QImage::fromData(LargeBmp(), "BMP").convertToFormat(QImage::Format_RGB888);
    return image;
}

// Loads the same BMP through the bitmap layer, once. The object is held by a static pointer and
// lives until the process ends, so no destructor runs for it after the Qt application is gone.
TSafetyBitmap& LargeBitmap()
{
    static TSafetyBitmap* bitmap = [] {
        auto* b = new TSafetyBitmap;
        vcl::TMemoryStream stream;
        bench::LoadBytes(stream, LargeBmp());
        b->LoadFromStream(stream);
        b->SetPixelFormat(vcl::TPixelFormat::pf24bit);
        return b;
    }();
    return *bitmap;
}

void BM_ConvertTo32AndBack(benchmark::State& state)
{
    for (auto _ : state) {
        vcl::TBitmap bitmap;
        // The conversions work on a copy; the shared bitmap has to stay at 24 bits for the
        // stretching benchmark and for later passes.
        bitmap.Assign(&LargeBitmap());
        bitmap.SetPixelFormat(vcl::TPixelFormat::pf32bit);
        bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
}
BENCHMARK(BM_ConvertTo32AndBack)->Unit(benchmark::kMillisecond);

void BM_QImageConvertTo32AndBack(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image = LargeImage().convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_RGB888);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QImageConvertTo32AndBack)->Unit(benchmark::kMillisecond);

void BM_StretchToDiscFace(benchmark::State& state)
{
    vcl::TBitmap face;
    face.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    face.SetSize(2835, 2835);
    for (auto _ : state) {
        // The 3:2 source goes into a square, so the axes shrink by different factors: 6,000 /
        // 2,835 is about 2.12 across and 4,000 / 2,835 about 1.41 down. The target is allocated
        // once and drawn over in each pass.
        face.Canvas()->StretchDraw(vcl::TRect{0, 0, 2835, 2835}, &LargeBitmap());
        benchmark::DoNotOptimize(face.ScanLine(0));
    }
}
BENCHMARK(BM_StretchToDiscFace)->Unit(benchmark::kMillisecond);

void BM_QImageStretchToDiscFace(benchmark::State& state)
{
    QImage face(2835, 2835, QImage::Format_RGB888);
    for (auto _ : state) {
        QPainter painter(&face);
        // Without a smooth-transform hint, QPainter samples the source in its fast mode.
        painter.drawImage(QRect(0, 0, 2835, 2835), LargeImage());
        // Ends the painting before the pixels are read, and leaves the image free for the next
        // pass's painter.
        painter.end();
        benchmark::DoNotOptimize(face.constBits());
    }
}
BENCHMARK(BM_QImageStretchToDiscFace)->Unit(benchmark::kMillisecond);

// A 1,200 x 1,200 picture whose white background is its transparent colour.
TSafetyBitmap& Illustration()
{
    static TSafetyBitmap* bitmap = [] {
        auto* b = new TSafetyBitmap;
        b->SetPixelFormat(vcl::TPixelFormat::pf24bit);
        b->SetSize(1200, 1200);
        bench::ForEachPixel24(*b, 1200, 1200, [](int x, int y, uint8_t* p) {
            // The square covers 600 x 600 of 1,200 x 1,200 pixels, so a quarter of the picture is
            // drawn and three quarters are left out. Its green byte is 0x80, so no pixel inside
            // can equal the white transparent colour, even where the red ramp reaches 0xFF.
            const bool inside = x >= 300 && x < 900 && y >= 300 && y < 900;
            p[0] = inside ? 0x40 : 0xFF;
            p[1] = inside ? 0x80 : 0xFF;
            p[2] = inside ? static_cast<uint8_t>(x) : 0xFF;
        });
        b->SetTransparentColor(vcl::clWhite);
        b->SetTransparent(true);
        return b;
    }();
    return *bitmap;
}

void BM_TransparentDraw(benchmark::State& state)
{
    vcl::TBitmap target;
    target.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    target.SetSize(1200, 1200);
    for (auto _ : state) {
        target.Canvas()->Draw(0, 0, &Illustration());
        benchmark::DoNotOptimize(target.ScanLine(0));
    }
}
BENCHMARK(BM_TransparentDraw)->Unit(benchmark::kMillisecond);

void BM_QImageTransparentDraw(benchmark::State& state)
{
    QImage picture = Illustration().Image().convertToFormat(QImage::Format_ARGB32);
    // Gives QImage the same transparency as an alpha channel: the mask is 0 where a pixel is white
    // and 255 elsewhere. It is made ahead of the loop, so only the blending is timed.
    picture.setAlphaChannel(picture.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor).convertToFormat(
        QImage::Format_Grayscale8));
    QImage target(1200, 1200, QImage::Format_RGB888);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(0, 0, picture);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_QImageTransparentDraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
