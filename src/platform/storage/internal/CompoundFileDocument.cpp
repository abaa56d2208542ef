/*
 * Opens, edits and saves a compound file on a byte medium. Load reads the FAT first, follows the
 * other chains through it and checks that no sector is claimed twice. Stream contents go to the
 * medium as they are written, while changes to the tables and the directory stay in memory, marked
 * by FDirty, until Flush stores them with the header last. FChangedSinceStamp separately tracks
 * whether the modification time must advance. Close flushes, reverts the objects still open and
 * lets go of the medium.
 */
#include "platform/storage/internal/CompoundFileDocument.h"

#include "platform/core/OleError.h"
#include "platform/storage/FileTime.h"

#include <QDebug>

#include <cstring>

namespace vcl::cfb {

namespace {

[[noreturn]] void Corrupt()
{
    throw EOleSysError(STG_E_DOCFILECORRUPT);
}

// Marks the sectors of a chain as used, once each: a sector claimed twice means two
// structures share it.
void Claim(std::vector<bool>& used, const TChain& chain)
{
    for (uint32_t sector : chain) {
        // The range test comes first so that a sector number beyond the file never indexes used.
        if (sector >= used.size() || used[sector])
            Corrupt();
        used[sector] = true;
    }
}

// Rounds up: 65 bytes at shift 6 take two mini sectors. The result is cut to 32 bits, so sizes
// read from a file are bounded before they get here.
uint32_t UnitsFor(uint64_t size, uint32_t shift)
{
    return uint32_t((size + (uint64_t(1) << shift) - 1) >> shift);
}

} // namespace

// Table entries take four bytes, so a 512-byte sector holds 128 of them, and four directory
// entries.
TCompoundDocument::TCompoundDocument(TIntf<ILockBytes> medium, QString name, bool writable, uint32_t sectorShift)
    : FIO(std::in_place, std::move(medium), sectorShift),
      FName(std::move(name)),
      FWritable(writable),
      FFat(sectorShift),
      FMiniFat((1u << sectorShift) / 4),
      FDirectory((1u << sectorShift) / DirectoryEntrySize)
{
    STATSTG stat;
    // If the medium cannot report its times, FStamp keeps its initial value.
    if (SUCCEEDED(FIO->Medium().Stat(stat, STATFLAG_NONAME)))
        FStamp = stat.mtime;
}

TCompoundDocument::~TCompoundDocument()
{
    Close();
}

std::shared_ptr<TCompoundDocument> TCompoundDocument::Create(TIntf<ILockBytes> medium, QString name)
{
    std::shared_ptr<TCompoundDocument> document(new TCompoundDocument(std::move(medium), std::move(name), true, 9));
    // Old contents of the medium are dropped first. The Flush below then leaves a complete empty
    // compound file on it.
    document->FIO->SetMediumSize(0);
    document->FDirectory.InitEmpty();
    document->FDirty = true;
    document->FChangedSinceStamp = true;
    document->Flush();
    return document;
}

std::shared_ptr<TCompoundDocument> TCompoundDocument::Open(TIntf<ILockBytes> medium, QString name, bool writable)
{
    uint8_t bytes[HeaderSize];
    uint32_t read = 0;
    OleCheck(medium->ReadAt(0, bytes, HeaderSize, &read));
    // Too short for a header: with the signature it is a damaged compound file, without it some
    // other file.
    if (read < HeaderSize)
        throw EOleSysError(THeader::HasSignature(bytes, read) ? STG_E_INVALIDHEADER : STG_E_FILEALREADYEXISTS);
    // Parsed before the document is built, because the header decides the sector size that the
    // constructor needs.
    const THeader header = THeader::Parse(bytes);
    std::shared_ptr<TCompoundDocument> document(
        new TCompoundDocument(std::move(medium), std::move(name), writable, header.SectorShift));
    document->FHeader = header;
    document->Load();
    return document;
}

void TCompoundDocument::Load()
{
    const uint32_t sectorsInFile = FIO->SectorsInMedium();
    FFat.Load(*FIO, FHeader, sectorsInFile);
    const TAllocationTable& fat = FFat.Table();
    // One mark per sector of the file, shared by the FAT, DIFAT, directory, mini FAT, mini stream
    // and large streams, so an overlap between any two of them is found.
    std::vector<bool> used(sectorsInFile, false);
    Claim(used, FFat.FatSectors());
    Claim(used, FFat.DifatSectors());

    FDirectoryChain = fat.Follow(FHeader.FirstDirectorySector, sectorsInFile);
    Claim(used, FDirectoryChain);
    std::vector<uint8_t> bytes(size_t(FDirectoryChain.size()) << FIO->SectorShift());
    for (size_t i = 0; i < FDirectoryChain.size(); ++i)
        FIO->ReadSector(FDirectoryChain[i], bytes.data() + (i << FIO->SectorShift()));
    FDirectory.Load(bytes, FHeader.MajorVersion);
    // Kept as the image of what the medium holds; StoreDirectory compares against it to skip
    // unchanged sectors.
    FStoredDirectory = std::move(bytes);

    FMiniFatChain = fat.Follow(FHeader.FirstMiniFatSector, sectorsInFile);
    Claim(used, FMiniFatChain);
    std::vector<uint8_t> sector(FIO->SectorSize());
    for (uint32_t i = 0; i < FMiniFatChain.size(); ++i) {
        FIO->ReadSector(FMiniFatChain[i], sector.data());
        FMiniFat.LoadSector(i, sector.data());
    }
    // The table now matches the file, so no sector of it needs writing.
    FMiniFat.ClearDirty();

    TDirectoryEntry& root = FDirectory.Entry(0);
    // Bounding the size by the file also keeps UnitsFor below from overflowing its 32-bit result.
    if (root.Size > uint64_t(sectorsInFile) << FIO->SectorShift())
        Corrupt();
    root.Chain = root.Size == 0 ? TChain() : fat.Follow(root.StartSector, sectorsInFile);
    if (root.Chain.size() < UnitsFor(root.Size, FIO->SectorShift()))
        Corrupt();
    Claim(used, root.Chain);

    // A mini sector is usable only if the mini FAT has an entry for it and the mini stream reaches
    // it. A root size of 1000 allows 16, even when the table has 128 entries.
    std::vector<bool> usedMini(std::min<uint64_t>(FMiniFat.Size(), UnitsFor(root.Size, MiniSectorShift)), false);
    for (uint32_t id = 1; id < FDirectory.Count(); ++id) {
        TDirectoryEntry& entry = FDirectory.Entry(id);
        // An empty stream keeps an empty chain, whatever start sector its record names.
        if (!entry.IsStream() || entry.Size == 0)
            continue;
        const bool mini = entry.Size < MiniStreamCutoff;
        const uint32_t shift = mini ? MiniSectorShift : FIO->SectorShift();
        if (mini) {
            entry.Chain = FMiniFat.Follow(entry.StartSector, uint32_t(usedMini.size()));
            Claim(usedMini, entry.Chain);
        } else {
            if (entry.Size > uint64_t(sectorsInFile) << shift)
                Corrupt();
            entry.Chain = fat.Follow(entry.StartSector, sectorsInFile);
            Claim(used, entry.Chain);
        }
        // A longer chain than the size needs is accepted, a shorter one is not; ChainIO relies on
        // this for offsets below Size.
        if (entry.Chain.size() < UnitsFor(entry.Size, shift))
            Corrupt();
    }
}

// ---- structure ----

uint32_t TCompoundDocument::CreateElement(uint32_t parent, const QString& name, TEntryType type)
{
    // The caller has to make sure that the name is free in the parent.
    const uint32_t id = FDirectory.Add(parent, name, type);
    if (type == TEntryType::Storage) {
        const uint64_t now = CurrentFileTime().Value();
        FDirectory.Entry(id).CreationTime = now;
        FDirectory.Entry(id).ModifiedTime = now;
    }
    Touch(parent);
    return id;
}

// Works from the bottom up, because Remove expects an element without children. The first child is
// fetched anew each turn, as Remove erases it from this same map.
void TCompoundDocument::FreeElementContents(uint32_t id)
{
    TDirectoryEntry& entry = FDirectory.Entry(id);
    while (!entry.Children.empty()) {
        const uint32_t child = entry.Children.begin()->second;
        FreeElementContents(child);
        FDirectory.Remove(child);
    }
    // Shrinking to zero returns the sectors to whichever table the stream's size places them in.
    if (entry.IsStream())
        ResizeContent(id, 0, false);
}

void TCompoundDocument::DestroyElement(uint32_t id)
{
    // Must come before anything is removed: finding the open objects below id depends on the
    // Parent links that Remove resets.
    RevertOpenWithin(id, true);
    const uint32_t parent = FDirectory.Entry(id).Parent;
    FreeElementContents(id);
    FDirectory.Remove(id);
    Touch(parent);
}

void TCompoundDocument::RenameElement(uint32_t id, const QString& newName)
{
    FDirectory.Rename(id, newName);
    Touch(FDirectory.Entry(id).Parent);
}

void TCompoundDocument::Touch(uint32_t id)
{
    TDirectoryEntry& entry = FDirectory.Entry(id);
    // Streams and the root get no time here, though the document still counts as changed.
    if (entry.Type == TEntryType::Storage)
        entry.ModifiedTime = CurrentFileTime().Value();
    MarkChanged();
}

void TCompoundDocument::MarkChanged()
{
    FDirty = true;
    FChangedSinceStamp = true;
}

// ---- open objects ----

void TCompoundDocument::RegisterOpen(uint32_t id, TOpenElement* element)
{
    // One object per id: a second registration replaces the first. The pointer is not deleted
    // here, so the object must unregister before it goes away.
    FOpen[id] = element;
}

void TCompoundDocument::UnregisterOpen(uint32_t id)
{
    FOpen.erase(id);
}

bool TCompoundDocument::IsOpen(uint32_t id) const
{
    return FOpen.count(id) != 0;
}

void TCompoundDocument::RevertOpenWithin(uint32_t id, bool includeSelf)
{
    // The ids are gathered first, since erasing from FOpen inside the loop over it would
    // invalidate the iteration.
    std::vector<uint32_t> reverted;
    for (const auto& open : FOpen) {
        if ((includeSelf || open.first != id) && FDirectory.IsWithin(open.first, id))
            reverted.push_back(open.first);
    }
    for (uint32_t openId : reverted) {
        FOpen[openId]->MarkReverted();
        FOpen.erase(openId);
    }
}

// ---- writing the tables ----

void TCompoundDocument::StoreDirectory()
{
    std::vector<uint8_t> bytes = FDirectory.Serialize();
    const uint32_t sectors = uint32_t(bytes.size() >> FIO->SectorShift());
    // The chain may grow here but is not shortened, and growing takes sectors from the FAT, so the
    // FAT has to be stored afterwards.
    SetChainLength(FDirectoryChain, false, std::max<uint32_t>(sectors, uint32_t(FDirectoryChain.size())));
    const size_t sectorSize = FIO->SectorSize();
    for (uint32_t i = 0; i < sectors; ++i) {
        const uint8_t* sector = bytes.data() + i * sectorSize;
        // A sector beyond the end of the earlier image is new and is written without comparing.
        const bool stored = (i + 1) * sectorSize <= FStoredDirectory.size()
            && std::memcmp(sector, FStoredDirectory.data() + i * sectorSize, sectorSize) == 0;
        if (!stored)
            FIO->WriteSector(FDirectoryChain[i], sector);
    }
    FStoredDirectory = std::move(bytes);
    // front() needs a non-empty chain; InitEmpty and Load both guarantee at least one entry, and
    // thus one sector.
    FHeader.FirstDirectorySector = FDirectoryChain.front();
    FHeader.DirectorySectorCount = uint32_t(FDirectoryChain.size());
}

void TCompoundDocument::StoreMiniFat()
{
    // Taken before the chain is resized. After a change in length every sector is written, not
    // just the dirty ones.
    const bool relinked = FMiniFatChain.size() != FMiniFat.SectorCount();
    SetChainLength(FMiniFatChain, false, FMiniFat.SectorCount());
    std::vector<uint8_t> sector(FIO->SectorSize());
    for (uint32_t i = 0; i < FMiniFat.SectorCount(); ++i) {
        if (!relinked && !FMiniFat.IsDirty(i))
            continue;
        FMiniFat.SerializeSector(i, sector.data());
        FIO->WriteSector(FMiniFatChain[i], sector.data());
    }
    FMiniFat.ClearDirty();
    FHeader.FirstMiniFatSector = FMiniFatChain.empty() ? ENDOFCHAIN : FMiniFatChain.front();
    FHeader.MiniFatSectorCount = uint32_t(FMiniFatChain.size());
}

// Does nothing for a closed, read-only or unchanged document.
void TCompoundDocument::Flush()
{
    if (Closed() || !FWritable || !FDirty)
        return;
    // The order matters. Compacting changes the root's size and the number of mini FAT sectors, so
    // it precedes storing both. Storing the mini FAT and the directory can take sectors, so the
    // FAT follows them, and the header comes last because each of these steps fills in some of its
    // fields.
    CompactMiniStream();
    TDirectoryEntry& root = FDirectory.Entry(0);
    root.StartSector = root.Chain.empty() ? ENDOFCHAIN : root.Chain.front();
    StoreMiniFat();
    StoreDirectory();
    FFat.Store(*FIO, FHeader);
    uint8_t bytes[HeaderSize];
    FHeader.Serialize(bytes);
    FIO->WriteAt(0, bytes, HeaderSize);
    if (FHeader.SectorSize() > HeaderSize) {
        // The rest of a larger first sector stays zero.
        const std::vector<uint8_t> zeros(FHeader.SectorSize() - HeaderSize, 0);
        FIO->WriteAt(HeaderSize, zeros.data(), uint32_t(zeros.size()));
    }
    // The offset of the sector after the last used one is where the file must end, so free sectors
    // at the end are cut off.
    const uint64_t end = FIO->SectorOffset(uint32_t(FFat.LastUsedSector() + 1));
    if (FIO->MediumSize() != end)
        FIO->SetMediumSize(end);
    // Cleared last, because SetChainLength sets it again during the steps above. If one of them
    // throws, it stays set and a later Flush tries again.
    FDirty = false;
}

void TCompoundDocument::Close()
{
    if (Closed())
        return;
    try {
        // A failed write is logged instead of passed on, so the objects are still reverted and the
        // medium released.
        Flush();
    } catch (const Exception& e) {
        qWarning().noquote() << "compound file" << FName << "not written in full:" << e.Message();
    }
    // Every element lies within entry 0, so this reverts all open objects, the root's included.
    RevertOpenWithin(0, true);
    FIO.reset();
}

FILETIME TCompoundDocument::ModificationTime()
{
    if (FChangedSinceStamp) {
        // Whole milliseconds, at least one past the previous answer.
        constexpr uint64_t millisecond = 10000;
        const uint64_t now = CurrentFileTime().Value() / millisecond * millisecond;
        // With a stamp of 123456 and a clock at 125000, now becomes 120000 and the other candidate
        // 130000, so 130000 wins. The time thus moves forward even when the clock has not.
        FStamp = FILETIME::FromValue(std::max(now, FStamp.Value() / millisecond * millisecond + millisecond));
        FChangedSinceStamp = false;
    }
    return FStamp;
}

FILETIME TCompoundDocument::CreationTime()
{
    STATSTG stat;
    // Closed() is tested first, as FIO is empty after Close. The time comes from the medium, not
    // from the root entry.
    if (Closed() || FAILED(FIO->Medium().Stat(stat, STATFLAG_NONAME)))
        return FILETIME();
    return stat.ctime;
}

} // namespace vcl::cfb
