/*
 * Wraps POSIX file calls for the storage code: an owning descriptor, opening, renaming, and the
 * translation of errno to storage errors. OpenFile hands its result to a TFileDescriptor, and
 * ReplaceFile uses OpenFile again to reach the destination's folder.
 */
#include "platform/storage/PosixFile.h"

#include "platform/core/OleError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vcl {

TFileDescriptor::~TFileDescriptor()
{
    if (FFd >= 0)
        ::close(FFd);
}

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& other) noexcept
{
    // Without this test a self-assignment would close the descriptor it is meant to keep.
    if (this != &other) {
        if (FFd >= 0)
            ::close(FFd);
        FFd = other.FFd;
        // Ownership moves: the source must forget the descriptor, or its destructor would close it
        // a second time.
        other.FFd = -1;
    }
    return *this;
}

HRESULT FileErrorCode(int error, TFileOperation operation)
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
    case EFBIG:
        return STG_E_MEDIUMFULL;
    case ENOMEM:
        return STG_E_INSUFFICIENTMEMORY;
    default:
        break;
    }
    // Reached only for an errno without a code of its own, such as EIO, which becomes
    // STG_E_READFAULT when reading.
    switch (operation) {
    case TFileOperation::Read:
        return STG_E_READFAULT;
    case TFileOperation::Write:
        return STG_E_WRITEFAULT;
    case TFileOperation::Open:
        break;
    }
    return STG_E_UNKNOWN;
}

HRESULT OpenFile(const QString& nativePath, int flags, TFileDescriptor& file)
{
    // Closes whatever file held before, so it is closed on failure and the old descriptor's locks
    // are gone before the new open.
    file = TFileDescriptor();
    const QByteArray path = QFile::encodeName(nativePath);
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return (flags & O_CREAT) != 0 && errno == ENOENT ? STG_E_PATHNOTFOUND
                                                          : FileErrorCode(errno, TFileOperation::Open);
    file = TFileDescriptor(fd);
    return S_OK;
}

HRESULT ReplaceFile(const QString& source, const QString& destination)
{
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) != 0)
        return FileErrorCode(errno, TFileOperation::Write);
    TFileDescriptor folder;
    // The folder is synced because the rename changes its entries; failures here are ignored since
    // the rename already stands.
    if (SUCCEEDED(OpenFile(QFileInfo(destination).absolutePath(), O_RDONLY | O_DIRECTORY, folder)))
        ::fsync(folder.Get());
    return S_OK;
}

} // namespace vcl
