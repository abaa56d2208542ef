#pragma once
// One open compound file: its medium, header, allocation tables and directory, the
// contents of its streams, and the storage and stream objects open on it.
//
// The storage and stream objects of one root share one document. Changes of contents
// go to the medium as they are made (direct mode); the tables, the directory and the
// header are written by Flush, on Commit and when the root is released. (No other
// opening can read the file meanwhile: writing needs exclusive sharing.)

#include "platform/storage/CompoundFileInterfaces.h"
#include "platform/storage/internal/CompoundFileAllocation.h"
#include "platform/storage/internal/CompoundFileDirectory.h"
#include "platform/storage/internal/CompoundFileHeader.h"
#include "platform/storage/internal/CompoundFileSectorIO.h"

#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>

namespace vcl::cfb {

// A storage or stream object open on an element of a document.
class TOpenElement {
public:
    // The element was destroyed, or the storage it was opened from released: from now
    // on every call on the object answers STG_E_REVERTED.
    virtual void MarkReverted() = 0;

protected:
    ~TOpenElement() = default;
};

class TCompoundDocument {
public:
    // A new, empty version 3 file written onto Medium.
    static std::shared_ptr<TCompoundDocument> Create(TIntf<ILockBytes> medium, QString name);
    // The file on Medium, checked whole: STG_E_FILEALREADYEXISTS for a medium that holds
    // no compound file, STG_E_INVALIDHEADER / STG_E_DOCFILECORRUPT for a damaged one.
    static std::shared_ptr<TCompoundDocument> Open(TIntf<ILockBytes> medium, QString name, bool writable);
    ~TCompoundDocument();

    TCompoundDocument(const TCompoundDocument&) = delete;
    TCompoundDocument& operator=(const TCompoundDocument&) = delete;

    bool Writable() const { return FWritable; }
    bool Closed() const { return !FIO.has_value(); }
    const QString& Name() const { return FName; }
    TDirectory& Directory() { return FDirectory; }
    const TDirectoryEntry& Entry(uint32_t id) const { return FDirectory.Entry(id); }

    // Contents of stream Id (the caller keeps within the stream's size when reading and
    // writing; writing never extends it).
    void ReadContent(uint32_t id, uint64_t offset, void* buffer, uint32_t count);
    void WriteContent(uint32_t id, uint64_t offset, const void* buffer, uint32_t count);
    // New size of stream Id; the contents move between the mini stream and regular
    // sectors at the cutoff. With ZeroFill the added bytes read as zeros.
    // STG_E_MEDIUMFULL beyond the format's largest stream.
    void ResizeContent(uint32_t id, uint64_t newSize, bool zeroFill = true);

    // A new empty element in storage Parent.
    uint32_t CreateElement(uint32_t parent, const QString& name, TEntryType type);
    // Removes element Id with everything below it; their open objects are reverted.
    void DestroyElement(uint32_t id);
    void RenameElement(uint32_t id, const QString& newName);
    // Records that the storage's children changed (its modification time moves on).
    void Touch(uint32_t id);
    // Records that some entry changed.
    void MarkChanged();

    void RegisterOpen(uint32_t id, TOpenElement* element);
    void UnregisterOpen(uint32_t id);
    bool IsOpen(uint32_t id) const;
    // Reverts the open objects below Id (and Id's own with IncludeSelf).
    void RevertOpenWithin(uint32_t id, bool includeSelf);

    // Writes the tables, the directory and the header when anything changed, and drops
    // free sectors at the end of the file.
    void Flush();
    // Flushes (failures are reported as warnings), reverts every open object and
    // releases the medium.
    void Close();

    // The root's modification time: the medium's at opening, then a later one whenever
    // it is asked after a change (so two answers differ exactly when the file changed
    // between them, even within one millisecond).
    FILETIME ModificationTime();
    FILETIME CreationTime();

private:
    TCompoundDocument(TIntf<ILockBytes> medium, QString name, bool writable, uint32_t sectorShift);

    void Load();

    // Chain upkeep: regular sectors, and mini sectors in the root's mini stream.
    void SetChainLength(TChain& chain, bool mini, uint32_t length);
    uint32_t AllocateMiniSector();
    void CompactMiniStream();
    void ChainIO(const TChain& chain, bool mini, uint64_t offset, void* buffer, uint32_t count, bool write);
    void ZeroContent(uint32_t id, uint64_t from, uint64_t to);
    void FreeElementContents(uint32_t id);
    void StoreDirectory();
    void StoreMiniFat();

    std::optional<TSectorIO> FIO;
    QString FName;
    bool FWritable;
    THeader FHeader;
    TFat FFat;
    TAllocationTable FMiniFat;
    TChain FMiniFatChain;
    TChain FDirectoryChain;
    TDirectory FDirectory;
    // The directory's bytes as the file holds them, so that only changed sectors are written.
    std::vector<uint8_t> FStoredDirectory;
    std::unordered_map<uint32_t, TOpenElement*> FOpen;
    bool FDirty = false;
    bool FChangedSinceStamp = false;
    FILETIME FStamp;
};

} // namespace vcl::cfb
