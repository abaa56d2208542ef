// The shape painters: figures, masks and frames.

#include "app/tools/materials/Painters.h"

#include "app/tools/materials/Drawing.h"
#include "app/tools/materials/PaintSupport.h"

#include <QPainter>

namespace {

const QColor IllustrationGround(0xF0, 0xF0, 0xF0);
const QColor FrameOutside(0x60, 0x70, 0x90);

} // namespace

// Hard edges unless smooth=1: the ground colour stays exact where the user's picture
// shows through. window=RRGGBB cuts a smaller copy of the shape (windowsize percent).
QImage PaintFigure(const TDrawing& drawing)
{
    QImage image = Ground(drawing, drawing.Colour(QStringLiteral("back"), IllustrationGround));
    const int inset = drawing.Number(QStringLiteral("inset"), 6);
    const QPainterPath shape = DrawingShape(drawing, inset);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, drawing.Number(QStringLiteral("smooth"), 0) != 0);
    const int width = drawing.Number(QStringLiteral("width"), 0);
    painter.setPen(width > 0 ? QPen(drawing.Colour(QStringLiteral("line"), Qt::black), width, Qt::SolidLine,
                                    Qt::RoundCap, Qt::RoundJoin)
                             : QPen(Qt::NoPen));
    painter.setBrush(drawing.Colour(QStringLiteral("fill"), Qt::red));
    painter.drawPath(shape);
    const QList<QColor> window = drawing.Colours(QStringLiteral("window"));
    if (!window.isEmpty()) {
        const int windowSize = drawing.Number(QStringLiteral("windowsize"), 70);
        painter.setPen(Qt::NoPen);
        painter.setBrush(window[0]);
        painter.drawPath(DrawingShape(drawing, inset + (100 - 2 * inset) * (100 - windowSize) / 200));
    }
    return image;
}

QImage PaintMask(const TDrawing& drawing)
{
    QImage image = Ground(drawing, Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(DrawingShape(drawing, drawing.Number(QStringLiteral("inset"), 6)));
    return image;
}

// The band is Band percent of the shorter side wide, the window inside it.
QImage PaintFrame(const TDrawing& drawing)
{
    QImage image = Ground(drawing, FrameOutside);
    const int inset = drawing.Number(QStringLiteral("inset"), 4);
    const int band = drawing.Number(QStringLiteral("band"), 8);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(drawing.Colour(QStringLiteral("fill"), QColor(0x30, 0x60, 0xC0)));
    painter.drawPath(DrawingShape(drawing, inset));
    painter.setBrush(IllustrationGround);
    painter.drawPath(DrawingShape(drawing, inset + band));
    return image;
}
