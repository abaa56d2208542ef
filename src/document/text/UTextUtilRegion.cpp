/*
 * Shifts a rectangle along one axis until a chosen side fits the region's boundary over the rows
 * or columns the two share. AlignRectInRegion cuts the region into one-pixel strips, and
 * InnermostEdge returns the edge that lies furthest inwards among them. The size of the rectangle
 * is kept, and the four public functions differ only in the side they pass.
 */
#include "document/text/UTextUtil.h"

#include <algorithm>
#include <optional>

namespace {

// The edge that Pick chooses among the one-pixel strips of the region from First to
// Last - 1 (rows or columns; only those within the region's box can meet it).
template <typename Strip, typename Edge, typename Better>
std::optional<int> InnermostEdge(const vcl::HRGN& region, int first, int last, Strip strip, Edge edge, Better better)
{
    // Stays empty when no strip meets the region, which tells the caller to leave the rectangle
    // where it is.
    std::optional<int> best;
    const vcl::HRGN piece = vcl::CreateRectRgn(0, 0, 0, 0);
    for (int i = first; i < last; ++i) {
        const vcl::TRect r = strip(i);
        // The one region object serves all strips: CombineRgn overwrites it with the intersection,
        // so it has to be set anew for each strip.
        vcl::SetRectRgn(piece, r.Left, r.Top, r.Right, r.Bottom);
        if (vcl::CombineRgn(piece, piece, region, vcl::RGN_AND) == vcl::NULLREGION)
            continue;
        vcl::TRect met;
        // Only the outer extent of the strip counts; gaps within it are ignored.
        vcl::GetRgnBox(piece, met);
        const int value = edge(met);
        if (!best || better(value, *best))
            best = value;
    }
    return best;
}

enum class TSide { Left, Right, Top, Bottom };

void AlignRectInRegion(const vcl::HRGN& region, const vcl::TRect& rect, vcl::TRect& result, TSide side)
{
    // Set before the early return, so a null or empty region gives back the rectangle unmoved.
    result = rect;
    vcl::TRect box;
    if (!region || vcl::GetRgnBox(region, box) == vcl::NULLREGION)
        return;
    const bool rows = side == TSide::Left || side == TSide::Right;
    // Limits the loop to strips that can meet the region. Rows 10 to 50 against a box from 20 to
    // 40 leave 20 to 39; without overlap first is not below last and the loop does not run.
    const int first = rows ? std::max(rect.Top, box.Top) : std::max(rect.Left, box.Left);
    const int last = rows ? std::min(rect.Bottom, box.Bottom) : std::min(rect.Right, box.Right);
    // A strip spans the whole box, not just the rectangle, so the edge is found even when the
    // rectangle lies beside the region.
    auto row = [&](int y) { return vcl::TRect{box.Left, y, box.Right, y + 1}; };
    auto column = [&](int x) { return vcl::TRect{x, box.Top, x + 1, box.Bottom}; };
    auto larger = [](int a, int b) { return a > b; };
    auto smaller = [](int a, int b) { return a < b; };
    std::optional<int> edge;
    switch (side) {
    case TSide::Left:
        // The largest left edge clears all the rows. If they start at 5, 9 and 7, the edge is 9,
        // and a rectangle with Left 2 moves by 7. Right and bottom take the smallest edge for the
        // same reason.
        edge = InnermostEdge(region, first, last, row, [](const vcl::TRect& r) { return r.Left; }, larger);
        if (edge)
            vcl::OffsetRect(result, *edge - rect.Left, 0);
        break;
    case TSide::Right:
        edge = InnermostEdge(region, first, last, row, [](const vcl::TRect& r) { return r.Right; }, smaller);
        if (edge)
            vcl::OffsetRect(result, *edge - rect.Right, 0);
        break;
    case TSide::Top:
        edge = InnermostEdge(region, first, last, column, [](const vcl::TRect& r) { return r.Top; }, larger);
        if (edge)
            vcl::OffsetRect(result, 0, *edge - rect.Top);
        break;
    case TSide::Bottom:
        edge = InnermostEdge(region, first, last, column, [](const vcl::TRect& r) { return r.Bottom; }, smaller);
        if (edge)
            vcl::OffsetRect(result, 0, *edge - rect.Bottom);
        break;
    }
}

} // namespace

void AlignRectLeftInRegion(const vcl::HRGN& region, const vcl::TRect& rect, vcl::TRect& result)
{
    AlignRectInRegion(region, rect, result, TSide::Left);
}

void AlignRectRightInRegion(const vcl::HRGN& region, const vcl::TRect& rect, vcl::TRect& result)
{
    AlignRectInRegion(region, rect, result, TSide::Right);
}

void AlignRectTopInRegion(const vcl::HRGN& region, const vcl::TRect& rect, vcl::TRect& result)
{
    AlignRectInRegion(region, rect, result, TSide::Top);
}

void AlignRectBottomInRegion(const vcl::HRGN& region, const vcl::TRect& rect, vcl::TRect& result)
{
    AlignRectInRegion(region, rect, result, TSide::Bottom);
}
