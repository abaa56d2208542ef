#pragma once
// TTimer: a component that fires OnTimer every Interval milliseconds while it is
// Enabled. The system timer runs only while the timer is enabled with an interval above
// 0, and starts its count again whenever either changes.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <memory>

class QTimer;

namespace vcl {

class TTimer : public TComponent {
    VCL_CLASS(TTimer, TComponent)

    // Enabled, 1000 ms.
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Milliseconds; 0 or less stops the timer.
    int Interval() const { return FInterval; }
    void SetInterval(int value);
    // Whether the system timer runs.
    bool Running() const;

    // One tick, as the system timer delivers it: fires OnTimer.
    virtual void Timer();

    TNotifyEvent OnTimer;

private:
    void UpdateTimer();

    bool FEnabled = true;
    int FInterval = 1000;
    std::unique_ptr<QTimer> FClock;
};

} // namespace vcl
