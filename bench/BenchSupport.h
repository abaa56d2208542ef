#pragma once
// What the benchmark programs share: their entry (a Qt application on the offscreen
// platform, then the benchmarks the command line selects), the thread-count argument
// and its limit on the thread pool, test pictures, memory streams over bytes and,
// with OpenCV installed (LD_HAVE_OPENCV), its headers, thread setting and a copy of
// a bitmap's pixels as an OpenCV matrix.

#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bitmap.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#ifdef LD_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace bench {

// Runs the benchmarks with a Qt application on the offscreen platform; the exit code.
int RunBenchmarks(int argc, char** argv);

// The values of a thread-count argument: 1 for one thread, 0 for the default.
inline std::vector<int64_t> ThreadCounts()
{
    return {1, 0};
}

// While it lives, the thread pool runs Threads threads (a thread-count argument).
class TPoolThreads {
public:
    explicit TPoolThreads(int64_t threads);
    ~TPoolThreads();
    TPoolThreads(const TPoolThreads&) = delete;
    TPoolThreads& operator=(const TPoolThreads&) = delete;

private:
    int FSaved;
};

// Writes every pixel of a 24-bit surface of Width x Height (a bitmap of that format
// and size, or a DIB section): Pixel(x, y, p) sets the blue, green and red bytes at p.
template <class Surface, class Pixel>
void ForEachPixel24(Surface& surface, int width, int height, Pixel pixel)
{
    for (int y = 0; y < height; ++y) {
        uint8_t* row = surface.ScanLine(y);
        for (int x = 0; x < width; ++x)
            pixel(x, y, row + 3 * x);
    }
}

// A W x H 24-bit bitmap whose pixels Pixel(x, y, p) sets.
template <class Pixel>
std::unique_ptr<vcl::TBitmap> Bitmap24(int width, int height, Pixel pixel)
{
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap->SetSize(width, height);
    ForEachPixel24(*bitmap, width, height, pixel);
    return bitmap;
}

// Smooth shapes with sharp edges and some noise, the same for every run, in an 8, 24 or
// 32-bit Format.
std::unique_ptr<vcl::TBitmap> ShapesWithNoise(vcl::TPixelFormat format, int width, int height, unsigned seed);

// Stream holding Bytes, positioned at its start.
void LoadBytes(vcl::TMemoryStream& stream, const QByteArray& bytes);

#ifdef LD_HAVE_OPENCV
// OpenCV's threads for a thread-count argument.
void SetOpenCVThreads(int64_t threads);

// A copy of the pixels of an 8-bit or 24-bit bitmap.
cv::Mat MatOf(const vcl::TBitmap& bitmap);
#endif

} // namespace bench
