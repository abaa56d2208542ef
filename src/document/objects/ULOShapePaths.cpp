/*
 * Records what a drawing routine draws as a path in the device context, then widens that path by
 * the selected pen to get either its bounding box or a clip to paint a fill through. Since
 * widening uses the pen current at that moment, the pen has to be selected before the path is
 * widened. The hit test helpers work as a pair: one whitens a single pixel, the caller draws its
 * shape in black, and the other reads the pixel back.
 */
#include "document/objects/ULOShapePaths.h"

#include "document/draw/UDOUtil.h"

#include "imaging/UCanvas.h"
#include "imaging/UColorFill.h"
#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Paths.h"

#include <algorithm>
#include <vector>

namespace {

// The first GetPath call only asks for the number of points, the second fetches them. Each point
// counts as a cell of one unit, so a line from (0, 5) to (10, 5) gives (0, 5, 11, 6) rather than
// an empty box. No path, or a failed call, gives the empty rectangle.
vcl::TRect PathPointBounds(vcl::HDC dc)
{
    const int count = vcl::GetPath(dc, nullptr, nullptr, 0);
    if (count <= 0)
        return vcl::TRect{};
    std::vector<vcl::TPoint> points(static_cast<size_t>(count));
    std::vector<uint8_t> types(static_cast<size_t>(count));
    vcl::GetPath(dc, points.data(), types.data(), count);
    vcl::TRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const vcl::TPoint& p : points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X + 1);
        r.Bottom = std::max(r.Bottom, p.Y + 1);
    }
    return r;
}

} // namespace

void SelectGeometricPen(vcl::TCanvas& canvas, uint32_t style, int width, vcl::TColor color)
{
    vcl::TLogBrush brush;
    brush.lbStyle = vcl::BS_SOLID;
    brush.lbColor = color;
    canvas.Pen()->SetHandle(vcl::ExtCreatePen(style, width, brush));
}

void MakeDrawnPath(vcl::TCanvas& canvas, const TPathDrawer& draw)
{
    const vcl::HDC dc = canvas.Handle();
    vcl::BeginPath(dc);
    draw(canvas);
    vcl::EndPath(dc);
}

vcl::TRect WidenedPathBounds(const TPathDrawer& selectPen, const TPathDrawer& draw)
{
    TSafetyBitmap scratch;
    // The path is recorded, not painted, so a single pixel is enough to supply a device context.
    scratch.SetSize(1, 1);
    vcl::TCanvas& canvas = *scratch.Canvas();
    selectPen(canvas);
    const vcl::HDC dc = canvas.Handle();
    MakeDrawnPath(canvas, draw);
    vcl::TRect r{};
    if (!vcl::WidenPath(dc)) {
        // The points are read before the region is made, because GDI discards a path once it has
        // been converted to a region.
        const vcl::TRect points = PathPointBounds(dc);
        vcl::PathRegionBox(dc, r);
        return vcl::IsRectEmpty(r) ? points : r;
    }
    vcl::PathRegionBox(dc, r);
    return r;
}

void PaintAlongPath(vcl::TCanvas& canvas, const TPathDrawer& draw, TColorSpec& fill, const vcl::TRect& area)
{
    const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
    MakeDrawnPath(canvas, draw);
    const vcl::HDC dc = canvas.Handle();
    if (vcl::WidenPath(dc)) {
        // Without the clip the fill would cover the whole of Area, so a failed selection paints
        // nothing.
        if (vcl::SelectClipPath(dc, vcl::RGN_AND))
            fill.Paint(canvas, area);
        return;
    }
    // The path's own area would fill the whole shape: a hairline is drawn instead.
    vcl::TPen& pen = *canvas.Pen();
    pen.SetStyle(vcl::TPenStyle::psSolid);
    pen.SetWidth(1);
    pen.SetColor(fill.Color());
    // StrokePath uses the pen the device context holds, so the altered pen is selected by its
    // handle first.
    vcl::SelectObject(dc, pen.Handle());
    vcl::StrokePath(dc);
}

void PrepareShapeHitTest(vcl::TCustomControl* site, vcl::TBitmap& bitmap, const vcl::TPoint& p, int width)
{
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    PrepareHitTestBitmap(site, bitmap, p, width);
    vcl::TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(vcl::TRect{p.X, p.Y, p.X + 1, p.Y + 1});
    // Shapes drawn next leave their inside white unless the caller sets a solid brush, as
    // TLORect::HitTest does for a filled one.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
}

bool HitPixelPainted(const vcl::TBitmap& bitmap)
{
    // The mask drops the top byte, so 0xFF000000 counts as black; a pixel with anything left in a
    // colour channel is a miss.
    return (bitmap.Image().pixel(0, 0) & 0xFFFFFF) == 0;
}
