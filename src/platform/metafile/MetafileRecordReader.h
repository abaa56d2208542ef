#pragma once
// A bounded little-endian reader over the bytes of one metafile record. Reading past
// the end of the record yields zeros and marks the reader as failed; it never touches
// memory outside the record.

#include <cstddef>
#include <cstdint>

namespace vcl {

class TMetafileRecordReader {
public:
    TMetafileRecordReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

    size_t Size() const { return FSize; }
    size_t Position() const { return FPosition; }
    // Moves to Offset (from the start of the record); past the end fails.
    void Seek(size_t offset);
    void Skip(size_t count) { Seek(FPosition + count); }
    bool Ok() const { return FOk; }
    // Whether Count bytes exist at Offset.
    bool Has(size_t offset, size_t count) const { return offset <= FSize && count <= FSize - offset; }
    // The record's bytes from Offset; callers check Has first.
    const uint8_t* At(size_t offset) const { return FData + offset; }

    uint8_t U8();
    uint16_t U16();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();

private:
    bool Take(size_t count);

    const uint8_t* FData;
    size_t FSize;
    size_t FPosition = 0;
    bool FOk = true;
};

// Little-endian values at P.
inline uint16_t LoadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace vcl
