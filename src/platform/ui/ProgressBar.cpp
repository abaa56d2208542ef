/*
 * Adapts Qt's progress bar to a streamable component whose range and position stay consistent:
 * both range setters save the position, set the range and pass the position back through
 * SetPosition, which clamps it.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>

namespace vcl {

const TClassInfo& TProgressBar::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TProgressBar>, QStringLiteral("TProgressBar"), [](auto& p) {
        p.Integer(QStringLiteral("Max"), &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
        p.Integer(QStringLiteral("Min"), &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
        p.Integer(QStringLiteral("Position"), &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
    });
    return info;
}

TProgressBar::TProgressBar(TComponent* owner) : QProgressBar(nullptr), TComponent(owner)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    resize(150, 16);
}

void TProgressBar::SetName(const QString& name)
{
    TComponent::SetName(name);
    setObjectName(name);
}

// Qt resets a bar whose value falls out of a new range: the position is taken in instead.
void TProgressBar::SetMin(int value)
{
    const int position = Position();
    // The other end is pushed along so that Min never exceeds Max: SetMin(120) on 0 to 100 at 40
    // gives 120 to 120 at 120.
    setRange(value, std::max(value, Max()));
    SetPosition(position);
}

void TProgressBar::SetMax(int value)
{
    const int position = Position();
    setRange(std::min(value, Min()), value);
    SetPosition(position);
}

void TProgressBar::SetPosition(int position)
{
    // Qt ignores a value outside the range, so it is clamped first.
    setValue(std::clamp(position, Min(), Max()));
}

} // namespace vcl
