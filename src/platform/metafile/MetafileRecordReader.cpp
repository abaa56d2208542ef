/*
 * Moves through one record's bytes, testing the remaining length before each read, so a caller can
 * read a run of fields and check Ok once afterwards.
 */
#include "platform/metafile/MetafileRecordReader.h"

#include <cstring>

namespace vcl {

void TMetafileRecordReader::Seek(size_t offset)
{
    if (offset > FSize) {
        FOk = false;
        FPosition = FSize;
        return;
    }
    FPosition = offset;
}

bool TMetafileRecordReader::Take(size_t count)
{
    if (!Has(FPosition, count)) {
        FOk = false;
        // Parking at the end makes the following reads fail too, instead of returning bytes from
        // the wrong field.
        FPosition = FSize;
        return false;
    }
    return true;
}

uint8_t TMetafileRecordReader::U8()
{
    if (!Take(1))
        return 0;
    return FData[FPosition++];
}

uint16_t TMetafileRecordReader::U16()
{
    if (!Take(2))
        return 0;
    const uint16_t v = LoadU16(FData + FPosition);
    FPosition += 2;
    return v;
}

uint32_t TMetafileRecordReader::U32()
{
    if (!Take(4))
        return 0;
    const uint32_t v = LoadU32(FData + FPosition);
    FPosition += 4;
    return v;
}

float TMetafileRecordReader::F32()
{
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace vcl
