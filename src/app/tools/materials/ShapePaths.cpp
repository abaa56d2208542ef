/*
 * Builds named outlines as painter paths fitted to a box. One table maps each name to its maker;
 * IsShapeName tests it and ShapePath calls the maker found. Shapes made of overlapping parts are
 * merged before they are returned, so that a pen traces the outer outline and not the edges
 * inside.
 */
#include "app/tools/materials/ShapePaths.h"

#include <QTransform>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace {

using TPathMaker = std::function<QPainterPath(const QRectF&, const TShapeOptions&)>;

// Fractions run from 0 at the left or top to 1 at the right or bottom: 0.5, 0.25 in a box at 10,10
// of 200x100 is the point 110,35.
QPointF At(const QRectF& box, double x, double y)
{
    return {box.left() + x * box.width(), box.top() + y * box.height()};
}

QPainterPath Heart(const QRectF& b)
{
    QPainterPath path;
    // Starts at the notch between the lobes, runs down the left side to the tip and back up the
    // right with mirrored control points, so a change to one half needs the same in the other.
    path.moveTo(At(b, 0.5, 0.28));
    path.cubicTo(At(b, 0.5, 0.0), At(b, 0.0, 0.0), At(b, 0.0, 0.32));
    path.cubicTo(At(b, 0.0, 0.62), At(b, 0.38, 0.78), At(b, 0.5, 1.0));
    path.cubicTo(At(b, 0.62, 0.78), At(b, 1.0, 0.62), At(b, 1.0, 0.32));
    path.cubicTo(At(b, 1.0, 0.0), At(b, 0.5, 0.0), At(b, 0.5, 0.28));
    return path;
}

