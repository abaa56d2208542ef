/*
 * Serves a storage, the folder of a compound file, through IStorage: its children are created,
 * opened, copied, moved, listed and changed by name. The object itself holds an entry id and a
 * mode; names, content and open registrations live in the shared document, so objects of one file
 * see each other's changes at once. The IStorage methods do their work in a lambda handed to
 * Guarded, where failed checks throw EOleSysError, and the private helpers count on being called
 * there. CheckUsable comes first in these lambdas, because the document must not be touched once
 * the object is reverted or the root closed.
 */
#include "platform/storage/internal/CompoundFileStorage.h"

#include "platform/storage/CompoundFileNames.h"
#include "platform/storage/internal/CompoundFileEnumerator.h"
#include "platform/storage/internal/CompoundFileGuard.h"
#include "platform/storage/internal/CompoundFileModes.h"
#include "platform/storage/internal/CompoundFileStream.h"

#include <vector>

namespace vcl::cfb {

VCL_DEFINE_CLASS(TStorageObject, "TStorageObject")

namespace {
void CheckName(const QString& name)
{
    if (!IsValidElementName(name))
        throw EOleSysError(STG_E_INVALIDNAME);
}

constexpr uint32_t CopyMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
} // namespace

TStorageObject::TStorageObject(std::shared_ptr<TCompoundDocument> document, uint32_t id, uint32_t mode)
    : FDocument(std::move(document)), FId(id), FMode(mode)
{
    FDocument->RegisterOpen(FId, this);
}

TStorageObject::~TStorageObject()
{
    // A reverted object leaves the document alone, since its element may be destroyed already.
    if (FReverted)
        return;
    // Entry 0 is the root, whose release closes the document for all objects still sharing it.
    if (FId == 0) {
        FDocument->Close();
        return;
    }
    // Objects opened below this storage are reverted before its own registration goes, as they may
    // not stay in use after it.
    FDocument->RevertOpenWithin(FId, false);
    FDocument->UnregisterOpen(FId);
}

void TStorageObject::CheckUsable() const
{
    if (FReverted || FDocument->Closed())
        throw EOleSysError(STG_E_REVERTED);
}

void TStorageObject::CheckWritable() const
{
    if (!ModeWrites(FMode))
        throw EOleSysError(STG_E_ACCESSDENIED);
}

uint32_t TStorageObject::FindChild(const QString& name) const
{
    CheckName(name);
    const uint32_t id = FDocument->Directory().Find(FId, name);
    if (id == NOSTREAM)
        throw EOleSysError(STG_E_FILENOTFOUND);
    return id;
}

uint32_t TStorageObject::CreateChild(const QString& name, uint32_t mode, TEntryType type)
{
    CheckUsable();
    OleCheck(CheckElementMode(mode, true));
    CheckName(name);
    CheckWritable();
    // A child of either type counts as existing, so with STGM_CREATE a stream can give way to a
    // storage and the other way round.
    const uint32_t existing = FDocument->Directory().Find(FId, name);
    if (existing != NOSTREAM) {
        if ((mode & STGM_CREATE) == 0)
            throw EOleSysError(STG_E_FILEALREADYEXISTS);
        // Destroying would revert the open objects, so an open child is refused here instead of
        // being pulled from under its user.
        if (FDocument->IsOpen(existing))
            throw EOleSysError(STG_E_ACCESSDENIED);
        FDocument->DestroyElement(existing);
    }
    return FDocument->CreateElement(FId, name, type);
}

uint32_t TStorageObject::OpenChild(const QString& name, uint32_t mode, TEntryType type) const
{
    CheckUsable();
    OleCheck(CheckElementMode(mode, false));
    const uint32_t id = FindChild(name);
    // A child of the other type is reported as not found; CopyElement relies on that answer.
    const bool fits = type == TEntryType::Stream ? FDocument->Entry(id).IsStream() : FDocument->Entry(id).IsStorage();
    if (!fits)
        throw EOleSysError(STG_E_FILENOTFOUND);
    if ((ModeWrites(mode) && !ModeWrites(FMode)) || FDocument->IsOpen(id))
        throw EOleSysError(STG_E_ACCESSDENIED);
    return id;
}

HRESULT TStorageObject::CreateStream(const QString& name, uint32_t mode, TIntf<IStream>& stream)
{
    stream.Reset();
    return Guarded([&] {
        const uint32_t id = CreateChild(name, mode, TEntryType::Stream);
        // STGM_CREATE told how to make the element; it is dropped from the mode that the object
        // keeps and Stat reports.
        stream = new TStreamObject(FDocument, id, mode & ~STGM_CREATE);
    });
}

HRESULT TStorageObject::OpenStream(const QString& name, uint32_t mode, TIntf<IStream>& stream)
{
    stream.Reset();
    return Guarded([&] { stream = new TStreamObject(FDocument, OpenChild(name, mode, TEntryType::Stream), mode); });
}

HRESULT TStorageObject::CreateStorage(const QString& name, uint32_t mode, TIntf<IStorage>& storage)
{
    storage.Reset();
    return Guarded([&] {
        const uint32_t id = CreateChild(name, mode, TEntryType::Storage);
        storage = new TStorageObject(FDocument, id, mode & ~STGM_CREATE);
    });
}

HRESULT TStorageObject::OpenStorage(const QString& name, uint32_t mode, TIntf<IStorage>& storage)
{
    storage.Reset();
    return Guarded([&] { storage = new TStorageObject(FDocument, OpenChild(name, mode, TEntryType::Storage), mode); });
}

// Reads the source by id straight from the document without opening it, so children that are open
// elsewhere can be copied too. The target is reached through IStorage and may belong to another
// implementation.
void TStorageObject::CopyElement(uint32_t id, IStorage& dest, const QString& name, bool replace)
{
    if (FDocument->Entry(id).IsStream()) {
        TIntf<IStream> target;
        OleCheck(dest.CreateStream(name, CopyMode | (replace ? STGM_CREATE : 0), target));
        std::vector<uint8_t> buffer(65536);
        const uint64_t size = FDocument->Entry(id).Size;
        for (uint64_t offset = 0; offset < size;) {
            // 150000 bytes go as 65536, 65536 and 18928; an empty stream skips the loop and is
            // just created.
            const uint32_t length = uint32_t(std::min<uint64_t>(buffer.size(), size - offset));
            FDocument->ReadContent(id, offset, buffer.data(), length);
            uint32_t written = 0;
            OleCheck(target->Write(buffer.data(), length, &written));
            offset += length;
        }
        return;
    }
    TIntf<IStorage> target;
    // When merging, an existing storage is opened and kept. Not found also covers a stream of that
    // name in a TStorageObject, which the creation then replaces through STGM_CREATE. Without
    // replace the open is skipped, so that a taken name fails in CreateStorage.
    const HRESULT opened = replace ? dest.OpenStorage(name, CopyMode, target) : STG_E_FILENOTFOUND;
    if (opened == STG_E_FILENOTFOUND)
        OleCheck(dest.CreateStorage(name, CopyMode | (replace ? STGM_CREATE : 0), target));
    else
        OleCheck(opened);
    CopyChildren(id, *target);
}

void TStorageObject::CopyChildren(uint32_t id, IStorage& dest)
{
    // Names and ids are copied out first: dest may lie in the same document, where creating
    // elements changes the directory during the walk.
    std::vector<std::pair<QString, uint32_t>> children;
    for (const auto& child : FDocument->Entry(id).Children)
        children.emplace_back(child.first, child.second);
    for (const auto& child : children)
        CopyElement(child.second, dest, child.first, true);
    // The destination itself takes over the class and all 32 state bits; times are not copied.
    OleCheck(dest.SetClass(FDocument->Entry(id).Clsid));
    OleCheck(dest.SetStateBits(FDocument->Entry(id).StateBits, 0xFFFFFFFF));
}

HRESULT TStorageObject::CopyTo(IStorage* dest)
{
    return Guarded([&] {
        CheckUsable();
        if (dest == nullptr)
            throw EOleSysError(STG_E_INVALIDPOINTER);
        const auto* target = dynamic_cast<const TStorageObject*>(dest);
        // A target inside the source would be copied into itself while it grows. A foreign
        // IStorage fails the cast and skips the test.
        if (target && target->FDocument == FDocument && FDocument->Directory().IsWithin(target->FId, FId))
            throw EOleSysError(STG_E_ACCESSDENIED);
        CopyChildren(FId, *dest);
    });
}

HRESULT TStorageObject::MoveElementTo(const QString& name, IStorage* dest, const QString& newName, uint32_t flags)
{
    return Guarded([&] {
        CheckUsable();
        if (flags != STGMOVE_MOVE && flags != STGMOVE_COPY)
            throw EOleSysError(STG_E_INVALIDFLAG);
        if (dest == nullptr)
            throw EOleSysError(STG_E_INVALIDPOINTER);
        CheckName(newName);
        const uint32_t id = FindChild(name);
        if (flags == STGMOVE_MOVE)
            CheckWritable();
        if (FDocument->IsOpen(id))
            throw EOleSysError(STG_E_ACCESSDENIED);
        const auto* target = dynamic_cast<const TStorageObject*>(dest);
        if (target && target->FDocument == FDocument) {
            if (target->FId == FId && CompareElementNames(name, newName) == 0)
                throw EOleSysError(STG_E_ACCESSDENIED);
            if (FDocument->Directory().IsWithin(target->FId, id))
                throw EOleSysError(STG_E_ACCESSDENIED);
            // A move within one storage is a plain rename, with no content copied.
            if (target->FId == FId && flags == STGMOVE_MOVE) {
                if (FDocument->Directory().Find(FId, newName) != NOSTREAM)
                    throw EOleSysError(STG_E_FILEALREADYEXISTS);
                FDocument->RenameElement(id, newName);
                return;
            }
        }
        CopyElement(id, *dest, newName, false);
        // Reached only when the copy succeeded, since CopyElement throws on failure; otherwise the
        // source is kept.
        if (flags == STGMOVE_MOVE)
            FDocument->DestroyElement(id);
    });
}

HRESULT TStorageObject::Commit(uint32_t commitFlags)
{
    return Guarded([&] {
        CheckUsable();
        // Only the low four bits may be set: 8 passes, 16 is refused. Accepted flags all lead to
        // the same flush of the whole document.
        if ((commitFlags & ~0xFu) != 0)
            throw EOleSysError(STG_E_INVALIDFLAG);
        FDocument->Flush();
    });
}

HRESULT TStorageObject::Revert()
{
    // Direct mode: everything done is in the file already.
    return Guarded([&] { CheckUsable(); });
}

STATSTG TStorageObject::ElementStat(uint32_t id, bool withName) const
{
    const TDirectoryEntry& entry = FDocument->Entry(id);
    STATSTG stat;
    if (withName)
        stat.pwcsName = entry.Name;
    stat.type = entry.IsStream() ? STGTY_STREAM : STGTY_STORAGE;
    if (entry.IsStream())
        stat.cbSize = entry.Size;
    stat.ctime = FILETIME::FromValue(entry.CreationTime);
    stat.mtime = FILETIME::FromValue(entry.ModifiedTime);
    stat.clsid = entry.Clsid;
    stat.grfStateBits = entry.StateBits;
    return stat;
}

HRESULT TStorageObject::EnumElements(TIntf<IEnumSTATSTG>& enumerator)
{
    enumerator.Reset();
    return Guarded([&] {
        CheckUsable();
        // The enumerator gets its own list, so later changes to the storage do not show in it or
        // disturb it.
        std::vector<STATSTG> elements;
        for (const auto& child : FDocument->Entry(FId).Children)
            elements.push_back(ElementStat(child.second, true));
        enumerator = new TElementEnumerator(std::move(elements));
    });
}

HRESULT TStorageObject::DestroyElement(const QString& name)
{
    return Guarded([&] {
        CheckUsable();
        // Looked up before the access check, so a missing name answers STG_E_FILENOTFOUND even on
        // a read-only storage. There is no IsOpen test, because open objects are reverted here and
        // not protected.
        const uint32_t id = FindChild(name);
        CheckWritable();
        FDocument->DestroyElement(id);
    });
}

HRESULT TStorageObject::RenameElement(const QString& oldName, const QString& newName)
{
    return Guarded([&] {
        CheckUsable();
        CheckName(newName);
        const uint32_t id = FindChild(oldName);
        CheckWritable();
        // The new name may find the element itself, for instance when it equals the old one; only
        // another child is a conflict.
        const uint32_t existing = FDocument->Directory().Find(FId, newName);
        if (existing != NOSTREAM && existing != id)
            throw EOleSysError(STG_E_FILEALREADYEXISTS);
        if (FDocument->IsOpen(id))
            throw EOleSysError(STG_E_ACCESSDENIED);
        FDocument->RenameElement(id, newName);
    });
}

HRESULT TStorageObject::SetElementTimes(const QString& name, const FILETIME* ctime, const FILETIME* /*atime*/,
                                        const FILETIME* mtime)
{
    return Guarded([&] {
        CheckUsable();
        const uint32_t id = name.isEmpty() ? FId : FindChild(name);
        CheckWritable();
        TDirectoryEntry& entry = FDocument->Directory().Entry(id);
        if (entry.Type != TEntryType::Storage)
            return;
        if (ctime)
            entry.CreationTime = ctime->Value();
        if (mtime)
            entry.ModifiedTime = mtime->Value();
        FDocument->MarkChanged();
    });
}

HRESULT TStorageObject::SetClass(const CLSID& clsid)
{
    return Guarded([&] {
        CheckUsable();
        CheckWritable();
        FDocument->Directory().Entry(FId).Clsid = clsid;
        FDocument->MarkChanged();
    });
}

HRESULT TStorageObject::SetStateBits(uint32_t stateBits, uint32_t mask)
{
    return Guarded([&] {
        CheckUsable();
        CheckWritable();
        TDirectoryEntry& entry = FDocument->Directory().Entry(FId);
        // Bits outside mask survive: bits 0001 with mask 0011 turn 1100 into 1101.
        entry.StateBits = (stateBits & mask) | (entry.StateBits & ~mask);
        FDocument->MarkChanged();
    });
}

HRESULT TStorageObject::Stat(STATSTG& stat, uint32_t statFlag)
{
    return Guarded([&] {
        CheckUsable();
        stat = ElementStat(FId, (statFlag & STATFLAG_NONAME) == 0);
        if (FId == 0) {
            if ((statFlag & STATFLAG_NONAME) == 0)
                stat.pwcsName = FDocument->Name();
            stat.mtime = FDocument->ModificationTime();
            stat.ctime = FDocument->CreationTime();
        }
        // No access time is kept, so the modification time stands in; it must be copied after the
        // root's override above.
        stat.atime = stat.mtime;
        stat.grfMode = FMode;
    });
}

bool TStorageObject::GetInterface(const TGUID& iid, void** out)
{
    return AnswerInterfaces<IStorage>(this, iid, out) || inherited::GetInterface(iid, out);
}

} // namespace vcl::cfb
