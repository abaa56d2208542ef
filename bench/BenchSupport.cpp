/*
 * Runs the benchmark programs and builds the data they share. RunBenchmarks sets up Qt and the
 * optional CPU path before the selected benchmarks start, so both hold for all of them. The thread
 * guard changes the global pool and puts the saved limit back when it is destroyed. The picture
 * and stream helpers give repeatable input, and with OpenCV a bitmap can be copied into a matrix.
 */
#include "BenchSupport.h"

#include "imaging/CpuDispatch.h"
#include "imaging/PixelRows.h"

#include <QApplication>
#include <QThreadPool>

namespace bench {

namespace {

// LD_BENCH_CPU_PATH=baseline or avx2 holds the kernels to that path, for comparing the paths.
void LimitCpuPathFromEnvironment()
{
    const QByteArray path = qgetenv("LD_BENCH_CPU_PATH");
    if (path == "baseline")
        LimitCpuPath(TCpuPath::Baseline);
    else if (path == "avx2")
        LimitCpuPath(TCpuPath::Avx2);
}

} // namespace

int RunBenchmarks(int argc, char** argv)
{
    // Qt picks its platform while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    LimitCpuPathFromEnvironment();
    benchmark::Initialize(&argc, argv);
    // Initialize has taken its own flags out of argv by now; anything left over ends the run with
    // exit code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

TPoolThreads::TPoolThreads(int64_t threads)
    : FSaved(QThreadPool::globalInstance()->maxThreadCount())
{
    if (threads == 1)
        QThreadPool::globalInstance()->setMaxThreadCount(1);
}

TPoolThreads::~TPoolThreads()
{
    QThreadPool::globalInstance()->setMaxThreadCount(FSaved);
}

std::unique_ptr<vcl::TBitmap> ShapesWithNoise(vcl::TPixelFormat format, int width, int height, unsigned seed)
{
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    const int bpp = KernelBytesPerPixel(format);
    const TPixelRows rows = WritableRows(*bitmap);
    unsigned state = seed;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rows.Row(y);
        for (int x = 0; x < width * bpp; ++x) {
            state = state * 1664525u + 1013904223u;
            // A checkerboard of cells 97 pixels wide and 61 high, valued 40 or 200. The noise adds
            // -16 to 15 to each byte, so values stay within 24 to 215 and do not wrap.
            const int shape = ((x / bpp / 97) ^ (y / 61)) & 1 ? 200 : 40;
            row[x] = static_cast<uint8_t>(shape + static_cast<int>((state >> 24) & 31) - 16);
        }
    }
    return bitmap;
}

void LoadBytes(vcl::TMemoryStream& stream, const QByteArray& bytes)
{
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
}

#ifdef LD_HAVE_OPENCV
void SetOpenCVThreads(int64_t threads)
{
    cv::setNumThreads(threads == 1 ? 1 : -1);
}

cv::Mat MatOf(const vcl::TBitmap& bitmap)
{
    const int type = bitmap.PixelFormat() == vcl::TPixelFormat::pf8bit ? CV_8UC1 : CV_8UC3;
    const TConstPixelRows rows = ReadableRows(bitmap);
    // The inner matrix only borrows the bitmap's memory; the clone owns its pixels and may outlive
    // the bitmap.
    return cv::Mat(bitmap.Height(), bitmap.Width(), type, const_cast<uint8_t*>(rows.Top),
                   static_cast<size_t>(rows.Stride))
        .clone();
}
#endif

} // namespace bench
