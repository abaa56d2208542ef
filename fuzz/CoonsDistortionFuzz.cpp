// Distortion patterns come from pattern files: reading any bytes either fails with a
// read error or gives a distortion that writes back and reads again to the same bytes.
// max_len: 4096

#include "FuzzSupport.h"

#include "imaging/UCoonsDistortion.h"

#include "platform/core/Exceptions.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vcl::TMemoryStream input;
    fuzz::LoadInput(input, data, size);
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
    fuzz::Require(fuzz::BytesOf(second) == fuzz::BytesOf(first));
    return 0;
}
