#pragma once
// Small bitmaps for the pixel-kernel tests: built from and read back as the bytes of
// their rows (without row padding).

#include "imaging/PixelRows.h"
#include "platform/graphics/Bitmap.h"

#include <QThreadPool>

#include <cstdint>
#include <memory>
#include <vector>

using TBytes = std::vector<int>;

inline int BytesPerPixelOf(vcl::TPixelFormat format)
{
    return format == vcl::TPixelFormat::pf16bit ? 2 : KernelBytesPerPixel(format);
}

inline std::unique_ptr<vcl::TBitmap> MakeBitmap(vcl::TPixelFormat format, int width, int height, const TBytes& bytes = {})
{
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    const int rowBytes = width * BytesPerPixelOf(format);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap->ScanLine(y);
        for (int i = 0; i < rowBytes; ++i)
            row[i] = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[static_cast<size_t>(y * rowBytes + i)]);
    }
    return bitmap;
}

inline TBytes BytesOf(const vcl::TBitmap& bitmap)
{
    TBytes bytes;
    const int rowBytes = bitmap.Width() * BytesPerPixelOf(bitmap.PixelFormat());
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* row = bitmap.ScanLine(y);
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
}

// While it lives, the row-band kernels run on the calling thread alone (one band).
class TOneThread {
public:
    TOneThread()
        : FSaved(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    ~TOneThread() { QThreadPool::globalInstance()->setMaxThreadCount(FSaved); }
    TOneThread(const TOneThread&) = delete;
    TOneThread& operator=(const TOneThread&) = delete;

private:
    int FSaved;
};

// Deterministic varied bytes.
inline TBytes NoiseBytes(size_t count, unsigned seed)
{
    TBytes bytes(count);
    for (auto& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = int((seed >> 16) & 0xFF);
    }
    return bytes;
}
