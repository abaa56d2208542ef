/*
 * Converts between the directory's fixed-size records and entries in memory, and keeps the
 * hierarchy of storages and streams. Load decodes the records first, then walks the trees from the
 * root and turns each into a sorted Children map. Later edits work on those maps and set
 * TreeChanged, so the Left, Right and Child links of such a storage are stale until Serialize
 * rebuilds them. Elements are known by their index, which stays fixed while they exist; references
 * to entries do not survive an Add that grows the vector.
 */
#include "platform/storage/internal/CompoundFileDirectory.h"

#include "platform/core/OleError.h"

#include <algorithm>
#include <bit>

namespace vcl::cfb {

namespace {

[[noreturn]] void Corrupt()
{
    throw EOleSysError(STG_E_DOCFILECORRUPT);
}

TGUID ReadGuid(const uint8_t* p)
{
    TGUID guid;
    guid.D1 = Get32(p);
    guid.D2 = Get16(p + 4);
    guid.D3 = Get16(p + 6);
    std::memcpy(guid.D4, p + 8, 8);
    return guid;
}

void WriteGuid(uint8_t* p, const TGUID& guid)
{
    Put32(p, guid.D1);
    Put16(p + 4, guid.D2);
    Put16(p + 6, guid.D3);
    std::memcpy(p + 8, guid.D4, 8);
}

} // namespace

void TDirectory::InitEmpty()
{
    // A full sector's worth of entries, so that the serialized directory fills whole sectors from
    // the start.
    FEntries.assign(FEntriesPerSector, TDirectoryEntry());
    TDirectoryEntry& root = FEntries[0];
    root.Name = QStringLiteral("Root Entry");
    root.Type = TEntryType::Root;
}

// Expects a freshly reset entry, because the name is appended to and an unallocated record returns
// early with the defaults in place.
void TDirectory::LoadEntry(uint32_t id, const uint8_t* p, uint16_t majorVersion)
{
    TDirectoryEntry& entry = FEntries[id];
    const uint8_t type = p[66];
    // Checked before the cast, so an entry's Type holds one of the known values.
    if (type != uint8_t(TEntryType::Unallocated) && type != uint8_t(TEntryType::Storage)
        && type != uint8_t(TEntryType::Stream) && type != uint8_t(TEntryType::Root))
        Corrupt();
    entry.Type = TEntryType(type);
    if (entry.Type == TEntryType::Unallocated)
        return;
    // The length counts bytes and includes the terminator. "Root Entry" is stored as 22, or 11
    // units, and the loop reads the first ten. A length of 0 gives an empty name, which
    // LoadChildren rejects for an element in a tree.
    const uint16_t nameBytes = Get16(p + 64);
    if (nameBytes > 64 || nameBytes % 2 != 0)
        Corrupt();
    for (uint32_t i = 0; i + 1 < nameBytes / 2u; ++i) {
        const char16_t c = Get16(p + 2 * i);
        if (c == 0)
            break;
        entry.Name += QChar(c);
    }
    entry.Black = p[67] != 0;
    entry.Left = Get32(p + 68);
    entry.Right = Get32(p + 72);
    entry.Child = Get32(p + 76);
    entry.Clsid = ReadGuid(p + 80);
    entry.StateBits = Get32(p + 96);
    entry.CreationTime = Get64(p + 100);
    entry.ModifiedTime = Get64(p + 108);
    entry.StartSector = Get32(p + 116);
    // Version 3 files keep 32-bit sizes; old writers left garbage in the high half.
    entry.Size = majorVersion == 3 ? Get32(p + 120) : Get64(p + 120);
}

void TDirectory::Load(const std::vector<uint8_t>& bytes, uint16_t majorVersion)
{
    const uint32_t count = uint32_t(bytes.size() / DirectoryEntrySize);
    if (count == 0)
        Corrupt();
    // All records are decoded before any tree is walked, since links may point to higher indexes.
    FEntries.assign(count, TDirectoryEntry());
    for (uint32_t id = 0; id < count; ++id)
        LoadEntry(id, bytes.data() + size_t(id) * DirectoryEntrySize, majorVersion);
    if (FEntries[0].Type != TEntryType::Root)
        Corrupt();
    // Shared by the walks of all storages, so an entry reached twice is caught even across two
    // trees. Marking the root first makes a link back to it corrupt as well.
    std::vector<bool> reached(count, false);
    reached[0] = true;
    std::vector<uint32_t> storages{0};
    // A list of pending storages replaces recursion, so deep nesting in a file does not deepen the
    // call stack. The loop ends because each entry can be reached just once.
    while (!storages.empty()) {
        const uint32_t storage = storages.back();
        storages.pop_back();
        LoadChildren(storage, reached);
        for (const auto& child : FEntries[storage].Children) {
            if (FEntries[child.second].IsStorage())
                storages.push_back(child.second);
        }
    }
    for (uint32_t id = 1; id < count; ++id) {
        if (!reached[id])
            FEntries[id] = TDirectoryEntry();
    }
    FFreeHint = 1;
}

// Collects the siblings of one storage through Left and Right; the trees of nested storages are
// left to Load. The stored order and colours are not checked, as the map sorts the names itself.
void TDirectory::LoadChildren(uint32_t storage, std::vector<bool>& reached)
{
    std::vector<uint32_t> pending;
    if (FEntries[storage].Child != NOSTREAM)
        pending.push_back(FEntries[storage].Child);
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        // The range test has to come first, as it guards the index into reached.
        if (id >= FEntries.size() || reached[id])
            Corrupt();
        TDirectoryEntry& entry = FEntries[id];
        if (entry.Type != TEntryType::Storage && entry.Type != TEntryType::Stream)
            Corrupt();
        if (entry.Name.isEmpty())
            Corrupt();
        reached[id] = true;
        entry.Parent = storage;
        // The insertion fails when the storage already has a name that compares equal.
        if (!FEntries[storage].Children.emplace(entry.Name, id).second)
            Corrupt();
        if (entry.Left != NOSTREAM)
            pending.push_back(entry.Left);
        if (entry.Right != NOSTREAM)
            pending.push_back(entry.Right);
    }
}

