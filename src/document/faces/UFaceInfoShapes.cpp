// The face shapes drawn on a canvas and built as regions.
#include "document/faces/UFaceInfo.h"

#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"
#include "imaging/UCurveUtil.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The arc from From through Through to To, its ends exactly at From and To.
std::vector<vcl::TPoint> ArcThrough(const vcl::TPoint& from, const vcl::TPoint& through, const vcl::TPoint& to)
{
    // The computed arc is rounded to whole points and may miss its ends by a unit. Pinning them
    // keeps the straight sides of the barrel level, since the next arc starts from the same
    // coordinates. The polyline must hold at least one point here.
    std::vector<vcl::TPoint> points = ArcPolyline(ArcFrom3Points(from, through, to));
    points.front() = from;
    points.back() = to;
    return points;
}

// The rounding size matters only for the two round-cornered shapes. Callers that draw a hole pass
// 0, because HoleOutline yields nothing but a barrel or an ellipse.
void DrawOutline(vcl::TCanvas& canvas, TFaceShape shape, const vcl::TRect& r, int32_t roundSize)
{
    switch (shape) {
    case TFaceShape::fsRect:
        canvas.Rectangle(r);
        break;
    case TFaceShape::fsDoughnut:
    case TFaceShape::fsEllipse:
        canvas.Ellipse(r);
        break;
    case TFaceShape::fsRoundRect:
    case TFaceShape::fsRectCD:
        canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, roundSize, roundSize);
        break;
    case TFaceShape::fsBarrelCD:
        if (const std::vector<vcl::TPoint> points = BarrelOutline(r); !points.empty())
            canvas.Polygon(points);
        break;
    }
}

// The face shape whose outline a hole of that shape has.
TFaceShape HoleOutline(TCenterShape shape)
{
    return shape == TCenterShape::csBarrel ? TFaceShape::fsBarrelCD : TFaceShape::fsEllipse;
}

void DrawCross(vcl::TCanvas& canvas, const vcl::TRect& r)
{
    const vcl::TPoint c = RectCenter(r);
    canvas.MoveTo(c.X - 50, c.Y);
    canvas.LineTo(c.X + 50, c.Y);
    canvas.MoveTo(c.X, c.Y - 50);
    canvas.LineTo(c.X, c.Y + 50);
}

// Converts logical points to the canvas's device points; without a canvas they stay.
void ToDevice(vcl::TCanvas* canvas, vcl::TPoint* points, int count)
{
    // The conversion overwrites the points in place, so callers hand in an array that they can
    // afford to lose.
    if (canvas)
        vcl::LPtoDP(canvas->Handle(), points, count);
}

// The points are taken by value because ToDevice rewrites them. An empty outline gives an empty
// region instead of a null handle, so that the result can still be combined with others.
vcl::HRGN PolygonRegion(vcl::TCanvas* canvas, std::vector<vcl::TPoint> points)
{
    if (points.empty())
        return vcl::CreateRectRgn(0, 0, 0, 0);
    ToDevice(canvas, points.data(), static_cast<int>(points.size()));
    return vcl::CreatePolygonRgn(points.data(), static_cast<int>(points.size()), vcl::ALTERNATE);
}

// The region is both the first source and the destination, so the caller's handle stays the same
// while its area grows.
void Unite(const vcl::HRGN& region, const vcl::HRGN& part)
{
    vcl::CombineRgn(region, region, part, vcl::RGN_OR);
}

