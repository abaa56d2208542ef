#pragma once
// Sector allocation: the allocation tables that chain sectors into streams (the FAT
// over the file's sectors, the mini FAT over the mini stream's 64-byte sectors), and
// the FAT's own placement through the DIFAT.

#include "platform/storage/internal/CompoundFileHeader.h"
#include "platform/storage/internal/CompoundFileSectorIO.h"

#include <cstdint>
#include <vector>

namespace vcl::cfb {

using TChain = std::vector<uint32_t>;

// One allocation table: entry N names the sector after N in its chain, or a special value.
// The table is kept in table sectors of EntriesPerSector entries each, which are
// marked dirty as their entries change.
class TAllocationTable {
public:
    explicit TAllocationTable(uint32_t entriesPerSector) : FEntriesPerSector(entriesPerSector) {}

    uint32_t EntriesPerSector() const { return FEntriesPerSector; }
    uint32_t Size() const { return uint32_t(FEntries.size()); }
    uint32_t Get(uint32_t index) const { return FEntries[index]; }
    void Set(uint32_t index, uint32_t value);
    // Adds one table sector of free entries.
    void Grow();
    // Drops the last table sector's entries (all free).
    void Shrink();

    // The lowest free entry, or FREESECT when there is none.
    uint32_t FindFree();
    void Free(uint32_t index);

    // The chain from Start. STG_E_DOCFILECORRUPT when a link leaves 0 .. Limit - 1 or
    // names a special value other than ENDOFCHAIN, or when the chain runs beyond Limit
    // links (so it loops).
    TChain Follow(uint32_t start, uint32_t limit) const;

    // The table bytes of table sector Index, and the dirty marks.
    void SerializeSector(uint32_t index, uint8_t* bytes) const;
    void LoadSector(uint32_t index, const uint8_t* bytes);
    bool IsDirty(uint32_t index) const { return FDirty[index]; }
    void ClearDirty();
    uint32_t SectorCount() const { return uint32_t(FDirty.size()); }

private:
    uint32_t FEntriesPerSector;
    std::vector<uint32_t> FEntries;
    std::vector<bool> FDirty;
    uint32_t FFreeHint = 0;
};

// The FAT with the sectors that hold it (listed by the header and the DIFAT sectors).
class TFat {
public:
    explicit TFat(uint32_t sectorShift);

    TAllocationTable& Table() { return FTable; }

    // Reads the DIFAT and the FAT of a file of SectorsInFile sectors, and marks the
    // FAT's and DIFAT's own sectors as theirs. STG_E_DOCFILECORRUPT for counts or
    // links that do not fit the file.
    void Load(const TSectorIO& io, const THeader& header, uint32_t sectorsInFile);
    // One free sector, taken (marked ENDOFCHAIN); the FAT grows, and the DIFAT with it, when full.
    uint32_t Allocate();
    // Writes the changed FAT sectors and the DIFAT, and fills the header's FAT fields.
    void Store(const TSectorIO& io, THeader& header);
    // The highest sector in use, or -1 when none is.
    int64_t LastUsedSector() const;
    // The sectors of the FAT itself and of the DIFAT.
    const TChain& FatSectors() const { return FFatSectors; }
    const TChain& DifatSectors() const { return FDifatSectors; }

private:
    uint32_t DifatEntriesPerSector() const { return FTable.EntriesPerSector() - 1; }
    uint32_t DifatCapacity() const;
    void AddFatSector();

    TAllocationTable FTable;
    TChain FFatSectors;
    TChain FDifatSectors;
    bool FDifatChanged = false;
};

} // namespace vcl::cfb
