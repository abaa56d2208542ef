/*
 * Converts POSIX times, including the current clock, to FILETIME.
 */
#include "platform/storage/FileTime.h"

namespace vcl {

namespace {
// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr int64_t UnixEpochInFileTime = 116444736000000000LL;
} // namespace

FILETIME TimespecToFileTime(const timespec& time)
{
    // One second and 250 ns after 1970 adds 10000000 + 2 intervals; the remaining 50 ns are cut
    // off.
    const int64_t value = UnixEpochInFileTime + int64_t(time.tv_sec) * 10000000 + time.tv_nsec / 100;
    return FILETIME::FromValue(value < 0 ? 0 : static_cast<uint64_t>(value));
}

FILETIME CurrentFileTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return TimespecToFileTime(now);
}

} // namespace vcl
