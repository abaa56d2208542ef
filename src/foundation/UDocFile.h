#pragma once
// The one layer through which the system's data files are opened, walked and written:
// every one of them is a compound file. A node (TDocStorage) is a storage element
// addressed by a "\" path from the file's root; a root (TRootStorage) is a file opened
// on disk (TFileStorage) or a scratch working copy (TTemporaryStorage); TDocStream is a
// stream element; TDocNameList keeps an ordered list of element names in a stream of
// its own and hands out fresh names.
//
// Every name taken below is a path relative to the node it is called on: "." is skipped,
// ".." climbs one level (too many of them raise EPathUtil), a leading "\" starts from the
// root of the file, a trailing "\" is ignored; element names compare without regard to
// case. A compound file lets each element be open only once at a time, so nodes reuse
// the open storages of the nodes already open below the same root. File names are in
// the system's path form. Every failing platform call raises EOleSysError with its code;
// nothing here shows a message.

#include "platform/core/Interface.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"
#include "platform/storage/CompoundFileInterfaces.h"
#include "platform/text/DateTime.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TRootStorage;

// The STGM flags of a file-mode word: fmCreate ($FFFF) gives STGM_CREATE | STGM_SHARE_EXCLUSIVE
// | STGM_READWRITE; otherwise the access (bits 0-1) or-ed with the sharing (bits 4-7), where
// the compatibility mode shares exclusively.
uint32_t FileModeToSTGM(uint16_t fileMode);

// The platform's test for a compound file, on a file name in the system's path form:
// S_OK when the file is one, S_FALSE when it is not, STG_E_FILENOTFOUND when it is missing.
vcl::HRESULT StgIsStorageFile(const QString& fileName);

class TDocStorage : public vcl::TObject {
    VCL_CLASS(TDocStorage, vcl::TObject)

    // Opens the node at Path relative to Parent, below Parent's root, and registers it
    // there. With MayCreate the missing storages of the path are created.
    TDocStorage(TDocStorage& parent, const QString& path, bool mayCreate);
    ~TDocStorage() override;

    // Copies every element of this storage into Dest's; elements of the same names there
    // are replaced (streams) or receive the copied elements (storages).
    void CopyTo(TDocStorage& dest);
    // Destroys the named stream or storage with everything below it: true, or false when
    // there was no such element. A missing parent storage raises.
    bool DeleteElement(const QString& name);
    // Whether the named stream, or storage, can be opened for reading now; never raises
    // for a missing element. A stream open elsewhere answers false.
    bool StreamExists(const QString& name);
    bool StorageExists(const QString& name);
    // Append the names of the direct sub-storages or streams, in enumeration order.
    void GetStorageNames(vcl::TStrings& list);
    void GetStreamNames(vcl::TStrings& list);
    // Moves an element to another parent or name (the same parent renames it); both
    // parents must exist.
    void MoveElement(const QString& oldName, const QString& newName);

    // Element names joined by "\" from the root; empty for the root itself.
    const QString& Path() const { return FPath; }
    TRootStorage* Root() const { return FRoot; }
    vcl::IStorage* Storage() const { return FStorage.Get(); }

protected:
    // A root: nothing is opened.
    TDocStorage() = default;

    TRootStorage* FRoot = nullptr;
    vcl::TIntf<vcl::IStorage> FStorage;

private:
    friend class TRootStorage;
    using TChain = std::vector<vcl::TIntf<vcl::IStorage>>;

    // Opens the storages of Elements, reusing what open nodes hold, into Chain (the
    // root's storage first); stops at the first failure and answers its code, Opened
    // telling how many elements were opened.
    vcl::HRESULT OpenChain(const QStringList& elements, uint32_t mode, TChain& chain, qsizetype& opened) const;
    void Open(const QStringList& elements, bool mayCreate);
    void GetElementNames(vcl::TStrings& list, uint32_t type);

    QString FPath;
    // The open storages from the root down to this node; empty in a root.
    TChain FChain;
};

class TRootStorage : public TDocStorage {
    VCL_CLASS(TRootStorage, TDocStorage)

    // A root over Storage (null when a descendant fills it in), whose sub-storages open
    // with FileModeToSTGM of Mode; a write-only mode counts as read/write.
    TRootStorage(vcl::TIntf<vcl::IStorage> storage, uint16_t fileMode);
    // Every node, stream and list opened below must have been freed before.
    ~TRootStorage() override;

    // Whether the file changed since the time stamp was recorded.
    bool IsModified();
    // Records the file's present modification time; with Reset clears the record, so
    // that the next IsModified reports a change.
    void SaveTimeStamp(bool reset);

    // Every node open below this root, in the order they were opened.
    const std::vector<TDocStorage*>& Storages() const { return FStorages; }
    uint32_t Mode() const { return FMode; }
    vcl::TDateTime TimeStamp() const { return FTimeStamp; }

protected:
    uint32_t FMode = 0;

private:
    friend class TDocStorage;

    // The root's modification time (0 without a storage), after committing it.
    vcl::TDateTime CurrentTimeStamp();

    std::vector<TDocStorage*> FStorages;
    vcl::TDateTime FTimeStamp = 0;
};

