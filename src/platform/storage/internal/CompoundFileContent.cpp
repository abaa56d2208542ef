// The contents of streams: reading and writing through their sector chains, resizing
// them, and keeping streams below the cutoff in the mini stream.

#include "platform/core/OleError.h"
#include "platform/storage/internal/CompoundFileDocument.h"

#include <algorithm>

namespace vcl::cfb {

namespace {
// Rounds up to whole units, so size 0 takes none: 4097 bytes at shift 9 give (4097 + 511) >> 9 = 9
// sectors.
uint32_t UnitsFor(uint64_t size, uint32_t shift)
{
    return uint32_t((size + (uint64_t(1) << shift) - 1) >> shift);
}
} // namespace

// Splits the request into runs of adjacent sectors. A mini chain is resolved in two steps: each
// run becomes a range of the mini stream, which a nested call with mini false maps through the
// root's own chain.
void TCompoundDocument::ChainIO(const TChain& chain, bool mini, uint64_t offset, void* buffer, uint32_t count,
                                bool write)
{
    const uint32_t shift = mini ? MiniSectorShift : FIO->SectorShift();
    const uint64_t unit = uint64_t(1) << shift;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        size_t index = size_t(offset >> shift);
        // The range must lie within the chain: at() throws std::out_of_range for an offset past
        // its last sector.
        const uint32_t first = chain.at(index);
        const uint64_t within = offset & (unit - 1);
        // Neighbouring sectors of the chain that follow each other in the file go in one call.
        uint64_t run = unit - within;
        // With 512-byte sectors, offset 700 and count 1000, the run starts at 324 bytes (within is
        // 188). If the next two sectors are adjacent it grows to 836, then 1348, and the min below
        // cuts it back to 1000.
        while (run < count && index + 1 < chain.size() && chain[index + 1] == chain[index] + 1) {
            ++index;
            run += unit;
        }
        const uint32_t length = uint32_t(std::min<uint64_t>(run, count));
        if (mini) {
            // Mini sector 10 starts at byte 640 of the mini stream. Mini sectors adjacent there
            // may still lie apart in the file, so the nested call looks for runs again.
            ChainIO(FDirectory.Entry(0).Chain, false, (uint64_t(first) << MiniSectorShift) + within, bytes, length,
                    write);
        } else if (write) {
            FIO->WriteAt(FIO->SectorOffset(first) + within, bytes, length);
        } else {
            FIO->ReadAt(FIO->SectorOffset(first) + within, bytes, length);
        }
        bytes += length;
        offset += length;
        count -= length;
    }
}

void TCompoundDocument::ReadContent(uint32_t id, uint64_t offset, void* buffer, uint32_t count)
{
    const TDirectoryEntry& entry = FDirectory.Entry(id);
    // Size alone decides which table the chain belongs to, so an entry's Size and Chain must agree
    // whenever contents are read or written.
    ChainIO(entry.Chain, entry.Size < MiniStreamCutoff, offset, buffer, count, false);
}

void TCompoundDocument::WriteContent(uint32_t id, uint64_t offset, const void* buffer, uint32_t count)
{
    const TDirectoryEntry& entry = FDirectory.Entry(id);
    ChainIO(entry.Chain, entry.Size < MiniStreamCutoff, offset, const_cast<void*>(buffer), count, true);
    FChangedSinceStamp = true;
}

uint32_t TCompoundDocument::AllocateMiniSector()
{
    uint32_t sector = FMiniFat.FindFree();
    if (sector == FREESECT) {
        // With no entry free, the old size is the index of the first entry that Grow adds.
        sector = FMiniFat.Size();
        FMiniFat.Grow();
    }
    FMiniFat.Set(sector, ENDOFCHAIN);
    TDirectoryEntry& root = FDirectory.Entry(0);
    const uint64_t end = (uint64_t(sector) + 1) << MiniSectorShift;
    // The mini stream must reach the end of the sector just taken. Sector 8 ends at byte 576, so
    // the root needs two 512-byte sectors.
    if (root.Size < end) {
        root.Size = end;
        SetChainLength(root.Chain, false, UnitsFor(end, FIO->SectorShift()));
    }
    return sector;
}

