// The patterns of decorated lines: one repeat of the pattern across the strip, on the
// illustrations' ground $F0F0F0 with hard edges, so that the line repeats it seamlessly.

#include "app/tools/materials/Painters.h"

#include "app/tools/materials/Drawing.h"
#include "app/tools/materials/PaintSupport.h"
#include "app/tools/materials/ShapePaths.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

// Count copies of Shape side by side across the strip.
void Repeat(QPainter& painter, const QString& shape, const QSizeF& size, int count)
{
    // The strip is cut into equal cells with one shape centred in each, so half a gap is left at
    // either end and the gaps stay even when the strip repeats. Six shapes on a 96 x 16 strip get
    // cells of 16 and sides of 12.8, with 1.6 free on both sides.
    const double step = size.width() / count;
    const double side = std::min(step, size.height()) * 0.8;
    for (int i = 0; i < count; ++i)
        painter.drawPath(ShapePath(shape, QRectF(i * step + (step - side) / 2, (size.height() - side) / 2, side, side)));
}

// Two full periods across the strip, so both ends lie at the same height and the next repeat joins
// on. For the zigzag, phase / 2 runs from 0 to 2 and its distance to the nearest whole number
// gives the wave: 1 at 0, -1 at 0.5, 1 again at 1. With 96 steps these corners fall exactly on
// points (0.5 is i = 24); a step count not divisible by 4 would cut them off.
QPolygonF Curve(const QSizeF& size, double amplitude, double offset, bool zigzag)
{
    QPolygonF points;
    constexpr int Steps = 96;
    for (int i = 0; i <= Steps; ++i) {
        const double x = size.width() * i / Steps;
        const double phase = 2.0 * i / Steps * 2;
        const double wave = zigzag ? 1 - 4 * std::abs(phase / 2 - std::floor(phase / 2 + 0.5))
                                   : std::sin(phase * std::numbers::pi);
        points << QPointF(x, size.height() / 2 + offset + amplitude * wave);
    }
    return points;
}

} // namespace

QImage PaintStrip(const TDrawing& drawing)
{
    QImage image = Ground(drawing, QColor(0xF0, 0xF0, 0xF0));
    const QSizeF size = drawing.Size();
    const QColor colour = drawing.Colour(QStringLiteral("fill"), QColor(0x20, 0x40, 0xA0));
    const double h = size.height();
    QPainter painter(&image);
    // Filled patterns rely on this state, a brush without a pen. The stroked ones below swap the
    // two, and the rope uses both.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QString& shape = drawing.Shape();
    if (shape == u"dots") {
        Repeat(painter, QStringLiteral("ellipse"), size, 6);
    } else if (shape == u"double") {
        painter.drawRect(QRectF(0, h * 0.25, size.width(), h * 0.14));
        painter.drawRect(QRectF(0, h * 0.61, size.width(), h * 0.14));
    } else if (shape == u"wave" || shape == u"zigzag") {
        painter.setPen(QPen(colour, h * 0.16, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(Curve(size, h * 0.28, 0, shape == u"zigzag"));
    } else if (shape == u"chain") {
        painter.setPen(QPen(colour, h * 0.12));
        painter.setBrush(Qt::NoBrush);
        // Links start a quarter of the width apart but are three eighths wide, so neighbours
        // overlap by an eighth.
        for (int i = 0; i < 4; ++i)
            painter.drawEllipse(QRectF(i * size.width() / 4 - size.width() / 16, h * 0.25, size.width() * 3 / 8, h * 0.5));
    } else if (shape == u"stars") {
        Repeat(painter, QStringLiteral("star"), size, 4);
    } else if (shape == u"hearts") {
        Repeat(painter, QStringLiteral("heart"), size, 4);
    } else if (shape == u"rope") {
        // Slanted strands, each overlapping the next, outlined darker.
        painter.setPen(QPen(colour.darker(150), h * 0.06));
        const double step = size.width() / 8;
        // The strands -1 and 8 have their centres half a step outside the strip; their inner parts
        // stand for the strands of the neighbouring repeats.
        for (int i = -1; i <= 8; ++i) {
            painter.save();
            painter.translate(i * step + step / 2, h / 2);
            painter.rotate(-40);
            painter.drawEllipse(QRectF(-step * 0.85, -h * 0.2, step * 1.7, h * 0.4));
            painter.restore();
        }
    } else {
        drawing.Fail(QStringLiteral("\"%1\" is no decorated line pattern").arg(shape));
    }
    return image;
}
