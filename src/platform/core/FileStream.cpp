/*
 * Reads, writes, positions and resizes a file through an unbuffered QFile that sits on a POSIX
 * descriptor. The constructor turns the mode word into open flags, opens the descriptor and hands
 * it to FFile, or throws, so a constructed stream has its file open. Read, Write and Seek share
 * the one position that FFile keeps.
 */
#include "platform/core/FileStream.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vcl {

namespace {

// Keeps the access bits and drops the sharing bits: fmOpenReadWrite with fmShareDenyWrite is
// 0x0022, which masks to 0x0002.
constexpr uint16_t AccessMask = 0x0003;

// Opens the file with open(2) so that write-only access neither truncates nor
// creates it (QFile by name would do both); -1 on failure.
int OpenDescriptor(const QString& fileName, uint16_t mode, QIODevice::OpenMode& qtMode)
{
    int flags;
    // Compared whole before any masking: 0xFFFF & 0x0003 is 3, which the switch below refuses.
    if (mode == fmCreate) {
        flags = O_RDWR | O_CREAT | O_TRUNC;
        qtMode = QIODevice::ReadWrite;
    } else {
        switch (mode & AccessMask) {
        case fmOpenRead:
            flags = O_RDONLY;
            qtMode = QIODevice::ReadOnly;
            break;
        case fmOpenWrite:
            flags = O_WRONLY;
            qtMode = QIODevice::WriteOnly;
            break;
        case fmOpenReadWrite:
            flags = O_RDWR;
            qtMode = QIODevice::ReadWrite;
            break;
        default:
            return -1;
        }
    }
    const QByteArray path = QFile::encodeName(ToNativePath(fileName));
    int fd;
    // A signal can interrupt open before it finishes, which is no failure of the file, so the call
    // is repeated. O_CLOEXEC keeps the descriptor out of programs started with exec.
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    // open(2) accepts a directory for reading, so the kind is checked on the descriptor itself,
    // which is closed before failure is reported.
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

VCL_DEFINE_CLASS(TFileStream, "TFileStream")

TFileStream::TFileStream(const QString& fileName, uint16_t mode)
{
    QIODevice::OpenMode qtMode;
    const int fd = OpenDescriptor(fileName, mode, qtMode);
    bool opened = fd >= 0;
    // With AutoCloseHandle a successful open makes FFile the owner of the descriptor. After a
    // failed one it still belongs here and is closed by hand.
    if (opened && !FFile.open(fd, qtMode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        opened = false;
    }
    if (!opened) {
        if (mode == fmCreate)
            throw EFCreateError(QStringLiteral("ファイル %1 を作成できません").arg(fileName));
        throw EFOpenError(QStringLiteral("ファイル %1 を開けません").arg(fileName));
    }
}

TFileStream::~TFileStream() = default;

int32_t TFileStream::Read(void* buffer, int32_t count)
{
    if (count <= 0 || !FFile.isReadable())
        return 0;
    // QFile answers -1 on error and 0 at the end of the file; both become 0. The result is at most
    // count, so it fits 32 bits.
    const qint64 n = FFile.read(static_cast<char*>(buffer), count);
    return n > 0 ? static_cast<int32_t>(n) : 0;
}

int32_t TFileStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0 || !FFile.isWritable())
        return 0;
    const qint64 n = FFile.write(static_cast<const char*>(buffer), count);
    return n > 0 ? static_cast<int32_t>(n) : 0;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning:
        break;
    case TSeekOrigin::soCurrent:
        base = FFile.pos();
        break;
    case TSeekOrigin::soEnd:
        base = FFile.size();
        break;
    }
    int64_t target;
    // With a size of 100, soEnd and -10 give 90, while -101 gives -1 and is refused before FFile
    // is touched.
    if (__builtin_add_overflow(base, offset, &target) || target < 0 || !FFile.seek(target))
        return -1;
    return target;
}

int64_t TFileStream::Size()
{
    return FFile.size();
}

void TFileStream::SetSize(int64_t size)
{
    // Seek goes first, so a negative size is refused before the file's length changes.
    if (Seek(size, TSeekOrigin::soBeginning) < 0 || !FFile.resize(size))
        throw EWriteError(QStringLiteral("ストリームへの書き込みエラー"));
}

} // namespace vcl
