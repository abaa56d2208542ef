// The grey background frames: black where the frame colour is blended in fully, white
// where the background stays, greys between.

#include "app/tools/materials/Painters.h"

#include "app/tools/materials/Drawing.h"
#include "app/tools/materials/PaintSupport.h"

#include <QPainter>
#include <QRadialGradient>

// The ground starts white and grey goes only where the frame colour should cover; a shape name
// outside the four handled here fails the line.
QImage PaintBlend(const TDrawing& drawing)
{
    QImage image = Ground(drawing, Qt::white);
    const QRectF whole(QPointF(0, 0), QSizeF(drawing.Size()));
    // Measured against the width alone, so the band is equally wide on all four sides: 200 pixels
    // across with band=10 gives 20 pixels.
    const double band = whole.width() * drawing.Number(QStringLiteral("band"), 10) / 100.0;
    const QColor grey = drawing.Colour(QStringLiteral("fill"), Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QString& shape = drawing.Shape();
    if (shape == u"band" || shape == u"roundband") {
        const double radius = shape == u"band" ? 0.0 : band * 2;
        QPainterPath path;
        path.addRect(whole);
        QPainterPath window;
        window.addRoundedRect(whole.adjusted(band, band, -band, -band), radius, radius);
        painter.setBrush(grey);
        // Subtracting the window leaves a ring, so the middle keeps the white ground.
        painter.drawPath(path.subtracted(window));
    } else if (shape == u"corners") {
        painter.setBrush(grey);
        const double side = band * 3;
        for (const QPointF& corner : {whole.topLeft(), whole.topRight(), whole.bottomLeft(), whole.bottomRight()})
            painter.drawEllipse(corner, side, side);
    } else if (shape == u"vignette") {
        // On a square picture the corners lie 0.707 widths from the centre, just inside this
        // radius, so they come out almost fully grey; at 100 pixels the white reaches 39.6 pixels
        // out.
        QRadialGradient gradient(whole.center(), whole.width() * 0.72);
        gradient.setColorAt(0.0, Qt::white);
        gradient.setColorAt(0.55, Qt::white);
        gradient.setColorAt(1.0, grey);
        painter.fillRect(whole, gradient);
    } else {
        drawing.Fail(QStringLiteral("\"%1\" is no background frame").arg(shape));
    }
    return image;
}
