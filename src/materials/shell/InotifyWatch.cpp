#include "materials/shell/InotifyWatch.h"

#include "platform/core/Exceptions.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t NameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t WatchEnds = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

[[noreturn]] void RaiseErrno(const char* call)
{
    throw vcl::Exception(QStringLiteral("%1: %2").arg(QLatin1String(call), QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

TInotifyWatch::TInotifyWatch()
    : FInotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), FWake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (!FWake.IsOpen())
        RaiseErrno("eventfd");
    if (!FInotify.IsOpen())
        qWarning("inotify_init1: %s; folders are not watched", std::strerror(errno));
}

uint32_t TInotifyWatch::MaskOfFilter(uint32_t filter)
{
    uint32_t mask = WatchEnds | IN_ONLYDIR;
    if (filter & 3)
        mask |= NameChanges;
    if (filter & 4)
        mask |= IN_ATTRIB;
    if (filter & 24)
        mask |= IN_MODIFY | IN_CLOSE_WRITE;
    return mask;
}

bool TInotifyWatch::IsChange(uint32_t filter, const TEvent& event)
{
    if (event.Mask & (WatchEnds | IN_Q_OVERFLOW))
        return true;
    if (event.Mask & NameChanges)
        return (filter & 1) || ((filter & 2) && (event.Mask & IN_ISDIR));
    return (event.Mask & (IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE)) != 0;
}

bool TInotifyWatch::EndsWatch(const TEvent& event)
{
    return (event.Mask & (WatchEnds | IN_IGNORED)) != 0;
}

int TInotifyWatch::AddWatch(const QString& folder, uint32_t mask)
{
    if (!FInotify.IsOpen())
        return -1;
    return inotify_add_watch(FInotify.Get(), QFile::encodeName(folder).constData(), mask);
}

void TInotifyWatch::RemoveWatch(int watch)
{
    if (FInotify.IsOpen() && watch >= 0)
        inotify_rm_watch(FInotify.Get(), watch);
}

void TInotifyWatch::Wake()
{
    const uint64_t one = 1;
    // Only a full counter refuses, and then the thread is woken already.
    [[maybe_unused]] const ssize_t written = ::write(FWake.Get(), &one, sizeof one);
}

std::vector<TInotifyWatch::TEvent> TInotifyWatch::Wait(TClock::time_point deadline)
{
    int timeout = -1;
    if (deadline != Never) {
        // Rounded up, so that the wait does not end just before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
        timeout = static_cast<int>(std::clamp<int64_t>(left, 0, std::numeric_limits<int>::max()));
    }
    pollfd fds[2] = {{FWake.Get(), POLLIN, 0}, {FInotify.Get(), POLLIN, 0}};
    const nfds_t count = FInotify.IsOpen() ? 2 : 1;
    const int ready = ::poll(fds, count, timeout);
    std::vector<TEvent> events;
    if (ready < 0) {
        if (errno == EINTR)
            return events;
        RaiseErrno("poll");
    }
    if (fds[0].revents & POLLIN) {
        uint64_t counter = 0;
        if (::read(FWake.Get(), &counter, sizeof counter) < 0 && errno != EAGAIN)
            RaiseErrno("read");
    }
    if (count == 2 && (fds[1].revents & POLLIN))
        ReadEvents(events);
    return events;
}

void TInotifyWatch::ReadEvents(std::vector<TEvent>& events)
{
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t size = ::read(FInotify.Get(), buffer, sizeof buffer);
        if (size < 0) {
            if (errno == EAGAIN || errno == EINTR)
                return;
            RaiseErrno("read");
        }
        if (size == 0)
            return;
        for (ssize_t at = 0; at < size;) {
            inotify_event header;
            std::memcpy(&header, buffer + at, sizeof header);
            events.push_back({header.wd, header.mask});
            at += static_cast<ssize_t>(sizeof header + header.len);
        }
    }
}
