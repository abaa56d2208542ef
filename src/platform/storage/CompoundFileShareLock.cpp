/*
 * Turns a mode's access and sharing bits into open-file-description locks on four marker bytes.
 * LockShareMode first probes the bytes that would conflict with this opening, then takes its own,
 * all under TOpenGate. The locks taken stay on the descriptor after the function returns, while
 * the gate is released.
 */
#include "platform/storage/CompoundFileShareLock.h"

#include "platform/core/OleError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vcl {

namespace {

// Lock bytes: "holds read", "holds write", "denies read", "denies write".
constexpr off_t LockBase = 0x7FFFFF00;
constexpr off_t HoldsRead = LockBase + 1;
constexpr off_t HoldsWrite = LockBase + 2;
constexpr off_t DeniesRead = LockBase + 3;
constexpr off_t DeniesWrite = LockBase + 4;

struct flock LockRecord(short type, off_t offset)
{
    struct flock record{};
    record.l_type = type;
    record.l_whence = SEEK_SET;
    record.l_start = offset;
    record.l_len = 1;
    return record;
}

enum class TProbe { Free, Taken, Unsupported };

// Whether any other opening holds a lock on the byte at Offset.
TProbe ProbeByte(int fd, off_t offset)
{
    // A write lock conflicts with read locks too, so asking for one reveals every other holder;
    // nothing is locked by the query.
    struct flock record = LockRecord(F_WRLCK, offset);
    if (fcntl(fd, F_OFD_GETLK, &record) != 0)
        return TProbe::Unsupported;
    return record.l_type == F_UNLCK ? TProbe::Free : TProbe::Taken;
}

bool HoldByte(int fd, off_t offset)
{
    // Read locks can be shared, so several openings can mark the same byte at once.
    struct flock record = LockRecord(F_RDLCK, offset);
    return fcntl(fd, F_OFD_SETLK, &record) == 0;
}

void ReleaseBytes(int fd)
{
    struct flock record = LockRecord(F_UNLCK, HoldsRead);
    // The four bytes are adjacent, so one record of length 4 releases them all.
    record.l_len = DeniesWrite - HoldsRead + 1;
    fcntl(fd, F_OFD_SETLK, &record);
}

// Serialises the test-and-take of concurrent openings (a BSD lock, which a read-only
// descriptor may take exclusively).
class TOpenGate {
public:
    explicit TOpenGate(int fd) : FFd(fd) { while (flock(FFd, LOCK_EX) != 0 && errno == EINTR) {} }
    ~TOpenGate() { flock(FFd, LOCK_UN); }
    TOpenGate(const TOpenGate&) = delete;
    TOpenGate& operator=(const TOpenGate&) = delete;

private:
    int FFd;
};

} // namespace

HRESULT LockShareMode(int fd, uint32_t mode)
{
    const uint32_t access = mode & 3;
    const bool reads = access != STGM_WRITE;
    const bool writes = access != STGM_READ;
    const uint32_t share = mode & 0x70;
    const bool deniesOthersRead = share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ;
    const bool deniesOthersWrite = share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE;

    // Without the gate two openings could both find the bytes free and then both take conflicting
    // locks.
    TOpenGate gate(fd);
    struct TCheck {
        bool Applies;
        off_t Byte;
    };
    // Each access is checked against its denial and each denial against its access. A deny-write
    // reader probes DeniesRead and HoldsWrite, then holds HoldsRead and DeniesWrite; a second such
    // reader passes, but a writer finds DeniesWrite taken.
    const TCheck checks[] = {
        {reads, DeniesRead}, {writes, DeniesWrite}, {deniesOthersRead, HoldsRead}, {deniesOthersWrite, HoldsWrite}};
    for (const TCheck& check : checks) {
        if (!check.Applies)
            continue;
        switch (ProbeByte(fd, check.Byte)) {
        case TProbe::Unsupported:
            return S_OK;
        case TProbe::Taken:
            return STG_E_SHAREVIOLATION;
        case TProbe::Free:
            break;
        }
    }
    const TCheck holds[] = {
        {reads, HoldsRead}, {writes, HoldsWrite}, {deniesOthersRead, DeniesRead}, {deniesOthersWrite, DeniesWrite}};
    for (const TCheck& hold : holds) {
        if (hold.Applies && !HoldByte(fd, hold.Byte)) {
            // Drops the bytes already taken, so a failed opening does not block others.
            ReleaseBytes(fd);
            return STG_E_SHAREVIOLATION;
        }
    }
    return S_OK;
}

} // namespace vcl
