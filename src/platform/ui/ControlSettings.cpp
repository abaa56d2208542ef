// The settings of a widget control that the platform keeps for it: hints, size limits,
// reading order.
#include "platform/ui/Control.h"

#include "platform/ui/SizeConstraints.h"

#include <QEvent>

namespace vcl {

const TEnumInfo& BiDiModeTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TBiDiMode"),
                                {QStringLiteral("bdLeftToRight"), QStringLiteral("bdRightToLeft"),
                                 QStringLiteral("bdRightToLeftNoAlign"), QStringLiteral("bdRightToLeftReadingOnly")}};
    return info;
}

void TCustomControl::SetHint(const QString& hint)
{
    FHint = hint;
    setToolTip(ShowHint() ? FHint : QString());
}

bool TCustomControl::ShowHint() const
{
    // While FParentShowHint is set, the question goes up the parents until a control with its own
    // setting answers. A parent that is no TCustomControl ends the search with true.
    if (!FParentShowHint)
        return FShowHint;
    const auto* parent = dynamic_cast<const TCustomControl*>(parentWidget());
    return parent == nullptr || parent->ShowHint();
}

void TCustomControl::SetShowHint(bool value)
{
    FShowHint = value;
    // A value of its own ends following the parent, for this control and for those that follow it.
    FParentShowHint = false;
    ApplyHint();
}

void TCustomControl::SetParentShowHint(bool value)
{
    FParentShowHint = value;
    ApplyHint();
}

void TCustomControl::ApplyHint()
{
    // An empty hint leaves the tool tip as it is.
    if (!FHint.isEmpty())
        setToolTip(ShowHint() ? FHint : QString());
    // The walk stops at a child with its own setting, since nothing below that child depends on
    // this control.
    for (QObject* object : children())
        if (auto* child = dynamic_cast<TCustomControl*>(object); child && child->FParentShowHint)
            child->ApplyHint();
}

void TCustomControl::SetConstraints(TSizeConstraints* value)
{
    FConstraints->Assign(value);
}

bool TCustomControl::event(QEvent* event)
{
    // Qt sends ParentChange after the new parent is in place, so ShowHint already asks the new
    // one.
    if (event->type() == QEvent::ParentChange && FParentShowHint)
        ApplyHint();
    return QWidget::event(event);
}

} // namespace vcl
