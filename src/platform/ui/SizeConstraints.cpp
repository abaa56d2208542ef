/*
 * Holds four size limits and carries them onto a widget. The setters share SetLimit, which reports
 * real changes through OnChange. Nothing here calls ApplyTo by itself, so new limits reach a
 * widget only when they are applied again.
 */
#include "platform/ui/SizeConstraints.h"

#include <QWidget>

#include <algorithm>

namespace vcl {

const TClassInfo& TSizeConstraints::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TSizeConstraints>, QStringLiteral("TSizeConstraints"), [](auto& p) {
        using C = TSizeConstraints;
        p.Integer(QStringLiteral("MaxHeight"), &C::MaxHeight, &C::SetMaxHeight).Default(0);
        p.Integer(QStringLiteral("MaxWidth"), &C::MaxWidth, &C::SetMaxWidth).Default(0);
        p.Integer(QStringLiteral("MinHeight"), &C::MinHeight, &C::SetMinHeight).Default(0);
        p.Integer(QStringLiteral("MinWidth"), &C::MinWidth, &C::SetMinWidth).Default(0);
    });
    return info;
}

void TSizeConstraints::SetLimit(int& field, int value)
{
    // Clamped before the comparison, so setting -5 on a limit of 0 is no change and fires nothing.
    value = std::max(value, 0);
    if (field == value)
        return;
    field = value;
    if (OnChange)
        OnChange(this);
}

void TSizeConstraints::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TSizeConstraints*>(source);
    if (!other) {
        // A null source or one of another type ends up here and is left to the base class.
        TPersistent::Assign(source);
        return;
    }
    // The fields are copied directly so that OnChange fires once, with all four in place. It fires
    // even when the limits were equal.
    FMaxHeight = other->FMaxHeight;
    FMaxWidth = other->FMaxWidth;
    FMinHeight = other->FMinHeight;
    FMinWidth = other->FMinWidth;
    if (OnChange)
        OnChange(this);
}

void TSizeConstraints::ApplyTo(QWidget& widget) const
{
    // A minimum of 100 with a maximum of 60 gives 100. A maximum of 0 becomes QWIDGETSIZE_MAX,
    // Qt's value for no limit, as a literal 0 would collapse the widget.
    const auto maximum = [](int limit, int minimum) { return limit > 0 ? std::max(limit, minimum) : QWIDGETSIZE_MAX; };
    widget.setMinimumSize(FMinWidth, FMinHeight);
    widget.setMaximumSize(maximum(FMaxWidth, FMinWidth), maximum(FMaxHeight, FMinHeight));
}

} // namespace vcl
