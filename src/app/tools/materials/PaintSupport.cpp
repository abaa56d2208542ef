/*
 * Gives the painters a filled image of the drawing's size and the path of its named shape, fitted
 * to an inset box.
 */
#include "app/tools/materials/PaintSupport.h"

#include "app/tools/materials/Drawing.h"
#include "app/tools/materials/ShapePaths.h"

QImage Ground(const TDrawing& drawing, const QColor& colour)
{
    QImage image(drawing.Size(), QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QPainterPath DrawingShape(const TDrawing& drawing, int insetPercent)
{
    // ShapePath looks the name up with at(), which throws for an unknown one; checking first gives
    // an error that names the source line.
    if (!IsShapeName(drawing.Shape()))
        drawing.Fail(QStringLiteral("\"%1\" is no shape").arg(drawing.Shape()));
    TShapeOptions options;
    options.Points = drawing.Number(QStringLiteral("points"), options.Points);
    options.InnerPercent = drawing.Number(QStringLiteral("inner"), options.InnerPercent);
    const QSizeF size = drawing.Size();
    // Both sides lose the inset, so the size shrinks by twice as much: 200x100 with 6 gives a box
    // at 12,6 of 176x88.
    const QRectF box(size.width() * insetPercent / 100.0, size.height() * insetPercent / 100.0,
                     size.width() * (100 - 2 * insetPercent) / 100.0, size.height() * (100 - 2 * insetPercent) / 100.0);
    return ShapePath(drawing.Shape(), box, options);
}
