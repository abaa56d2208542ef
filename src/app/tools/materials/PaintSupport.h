#pragma once
// What the painters share: a ground of one colour, the shape of a drawing in its box.

#include <QColor>
#include <QImage>
#include <QPainterPath>

class TDrawing;

QImage Ground(const TDrawing& drawing, const QColor& colour);
// The drawing's shape (a known shape name, else the line fails) in its picture less
// Inset percent of each side; "points" and "inner" shape stars.
QPainterPath DrawingShape(const TDrawing& drawing, int insetPercent);