// Cuts or extends a chain in memory and in its table together. The start sector kept in an entry
// or the header is left to the caller.
void TCompoundDocument::SetChainLength(TChain& chain, bool mini, uint32_t length)
{
    TAllocationTable& table = mini ? FMiniFat : FFat.Table();
    if (chain.size() > length) {
        for (size_t i = length; i < chain.size(); ++i)
            table.Free(chain[i]);
        chain.resize(length);
        // The last sector kept still links to a freed one until it is marked as the end.
        if (!chain.empty())
            table.Set(chain.back(), ENDOFCHAIN);
    }
    while (chain.size() < length) {
        // The new sector is already marked ENDOFCHAIN when it is linked, so the chain is properly
        // ended after each step.
        const uint32_t sector = mini ? AllocateMiniSector() : FFat.Allocate();
        if (!chain.empty())
            table.Set(chain.back(), sector);
        chain.push_back(sector);
    }
    FDirty = true;
}

void TCompoundDocument::ZeroContent(uint32_t id, uint64_t from, uint64_t to)
{
    static const std::vector<uint8_t> zeros(65536, 0);
    while (from < to) {
        const uint32_t length = uint32_t(std::min<uint64_t>(to - from, zeros.size()));
        WriteContent(id, from, zeros.data(), length);
        from += length;
    }
}

void TCompoundDocument::ResizeContent(uint32_t id, uint64_t newSize, bool zeroFill)
{
    TDirectoryEntry& entry = FDirectory.Entry(id);
    const uint64_t oldSize = entry.Size;
    if (newSize == oldSize)
        return;
    // Checked before anything is changed, so a refused size leaves the stream as it was.
    if (newSize > MaxStreamSize)
        throw EOleSysError(STG_E_MEDIUMFULL);
    const bool wasMini = oldSize < MiniStreamCutoff;
    const bool nowMini = newSize < MiniStreamCutoff;
    const uint32_t shift = nowMini ? MiniSectorShift : FIO->SectorShift();
    if (wasMini == nowMini) {
        SetChainLength(entry.Chain, nowMini, UnitsFor(newSize, shift));
    } else {
        // Below the cutoff on one side, so what moves is less than 4096 bytes.
        std::vector<uint8_t> kept(size_t(std::min(oldSize, newSize)));
        // The read has to come before Size changes, because ReadContent picks the table by the old
        // size. Going from 5000 to 100 bytes keeps 100, frees ten 512-byte sectors and takes two
        // mini sectors.
        if (!kept.empty())
            ReadContent(id, 0, kept.data(), uint32_t(kept.size()));
        SetChainLength(entry.Chain, wasMini, 0);
        SetChainLength(entry.Chain, nowMini, UnitsFor(newSize, shift));
        // Set already here so that WriteContent goes to the new chain's table.
        entry.Size = newSize;
        if (!kept.empty())
            WriteContent(id, 0, kept.data(), uint32_t(kept.size()));
    }
    entry.Size = newSize;
    entry.StartSector = entry.Chain.empty() ? ENDOFCHAIN : entry.Chain.front();
    FDirty = true;
    FChangedSinceStamp = true;
    // The added range can hold old data, both in new sectors and in the tail of the former last
    // one. Chain and Size are final by now, as WriteContent needs.
    if (zeroFill && newSize > oldSize)
        ZeroContent(id, oldSize, newSize);
}

// Trims only the free mini sectors at the end; free ones between used ones stay, since moving a
// sector would mean relinking its stream.
void TCompoundDocument::CompactMiniStream()
{
    uint32_t used = FMiniFat.Size();
    while (used > 0 && FMiniFat.Get(used - 1) == FREESECT)
        --used;
    TDirectoryEntry& root = FDirectory.Entry(0);
    const uint64_t size = uint64_t(used) << MiniSectorShift;
    if (root.Size > size) {
        root.Size = size;
        SetChainLength(root.Chain, false, UnitsFor(size, FIO->SectorShift()));
    }
    const uint32_t perSector = FMiniFat.EntriesPerSector();
    // Entries from used upwards are all free, which Shrink requires. With 128 entries per sector,
    // 130 used entries keep two table sectors.
    const uint32_t neededSectors = (used + perSector - 1) / perSector;
    while (FMiniFat.SectorCount() > neededSectors)
        FMiniFat.Shrink();
}

} // namespace vcl::cfb
