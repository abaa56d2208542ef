#pragma once
// Sector-addressed reading and writing of a compound file's medium. Sector N begins
// at (N + 1) × sector size: the header occupies the first sector.

#include "platform/storage/CompoundFileInterfaces.h"

#include <cstdint>

namespace vcl::cfb {

class TSectorIO {
public:
    TSectorIO(TIntf<ILockBytes> medium, uint32_t sectorShift);

    ILockBytes& Medium() const { return *FMedium; }
    uint32_t SectorShift() const { return FSectorShift; }
    uint32_t SectorSize() const { return 1u << FSectorShift; }
    uint64_t SectorOffset(uint32_t sector) const { return (uint64_t(sector) + 1) << FSectorShift; }

    // Raise EOleSysError with the medium's failure code. Bytes beyond the end read as zeros.
    void ReadAt(uint64_t offset, void* buffer, uint32_t count) const;
    void WriteAt(uint64_t offset, const void* buffer, uint32_t count) const;
    void ReadSector(uint32_t sector, void* buffer) const { ReadAt(SectorOffset(sector), buffer, SectorSize()); }
    void WriteSector(uint32_t sector, const void* buffer) const { WriteAt(SectorOffset(sector), buffer, SectorSize()); }
    uint64_t MediumSize() const;
    void SetMediumSize(uint64_t size) const;
    // The sectors the medium holds wholly or in part.
    uint32_t SectorsInMedium() const;

private:
    TIntf<ILockBytes> FMedium;
    uint32_t FSectorShift;
};

} // namespace vcl::cfb
