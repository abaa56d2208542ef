#pragma once
// TGrid: the grid of a label document, drawn over the face and snapped to by dragged
// objects. Coordinates are logical units relative to the face; the caller's canvas
// carries the mapping to its device (a draw site's scaler) and the pen.

#include "platform/core/Persistent.h"
#include "platform/core/Types.h"

#include <climits>
#include <cstdint>

namespace vcl {
class TCanvas;
}

class TGrid : public vcl::TPersistent {
    VCL_CLASS(TGrid, vcl::TPersistent)

    // The offset that answers "no snap" in an axis.
    static constexpr int32_t NoSnap = INT32_MAX;

    // Drawn as lines (true) or dots (false).
    bool LineShape() const { return FLineShape; }
    void SetLineShape(bool value) { FLineShape = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    // The grid spacing; drawing and snapping take a value below 1 as 1.
    int32_t Size() const { return FSize; }
    void SetSize(int32_t value) { FSize = value; }
    // Objects snap to the grid.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }

    // The distance from Point to the nearest grid point in each axis (halves go up for
    // positive coordinates); NoSnap in both axes when the grid is not enabled.
    vcl::TPoint GetSnapOffset(const vcl::TPoint& point) const;
    // When visible: lines (or one pixel in the pen colour at each grid point) from the
    // rectangle's top left corner, every Size units, inside the rectangle.
    void Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) const;

    // From another TGrid: every property.
    void Assign(const vcl::TPersistent* source) override;

private:
    int32_t Spacing() const;

    bool FLineShape = false;
    bool FVisible = false;
    int32_t FSize = 0;
    bool FEnabled = false;
};