QPainterPath Star(const QRectF& b, const TShapeOptions& options)
{
    QPainterPath path;
    const int tips = std::max(3, options.Points);
    for (int i = 0; i < tips * 2; ++i) {
        const double radius = i % 2 ? options.InnerPercent / 100.0 : 1.0;
        // Starts straight up and steps half a tip spacing: five points give ten corners 36 degrees
        // apart, even ones at full radius, odd ones at the inner radius.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / tips;
        // A five-point star reaches less far down than up; with its centre at 0.52 it spans about
        // 0.02 to 0.92 of the height.
        const QPointF point = At(b, 0.5 + 0.5 * radius * std::cos(angle), 0.52 + 0.5 * radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QPainterPath Cloud(const QRectF& b)
{
    QPainterPath path;
    // The parts overlap, and the default odd-even rule would turn doubly covered areas into holes.
    path.setFillRule(Qt::WindingFill);
    const double w = b.width(), h = b.height();
    path.addEllipse(QRectF(At(b, 0.0, 0.42), QSizeF(w * 0.4, h * 0.48)));
    path.addEllipse(QRectF(At(b, 0.18, 0.12), QSizeF(w * 0.42, h * 0.56)));
    path.addEllipse(QRectF(At(b, 0.45, 0.0), QSizeF(w * 0.4, h * 0.6)));
    path.addEllipse(QRectF(At(b, 0.62, 0.34), QSizeF(w * 0.38, h * 0.52)));
    path.addRect(QRectF(At(b, 0.2, 0.5), QSizeF(w * 0.6, h * 0.4)));
    return path.simplified();
}

QPainterPath Leaf(const QRectF& b)
{
    QPainterPath path;
    path.moveTo(At(b, 0.08, 0.92));
    path.cubicTo(At(b, 0.0, 0.3), At(b, 0.45, 0.02), At(b, 0.95, 0.05));
    path.cubicTo(At(b, 0.98, 0.55), At(b, 0.7, 1.0), At(b, 0.08, 0.92));
    return path;
}

QPainterPath Drop(const QRectF& b)
{
    QPainterPath path;
    path.moveTo(At(b, 0.5, 0.0));
    path.cubicTo(At(b, 0.62, 0.25), At(b, 0.9, 0.42), At(b, 0.9, 0.64));
    path.cubicTo(At(b, 0.9, 0.86), At(b, 0.72, 1.0), At(b, 0.5, 1.0));
    path.cubicTo(At(b, 0.28, 1.0), At(b, 0.1, 0.86), At(b, 0.1, 0.64));
    path.cubicTo(At(b, 0.1, 0.42), At(b, 0.38, 0.25), At(b, 0.5, 0.0));
    return path;
}

QPainterPath Note(const QRectF& b)
{
    QPainterPath head;
    head.addEllipse(QRectF(At(b, 0.12, 0.7), QSizeF(b.width() * 0.42, b.height() * 0.28)));
    // The calls act on a point in reverse order: move the head's centre to the origin, turn it by
    // 25 degrees, move it back. The centre 0.33, 0.84 follows from the ellipse above (0.12 + 0.42
    // / 2 and 0.7 + 0.28 / 2) and must change with it.
    head = QTransform()
               .translate(At(b, 0.33, 0.84).x(), At(b, 0.33, 0.84).y())
               .rotate(-25)
               .translate(-At(b, 0.33, 0.84).x(), -At(b, 0.33, 0.84).y())
               .map(head);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPath(head);
    path.addRect(QRectF(At(b, 0.46, 0.06), QSizeF(b.width() * 0.08, b.height() * 0.76)));
    QPainterPath flag;
    flag.moveTo(At(b, 0.5, 0.04));
    flag.cubicTo(At(b, 0.62, 0.2), At(b, 0.92, 0.24), At(b, 0.82, 0.52));
    flag.cubicTo(At(b, 0.8, 0.36), At(b, 0.66, 0.3), At(b, 0.5, 0.3));
    flag.closeSubpath();
    path.addPath(flag);
    return path.simplified();
}

QPainterPath Flower(const QRectF& b)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QPointF centre = b.center();
    for (int i = 0; i < 5; ++i) {
        QPainterPath petal;
        // The petal stands on the origin with its lower end, so turning it in steps of 72 degrees
        // before the move keeps all five joined at the flower's centre.
        petal.addEllipse(QRectF(-b.width() * 0.17, -b.height() * 0.5, b.width() * 0.34, b.height() * 0.5));
        path.addPath(QTransform().translate(centre.x(), centre.y()).rotate(i * 72).map(petal));
    }
    return path.simplified();
}

QPainterPath Wave(const QRectF& b)
{
    QPainterPath path;
    constexpr int Steps = 48;
    for (int i = 0; i <= Steps; ++i) {
        const double x = double(i) / Steps;
        // The angle runs to 4 pi, which makes two full waves; this upper edge swings between 0.2
        // and 0.5 of the height, the lower one between 0.5 and 0.8.
        const QPointF point = At(b, x, 0.35 + 0.15 * std::sin(x * 4 * std::numbers::pi));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    // Goes back from right to left, so that both edges form one loop without crossing.
    for (int i = Steps; i >= 0; --i) {
        const double x = double(i) / Steps;
        path.lineTo(At(b, x, 0.65 + 0.15 * std::sin(x * 4 * std::numbers::pi)));
    }
    path.closeSubpath();
    return path;
}

QPainterPath Dots(const QRectF& b)
{
    QPainterPath path;
    // A cell is a third of the box: 0.04 margin, 0.25 dot and about 0.04 margin again, so
    // neighbouring dots do not touch.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            path.addEllipse(QRectF(At(b, column / 3.0 + 0.04, row / 3.0 + 0.04),
                                   QSizeF(b.width() * 0.25, b.height() * 0.25)));
    return path;
}

// Three rings side by side, each overlapping the next.
QPainterPath Chain(const QRectF& b)
{
    QPainterPath path;
    for (int i = 0; i < 3; ++i) {
        // Rings 0.4 wide at steps of 0.3 cover 0 to 0.4, 0.3 to 0.7 and 0.6 to 1, so neighbours
        // share 0.1 of the width.
        const QRectF outer(At(b, i * 0.3, 0.25), QSizeF(b.width() * 0.4, b.height() * 0.5));
        QPainterPath ring;
        ring.addEllipse(outer);
        QPainterPath hole;
        hole.addEllipse(outer.adjusted(outer.width() * 0.16, outer.height() * 0.2, -outer.width() * 0.16,
                                       -outer.height() * 0.2));
        path = path.united(ring.subtracted(hole));
    }
    return path;
}

// Built on first use and shared by the name test and the lookup, so a new shape needs just one
// entry here. Only the star reads the options.
const std::map<QString, TPathMaker>& Makers()
{
    static const std::map<QString, TPathMaker> makers{
        {QStringLiteral("rect"), [](const QRectF& b, const TShapeOptions&) { QPainterPath p; p.addRect(b); return p; }},
        {QStringLiteral("roundrect"),
         [](const QRectF& b, const TShapeOptions&) {
             QPainterPath p;
             p.addRoundedRect(b, b.width() * 0.18, b.height() * 0.18);
             return p;
         }},
        {QStringLiteral("ellipse"), [](const QRectF& b, const TShapeOptions&) { QPainterPath p; p.addEllipse(b); return p; }},
        {QStringLiteral("heart"), [](const QRectF& b, const TShapeOptions&) { return Heart(b); }},
        {QStringLiteral("star"), Star},
        {QStringLiteral("cloud"), [](const QRectF& b, const TShapeOptions&) { return Cloud(b); }},
        {QStringLiteral("leaf"), [](const QRectF& b, const TShapeOptions&) { return Leaf(b); }},
        {QStringLiteral("drop"), [](const QRectF& b, const TShapeOptions&) { return Drop(b); }},
        {QStringLiteral("note"), [](const QRectF& b, const TShapeOptions&) { return Note(b); }},
        {QStringLiteral("flower"), [](const QRectF& b, const TShapeOptions&) { return Flower(b); }},
        {QStringLiteral("wave"), [](const QRectF& b, const TShapeOptions&) { return Wave(b); }},
        {QStringLiteral("dots"), [](const QRectF& b, const TShapeOptions&) { return Dots(b); }},
        {QStringLiteral("chain"), [](const QRectF& b, const TShapeOptions&) { return Chain(b); }},
    };
    return makers;
}

} // namespace

bool IsShapeName(const QString& name)
{
    return Makers().count(name) != 0;
}

QPainterPath ShapePath(const QString& name, const QRectF& box, const TShapeOptions& options)
{
    // Throws std::out_of_range for a name that IsShapeName refuses, so callers must test the name
    // first.
    return Makers().at(name)(box, options);
}
