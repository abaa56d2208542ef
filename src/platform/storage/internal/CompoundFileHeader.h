#pragma once
// The compound file header: the first 512 bytes of the file.

#include "platform/storage/internal/CompoundFileFormat.h"

#include <array>
#include <cstdint>

namespace vcl::cfb {

struct THeader {
    uint16_t MinorVersion = 0x003E;
    uint16_t MajorVersion = 3;
    uint16_t SectorShift = 9;
    uint32_t DirectorySectorCount = 0;
    uint32_t FatSectorCount = 0;
    uint32_t FirstDirectorySector = ENDOFCHAIN;
    uint32_t TransactionSignature = 0;
    uint32_t FirstMiniFatSector = ENDOFCHAIN;
    uint32_t MiniFatSectorCount = 0;
    uint32_t FirstDifatSector = ENDOFCHAIN;
    uint32_t DifatSectorCount = 0;
    std::array<uint32_t, HeaderDifatCount> Difat{};

    THeader() { Difat.fill(FREESECT); }

    uint32_t SectorSize() const { return 1u << SectorShift; }

    // Whether Bytes (at least 8 of them) begin with the compound file signature.
    static bool HasSignature(const uint8_t* bytes, size_t size);
    // Reads the 512 header bytes: STG_E_FILEALREADYEXISTS without the signature,
    // STG_E_INVALIDHEADER for a version, byte order, sector size or cutoff this
    // format does not have (raised as EOleSysError).
    static THeader Parse(const uint8_t* bytes);
    void Serialize(uint8_t* bytes) const;
};

} // namespace vcl::cfb
