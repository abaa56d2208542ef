// The background pictures. Patterns repeat with a period that divides their size, so
// that their pictures tile without seams.

#include "app/tools/materials/Painters.h"

#include "app/tools/materials/Drawing.h"
#include "app/tools/materials/PaintSupport.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace {

// Reads the "colors" setting and turns down fewer than two. The painters count on this: they index
// colours[1] without a check, and Gradation and Spots divide by the number of colours less one,
// which would be zero for a single colour.
QList<QColor> TwoOrMore(const TDrawing& drawing)
{
    QList<QColor> colours = drawing.Colours(QStringLiteral("colors"));
    if (colours.size() < 2)
        drawing.Fail(QStringLiteral("colors needs two colours or more"));
    return colours;
}

// Colours spread evenly along the line through the centre at Angle degrees.
QImage Gradation(const TDrawing& drawing)
{
    QImage image = Ground(drawing, Qt::white);
    const QList<QColor> colours = TwoOrMore(drawing);
    const QRectF whole(QPointF(0, 0), QSizeF(drawing.Size()));
    const double angle = drawing.Number(QStringLiteral("angle"), 90) * std::numbers::pi / 180;
    // Half the picture's extent measured along the direction, so that the first and last colours
    // fall on the outermost corners at any angle. A 200 x 100 picture gives 100 at 0 degrees, 50
    // at 90 and about 106 at 45.
    const double reach = (std::abs(std::cos(angle)) * whole.width() + std::abs(std::sin(angle)) * whole.height()) / 2;
    const QPointF along(std::cos(angle) * reach, std::sin(angle) * reach);
    QPainter painter(&image);
    if (drawing.Number(QStringLiteral("radial"), 0) != 0) {
        // 0.71 of the width is just over half the diagonal of a square, so the last colour arrives
        // at its corners. The angle plays no part here.
        QRadialGradient gradient(whole.center(), whole.width() * 0.71);
        for (qsizetype i = 0; i < colours.size(); ++i)
            gradient.setColorAt(double(i) / double(colours.size() - 1), colours[i]);
        painter.fillRect(whole, gradient);
    } else {
        QLinearGradient gradient(whole.center() - along, whole.center() + along);
        // Three colours land at 0, 0.5 and 1.
        for (qsizetype i = 0; i < colours.size(); ++i)
            gradient.setColorAt(double(i) / double(colours.size() - 1), colours[i]);
        painter.fillRect(whole, gradient);
    }
    return image;
}

// Soft light spots of the second colour on the first, placed by the seed.
QImage Spots(const TDrawing& drawing)
{
    const QList<QColor> colours = TwoOrMore(drawing);
    QImage image = Ground(drawing, colours[0]);
    // One generator feeds all the spots in turn, so adding or dropping a draw in the loop changes
    // the spots that follow.
    QRandomGenerator random(static_cast<quint32>(drawing.Number(QStringLiteral("seed"), 1)));
    const int count = drawing.Number(QStringLiteral("count"), 12);
    const int side = drawing.Size().width();
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF centre(random.bounded(side), random.bounded(drawing.Size().height()));
        // From 5 to just under 25 percent of the width: 10 to 50 pixels in a picture 200 wide.
        const double radius = side * (0.05 + random.bounded(0.2));
        // Cycles through the colours after the ground colour: with three colours the spots take 1,
        // 2, 1, 2.
        QColor light = colours[1 + i % (colours.size() - 1)];
        QRadialGradient gradient(centre, radius);
        light.setAlpha(150 + random.bounded(100));
        gradient.setColorAt(0.0, light);
        // Only the alpha drops to zero; the same red, green and blue at the rim let the spot fade
        // without a tint.
        light.setAlpha(0);
        gradient.setColorAt(1.0, light);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, radius, radius);
    }
    return image;
}

