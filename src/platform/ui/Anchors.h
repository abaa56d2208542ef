#pragma once
// Anchors of child widgets: the sides of its parent a widget keeps its distance to when the
// parent is resized. Left and top are the default; anchored to both sides of a direction the
// widget stretches with its parent, to the far side only it moves with that side, and to
// neither it keeps its centre's share of the growth. Aligned widgets follow their alignment
// instead. A widget takes part once it is anchored to other sides than left and top while
// it has its parent, from the size the parent has then.

#include "platform/core/Set.h"
#include "platform/core/TypeInfo.h"

#include <QRect>
#include <QSize>

class QWidget;

namespace vcl {

enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
const TEnumInfo& AnchorKindTypeInfo();
inline constexpr TAnchors DefaultAnchors{TAnchorKind::akLeft, TAnchorKind::akTop};

TAnchors AnchorsOf(const QWidget* widget);
void SetAnchorsOf(QWidget* widget, TAnchors anchors);

// Where a widget at Bounds anchored by Anchors goes when its parent changes from OldSize
// to NewSize.
QRect AnchoredBounds(const QRect& bounds, TAnchors anchors, const QSize& oldSize, const QSize& newSize);

} // namespace vcl
