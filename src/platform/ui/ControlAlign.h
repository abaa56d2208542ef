#pragma once
// Child alignment of widget controls. Any widget can carry an alignment: forms hosted in a
// panel, labels, buttons and panels alike. A parent aligns its visible aligned children in
// the class library's order: the top ones (topmost first), the bottom ones (lowest first),
// the left ones, the right ones, each taking its strip off the remaining rectangle, then
// every client-aligned child over what remains; children of equal position keep their
// order among the parent's children, except that the child whose change asked for the
// alignment goes first among equals. A widget control (TCustomControl) aligns through its
// AlignControls; any other parent (a form) aligns its children directly whenever it is
// resized or an aligned child comes, goes, shows, hides, moves or is resized. Requests
// that a parent's own alignment causes while it runs are ignored.

#include "platform/core/Types.h"
#include "platform/core/TypeInfo.h"

class QWidget;

namespace vcl {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
const TEnumInfo& AlignTypeInfo();

TAlign AlignOf(const QWidget* widget);
// Stores the alignment and realigns the widget's parent (and, later, any parent it is
// given).
void SetAlignOf(QWidget* widget, TAlign align);
// Realigns the children of Parent, after a change of Changed (or of none): through
// AlignControls for a widget control, directly otherwise.
void RequestAlign(QWidget* parent, QWidget* changed = nullptr);
// Lays the visible aligned children of Parent out inside Rect, which keeps what is left.
void AlignChildWidgets(QWidget* parent, TRect& rect, const QWidget* changed = nullptr);

} // namespace vcl
