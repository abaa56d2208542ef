/*
 * Paints a picture with alpha onto a canvas by turning the logical rectangle into a positive
 * device rectangle, mirroring the picture to match, and then taking one of two routes. A memory DC
 * gets a read, blend and copy-back of the affected pixels; other DCs are painted through their
 * QPainter. Both routes apply the DC's effective clip.
 */
#include "platform/graphics/AlphaDrawing.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/DibSection.h"
#include "platform/graphics/RenderTarget.h"

#include <QPainter>

namespace vcl {

namespace {

// Blends Image over the pixels of Target (device units, clipped to the bitmap) and
// copies the result back through the DC's clip.
void BlendOnBitmap(HDC dc, const QRect& target, const QImage& image)
{
    const HBITMAP selected = GetCurrentBitmap(dc);
    if (!selected)
        return;
    const QRect visible = target.intersected(QRect(0, 0, selected->Width(), selected->Height()));
    if (visible.isEmpty())
        return;
    QImage backdrop = ImageOfDib(selected).copy(visible).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&backdrop);
        // The whole picture is drawn at an offset, so clipping does not change its scale. A target
        // at x = -10, 40 wide, leaves 30 visible columns and is drawn at -10 within the backdrop.
        painter.drawImage(QRect(target.topLeft() - visible.topLeft(), target.size()), image);
    }
    const HBITMAP blended = DibOfImage(backdrop.convertToFormat(QImage::Format_RGB32), TPixelFormat::pf32bit);
    dc->Target().StretchBlt(visible, *blended, QRect(0, 0, visible.width(), visible.height()), TBltParams{},
                            dc->EffectiveClip());
}

void BlendOnPainter(HDC dc, const QRect& target, const QImage& image)
{
    QPainter& painter = *dc->Painter();
    painter.save();
    // save and restore bracket this because the painter belongs to the DC and its clip and
    // composition mode must survive the call.
    painter.setClipRegion(dc->EffectiveClip());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(target, image);
    painter.restore();
}

} // namespace

void DrawBlended(TCanvas& canvas, const TRect& rect, const QImage& image)
{
    if (image.isNull())
        return;
    HDC dc = canvas.SourceHandle();
    const QPoint a = dc->ToDevicePoint(TPoint{rect.Left, rect.Top});
    const QPoint b = dc->ToDevicePoint(TPoint{rect.Right, rect.Bottom});
    // Corners (50, 10) and (20, 30) give a target at (20, 10), 30 by 20, and a horizontal mirror.
    const QRect target(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()),
                       std::abs(b.y() - a.y()));
    if (target.isEmpty())
        return;
    const QImage oriented = (b.x() < a.x() || b.y() < a.y()) ? image.mirrored(b.x() < a.x(), b.y() < a.y()) : image;
    if (dc->IsMemoryDC())
        BlendOnBitmap(dc, target, oriented);
    else
        BlendOnPainter(dc, target, oriented);
}

bool HasTransparentPixels(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    // One common format lets the loop read every source format, palettes with alpha included, as
    // plain 32-bit pixels.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

} // namespace vcl