// A root over a compound file on disk.
class TFileStorage : public TRootStorage {
    VCL_CLASS(TFileStorage, TRootStorage)

    // fmCreate creates the file, replacing one that exists, and opens its sub-storages
    // read/write; any other mode opens the file with that mode's flags.
    TFileStorage(const QString& fileName, uint16_t fileMode);
};

// A working copy: a root, read/write, over a scratch compound file in the temporary
// folder that is deleted when the object is freed.
class TTemporaryStorage : public TRootStorage {
    VCL_CLASS(TTemporaryStorage, TRootStorage)

    TTemporaryStorage();

    // Replaces the contents with a copy of the file. Nothing changes when the file cannot
    // be opened or copied. No node, stream or list of the previous contents may be open.
    void LoadFromFile(const QString& fileName);
    // Writes the contents as the file, replacing one that exists. The copy is made beside
    // it under another name and renamed into place once it is complete, so a failure
    // leaves the previous file as it was.
    void SaveToFile(const QString& fileName);

private:
    // A new, empty scratch file.
    static vcl::TIntf<vcl::IStorage> CreateScratchFile();
    // Replaces the scratch storage (the previous scratch file goes with its last reference).
    void UseScratchFile(vcl::TIntf<vcl::IStorage> scratch);
};

class TDocStream : public vcl::TStream {
    VCL_CLASS(TDocStream, vcl::TStream)

    // Opens the stream Name relative to Node with the file mode; fmCreate creates it
    // (and its missing parent storages), replacing a stream of that name.
    TDocStream(TDocStorage& node, const QString& name, uint16_t fileMode);
    ~TDocStream() override;

    // A count of 0 or less transfers nothing; a short read is no error.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, vcl::TSeekOrigin origin) override;
    // Moves the position to the new size, then sizes the stream.
    void SetSize(int64_t size) override;

    vcl::IStream* Stream() const { return FStream.Get(); }
    // The stream's own node for its parent storage.
    TDocStorage* Storage() const { return FStorage.get(); }

private:
    vcl::TIntf<vcl::IStream> FStream;
    std::unique_ptr<TDocStorage> FStorage;
};

// An ordered list of names of elements that are siblings of the list's own stream. The
// stream holds the 4-byte little-endian counter of generated names, then every entry in
// CP932 followed by CR LF; every change of the entries rewrites it. An entry that is no
// element name (empty, "." or "..", or holding a backslash: a path, which a damaged list
// may hold) names nothing: it does not exist, is not deleted, and opening it raises
// EOleSysError STG_E_INVALIDNAME, so a list never reaches beyond its siblings.
class TDocNameList : public vcl::TStringList {
    VCL_CLASS(TDocNameList, vcl::TStringList)

    // Opens the list stream ListName relative to Node and loads it; on a writable root a
    // missing stream is created (and stays empty until the first change).
    TDocNameList(TDocStorage& node, const QString& listName);
    ~TDocNameList() override;

    // Appends a generated name, the list stream's name followed by the next number, and
    // answers its index. Numbers are never reused. No element is created.
    int AddNew();
    // The entry's full path from the root of the file.
    QString GetPath(int index) const;
    // Destroys the element the entry names; the entry stays. A missing element is passed over.
    void DeleteElement(int index);

    // The counter, then the entries (the rest of the stream) as text lines.
    void LoadFromStream(vcl::TStream& stream) override;
    void SaveToStream(vcl::TStream& stream) override;

    TDocStream* Stream() const { return FStream.get(); }
    int32_t NextNumber() const { return FNextNumber; }
    const QString& Prefix() const { return FPrefix; }
    bool Loading() const { return FLoading; }

protected:
    // Rewrites the list stream (unless it is being loaded); OnChange is not fired.
    void Changed() override;
    // Whether the entry is an element name; the entry itself, raising when it is not one.
    bool NamesElement(int index) const;
    QString ElementName(int index) const;
    // The node of the storage that holds the list stream, where the entries live.
    TDocStorage& EntryStorage() const { return *FStream->Storage(); }

private:
    std::unique_ptr<TDocStream> FStream;
    int32_t FNextNumber = 0;
    QString FPrefix;
    bool FLoading = false;
};

// A name list whose entries name streams.
class TDocStreamList : public TDocNameList {
    VCL_CLASS(TDocStreamList, TDocNameList)

    using TDocNameList::TDocNameList;

    // A new stream object for the entry; fmCreate creates the stream.
    std::unique_ptr<TDocStream> OpenStream(int index, uint16_t fileMode);
    // False for an index at or beyond Count; else whether the entry's stream can be opened.
    bool StreamExists(int index);
    // Destroys the entry's stream and removes the entry.
    void DeleteStream(int index);
};

// A name list whose entries name sub-storages.
class TDocStorageList : public TDocNameList {
    VCL_CLASS(TDocStorageList, TDocNameList)

    using TDocNameList::TDocNameList;

    // A new node for the entry; with MayCreate the storage is created when missing.
    std::unique_ptr<TDocStorage> OpenStorage(int index, bool mayCreate);
    // Destroys the entry's storage and removes the entry.
    void DeleteStorage(int index);
};
