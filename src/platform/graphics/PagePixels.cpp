/*
 * Works out where in a raster painter's image a rectangle's pixels lie. ShiftedImageOf vets the
 * painter's state and the image format and yields the shift; PagePixelsUnder then takes the
 * rectangle from logical to device to image coordinates. Each step refuses as soon as writing
 * directly could differ from drawing.
 */
#include "platform/graphics/PagePixels.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace vcl {

QImage* ShiftedImageOf(QPainter& painter, QPoint& shift)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!painter.isActive() || !engine || engine->type() != QPaintEngine::Raster || painter.hasClipping() ||
        painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    const QTransform transform = painter.deviceTransform();
    // A fractional shift would need resampling: a dx of 10.5 is refused, -3.0 passes.
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::trunc(transform.dx()) ||
        transform.dy() != std::trunc(transform.dy()))
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: break;
    default: return nullptr;
    }
    shift = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    return image;
}

TPagePixels PagePixelsUnder(HDC dc, const TRect& rect)
{
    QPainter* painter = dc ? dc->Painter() : nullptr;
    QPoint shift;
    QImage* image = painter ? ShiftedImageOf(*painter, shift) : nullptr;
    if (!image || dc->ScaleX() != 1 || dc->ScaleY() != 1)
        return {};
    const QPoint topLeft = dc->ToDevicePoint(TPoint{rect.Left, rect.Top});
    const QRect target(topLeft, QSize(rect.Right - rect.Left, rect.Bottom - rect.Top));
    // The opposite corner is mapped too, as one corner cannot show scaling or mirroring: a
    // rectangle 10 wide whose right edge lands 20 pixels on is refused.
    const QPoint bottomRight = dc->ToDevicePoint(TPoint{rect.Right, rect.Bottom});
    if (target.isEmpty() || bottomRight != topLeft + QPoint(target.width(), target.height()))
        return {};
    if (!QRegion(target).subtracted(dc->EffectiveClip()).isEmpty())
        return {};
    const QRect onImage = target.translated(shift);
    if (!image->rect().contains(onImage))
        return {};
    const ptrdiff_t stride = image->bytesPerLine();
    // Four bytes a pixel: with a stride of 400, image point (3, 2) starts at byte 812.
    return {image->bits() + onImage.top() * stride + onImage.left() * 4, stride};
}

} // namespace vcl