uint32_t TDirectory::Find(uint32_t parent, const QString& name) const
{
    const auto& children = FEntries[parent].Children;
    const auto found = children.find(name);
    return found == children.end() ? NOSTREAM : found->second;
}

// The name must not yet exist in the parent: emplace would keep the older child, and the new entry
// would be missing from the map.
uint32_t TDirectory::Add(uint32_t parent, const QString& name, TEntryType type)
{
    uint32_t id = FFreeHint;
    while (id < FEntries.size() && FEntries[id].Type != TEntryType::Unallocated)
        ++id;
    // Everything below id has been found allocated and id is about to be, so the next search can
    // start after it.
    FFreeHint = id + 1;
    if (id >= MAXREGSID)
        throw EOleSysError(STG_E_DOCFILETOOLARGE);
    // Resizing moves the entries, so references are taken only after this point.
    if (id == FEntries.size())
        FEntries.resize(FEntries.size() + FEntriesPerSector);
    TDirectoryEntry& entry = FEntries[id];
    entry = TDirectoryEntry();
    entry.Name = name;
    entry.Type = type;
    entry.Parent = parent;
    FEntries[parent].Children.emplace(name, id);
    FEntries[parent].TreeChanged = true;
    return id;
}

void TDirectory::Remove(uint32_t id)
{
    // The parent link and the name are needed to detach the entry, so both are used before the
    // reset below. The reset also drops Chain without freeing its sectors; contents must be
    // released beforehand.
    TDirectoryEntry& parent = FEntries[FEntries[id].Parent];
    parent.Children.erase(FEntries[id].Name);
    parent.TreeChanged = true;
    FEntries[id] = TDirectoryEntry();
    // Removing entry 3 while the hint is 7 brings the hint back to 3, so the lowest gap is reused
    // first.
    FFreeHint = std::min(FFreeHint, id);
}

void TDirectory::Rename(uint32_t id, const QString& newName)
{
    TDirectoryEntry& entry = FEntries[id];
    TDirectoryEntry& parent = FEntries[entry.Parent];
    // Erased before inserting, because a rename that changes only the case compares equal to the
    // old key and emplace would then do nothing.
    parent.Children.erase(entry.Name);
    entry.Name = newName;
    parent.Children.emplace(newName, id);
    parent.TreeChanged = true;
}

