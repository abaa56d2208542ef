#pragma once
// TStroke: the vector path of the layout objects (outlines of rectangles, rounded
// rectangles and ellipses, text frames, glyph outlines) and the input of the
// transformers. A list of points in logical units, each with a point type of the
// GDI path model:
//   6 move-to (starts a figure), 2 line-to, 3 line-to and close the figure,
//   4 Bezier point (in triples: control 1, control 2, end),
//   5 end of a Bezier triple and close the figure.
// A stroke is emitted into a device context, rebuilt with short straight pieces so
// that it bends smoothly under a distortion, or rasterised as anti-aliased lines
// into an 8-bit alpha map. It is never stored; its owners rebuild it.

#include "platform/core/MemoryStream.h"
#include "platform/core/Persistent.h"
#include "platform/core/Types.h"
#include "platform/graphics/DeviceContext.h"

#include <cstdint>
#include <span>

namespace vcl {
class TBitmap;
class TCanvas;
}
class TTransformer;

inline constexpr uint8_t ptMoveTo = 6;
inline constexpr uint8_t ptLineTo = 2;
inline constexpr uint8_t ptLineToClose = 3;
inline constexpr uint8_t ptBezier = 4;
inline constexpr uint8_t ptBezierClose = 5;

class TStroke : public vcl::TPersistent {
    VCL_CLASS(TStroke, vcl::TPersistent)

    TStroke() = default;

    int32_t GetCount() const;
    // Sizes both lists to Count points (a negative count counts as 0); new entries are undefined.
    void SetCount(int32_t count);
    void Clear() { SetCount(0); }
    // The address of point Index and of its type, valid until the next size change.
    vcl::TPoint* GetPointPtr(int32_t index);
    const vcl::TPoint* GetPointPtr(int32_t index) const;
    uint8_t* GetTypePtr(int32_t index);
    const uint8_t* GetTypePtr(int32_t index) const;
    // All points, as the transformers take them.
    std::span<vcl::TPoint> Points();
    std::span<const vcl::TPoint> Points() const;
    std::span<const uint8_t> Types() const;
    void AddPoint(int32_t x, int32_t y, uint8_t type);

    // Copies another stroke; any other source is ignored.
    void Assign(const vcl::TPersistent* source) override;

    // The smallest rectangle holding every point (Right and Bottom are the largest
    // coordinates); all 0 for a stroke without points.
    void GetBounds(vcl::TRect& rect) const;

    // Replace the whole path by a closed rectangle, an ellipse of four Bezier
    // quarters starting at the right and running upward, or a rectangle with
    // rounded corners of Diameter.
    void SetRect(const vcl::TRect& rect);
    void SetEllipse(const vcl::TRect& rect);
    void SetRoundRect(const vcl::TRect& rect, int32_t diameter);

    // Appends the DC's closed path (GetPath) with its point types.
    void AppendPath(vcl::HDC dc);
    // Emits the path on the canvas's DC: moves, polylines, flattened Beziers and
    // closed figures. An unknown point type closes the figure and ends the path.
    virtual void Draw(vcl::TCanvas& canvas);
    // BeginPath, Draw, EndPath: the canvas's DC then holds the stroke as its path.
    void MakePath(vcl::TCanvas& canvas);
    // As MakePath, but every Bezier stays a curve in the DC's path. A pen stroked along
    // it follows the curves as the stroker flattens them (to a small part of a device
    // pixel) instead of 63 chords each: a band of far fewer elements.
    void MakeCurvedPath(vcl::TCanvas& canvas);
    // Rewrites every straight segment as pieces of at most 8 units; curves stay.
    void SubdivideLines();
    // Rasterises the path as anti-aliased lines into an 8-bit bitmap whose canvas maps
    // the stroke's logical coordinates; other bitmaps are left unchanged.
    void DrawAntialiased(vcl::TBitmap& bitmap);

private:
    // Draw's emission; FlattenCurves cuts each Bezier into its samples, else it is
    // emitted as a curve.
    void Emit(vcl::TCanvas& canvas, bool flattenCurves);

    vcl::TMemoryStream FPoints; // 8 bytes per point: X, Y
    vcl::TMemoryStream FTypes;  // 1 byte per point
};

// Moves every point of the stroke through the transformer, in point order.
void Transform(TTransformer& transformer, TStroke& stroke);
