#include "platform/ui/TrackBar.h"

#include <algorithm>

namespace vcl {

const TClassInfo& TTrackBar::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TTrackBar>, QStringLiteral("TTrackBar"), [](auto& p) {
        p.Integer(QStringLiteral("Max"), &TTrackBar::Max, &TTrackBar::SetMax).Default(10);
        p.Integer(QStringLiteral("Min"), &TTrackBar::Min, &TTrackBar::SetMin).Default(0);
        p.Integer(QStringLiteral("Position"), &TTrackBar::Position, &TTrackBar::SetPosition).Default(0);
        p.Integer(QStringLiteral("LineSize"), &TTrackBar::LineSize, &TTrackBar::SetLineSize).Default(1);
        p.Integer(QStringLiteral("PageSize"), &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2);
        p.Integer(QStringLiteral("Frequency"), &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1);
        p.Event(QStringLiteral("OnChange"), &TTrackBar::OnChange);
    });
    return info;
}

TTrackBar::TTrackBar(TComponent* owner) : QSlider(Qt::Horizontal, nullptr), TComponent(owner)
{
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(2);
    setTickInterval(1);
    setTickPosition(QSlider::TicksBelow);
    resize(150, 45);
    connect(this, &QSlider::valueChanged, this, [this] { Changed(); });
}

TTrackBar::~TTrackBar()
{
    DestroyComponents();
}

void TTrackBar::SetName(const QString& name)
{
    TComponent::SetName(name);
    setObjectName(name);
}

void TTrackBar::SetMin(int value)
{
    setRange(value, std::max(value, Max()));
}

void TTrackBar::SetMax(int value)
{
    setRange(std::min(value, Min()), value);
}

void TTrackBar::SetTickMarks(TTickMark value)
{
    FTickMarks = value;
    switch (value) {
    case TTickMark::tmBottomRight: setTickPosition(QSlider::TicksBelow); break;
    case TTickMark::tmTopLeft: setTickPosition(QSlider::TicksAbove); break;
    case TTickMark::tmBoth: setTickPosition(QSlider::TicksBothSides); break;
    }
}

TTrackBarOrientation TTrackBar::Orientation() const
{
    return orientation() == Qt::Horizontal ? TTrackBarOrientation::trHorizontal : TTrackBarOrientation::trVertical;
}

void TTrackBar::SetOrientation(TTrackBarOrientation value)
{
    setOrientation(value == TTrackBarOrientation::trHorizontal ? Qt::Horizontal : Qt::Vertical);
}

void TTrackBar::SetHint(const QString& hint)
{
    FHint = hint;
    setToolTip(hint);
}

void TTrackBar::Changed()
{
    if (OnChange)
        OnChange(this);
}

} // namespace vcl
