#pragma once
// The outlines of the small set of shapes the material is drawn from, each filling a
// rectangle: rect, roundrect, ellipse, heart, star (Points tips), cloud, leaf, drop,
// note, flower, wave, dots and chain.

#include <QPainterPath>
#include <QRectF>
#include <QString>

struct TShapeOptions {
    int Points = 5;       // tips of a star
    int InnerPercent = 45; // inner radius of a star in percent of the outer one
};

// False for a name that is no shape.
bool IsShapeName(const QString& name);
QPainterPath ShapePath(const QString& name, const QRectF& box, const TShapeOptions& options = {});
