/*
 * Implements the ILockBytes calls twice, over a POSIX file descriptor and over a QByteArray, so
 * that a compound file can work on either. A file medium comes from Open, which opens, checks,
 * locks and if asked empties the file in that order; a memory medium starts empty. Both refuse to
 * grow beyond MediumLimit, report a read past the end as a short count with S_OK, and fill added
 * space with zeros.
 */
#include "platform/storage/internal/CompoundFileLockBytes.h"

#include "platform/core/OleError.h"
#include "platform/storage/CompoundFileShareLock.h"
#include "platform/storage/FileTime.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

VCL_DEFINE_CLASS(TFileLockBytes, "TFileLockBytes")
VCL_DEFINE_CLASS(TMemoryLockBytes, "TMemoryLockBytes")

namespace {

// The largest medium: the format's 2 GB limit for 512-byte sectors (and below the share locks).
constexpr uint64_t MediumLimit = 0x7FFFFF00;

} // namespace

// ---- file ----

TFileLockBytes::TFileLockBytes(TFileDescriptor file, QString fileName, bool deleteOnRelease)
    : FFile(std::move(file)), FFileName(std::move(fileName)), FDeleteOnRelease(deleteOnRelease)
{
}

TFileLockBytes::~TFileLockBytes()
{
    // The name goes before the descriptor closes, so no other opening finds the file.
    if (FDeleteOnRelease)
        ::unlink(QFile::encodeName(FFileName).constData());
}

HRESULT TFileLockBytes::Open(const QString& fileName, uint32_t mode, bool create, bool failIfThere,
                             bool deleteOnRelease, TIntf<ILockBytes>& medium)
{
    medium.Reset();
    if (fileName.isEmpty())
        return STG_E_INVALIDNAME;
    // Write-only modes open the file with O_RDWR too, because ReadAt must still work on a medium
    // that is being written.
    const bool writable = (mode & 3) != STGM_READ;
    int flags = writable ? O_RDWR : O_RDONLY;
    if (create)
        flags |= O_CREAT | (failIfThere ? O_EXCL : 0);
    TFileDescriptor file;
    if (const HRESULT opened = OpenFile(fileName, flags, file); FAILED(opened))
        return opened;
    struct stat info{};
    // Size, truncation and positioned access are meant for regular files, so a directory or device
    // is refused before any lock is tried.
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return STG_E_ACCESSDENIED;
    if (const HRESULT locked = LockShareMode(file.Get(), mode); FAILED(locked))
        return locked;
    // The flags above leave out O_TRUNC because emptying must wait for the lock: an opening
    // refused by LockShareMode then leaves the existing contents untouched.
    if (create && ::ftruncate(file.Get(), 0) != 0)
        return FileErrorCode(errno, TFileOperation::Write);
    medium = new TFileLockBytes(std::move(file), fileName, deleteOnRelease);
    return S_OK;
}

HRESULT TFileLockBytes::ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read)
{
    uint32_t done = 0;
    // pread may deliver fewer bytes than asked or be interrupted, so the loop goes on from done
    // until count is reached or the file ends. Reading 512 bytes at offset 1000 of a 1200-byte
    // file gives 200 and S_OK, so the caller must look at the count.
    while (done < count) {
        const ssize_t got = ::pread(FFile.Get(), static_cast<char*>(buffer) + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            if (read)
                *read = done;
            return FileErrorCode(errno, TFileOperation::Read);
        }
        if (got == 0)
            break;
        done += uint32_t(got);
    }
    if (read)
        *read = done;
    return S_OK;
}

