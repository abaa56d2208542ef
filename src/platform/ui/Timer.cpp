#include "platform/ui/Timer.h"

#include <QTimer>

namespace vcl {

VCL_DEFINE_CLASS(TTimer, "TTimer")

TTimer::TTimer(TComponent* owner) : TComponent(owner), FClock(std::make_unique<QTimer>())
{
    QObject::connect(FClock.get(), &QTimer::timeout, [this] { Timer(); });
    UpdateTimer();
}

TTimer::~TTimer()
{
    DestroyComponents();
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(int value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    UpdateTimer();
}

bool TTimer::Running() const
{
    return FClock->isActive();
}

void TTimer::Timer()
{
    if (OnTimer)
        OnTimer(this);
}

void TTimer::UpdateTimer()
{
    FClock->stop();
    if (FEnabled && FInterval > 0)
        FClock->start(FInterval);
}

} // namespace vcl
