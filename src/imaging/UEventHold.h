#pragma once
// Holds an event back: clears it for the lifetime of the guard and puts it back on
// every path, exceptions included.

#include "platform/core/Events.h"

#include <utility>

class TEventHold {
public:
    explicit TEventHold(vcl::TNotifyEvent& event) : FEvent(event), FSaved(std::exchange(event, nullptr)) {}
    ~TEventHold() { FEvent = std::move(FSaved); }
    TEventHold(const TEventHold&) = delete;
    TEventHold& operator=(const TEventHold&) = delete;

private:
    vcl::TNotifyEvent& FEvent;
    vcl::TNotifyEvent FSaved;
};
