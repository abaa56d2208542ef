#pragma once
// The byte media under compound files: a file on disk, opened with its share mode
// locked, and a block of memory for working storages that need no file.

#include "platform/core/Interface.h"
#include "platform/storage/CompoundFileInterfaces.h"
#include "platform/storage/PosixFile.h"

#include <QByteArray>
#include <QString>

namespace vcl {

// A medium over a file. Offsets are bytes from the start of the file.
class TFileLockBytes : public TInterfacedObject, public ILockBytes {
    VCL_CLASS(TFileLockBytes, TInterfacedObject)

    // Opens FileName (a native path) for Mode's access and locks its sharing
    // (CompoundFileShareLock.h). With Create, the file is made when missing and
    // emptied after the lock was taken; FailIfThere makes an existing file an error
    // (STG_E_FILEALREADYEXISTS). DeleteOnRelease removes the file when the medium goes.
    static HRESULT Open(const QString& fileName, uint32_t mode, bool create, bool failIfThere,
                        bool deleteOnRelease, TIntf<ILockBytes>& medium);
    ~TFileLockBytes() override;

    HRESULT ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read) override;
    HRESULT WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written) override;
    HRESULT Flush() override;
    HRESULT SetSize(uint64_t size) override;
    // The file's name (unless STATFLAG_NONAME), size and times.
    HRESULT Stat(STATSTG& stat, uint32_t statFlag) override;
    bool GetInterface(const TGUID& iid, void** out) override;

private:
    TFileLockBytes(TFileDescriptor file, QString fileName, bool deleteOnRelease);

    TFileDescriptor FFile;
    QString FFileName;
    bool FDeleteOnRelease;
};

// A medium over a block of memory that grows as it is written.
class TMemoryLockBytes : public TInterfacedObject, public ILockBytes {
    VCL_CLASS(TMemoryLockBytes, TInterfacedObject)

    TMemoryLockBytes();

    // The bytes written so far.
    const QByteArray& Data() const { return FData; }

    HRESULT ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read) override;
    HRESULT WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written) override;
    HRESULT Flush() override;
    HRESULT SetSize(uint64_t size) override;
    HRESULT Stat(STATSTG& stat, uint32_t statFlag) override;
    bool GetInterface(const TGUID& iid, void** out) override;

private:
    QByteArray FData;
    FILETIME FCreated;
    FILETIME FModified;
};

} // namespace vcl
