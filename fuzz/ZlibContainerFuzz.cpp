// The compressed container: the header test and inflating whatever follows it, and
// a round trip of the input through the compressor at a level the input picks.
// max_len: 4096

#include "FuzzSupport.h"

#include "foundation/UZLIB.h"

#include "platform/core/MemoryStream.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto count = static_cast<int32_t>(size);
    vcl::TMemoryStream input;
    fuzz::LoadInput(input, data, size);

    int32_t declared = 0;
    if (ReadCompressedHeader(input, declared)) {
        vcl::TMemoryStream payload;
        try {
            DecompressStream(input, payload, declared);
            fuzz::Require(payload.Size() == declared);
        } catch (const vcl::Exception&) {
        }
    }

    input.SetPosition(0);
    vcl::TMemoryStream container;
    CompressStream(input, container, static_cast<TCompressionLevel>(size % 4));
    container.SetPosition(0);
    int32_t stored = -1;
    fuzz::Require(ReadCompressedHeader(container, stored) && stored == count);
    vcl::TMemoryStream restored;
    DecompressStream(container, restored, stored);
    fuzz::Require(restored.Size() == count &&
                  (count == 0 ||
                   (std::memcmp(restored.Memory(), data, size) == 0 && container.Position() == container.Size())));
    return 0;
}
