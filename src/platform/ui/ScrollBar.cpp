/*
 * Exposes Qt's scroll bar under the component's property names and describes those properties for
 * the class information. The values live in the Qt base class; the getters and setters pass them
 * through, and Kind is translated to and from the orientation. A change of value leaves through
 * the one connection made in the constructor, which calls OnChange if it is set.
 */
#include "platform/ui/ScrollBar.h"

namespace vcl {

const TEnumInfo& ScrollBarKindTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TScrollBarKind"),
                                {QStringLiteral("sbHorizontal"), QStringLiteral("sbVertical")}};
    return info;
}

const TClassInfo& TScrollBar::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TScrollBar>, QStringLiteral("TScrollBar"), [](auto& p) {
        // The defaults given here equal what the constructor sets; the two must be changed
        // together.
        p.Enumeration(QStringLiteral("Kind"), ScrollBarKindTypeInfo(), &TScrollBar::Kind, &TScrollBar::SetKind)
            .Default(static_cast<int64_t>(TScrollBarKind::sbHorizontal));
        p.Integer(QStringLiteral("LargeChange"), &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
        p.Integer(QStringLiteral("Max"), &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
        p.Integer(QStringLiteral("Min"), &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
        p.Integer(QStringLiteral("Position"), &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
        p.Integer(QStringLiteral("SmallChange"), &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
        p.Event(QStringLiteral("OnChange"), &TScrollBar::OnChange);
    });
    return info;
}

TScrollBar::TScrollBar(TComponent* owner) : QScrollBar(Qt::Horizontal, nullptr), TComponent(owner)
{
    setRange(0, 100);
    setSingleStep(1);
    setPageStep(1);
    resize(121, 16);
    // Narrowing the range can fire this too: SetMax(50) at position 80 moves the value to 50.
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

TScrollBar::~TScrollBar()
{
    DestroyComponents();
}

void TScrollBar::SetName(const QString& name)
{
    TComponent::SetName(name);
    setObjectName(name);
}

TScrollBarKind TScrollBar::Kind() const
{
    return orientation() == Qt::Vertical ? TScrollBarKind::sbVertical : TScrollBarKind::sbHorizontal;
}

void TScrollBar::SetKind(TScrollBarKind kind)
{
    // Only the direction changes; width and height are not swapped.
    setOrientation(kind == TScrollBarKind::sbVertical ? Qt::Vertical : Qt::Horizontal);
}

} // namespace vcl
