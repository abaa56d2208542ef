/*
 * Keeps the sector allocation table in memory and moves it between the file and its FAT and DIFAT
 * sectors. TAllocationTable holds the entries, a dirty flag for each table sector and a hint for
 * the free search; TFat adds the lists of sectors in which the table itself is stored. Load fills
 * these and checks them against the file's size, Allocate takes free sectors and grows the table
 * when none is left, and Store writes back what changed. Damage found on the way is thrown as
 * EOleSysError.
 */
#include "platform/storage/internal/CompoundFileAllocation.h"

#include "platform/core/OleError.h"

#include <vector>

namespace vcl::cfb {

namespace {
[[noreturn]] void Corrupt()
{
    throw EOleSysError(STG_E_DOCFILECORRUPT);
}
} // namespace

// ---- allocation table ----

void TAllocationTable::Set(uint32_t index, uint32_t value)
{
    // An unchanged entry leaves its sector clean, which spares a write in Store.
    if (FEntries[index] == value)
        return;
    FEntries[index] = value;
    // With 128 entries per sector, entry 130 marks table sector 1.
    FDirty[index / FEntriesPerSector] = true;
    // No free entry may lie below the hint, since FindFree starts there; freeing a lower one pulls
    // it back.
    if (value == FREESECT && index < FFreeHint)
        FFreeHint = index;
}

void TAllocationTable::Grow()
{
    FEntries.resize(FEntries.size() + FEntriesPerSector, FREESECT);
    FDirty.push_back(true);
}

void TAllocationTable::Shrink()
{
    FEntries.resize(FEntries.size() - FEntriesPerSector);
    FDirty.pop_back();
    if (FFreeHint > FEntries.size())
        FFreeHint = uint32_t(FEntries.size());
}

uint32_t TAllocationTable::FindFree()
{
    for (uint32_t i = FFreeHint; i < FEntries.size(); ++i) {
        if (FEntries[i] == FREESECT) {
            // The hint stays on the entry found, not after it, because the caller may not take it.
            FFreeHint = i;
            return i;
        }
    }
    FFreeHint = uint32_t(FEntries.size());
    return FREESECT;
}

void TAllocationTable::Free(uint32_t index)
{
    Set(index, FREESECT);
}

TChain TAllocationTable::Follow(uint32_t start, uint32_t limit) const
{
    TChain chain;
    uint32_t sector = start;
    while (sector != ENDOFCHAIN) {
        // The range tests also catch special markers in mid-chain. The length test ends loops: a
        // chain without repeats has at most limit sectors, so 3, 5, 3, 5 with limit 10 fails once
        // ten are collected.
        if (sector >= limit || sector >= FEntries.size() || chain.size() >= limit)
            Corrupt();
        chain.push_back(sector);
        sector = FEntries[sector];
    }
    return chain;
}

void TAllocationTable::SerializeSector(uint32_t index, uint8_t* bytes) const
{
    for (uint32_t i = 0; i < FEntriesPerSector; ++i)
        Put32(bytes + 4 * i, FEntries[index * FEntriesPerSector + i]);
}

void TAllocationTable::LoadSector(uint32_t index, const uint8_t* bytes)
{
    while (FDirty.size() <= index)
        Grow();
    for (uint32_t i = 0; i < FEntriesPerSector; ++i)
        FEntries[index * FEntriesPerSector + i] = Get32(bytes + 4 * i);
}

void TAllocationTable::ClearDirty()
{
    FDirty.assign(FDirty.size(), false);
}

// ---- FAT ----

TFat::TFat(uint32_t sectorShift) : FTable((1u << sectorShift) / 4) {}

uint32_t TFat::DifatCapacity() const
{
    // With 512-byte sectors the header lists 109 FAT sectors and each DIFAT sector 127 more, so
    // one DIFAT sector gives 236.
    return HeaderDifatCount + uint32_t(FDifatSectors.size()) * DifatEntriesPerSector();
}

void TFat::Load(const TSectorIO& io, const THeader& header, uint32_t sectorsInFile)
{
    // Both counts come from the file; bounding them by its size also bounds the lists built below.
    if (header.FatSectorCount > sectorsInFile || header.DifatSectorCount > sectorsInFile)
        Corrupt();
    FFatSectors.clear();
    FDifatSectors.clear();
    for (uint32_t i = 0; i < HeaderDifatCount && FFatSectors.size() < header.FatSectorCount; ++i)
        FFatSectors.push_back(header.Difat[i]);
    std::vector<uint8_t> buffer(io.SectorSize());
    uint32_t difatSector = header.FirstDifatSector;
    while (FFatSectors.size() < header.FatSectorCount) {
        // An early ENDOFCHAIN fails the first test, and a chain that loops runs into the second.
        if (difatSector >= sectorsInFile || FDifatSectors.size() >= header.DifatSectorCount)
            Corrupt();
        FDifatSectors.push_back(difatSector);
        io.ReadSector(difatSector, buffer.data());
        for (uint32_t i = 0; i < DifatEntriesPerSector() && FFatSectors.size() < header.FatSectorCount; ++i)
            FFatSectors.push_back(Get32(buffer.data() + 4 * i));
        // The slot after the last entry links to the next DIFAT sector.
        difatSector = Get32(buffer.data() + 4 * DifatEntriesPerSector());
    }
    for (uint32_t i = 0; i < FFatSectors.size(); ++i) {
        if (FFatSectors[i] >= sectorsInFile)
            Corrupt();
        io.ReadSector(FFatSectors[i], buffer.data());
        FTable.LoadSector(i, buffer.data());
    }
    // The FAT's and DIFAT's own sectors are theirs whatever their entries say, so that
    // they are never handed out for something else.
    for (uint32_t sector : FFatSectors) {
        if (sector >= FTable.Size())
            Corrupt();
        FTable.Set(sector, FATSECT);
    }
    for (uint32_t sector : FDifatSectors) {
        if (sector >= FTable.Size())
            Corrupt();
        FTable.Set(sector, DIFSECT);
    }
    // What was loaded and marked so far counts as stored. The frees below come after this, so they
    // do dirty their sectors and reach the file with the next Store.
    FTable.ClearDirty();
    FDifatChanged = false;
    // Sectors beyond the end of the file are free whatever the table says, so that a
    // damaged table cannot make the file grow to reach them.
    for (uint32_t sector = sectorsInFile; sector < FTable.Size(); ++sector)
        FTable.Set(sector, FREESECT);
}

void TFat::AddFatSector()
{
    // Every entry is taken, so the new FAT sector takes the first sector it describes.
    const uint32_t sector = FTable.Size();
    // Keeps every sector number of the grown table below MAXREGSECT, clear of the special markers.
    if (sector >= MAXREGSECT - FTable.EntriesPerSector())
        throw EOleSysError(STG_E_DOCFILETOOLARGE);
    FTable.Grow();
    FTable.Set(sector, FATSECT);
    FFatSectors.push_back(sector);
    FDifatChanged = true;
    // The 110th FAT sector no longer fits the header's 109 slots. The search for a DIFAT sector
    // succeeds, as Grow has just added a whole sector of free entries and only one is taken.
    if (FFatSectors.size() > DifatCapacity()) {
        const uint32_t difat = FTable.FindFree();
        FTable.Set(difat, DIFSECT);
        FDifatSectors.push_back(difat);
    }
}

uint32_t TFat::Allocate()
{
    uint32_t sector = FTable.FindFree();
    while (sector == FREESECT) {
        AddFatSector();
        sector = FTable.FindFree();
    }
    // Marked at once as a chain of one sector, so the next Allocate cannot return it again.
    FTable.Set(sector, ENDOFCHAIN);
    return sector;
}

int64_t TFat::LastUsedSector() const
{
    for (int64_t i = int64_t(FTable.Size()) - 1; i >= 0; --i) {
        if (FTable.Get(uint32_t(i)) != FREESECT)
            return i;
    }
    // Every entry is free, or the table is empty.
    return -1;
}

void TFat::Store(const TSectorIO& io, THeader& header)
{
    std::vector<uint8_t> buffer(io.SectorSize());
    for (uint32_t i = 0; i < FFatSectors.size(); ++i) {
        if (!FTable.IsDirty(i))
            continue;
        FTable.SerializeSector(i, buffer.data());
        io.WriteSector(FFatSectors[i], buffer.data());
    }
    FTable.ClearDirty();
    // Only the header record is updated here; writing it to the medium is left to the caller.
    header.FatSectorCount = uint32_t(FFatSectors.size());
    for (uint32_t i = 0; i < HeaderDifatCount; ++i)
        header.Difat[i] = i < FFatSectors.size() ? FFatSectors[i] : FREESECT;
    header.DifatSectorCount = uint32_t(FDifatSectors.size());
    header.FirstDifatSector = FDifatSectors.empty() ? ENDOFCHAIN : FDifatSectors.front();
    if (!FDifatChanged)
        return;
    const uint32_t perSector = DifatEntriesPerSector();
    for (size_t d = 0; d < FDifatSectors.size(); ++d) {
        for (uint32_t i = 0; i < perSector; ++i) {
            // The header's entries come first: with 127 per sector, entry 0 of the second DIFAT
            // sector is FAT sector 109 + 127 = 236. Slots past the list are filled with FREESECT.
            const size_t index = HeaderDifatCount + d * perSector + i;
            Put32(buffer.data() + 4 * i, index < FFatSectors.size() ? FFatSectors[index] : FREESECT);
        }
        Put32(buffer.data() + 4 * perSector, d + 1 < FDifatSectors.size() ? FDifatSectors[d + 1] : ENDOFCHAIN);
        io.WriteSector(FDifatSectors[d], buffer.data());
    }
    FDifatChanged = false;
}

} // namespace vcl::cfb
