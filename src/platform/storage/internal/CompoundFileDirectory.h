#pragma once
// The directory of a compound file: one 128-byte entry per storage and stream, the
// root storage first. The children of each storage form a red-black tree in the file;
// in memory each storage keeps its children sorted in the format's name order, and the
// tree of a storage whose children changed is built anew when the directory is written.

#include "platform/core/Guid.h"
#include "platform/storage/CompoundFileNames.h"
#include "platform/storage/internal/CompoundFileAllocation.h"
#include "platform/storage/internal/CompoundFileFormat.h"

#include <QString>

#include <map>
#include <vector>

namespace vcl::cfb {

struct TDirectoryEntry {
    QString Name;
    TEntryType Type = TEntryType::Unallocated;
    TGUID Clsid;
    uint32_t StateBits = 0;
    uint64_t CreationTime = 0;
    uint64_t ModifiedTime = 0;
    uint32_t StartSector = ENDOFCHAIN;
    uint64_t Size = 0;

    // The tree links as stored in the file.
    uint32_t Left = NOSTREAM;
    uint32_t Right = NOSTREAM;
    uint32_t Child = NOSTREAM;
    bool Black = true;

    // The storage holding the element (none for the root and unallocated entries).
    uint32_t Parent = NOSTREAM;
    // Storages and the root: their children by name.
    std::map<QString, uint32_t, TElementNameLess> Children;
    bool TreeChanged = false;
    // Streams and the root: the sectors of the contents, in order (mini sectors for a
    // stream below the cutoff; regular sectors of the mini stream for the root).
    TChain Chain;

    bool IsStorage() const { return Type == TEntryType::Storage || Type == TEntryType::Root; }
    bool IsStream() const { return Type == TEntryType::Stream; }
};

class TDirectory {
public:
    explicit TDirectory(uint32_t entriesPerSector) : FEntriesPerSector(entriesPerSector) {}

    // A directory holding only an empty root entry.
    void InitEmpty();
    // Reads the entries from the directory stream's bytes and builds the children of
    // every storage from its tree. Entries that no tree reaches count as unallocated.
    // STG_E_DOCFILECORRUPT for a first entry that is no root, links outside the
    // directory or into unallocated entries, trees that loop or share entries, and
    // storages holding two elements of one name.
    void Load(const std::vector<uint8_t>& bytes, uint16_t majorVersion);
    // The directory stream's bytes; the trees of changed storages are rebuilt first.
    std::vector<uint8_t> Serialize();

    uint32_t Count() const { return uint32_t(FEntries.size()); }
    uint32_t EntriesPerSector() const { return FEntriesPerSector; }
    TDirectoryEntry& Entry(uint32_t id) { return FEntries[id]; }
    const TDirectoryEntry& Entry(uint32_t id) const { return FEntries[id]; }

    // The child of storage Parent named Name (case ignored), or NOSTREAM.
    uint32_t Find(uint32_t parent, const QString& name) const;
    // A new element in Parent, in the first unallocated entry (the directory grows by a
    // sector's worth of entries when there is none).
    uint32_t Add(uint32_t parent, const QString& name, TEntryType type);
    // Frees the entry of an element that holds no children.
    void Remove(uint32_t id);
    void Rename(uint32_t id, const QString& newName);
    // Whether Id is Ancestor or lies below it.
    bool IsWithin(uint32_t id, uint32_t ancestor) const;

private:
    void LoadEntry(uint32_t id, const uint8_t* bytes, uint16_t majorVersion);
    void LoadChildren(uint32_t storage, std::vector<bool>& reached);
    void RebuildTree(uint32_t storage);

    uint32_t FEntriesPerSector;
    std::vector<TDirectoryEntry> FEntries;
    // No entry below this one is unallocated.
    uint32_t FFreeHint = 1;
};

} // namespace vcl::cfb