HRESULT TFileLockBytes::WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written)
{
    if (written)
        *written = 0;
    // Tested before the first byte is written, so an oversized write changes nothing: 512 bytes at
    // 0x7FFFFE00 would end at 0x80000000, above the limit.
    if (offset + count > MediumLimit)
        return STG_E_MEDIUMFULL;
    uint32_t done = 0;
    while (done < count) {
        const ssize_t put = ::pwrite(FFile.Get(), static_cast<const char*>(buffer) + done, count - done, off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        // A result of zero makes no progress and would repeat forever, so it ends the loop with
        // STG_E_WRITEFAULT. Bytes written before a failure stay in the file, and the count tells
        // how many.
        if (put <= 0) {
            if (written)
                *written = done;
            return put < 0 ? FileErrorCode(errno, TFileOperation::Write) : STG_E_WRITEFAULT;
        }
        done += uint32_t(put);
    }
    if (written)
        *written = done;
    return S_OK;
}

HRESULT TFileLockBytes::Flush()
{
    // EINVAL means that this kind of file does not support synchronizing, which counts as success.
    return ::fdatasync(FFile.Get()) == 0 || errno == EINVAL ? S_OK : FileErrorCode(errno, TFileOperation::Write);
}

HRESULT TFileLockBytes::SetSize(uint64_t size)
{
    if (size > MediumLimit)
        return STG_E_MEDIUMFULL;
    return ::ftruncate(FFile.Get(), off_t(size)) == 0 ? S_OK : FileErrorCode(errno, TFileOperation::Write);
}

HRESULT TFileLockBytes::Stat(STATSTG& stat, uint32_t statFlag)
{
    struct stat info{};
    if (::fstat(FFile.Get(), &info) != 0)
        return STG_E_ACCESSDENIED;
    stat = STATSTG();
    if ((statFlag & STATFLAG_NONAME) == 0)
        stat.pwcsName = FFileName;
    stat.type = STGTY_LOCKBYTES;
    stat.cbSize = uint64_t(info.st_size);
    stat.mtime = TimespecToFileTime(info.st_mtim);
    stat.ctime = TimespecToFileTime(info.st_ctim);
    stat.atime = TimespecToFileTime(info.st_atim);
    return S_OK;
}

bool TFileLockBytes::GetInterface(const TGUID& iid, void** out)
{
    return AnswerInterfaces<ILockBytes>(this, iid, out) || inherited::GetInterface(iid, out);
}

// ---- memory ----

TMemoryLockBytes::TMemoryLockBytes() : FCreated(CurrentFileTime()), FModified(FCreated) {}

HRESULT TMemoryLockBytes::ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read)
{
    const uint64_t size = uint64_t(FData.size());
    // The offset test keeps size - offset from wrapping; an offset at or past the end gives zero
    // bytes and S_OK.
    const uint32_t done = offset >= size ? 0 : uint32_t(std::min<uint64_t>(count, size - offset));
    if (done > 0)
        std::memcpy(buffer, FData.constData() + offset, done);
    if (read)
        *read = done;
    return S_OK;
}

HRESULT TMemoryLockBytes::WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written)
{
    if (written)
        *written = 0;
    if (offset + count > MediumLimit)
        return STG_E_MEDIUMFULL;
    // The block grows before the copy, and a failed growth returns with the old bytes intact.
    // Writing 10 bytes at offset 100 of a 50-byte block makes it 110 bytes long, with bytes 50 to
    // 99 zero.
    if (offset + count > uint64_t(FData.size())) {
        const HRESULT grown = SetSize(offset + count);
        if (FAILED(grown))
            return grown;
    }
    if (count > 0)
        std::memcpy(FData.data() + offset, buffer, count);
    FModified = CurrentFileTime();
    if (written)
        *written = count;
    return S_OK;
}

HRESULT TMemoryLockBytes::Flush()
{
    return S_OK;
}

HRESULT TMemoryLockBytes::SetSize(uint64_t size)
{
    if (size > MediumLimit)
        return STG_E_MEDIUMFULL;
    try {
        const qsizetype oldSize = FData.size();
        FData.resize(qsizetype(size));
        // QByteArray::resize leaves added bytes uninitialized, while ftruncate adds zeros; this
        // fill makes both media read alike.
        if (FData.size() > oldSize)
            std::memset(FData.data() + oldSize, 0, size_t(FData.size() - oldSize));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    FModified = CurrentFileTime();
    return S_OK;
}

HRESULT TMemoryLockBytes::Stat(STATSTG& stat, uint32_t /*statFlag*/)
{
    stat = STATSTG();
    stat.type = STGTY_LOCKBYTES;
    stat.cbSize = uint64_t(FData.size());
    stat.mtime = FModified;
    stat.ctime = FCreated;
    // Reads are not recorded, so the last change also serves as the access time.
    stat.atime = FModified;
    return S_OK;
}

bool TMemoryLockBytes::GetInterface(const TGUID& iid, void** out)
{
    return AnswerInterfaces<ILockBytes>(this, iid, out) || inherited::GetInterface(iid, out);
}

} // namespace vcl