// The rectangle with corners rounded by ellipses of Width x Height (clamped to the
// rectangle's size), as GDI's rounded-rectangle region: the two bands between the
// corners and the four corner ellipses.
vcl::HRGN RoundRectRegion(const vcl::TRect& r, int32_t width, int32_t height)
{
    // The size comes from a difference of device points and is negative where the mapping flips an
    // axis, hence the absolute value. The clamp keeps opposite corners from overlapping: a width
    // of 80 on a rectangle 50 wide becomes 50, and the corner ellipses then span the whole width.
    const int32_t w = std::min(std::abs(width), r.Right - r.Left);
    const int32_t h = std::min(std::abs(height), r.Bottom - r.Top);
    vcl::HRGN region = vcl::CreateRectRgn(r.Left + w / 2, r.Top, r.Right - w / 2, r.Bottom);
    Unite(region, vcl::CreateRectRgn(r.Left, r.Top + h / 2, r.Right, r.Bottom - h / 2));
    // Without a corner width the first band already covers the whole rectangle, and without a
    // corner height the second one does, so there are no corners to add.
    if (w <= 0 || h <= 0)
        return region;
    Unite(region, vcl::CreateEllipticRgn(r.Left, r.Top, r.Left + w, r.Top + h));
    Unite(region, vcl::CreateEllipticRgn(r.Right - w, r.Top, r.Right, r.Top + h));
    Unite(region, vcl::CreateEllipticRgn(r.Left, r.Bottom - h, r.Left + w, r.Bottom));
    Unite(region, vcl::CreateEllipticRgn(r.Right - w, r.Bottom - h, r.Right, r.Bottom));
    return region;
}

vcl::HRGN OutlineRegion(vcl::TCanvas* canvas, TFaceShape shape, const vcl::TRect& r, int32_t roundSize)
{
    // The barrel is converted point by point after its outline is computed in logical units; the
    // other shapes need only their two corners converted.
    if (shape == TFaceShape::fsBarrelCD)
        return PolygonRegion(canvas, BarrelOutline(r));
    vcl::TPoint corners[2] = {{r.Left, r.Top}, {r.Right, r.Bottom}};
    ToDevice(canvas, corners, 2);
    vcl::TRect device{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
    // A mapping with a flipped axis swaps top and bottom or left and right. The sizes computed in
    // RoundRectRegion need the edges in ascending order.
    NormalizeRect(device);
    switch (shape) {
    case TFaceShape::fsDoughnut:
    case TFaceShape::fsEllipse:
        return vcl::CreateEllipticRgnIndirect(device);
    case TFaceShape::fsRoundRect:
    case TFaceShape::fsRectCD: {
        // A length cannot be converted as a single point, since the mapping's origin would be
        // added to it. Converting two points and subtracting cancels the origin: at half scale
        // with origin 20,30 a rounding of 100 gives 20,30 and 70,80, hence 50 by 50.
        vcl::TPoint corner[2] = {{0, 0}, {roundSize, roundSize}};
        ToDevice(canvas, corner, 2);
        return RoundRectRegion(device, corner[1].X - corner[0].X, corner[1].Y - corner[0].Y);
    }
    default:
        return vcl::CreateRectRgnIndirect(device);
    }
}

} // namespace

std::vector<vcl::TPoint> BarrelOutline(const vcl::TRect& rect)
{
    const int32_t w = rect.Right - rect.Left;
    const int32_t h = rect.Bottom - rect.Top;
    if (w <= 0 || h <= 0)
        return {};
    const vcl::TPoint c = RectCenter(rect);
    // Half the length of the straight pieces along the long sides.
    const double longSide = std::max(w, h);
    const double shortSide = std::min(w, h);
    // By Pythagoras, with the circle's radius as hypotenuse and half the short side as one leg.
    // For a rectangle of 100 by 60 this is the square root of 2500 - 900, so 40, and the straight
    // pieces run from 10 to 90 when the rectangle starts at 0. A square gives 0, and the two arcs
    // then close to a circle.
    const double half = std::sqrt(longSide * longSide / 4 - shortSide * shortSide / 4);
    std::vector<vcl::TPoint> points;
    std::vector<vcl::TPoint> second;
    if (w > h) {
        // The straight pieces run along the top and the bottom side.
        const int32_t left = RoundOff((rect.Left + rect.Right) / 2.0 - half);
        const int32_t right = RoundOff((rect.Left + rect.Right) / 2.0 + half);
        // The right arc runs downwards and the left one upwards, so that appending them goes round
        // the figure once. With both in the same direction the joining lines would cross. For the
        // 100 by 60 rectangle the right arc goes from 90,0 through 100,30 to 90,60.
        points = ArcThrough({right, rect.Top}, {rect.Right, c.Y}, {right, rect.Bottom});
        second = ArcThrough({left, rect.Bottom}, {rect.Left, c.Y}, {left, rect.Top});
    } else {
        // The straight pieces run along the left and the right side.
        const int32_t top = RoundOff((rect.Top + rect.Bottom) / 2.0 - half);
        const int32_t bottom = RoundOff((rect.Top + rect.Bottom) / 2.0 + half);
        // Same circuit for a tall rectangle, and for a square, which also takes this branch: over
        // the top from left to right, then under the bottom from right to left.
        points = ArcThrough({rect.Left, top}, {c.X, rect.Top}, {rect.Right, top});
        second = ArcThrough({rect.Right, bottom}, {c.X, rect.Bottom}, {rect.Left, bottom});
    }
    points.insert(points.end(), second.begin(), second.end());
    return points;
}

