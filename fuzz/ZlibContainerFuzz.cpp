// The compressed container: the header test and inflating whatever follows it, and
// a round trip of the input through the compressor at a level the input picks.
// max_len: 4096

#include "foundation/UZLIB.h"

#include "platform/core/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto count = static_cast<int32_t>(size);
    vcl::TMemoryStream input;
    input.WriteBuffer(data, count);
    input.SetPosition(0);

    int32_t declared = 0;
    if (ReadCompressedHeader(input, declared)) {
        vcl::TMemoryStream payload;
        try {
            DecompressStream(input, payload, declared);
            if (payload.Size() != declared)
                std::abort();
        } catch (const vcl::Exception&) {
        }
    }

    input.SetPosition(0);
    vcl::TMemoryStream container;
    CompressStream(input, container, static_cast<TCompressionLevel>(size % 4));
    container.SetPosition(0);
    int32_t stored = -1;
    if (!ReadCompressedHeader(container, stored) || stored != count)
        std::abort();
    vcl::TMemoryStream restored;
    DecompressStream(container, restored, stored);
    if (restored.Size() != count
        || (count > 0 && (std::memcmp(restored.Memory(), data, size) != 0 || container.Position() != container.Size())))
        std::abort();
    return 0;
}