bool TDirectory::IsWithin(uint32_t id, uint32_t ancestor) const
{
    // The root's Parent is NOSTREAM, which ends the climb. An id counts as within itself.
    for (uint32_t at = id; at != NOSTREAM; at = FEntries[at].Parent) {
        if (at == ancestor)
            return true;
    }
    return false;
}

// Relinks the children of one storage as a balanced tree by making the middle of each sorted range
// the node above its two halves.
void TDirectory::RebuildTree(uint32_t storage)
{
    TDirectoryEntry& parent = FEntries[storage];
    std::vector<uint32_t> sorted;
    sorted.reserve(parent.Children.size());
    for (const auto& child : parent.Children)
        sorted.push_back(child.second);
    const size_t n = sorted.size();
    // A tree split at the middle has every level full but perhaps the last; making
    // the nodes of a partial last level red keeps every path's black count equal.
    const int levels = n == 0 ? 0 : std::bit_width(n);
    // Five children give 3 levels, and 5 differs from 7, so level 2 is red: children 0 and 3 are
    // red below black nodes 1, 4 and 2. Three children fill 2 levels, RedLevel is -1 and all are
    // black.
    const bool lastLevelPartial = n != (size_t(1) << levels) - 1;
    struct TBuilder {
        TDirectory& Directory;
        const std::vector<uint32_t>& Sorted;
        int RedLevel;
        uint32_t Build(size_t low, size_t high, int level)
        {
            if (low >= high)
                return NOSTREAM;
            const size_t middle = low + (high - low) / 2;
            TDirectoryEntry& node = Directory.FEntries[Sorted[middle]];
            node.Left = Build(low, middle, level + 1);
            node.Right = Build(middle + 1, high, level + 1);
            node.Black = level != RedLevel;
            return Sorted[middle];
        }
    } builder{*this, sorted, lastLevelPartial ? levels - 1 : -1};
    parent.Child = builder.Build(0, n, 0);
    parent.TreeChanged = false;
}

std::vector<uint8_t> TDirectory::Serialize()
{
    for (uint32_t id = 0; id < FEntries.size(); ++id) {
        if (FEntries[id].IsStorage() && FEntries[id].TreeChanged)
            RebuildTree(id);
    }
    // Starting from zeros supplies the name's terminator and the fields skipped below.
    std::vector<uint8_t> bytes(FEntries.size() * DirectoryEntrySize, 0);
    for (uint32_t id = 0; id < FEntries.size(); ++id) {
        const TDirectoryEntry& entry = FEntries[id];
        uint8_t* p = bytes.data() + size_t(id) * DirectoryEntrySize;
        // Also written for unallocated entries, because a link of 0 would name the root entry.
        Put32(p + 68, NOSTREAM);
        Put32(p + 72, NOSTREAM);
        Put32(p + 76, NOSTREAM);
        if (entry.Type == TEntryType::Unallocated)
            continue;
        for (qsizetype i = 0; i < entry.Name.size(); ++i)
            Put16(p + 2 * i, entry.Name[i].unicode());
        // At most 31 characters fit: (31 + 1) * 2 is 64 bytes, and a longer name would run into
        // this length field.
        Put16(p + 64, uint16_t((entry.Name.size() + 1) * 2));
        p[66] = uint8_t(entry.Type);
        // The root has no siblings, so it is written black and without Left or Right, whatever the
        // entry holds.
        p[67] = entry.Black || entry.Type == TEntryType::Root ? 1 : 0;
        if (entry.Type != TEntryType::Root) {
            Put32(p + 68, entry.Left);
            Put32(p + 72, entry.Right);
        }
        if (entry.IsStorage())
            Put32(p + 76, entry.Child);
        WriteGuid(p + 80, entry.Clsid);
        Put32(p + 96, entry.StateBits);
        // The times of the root and of streams stay zero in the file.
        if (entry.Type == TEntryType::Storage) {
            Put64(p + 100, entry.CreationTime);
            Put64(p + 108, entry.ModifiedTime);
        }
        // For the root these describe the mini stream; a plain storage has no contents, so both
        // stay zero.
        if (entry.Type != TEntryType::Storage) {
            Put32(p + 116, entry.StartSector);
            Put64(p + 120, entry.Size);
        }
    }
    return bytes;
}

} // namespace vcl::cfb
