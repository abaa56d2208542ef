// Distortion patterns come from pattern files: reading any bytes either fails with a
// read error or gives a distortion that writes back and reads again to the same bytes.
// max_len: 4096

#include "imaging/UCoonsDistortion.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vcl::TMemoryStream input;
    input.WriteBuffer(data, static_cast<int32_t>(size));
    input.SetPosition(0);
    TCoonsDistortion distortion;
    try {
        distortion.ReadData(input);
    } catch (const vcl::Exception&) {
        return 0;
    }
    vcl::TMemoryStream first;
    distortion.WriteData(first);
    first.SetPosition(0);
    TCoonsDistortion again;
    again.ReadData(first);
    vcl::TMemoryStream second;
    again.WriteData(second);
    if (first.Size() != second.Size() || std::memcmp(first.Memory(), second.Memory(), first.Size()) != 0)
        std::abort();
    return 0;
}
