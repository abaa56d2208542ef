#pragma once
// The pixel-kernel tests' bitmaps are built from and read back as the bytes of their
// rows (support/TestBitmaps.h); here the thread limit and varied bytes.

#include "imaging/PixelRows.h"

#include "support/TestBitmaps.h"

#include <QThreadPool>

#include <cstdint>
#include <memory>
#include <vector>

// Bytes of pixel rows, as the kernel tests write them.
using TBytes = TPixelBytes;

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
        byte = uint8_t(seed >> 16);
    }
    return bytes;
}
