#include "platform/storage/internal/CompoundFileLockBytes.h"

#include "platform/core/OleError.h"
#include "platform/storage/CompoundFileShareLock.h"
#include "platform/storage/internal/CompoundFileTime.h"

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
constexpr uint64_t mediumLimit = 0x7FFFFF00;

HRESULT OpenError(int error)
{
    switch (error) {
    case ENOENT:
        return STG_E_FILENOTFOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
        return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return STG_E_ACCESSDENIED;
    case EROFS:
        return STG_E_DISKISWRITEPROTECTED;
    case EEXIST:
        return STG_E_FILEALREADYEXISTS;
    case EMFILE:
    case ENFILE:
        return STG_E_TOOMANYOPENFILES;
    case ENOSPC:
    case EDQUOT:
        return STG_E_MEDIUMFULL;
    case ENOMEM:
        return STG_E_INSUFFICIENTMEMORY;
    default:
        return STG_E_UNKNOWN;
    }
}

HRESULT WriteError(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
}

} // namespace

// ---- file ----

TFileLockBytes::TFileLockBytes(int fd, QString fileName, bool deleteOnRelease)
    : FFd(fd), FFileName(std::move(fileName)), FDeleteOnRelease(deleteOnRelease)
{
}

TFileLockBytes::~TFileLockBytes()
{
    if (FDeleteOnRelease)
        ::unlink(QFile::encodeName(FFileName).constData());
    ::close(FFd);
}

HRESULT TFileLockBytes::Open(const QString& fileName, uint32_t mode, bool create, bool failIfThere,
                             bool deleteOnRelease, TIntf<ILockBytes>& medium)
{
    medium.Reset();
    const QByteArray path = QFile::encodeName(fileName);
    if (path.isEmpty())
        return STG_E_INVALIDNAME;
    const bool writable = (mode & 3) != STGM_READ;
    int flags = (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    if (create)
        flags |= O_CREAT | (failIfThere ? O_EXCL : 0);
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return create && errno == ENOENT ? STG_E_PATHNOTFOUND : OpenError(errno);
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return STG_E_ACCESSDENIED;
    }
    if (const HRESULT locked = LockShareMode(fd, mode); FAILED(locked)) {
        ::close(fd);
        return locked;
    }
    if (create && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return WriteError(error);
    }
    medium = new TFileLockBytes(fd, fileName, deleteOnRelease);
    return S_OK;
}

HRESULT TFileLockBytes::ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read)
{
    uint32_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(FFd, static_cast<char*>(buffer) + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            if (read)
                *read = done;
            return STG_E_READFAULT;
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
    if (offset + count > mediumLimit)
        return STG_E_MEDIUMFULL;
    uint32_t done = 0;
    while (done < count) {
        const ssize_t put = ::pwrite(FFd, static_cast<const char*>(buffer) + done, count - done, off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (written)
                *written = done;
            return put < 0 ? WriteError(errno) : STG_E_WRITEFAULT;
        }
        done += uint32_t(put);
    }
    if (written)
        *written = done;
    return S_OK;
}

HRESULT TFileLockBytes::Flush()
{
    return ::fdatasync(FFd) == 0 || errno == EINVAL ? S_OK : STG_E_WRITEFAULT;
}

HRESULT TFileLockBytes::SetSize(uint64_t size)
{
    if (size > mediumLimit)
        return STG_E_MEDIUMFULL;
    return ::ftruncate(FFd, off_t(size)) == 0 ? S_OK : WriteError(errno);
}

HRESULT TFileLockBytes::Stat(STATSTG& stat, uint32_t statFlag)
{
    struct stat info{};
    if (::fstat(FFd, &info) != 0)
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
    if (offset + count > mediumLimit)
        return STG_E_MEDIUMFULL;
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
    if (size > mediumLimit)
        return STG_E_MEDIUMFULL;
    try {
        const qsizetype oldSize = FData.size();
        FData.resize(qsizetype(size));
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
    stat.atime = FModified;
    return S_OK;
}

bool TMemoryLockBytes::GetInterface(const TGUID& iid, void** out)
{
    return AnswerInterfaces<ILockBytes>(this, iid, out) || inherited::GetInterface(iid, out);
}

} // namespace vcl