// Period pixels per repeat along x (0 degrees), y (90), x+y (45) or x-y (135); Stripe
// pixels of them in the second colour.
QImage Stripes(const TDrawing& drawing)
{
    const QList<QColor> colours = TwoOrMore(drawing);
    QImage image = Ground(drawing, colours[0]);
    // At least 2, so that the remainder below is defined and the default stripe is at least one
    // pixel wide.
    const int period = std::max(2, drawing.Number(QStringLiteral("period"), 16));
    const int stripe = drawing.Number(QStringLiteral("stripe"), period / 2);
    const int angle = drawing.Number(QStringLiteral("angle"), 45);
    if (angle != 0 && angle != 45 && angle != 90 && angle != 135)
        drawing.Fail(QStringLiteral("stripes run at 0, 45, 90 or 135 degrees"));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The added four widths keep x - y from going negative, where the remainder would be
            // negative too and count as stripe. They leave the phase alone when the period divides
            // the width: width 64, period 16, x 0, y 5 gives 251, remainder 11, as -5 would wrap.
            const int along = angle == 0 ? x : angle == 90 ? y : angle == 45 ? x + y : x - y + image.width() * 4;
            if (along % period < stripe)
                row[x] = colours[1].rgb();
        }
    }
    return image;
}

QImage Dots(const TDrawing& drawing)
{
    const QList<QColor> colours = TwoOrMore(drawing);
    QImage image = Ground(drawing, colours[0]);
    // With a period of 1 the row step of half a period would be 0 and the loop would never end.
    const int period = std::max(4, drawing.Number(QStringLiteral("period"), 32));
    // The size is the radius in percent of the period: 25 of 32 makes a radius of 8, a dot half a
    // period across.
    const double radius = period * drawing.Number(QStringLiteral("size"), 25) / 100.0;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours[1]);
    // Every second row shifted by half a period; the shifted dots at the edges are
    // drawn on both sides so that the picture tiles.
    for (int y = 0; y <= image.height(); y += period / 2)
        for (int x = (y / (period / 2)) % 2 ? period / 2 : 0; x <= image.width(); x += period)
            painter.drawEllipse(QPointF(x, y), radius, radius);
    return image;
}

// The period is the side of one cell, so the pattern repeats after two of them, and a seamless
// picture measures a multiple of twice the period. With 16, pixel (20, 5) has cell sum 1 and takes
// the second colour, while (20, 20) has sum 2 and keeps the ground.
QImage Checks(const TDrawing& drawing)
{
    const QList<QColor> colours = TwoOrMore(drawing);
    QImage image = Ground(drawing, colours[0]);
    const int cell = std::max(1, drawing.Number(QStringLiteral("period"), 16));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((x / cell + y / cell) % 2)
                row[x] = colours[1].rgb();
    }
    return image;
}

// Paper grain: the colour with seeded noise of Amount levels and short fibres.
QImage Grain(const TDrawing& drawing)
{
    const QColor base = drawing.Colour(QStringLiteral("fill"), QColor(0xF4, 0xEE, 0xE0));
    QImage image = Ground(drawing, base);
    QRandomGenerator random(static_cast<quint32>(drawing.Number(QStringLiteral("seed"), 1)));
    const int amount = std::max(1, drawing.Number(QStringLiteral("amount"), 12));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The upper bound is exclusive, so an amount of 12 yields -12 to 12. One step serves
            // all three channels, which varies the brightness rather than the hue.
            const int d = random.bounded(2 * amount + 1) - amount;
            row[x] = qRgb(std::clamp(base.red() + d, 0, 255), std::clamp(base.green() + d, 0, 255),
                          std::clamp(base.blue() + d, 0, 255));
        }
    }
    QPainter painter(&image);
    QColor fibre = base.darker(112);
    fibre.setAlpha(90);
    painter.setPen(QPen(fibre, 1));
    // One fibre for every 600 pixels: 100 in a 300 x 200 picture, none below 600 pixels.
    const int fibres = image.width() * image.height() / 600;
    for (int i = 0; i < fibres; ++i) {
        const QPointF from(random.bounded(image.width()), random.bounded(image.height()));
        painter.drawLine(from, from + QPointF(random.bounded(12.0) - 6, random.bounded(12.0) - 6));
    }
    return image;
}

} // namespace

// Picks the painter by the exact shape name; each one reads its own settings from the drawing. A
// new background needs its branch before the closing failure.
QImage PaintBackground(const TDrawing& drawing)
{
    const QString& shape = drawing.Shape();
    if (shape == u"gradation")
        return Gradation(drawing);
    if (shape == u"spots")
        return Spots(drawing);
    if (shape == u"stripes")
        return Stripes(drawing);
    if (shape == u"dots")
        return Dots(drawing);
    if (shape == u"checks")
        return Checks(drawing);
    if (shape == u"grain")
        return Grain(drawing);
    // No return follows, so this relies on Fail never coming back.
    drawing.Fail(QStringLiteral("\"%1\" is no background").arg(shape));
}
