/*
 * Sets and reads the mapping between logical and device coordinates held in a device context's
 * State, and converts points and rectangles through it. The extent setters take effect only in the
 * isotropic and anisotropic modes, and then run AdjustIsotropic, which may shrink the viewport
 * extent. For an isotropic mapping, set the window extent before the viewport extent, because a
 * shrunken viewport is not restored. The handle must not be null.
 */
#include "platform/graphics/Mapping.h"

#include <cstdlib>

namespace vcl {

namespace {

// Under MM_ISOTROPIC the axis with the larger scale takes the smaller one's scale.
void AdjustIsotropic(TDCState& s)
{
    if (s.MapMode != MM_ISOTROPIC)
        return;
    // The divisions need non-zero window extents, which the setters ensure by refusing 0.
    const double sx = std::abs(static_cast<double>(s.ViewportExt.cx) / s.WindowExt.cx);
    const double sy = std::abs(static_cast<double>(s.ViewportExt.cy) / s.WindowExt.cy);
    if (sx < sy) {
        // Window 100 x 100 with viewport 200 x 400 has scales 2 and 4, so the viewport height
        // becomes 100 * 200 / 100 = 200. The product is 64-bit to avoid overflow. The old sign,
        // which gives the axis direction, is kept, and the minimum of 1 stops the extent from
        // reaching 0.
        const int cy = static_cast<int>(std::abs(static_cast<int64_t>(s.WindowExt.cy) * s.ViewportExt.cx / s.WindowExt.cx));
        s.ViewportExt.cy = s.ViewportExt.cy < 0 ? -std::max(cy, 1) : std::max(cy, 1);
    } else if (sy < sx) {
        const int cx = static_cast<int>(std::abs(static_cast<int64_t>(s.WindowExt.cx) * s.ViewportExt.cy / s.WindowExt.cy));
        s.ViewportExt.cx = s.ViewportExt.cx < 0 ? -std::max(cx, 1) : std::max(cx, 1);
    }
}

} // namespace

int SetMapMode(HDC dc, int mode)
{
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return 0;
    TDCState& s = dc->State;
    const int old = s.MapMode;
    s.MapMode = mode;
    if (mode == MM_TEXT) {
        s.WindowExt = TSize{1, 1};
        s.ViewportExt = TSize{1, 1};
    } else if (old == MM_TEXT) {
        // Switching from MM_TEXT keeps the one-to-one scale until extents are set.
        s.WindowExt = TSize{1, 1};
        s.ViewportExt = TSize{1, 1};
    }
    // Matters when going from anisotropic to isotropic, where the extents are kept and may have
    // uneven scales.
    AdjustIsotropic(s);
    return old;
}

int GetMapMode(HDC dc)
{
    return dc->State.MapMode;
}

bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* previous)
{
    if (previous)
        *previous = dc->State.WindowOrg;
    dc->State.WindowOrg = TPoint{x, y};
    return true;
}

bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous)
{
    if (previous)
        *previous = dc->State.ViewportOrg;
    dc->State.ViewportOrg = TPoint{x, y};
    return true;
}

bool OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* previous)
{
    const TPoint o = dc->State.WindowOrg;
    return SetWindowOrgEx(dc, o.X + dx, o.Y + dy, previous);
}

bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* previous)
{
    const TPoint o = dc->State.ViewportOrg;
    return SetViewportOrgEx(dc, o.X + dx, o.Y + dy, previous);
}

bool SetWindowExtEx(HDC dc, int cx, int cy, TSize* previous)
{
    TDCState& s = dc->State;
    // Filled in even when the new extent is then ignored or refused.
    if (previous)
        *previous = s.WindowExt;
    // In MM_TEXT the new extent is ignored, yet the call reports success.
    if (s.MapMode != MM_ISOTROPIC && s.MapMode != MM_ANISOTROPIC)
        return true;
    if (cx == 0 || cy == 0)
        return false;
    s.WindowExt = TSize{cx, cy};
    AdjustIsotropic(s);
    return true;
}

bool SetViewportExtEx(HDC dc, int cx, int cy, TSize* previous)
{
    TDCState& s = dc->State;
    if (previous)
        *previous = s.ViewportExt;
    if (s.MapMode != MM_ISOTROPIC && s.MapMode != MM_ANISOTROPIC)
        return true;
    if (cx == 0 || cy == 0)
        return false;
    s.ViewportExt = TSize{cx, cy};
    // With window 1 x 1, a viewport of 300 x 200 becomes 200 x 200 here, and setting the window to
    // 300 x 200 afterwards gives 200 x 133. With the window set first, the viewport stays 300 x
    // 200.
    AdjustIsotropic(s);
    return true;
}

bool GetWindowOrgEx(HDC dc, TPoint* point)
{
    *point = dc->State.WindowOrg;
    return true;
}

bool GetViewportOrgEx(HDC dc, TPoint* point)
{
    *point = dc->State.ViewportOrg;
    return true;
}

bool GetWindowExtEx(HDC dc, TSize* size)
{
    *size = dc->State.WindowExt;
    return true;
}

bool GetViewportExtEx(HDC dc, TSize* size)
{
    *size = dc->State.ViewportExt;
    return true;
}

bool LPtoDP(HDC dc, TPoint* points, int count)
{
    for (int i = 0; i < count; ++i) {
        const QPoint p = dc->ToDevicePoint(points[i]);
        points[i] = TPoint{p.x(), p.y()};
    }
    return true;
}

bool DPtoLP(HDC dc, TPoint* points, int count)
{
    for (int i = 0; i < count; ++i)
        points[i] = dc->ToLogicalPoint(QPoint(points[i].X, points[i].Y));
    return true;
}

bool LPtoDP(HDC dc, TRect& rect)
{
    // The two corners are converted separately and not reordered, so a mapping that flips an axis
    // can leave Top greater than Bottom.
    TPoint corners[2] = {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}};
    LPtoDP(dc, corners, 2);
    rect = TRect{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
    return true;
}

bool DPtoLP(HDC dc, TRect& rect)
{
    TPoint corners[2] = {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}};
    DPtoLP(dc, corners, 2);
    rect = TRect{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
    return true;
}

} // namespace vcl
