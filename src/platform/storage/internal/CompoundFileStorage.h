#pragma once
// A storage element of a compound file (the root or a sub-storage), open as IStorage.
//
// Each element is open at most once at a time: opening or creating an element that is
// open already answers STG_E_ACCESSDENIED. Destroying an element reverts its open
// objects; releasing a storage reverts the objects opened below it, and releasing the
// root writes and closes the file.

#include "platform/core/Interface.h"
#include "platform/storage/CompoundFileInterfaces.h"
#include "platform/storage/internal/CompoundFileDocument.h"

#include <memory>

namespace vcl::cfb {

class TStorageObject final : public TInterfacedObject, public IStorage, public TOpenElement {
    VCL_CLASS(TStorageObject, TInterfacedObject)

    // Opens storage Id of Document with Mode (checked by the caller) and registers it.
    TStorageObject(std::shared_ptr<TCompoundDocument> document, uint32_t id, uint32_t mode);
    ~TStorageObject() override;

    HRESULT CreateStream(const QString& name, uint32_t mode, TIntf<IStream>& stream) override;
    HRESULT OpenStream(const QString& name, uint32_t mode, TIntf<IStream>& stream) override;
    HRESULT CreateStorage(const QString& name, uint32_t mode, TIntf<IStorage>& storage) override;
    HRESULT OpenStorage(const QString& name, uint32_t mode, TIntf<IStorage>& storage) override;
    HRESULT CopyTo(IStorage* dest) override;
    HRESULT MoveElementTo(const QString& name, IStorage* dest, const QString& newName, uint32_t flags) override;
    HRESULT Commit(uint32_t commitFlags) override;
    HRESULT Revert() override;
    HRESULT EnumElements(TIntf<IEnumSTATSTG>& enumerator) override;
    HRESULT DestroyElement(const QString& name) override;
    HRESULT RenameElement(const QString& oldName, const QString& newName) override;
    // An empty name sets the times of this storage. Only storages below the root keep
    // times in the file; for streams and the root the call changes nothing.
    HRESULT SetElementTimes(const QString& name, const FILETIME* ctime, const FILETIME* atime,
                            const FILETIME* mtime) override;
    HRESULT SetClass(const CLSID& clsid) override;
    HRESULT SetStateBits(uint32_t stateBits, uint32_t mask) override;
    // For the root: the file's name and the document's modification time.
    HRESULT Stat(STATSTG& stat, uint32_t statFlag) override;
    bool GetInterface(const TGUID& iid, void** out) override;

    void MarkReverted() override { FReverted = true; }

private:
    void CheckUsable() const;
    void CheckWritable() const;
    // The child of that name; STG_E_INVALIDNAME or STG_E_FILENOTFOUND.
    uint32_t FindChild(const QString& name) const;
    // The entry of a new child element (replacing one of that name when Mode says create).
    uint32_t CreateChild(const QString& name, uint32_t mode, TEntryType type);
    // The entry of an existing child element of that type that may be opened with Mode.
    uint32_t OpenChild(const QString& name, uint32_t mode, TEntryType type) const;
    // Element Id of this document copied into Dest under Name: a stream replaces one
    // of that name (or fails on it without Replace), a storage is merged into one.
    void CopyElement(uint32_t id, IStorage& dest, const QString& name, bool replace);
    void CopyChildren(uint32_t id, IStorage& dest);
    STATSTG ElementStat(uint32_t id, bool withName) const;

    std::shared_ptr<TCompoundDocument> FDocument;
    uint32_t FId;
    uint32_t FMode;
    bool FReverted = false;
};

} // namespace vcl::cfb
