// BMP data through the DIB engine: read from a memory stream (in place), from another
// kind of stream (copied) and as CF_DIB clipboard data, each decoded into a bitmap.
// Refused data must raise EInvalidGraphic (or a compressed container's own error),
// never read outside the input.
// max_len: 4096

#include "FuzzSupport.h"

#include "imaging/UDIB.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/UZLIB.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/GraphicsExceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// A stream that is not a memory stream.
class TPlainStream : public vcl::TStream {
public:
    TPlainStream(const uint8_t* data, int64_t size) : FData(data), FSize(size) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        const int32_t n = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(count, FSize - FPosition)));
        if (n > 0)
            std::memcpy(buffer, FData + FPosition, static_cast<size_t>(n));
        FPosition += n;
        return n;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, vcl::TSeekOrigin origin) override
    {
        const int64_t base = origin == vcl::TSeekOrigin::soBeginning ? 0
                             : origin == vcl::TSeekOrigin::soCurrent ? FPosition
                                                                     : FSize;
        FPosition = std::max<int64_t>(0, base + offset);
        return FPosition;
    }
    int64_t Size() override { return FSize; }

private:
    const uint8_t* FData;
    int64_t FSize;
    int64_t FPosition = 0;
};

// Refusals of BMP data; a compressed container's own errors pass through.
template <class F>
void Refusable(F&& f)
{
    fuzz::Refusable<vcl::EInvalidGraphic, vcl::EOutOfResources, vcl::EReadError, EZlibError>(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzz::DeclaresHugeBitmap(data, size, 14) || fuzz::DeclaresHugeBitmap(data, size, 0))
        return 0;
    Refusable([&] {
        vcl::TMemoryStream stream;
        fuzz::LoadInput(stream, data, size);
        TDIB dib;
        dib.LoadFromStream(stream);
        vcl::TBitmap bitmap;
        dib.AssignTo(&bitmap);
    });
    Refusable([&] {
        TPlainStream stream(data, static_cast<int64_t>(size));
        TDIB dib;
        dib.LoadFromStream(stream);
        dib.CreateHandle();
    });
    Refusable([&] {
        TSafetyBitmap bitmap;
        bitmap.LoadFromClipboardFormat(vcl::CF_DIB, fuzz::InputBytes(data, size), nullptr);
    });
    return 0;
}
