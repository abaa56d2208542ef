#pragma once
// TInotifyWatch: what a folder watcher's thread waits on. An inotify instance with the
// folders' watches and an eventfd by which the GUI thread wakes the thread (stop, a new
// folder, a device report), polled together.
//
// Threads: one thread waits; watches are added and removed on any thread (the kernel
// orders them with the events). Without inotify (the user's instances used up) the watch
// still waits and wakes but sees no folder.

#include "platform/storage/PosixFile.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

class TInotifyWatch {
public:
    // One event of a watch: its descriptor and inotify mask (IN_Q_OVERFLOW has Watch -1).
    struct TEvent {
        int Watch = -1;
        uint32_t Mask = 0;
    };

    // Raises when the eventfd cannot be made.
    TInotifyWatch();

    // The inotify mask for a notify filter: 1 and 2 (names) create, delete and moves,
    // 4 attributes, 8 and 16 (size, last write) modify and close-write; always the
    // folder's own deletion, move and unmount.
    static uint32_t MaskOfFilter(uint32_t filter);
    // Whether Event is a change the filter asks for: with 2 (folder names) but not 1 a
    // name event counts for folders only; the folder's own end and a lost queue always.
    static bool IsChange(uint32_t filter, const TEvent& event);
    // Whether Event ends its watch (the folder went, moved or was unmounted).
    static bool EndsWatch(const TEvent& event);

    // Watches Folder (native path) with Mask; -1 when it cannot (gone, no right, no inotify).
    int AddWatch(const QString& folder, uint32_t mask);
    void RemoveWatch(int watch);

    // Ends the current or next wait.
    void Wake();
    using TClock = std::chrono::steady_clock;
    // No deadline: a wait without time-out.
    static constexpr TClock::time_point Never = TClock::time_point::max();

    // Waits for a wake-up or events, until Deadline at most; the events that came. Raises
    // vcl::Exception when polling or reading fails.
    std::vector<TEvent> Wait(TClock::time_point deadline);

private:
    void ReadEvents(std::vector<TEvent>& events);

    vcl::TFileDescriptor FInotify;
    vcl::TFileDescriptor FWake;
};
