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

// While it lives, the row-band kernels run on at most Threads threads.
class TThreadLimit {
public:
    explicit TThreadLimit(int threads)
        : FSaved(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~TThreadLimit() { QThreadPool::globalInstance()->setMaxThreadCount(FSaved); }
    TThreadLimit(const TThreadLimit&) = delete;
    TThreadLimit& operator=(const TThreadLimit&) = delete;

private:
    int FSaved;
};

// While it lives, the row-band kernels run on the calling thread alone (one band).
class TOneThread : public TThreadLimit {
public:
    TOneThread()
        : TThreadLimit(1)
    {
    }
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
