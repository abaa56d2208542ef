/*
 * Holds a grid's settings, draws it as lines or single pixels, and computes the offset that moves
 * a point onto it. Snapping depends on Enabled and drawing on Visible, independently, and both
 * step by Spacing. Snapping counts from coordinate 0, whereas drawing counts from the rectangle's
 * top left corner.
 */
#include "document/draw/UGrid.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>

const vcl::TClassInfo& TGrid::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TGrid>, QStringLiteral("TGrid"), [](auto& p) {
        p.Boolean(QStringLiteral("LineShape"), &TGrid::LineShape, &TGrid::SetLineShape);
        p.Boolean(QStringLiteral("Visible"), &TGrid::Visible, &TGrid::SetVisible);
        p.Integer(QStringLiteral("Size"), &TGrid::Size, &TGrid::SetSize);
        p.Boolean(QStringLiteral("Enabled"), &TGrid::Enabled, &TGrid::SetEnabled);
    });
    return info;
}

int32_t TGrid::Spacing() const
{
    // A stored size of 0 or less counts as 1; otherwise SnapAxis could divide by zero and the
    // loops in Draw would not advance.
    return std::max<int32_t>(FSize, 1);
}

namespace {

// The offset from V to the nearest multiple of Size; both sides of the sum stay in range.
int32_t SnapAxis(int32_t v, int32_t size)
{
    const int64_t half = size / 2;
    // With size 10, 17 gives 10 * (22 / 10) - 17 = 3, and 14 gives 10 * (19 / 10) - 14 = -4.
    return static_cast<int32_t>(size * ((v + half) / size) - v);
}

} // namespace

vcl::TPoint TGrid::GetSnapOffset(const vcl::TPoint& point) const
{
    // Zero would not do here, as it is the result for a point already on the grid.
    if (!FEnabled)
        return {NoSnap, NoSnap};
    const int32_t size = Spacing();
    return {SnapAxis(point.X, size), SnapAxis(point.Y, size)};
}

void TGrid::Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) const
{
    if (!FVisible)
        return;
    const int32_t size = Spacing();
    if (FLineShape) {
        // The 64-bit counter lets the last step pass Right without overflowing.
        for (int64_t x = rect.Left; x < rect.Right; x += size) {
            canvas.MoveTo(static_cast<int>(x), rect.Top);
            canvas.LineTo(static_cast<int>(x), rect.Bottom);
        }
        for (int64_t y = rect.Top; y < rect.Bottom; y += size) {
            canvas.MoveTo(rect.Left, static_cast<int>(y));
            canvas.LineTo(rect.Right, static_cast<int>(y));
        }
        return;
    }
    const vcl::TColor color = canvas.Pen()->Color();
    for (int64_t y = rect.Top; y < rect.Bottom; y += size)
        for (int64_t x = rect.Left; x < rect.Right; x += size)
            canvas.SetPixels(static_cast<int>(x), static_cast<int>(y), color);
}

void TGrid::Assign(const vcl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TGrid*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    FLineShape = other->FLineShape;
    FVisible = other->FVisible;
    FSize = other->FSize;
    FEnabled = other->FEnabled;
}
