#pragma once
// Where a colour grid opens beside its button: at a screen point, moved so that the whole
// grid lies inside the available geometry of the button's screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// At, moved onto Available where a grid of Size would leave it (a grid larger than the
// area keeps its left or top edge on the area's).
QPoint KeptInside(const QRect& available, const QPoint& at, const QSize& size);
// Moves Grid to the screen point of Button's bottom-left corner, kept inside the
// available geometry of Button's screen.
void PlaceBelow(QWidget& grid, const QWidget& button);
