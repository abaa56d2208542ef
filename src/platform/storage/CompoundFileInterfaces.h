#pragma once
// The structured-storage interfaces: IStorage (a storage element), IStream (a stream
// element), IEnumSTATSTG (the elements of a storage) and ILockBytes (the byte medium
// under a compound file), with the STATSTG record and file times.
//
// They are COM-style interfaces over IUnknown whose methods answer an HRESULT, as
// the platform's do; OleCheck raises EOleSysError for a failure. Names are QStrings
// (UTF-16, as the platform's wide strings), element names relative to the storage
// they are called on. Out-parameters are interface references (TIntf) that receive
// a new reference. The platform's priority-storage, exclusion-list and reserved
// arguments, which callers always pass empty, are not taken.

#include "platform/core/Guid.h"
#include "platform/core/Interface.h"

#include <QString>

#include <cstdint>

namespace vcl {

// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
struct FILETIME {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;

    uint64_t Value() const { return uint64_t(dwHighDateTime) << 32 | dwLowDateTime; }
    static FILETIME FromValue(uint64_t value)
    {
        return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
    }
    friend bool operator==(const FILETIME&, const FILETIME&) = default;
};

using CLSID = TGUID;

// What Stat and the enumerator report of an element.
struct STATSTG {
    QString pwcsName;         // empty with STATFLAG_NONAME
    uint32_t type = 0;        // STGTY_STORAGE, STGTY_STREAM, STGTY_LOCKBYTES
    uint64_t cbSize = 0;      // stream or medium size in bytes; 0 for storages
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    uint32_t grfMode = 0;     // the open mode (Stat only)
    uint32_t grfLocksSupported = 0;
    CLSID clsid;
    uint32_t grfStateBits = 0;
};

class IStream;
class IEnumSTATSTG;

class IStorage : public virtual IUnknown {
public:
    static constexpr TGUID IID = Guid("{0000000B-0000-0000-C000-000000000046}");

    virtual HRESULT CreateStream(const QString& name, uint32_t mode, TIntf<IStream>& stream) = 0;
    virtual HRESULT OpenStream(const QString& name, uint32_t mode, TIntf<IStream>& stream) = 0;
    virtual HRESULT CreateStorage(const QString& name, uint32_t mode, TIntf<IStorage>& storage) = 0;
    virtual HRESULT OpenStorage(const QString& name, uint32_t mode, TIntf<IStorage>& storage) = 0;
    // Copies every element into Dest: streams of the same name are replaced, storages
    // of the same name receive the copied elements; the class id goes along.
    virtual HRESULT CopyTo(IStorage* dest) = 0;
    // STGMOVE_MOVE or STGMOVE_COPY of element Name into Dest under NewName.
    virtual HRESULT MoveElementTo(const QString& name, IStorage* dest, const QString& newName, uint32_t flags) = 0;
    virtual HRESULT Commit(uint32_t commitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT EnumElements(TIntf<IEnumSTATSTG>& enumerator) = 0;
    virtual HRESULT DestroyElement(const QString& name) = 0;
    virtual HRESULT RenameElement(const QString& oldName, const QString& newName) = 0;
    // Null times stay as they are.
    virtual HRESULT SetElementTimes(const QString& name, const FILETIME* ctime, const FILETIME* atime,
                                    const FILETIME* mtime) = 0;
    virtual HRESULT SetClass(const CLSID& clsid) = 0;
    virtual HRESULT SetStateBits(uint32_t stateBits, uint32_t mask) = 0;
    virtual HRESULT Stat(STATSTG& stat, uint32_t statFlag) = 0;

protected:
    ~IStorage() = default;
};

class IStream : public virtual IUnknown {
public:
    static constexpr TGUID IID = Guid("{0000000C-0000-0000-C000-000000000046}");

    // Reads up to Count bytes at the seek position; a short read is no error.
    virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* read) = 0;
    // Writes Count bytes at the seek position, extending the stream as needed.
    virtual HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) = 0;
    virtual HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) = 0;
    virtual HRESULT SetSize(uint64_t newSize) = 0;
    // Copies up to Count bytes from the seek position to Dest's seek position.
    virtual HRESULT CopyTo(IStream* dest, uint64_t count, uint64_t* read, uint64_t* written) = 0;
    virtual HRESULT Commit(uint32_t commitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT Stat(STATSTG& stat, uint32_t statFlag) = 0;

protected:
    ~IStream() = default;
};

class IEnumSTATSTG : public virtual IUnknown {
public:
    static constexpr TGUID IID = Guid("{0000000D-0000-0000-C000-000000000046}");

    // Up to Count records into Elements; S_OK when all Count came, else S_FALSE.
    virtual HRESULT Next(uint32_t count, STATSTG* elements, uint32_t* fetched) = 0;
    virtual HRESULT Skip(uint32_t count) = 0;
    virtual HRESULT Reset() = 0;

protected:
    ~IEnumSTATSTG() = default;
};

class ILockBytes : public virtual IUnknown {
public:
    static constexpr TGUID IID = Guid("{0000000A-0000-0000-C000-000000000046}");

    // Reading beyond the end gives a short count.
    virtual HRESULT ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read) = 0;
    virtual HRESULT WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    virtual HRESULT Stat(STATSTG& stat, uint32_t statFlag) = 0;

protected:
    ~ILockBytes() = default;
};

} // namespace vcl