void TFaceInfo::DrawFace(vcl::TCanvas& canvas, bool atOrigin, bool cross) const
{
    vcl::TRect margin;
    GetMarginRect(margin);
    vcl::TRect hole;
    GetPrintHoleRect(hole);
    if (atOrigin) {
        // The hole is moved first because it needs the margin rectangle's old corner; the next
        // line sets that corner to 0,0.
        vcl::OffsetRect(hole, -margin.Left, -margin.Top);
        vcl::OffsetRect(margin, -margin.Left, -margin.Top);
    }
    DrawOutline(canvas, FaceShape, margin, RoundSize);
    // Drawn after the outline, whose fill would otherwise cover the hole.
    if (HasHole())
        DrawOutline(canvas, HoleOutline(CenterShape), hole, 0);
    if (cross)
        DrawCross(canvas, HasHole() ? hole : margin);
}

void TFaceInfo::DrawCutLine(vcl::TCanvas& canvas, bool atOrigin) const
{
    // With no margin the cutting line would coincide with the outline that DrawFace draws.
    if (FaceMargin == 0)
        return;
    vcl::TRect face = FaceRect;
    vcl::TRect hole;
    GetHoleRect(hole);
    // The shift is that of the margin rectangle, not of the face's own corner, so the line fits a
    // DrawFace with atOrigin set. With a margin of 30 the face then starts at 30,30.
    if (atOrigin) {
        vcl::TRect margin;
        GetMarginRect(margin);
        vcl::OffsetRect(face, -margin.Left, -margin.Top);
        vcl::OffsetRect(hole, -margin.Left, -margin.Top);
    }
    DrawOutline(canvas, FaceShape, face, RoundSize);
    if (HasHole())
        DrawOutline(canvas, HoleOutline(CenterShape), hole, 0);
}

void TFaceInfo::DrawHole(vcl::TCanvas& canvas, bool atOrigin) const
{
    if (!HasHole())
        return;
    vcl::TRect hole;
    GetPrintHoleRect(hole);
    if (atOrigin)
        vcl::OffsetRect(hole, -hole.Left, -hole.Top);
    DrawOutline(canvas, HoleOutline(CenterShape), hole, 0);
}

vcl::HRGN TFaceInfo::CreateRegion(vcl::TCanvas* canvas, bool withHole) const
{
    vcl::TRect margin;
    GetMarginRect(margin);
    // Outline and hole are built with the same canvas argument, which puts both in the same units;
    // only then does the subtraction below cut the hole at the right place.
    vcl::HRGN region = OutlineRegion(canvas, FaceShape, margin, RoundSize);
    if (withHole && HasHole()) {
        vcl::TRect hole;
        GetPrintHoleRect(hole);
        vcl::CombineRgn(region, region, OutlineRegion(canvas, HoleOutline(CenterShape), hole, 0), vcl::RGN_DIFF);
    }
    return region;
}
