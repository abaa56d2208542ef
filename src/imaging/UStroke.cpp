/*
 * Holds an outline as two parallel streams, points and type bytes, and replays it on a canvas,
 * into a path or onto an 8-bit bitmap. The Set methods and AppendPath fill the streams; Emit,
 * SubdivideLines and DrawAntialiased walk them with the same grammar: a move starts a figure,
 * Bezier points come in triples that continue from the point before them, and a closing type leads
 * back to the figure's start. Curves are flattened into 63 samples, and samples that fall on the
 * same device point are dropped before drawing.
 */
#include "imaging/UStroke.h"

#include "imaging/UAALine.h"
#include "imaging/UTransformer.h"

#include "foundation/USupportUtil.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/Paths.h"
#include "platform/text/MathUtil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

VCL_DEFINE_CLASS(TStroke, "TStroke")

using vcl::TPoint;

namespace {

// The cubic Bezier constant for a quarter circle.
constexpr double QuarterCircleKappa = 0.5522847;
// Interior samples of a flattened Bezier; the end point follows them.
constexpr int BezierSteps = 63;
// The longest straight piece SubdivideLines leaves.
constexpr double SubdivisionLength = 8;

struct TBezierWeights {
    double W0, W1, W2, W3;
};

// The Bernstein weights of the interior samples, the same for every curve.
const std::array<TBezierWeights, BezierSteps - 1>& SampleWeights()
{
    // Computed on the first call and shared afterwards; the initialization of a local static is
    // thread-safe.
    static const std::array<TBezierWeights, BezierSteps - 1> weights = [] {
        std::array<TBezierWeights, BezierSteps - 1> w;
        // Runs over 1 to 62 and stores at j - 1: t = 0 is the point the curve starts from, and t =
        // 1 is added exactly by BezierSamples.
        for (int j = 1; j < BezierSteps; ++j) {
            const double t = double(j) / BezierSteps;
            const double m = 1 - t;
            w[j - 1] = {m * m * m, 3 * m * m * t, 3 * m * t * t, t * t * t};
        }
        return w;
    }();
    return weights;
}

// The flattened Bezier from P0 through the controls P1, P2 to P3: the 62 interior
// samples at t = j / 63, each coordinate rounded half to even, then P3. Short curves
// repeat samples.
std::array<TPoint, BezierSteps> BezierSamples(const TPoint& p0, const TPoint& p1, const TPoint& p2,
                                               const TPoint& p3)
{
    std::array<TPoint, BezierSteps> samples;
    const std::array<TBezierWeights, BezierSteps - 1>& weights = SampleWeights();
    for (int j = 0; j < BezierSteps - 1; ++j) {
        const TBezierWeights& w = weights[static_cast<size_t>(j)];
        samples[static_cast<size_t>(j)] = {
            static_cast<int32_t>(vcl::Round(w.W0 * p0.X + w.W1 * p1.X + w.W2 * p2.X + w.W3 * p3.X)),
            static_cast<int32_t>(vcl::Round(w.W0 * p0.Y + w.W1 * p1.Y + w.W2 * p2.Y + w.W3 * p3.Y))};
    }
    // The end point is copied rather than computed, so the next segment joins without a rounding
    // gap.
    samples[BezierSteps - 1] = p3;
    return samples;
}

TPoint ToDevice(vcl::HDC dc, TPoint p)
{
    vcl::LPtoDP(dc, &p, 1);
    return p;
}

// Calls Visit(sample, device point) for each sample of the Bezier from From through
// Controls[0], Controls[1] to Controls[2], leaving out a sample that repeats the one before
// it or lands on the same device point.
template <typename TVisit>
void ForEachDistinctSample(vcl::HDC dc, const TPoint& from, const TPoint* controls, TVisit visit)
{
    // The starting point counts as already visited, so a curve that stays on one device pixel
    // produces no call at all.
    TPoint previous = from;
    TPoint last = ToDevice(dc, from);
    for (const TPoint& sample : BezierSamples(from, controls[0], controls[1], controls[2])) {
        // Comparing the logical samples first saves a conversion for exact repeats.
        if (sample == previous)
            continue;
        previous = sample;
        const TPoint device = ToDevice(dc, sample);
        if (device == last)
            continue;
        visit(sample, device);
        // Moves on just with a visited sample, so each one is compared with the last point really
        // drawn.
        last = device;
    }
}

// The point list SubdivideLines builds.
struct TPathBuilder {
    // Parallel to Types: Add appends to both, so index i describes one point.
    std::vector<TPoint> Points;
    std::vector<uint8_t> Types;

    void Add(const TPoint& p, uint8_t type)
    {
        Points.push_back(p);
        Types.push_back(type);
    }
    // The points of the segment From -> To at 8, 16, ... units from From, strictly
    // before To, as line-tos.
    void AddInterior(const TPoint& from, const TPoint& to)
    {
        const double dx = double(to.X) - from.X;
        const double dy = double(to.Y) - from.Y;
        const double length = std::hypot(dx, dy);
        const double pieces = length / SubdivisionLength;
        // From (0,0) to (20,0) the length is 20 and pieces is 2.5, so k = 1 gives x = 8, k = 2
        // gives 16, and k = 3 stops at 24. A length of zero skips the loop, and with it the
        // division by zero pieces.
        for (int64_t k = 1; double(k) * SubdivisionLength < length; ++k)
            Add({static_cast<int32_t>(vcl::Round(from.X + double(k) * dx / pieces)),
                 static_cast<int32_t>(vcl::Round(from.Y + double(k) * dy / pieces))},
                ptLineTo);
    }
};

} // namespace

// The type stream has one byte per point, so its size is the number of points.
int32_t TStroke::GetCount() const
{
    return static_cast<int32_t>(const_cast<vcl::TMemoryStream&>(FTypes).Size());
}

// Resizes both streams together, which keeps them parallel. A negative count is taken as 0.
// Resizing can move the memory, so pointers and spans taken earlier must not be used afterwards.
void TStroke::SetCount(int32_t count)
{
    count = std::max(count, 0);
    FPoints.SetSize(int64_t(count) * int64_t(sizeof(TPoint)));
    FTypes.SetSize(count);
}

// The index is not checked: it must be below GetCount(), and the pointer holds until the next
// SetCount.
TPoint* TStroke::GetPointPtr(int32_t index)
{
    return reinterpret_cast<TPoint*>(FPoints.Memory()) + index;
}

const TPoint* TStroke::GetPointPtr(int32_t index) const
{
    return reinterpret_cast<const TPoint*>(FPoints.Memory()) + index;
}

uint8_t* TStroke::GetTypePtr(int32_t index)
{
    return reinterpret_cast<uint8_t*>(FTypes.Memory()) + index;
}

const uint8_t* TStroke::GetTypePtr(int32_t index) const
{
    return reinterpret_cast<const uint8_t*>(FTypes.Memory()) + index;
}

std::span<TPoint> TStroke::Points()
{
    const int32_t count = GetCount();
    // An empty stroke yields an empty span without forming a pointer into a stream that holds
    // nothing.
    return count == 0 ? std::span<TPoint>() : std::span<TPoint>(GetPointPtr(0), size_t(count));
}

std::span<const TPoint> TStroke::Points() const
{
    const int32_t count = GetCount();
    return count == 0 ? std::span<const TPoint>() : std::span<const TPoint>(GetPointPtr(0), size_t(count));
}

std::span<const uint8_t> TStroke::Types() const
{
    const int32_t count = GetCount();
    return count == 0 ? std::span<const uint8_t>() : std::span<const uint8_t>(GetTypePtr(0), size_t(count));
}

void TStroke::AddPoint(int32_t x, int32_t y, uint8_t type)
{
    const int32_t index = GetCount();
    SetCount(index + 1);
    *GetPointPtr(index) = {x, y};
    *GetTypePtr(index) = type;
}

void TStroke::Assign(const vcl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TStroke*>(source);
    // A source that is not a stroke is ignored and leaves the points as they are; so is assigning
    // a stroke to itself.
    if (!other || other == this)
        return;
    const int32_t count = other->GetCount();
    SetCount(count);
    if (count > 0) {
        std::memcpy(GetPointPtr(0), other->GetPointPtr(0), size_t(count) * sizeof(TPoint));
        std::memcpy(GetTypePtr(0), other->GetTypePtr(0), size_t(count));
    }
}

// Spans the stored points, Bezier controls included, so the result can be larger than the visible
// curve. Right and Bottom are the largest coordinates themselves, not one beyond. An empty stroke
// gives a zero rectangle.
void TStroke::GetBounds(vcl::TRect& rect) const
{
    rect = {};
    const std::span<const TPoint> points = Points();
    if (points.empty())
        return;
    rect = {points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
        rect.Left = std::min(rect.Left, p.X);
        rect.Top = std::min(rect.Top, p.Y);
        rect.Right = std::max(rect.Right, p.X);
        rect.Bottom = std::max(rect.Bottom, p.Y);
    }
}

void TStroke::SetRect(const vcl::TRect& rect)
{
    Clear();
    AddPoint(rect.Left, rect.Top, ptMoveTo);
    AddPoint(rect.Right, rect.Top, ptLineTo);
    AddPoint(rect.Right, rect.Bottom, ptLineTo);
    // The closing type implies the fourth side, back to the first point, so that point is not
    // stored twice.
    AddPoint(rect.Left, rect.Bottom, ptLineToClose);
}

void TStroke::SetEllipse(const vcl::TRect& rect)
{
    const int32_t l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    // Summed in 64 bits, because two large 32-bit coordinates could overflow before the halving.
    const auto cx = static_cast<int32_t>((int64_t(l) + r) / 2);
    const auto cy = static_cast<int32_t>((int64_t(t) + b) / 2);
    // The constant applies to the radius, hence the half of the width: a width of 100 gives about
    // 27.6 as the distance of the control points from the axis.
    const int32_t kx = RoundOff(double(int64_t(r) - l) * QuarterCircleKappa / 2);
    const int32_t ky = RoundOff(double(int64_t(b) - t) * QuarterCircleKappa / 2);
    const TPoint curve[12] = {
        {r, cy - ky}, {cx + kx, t}, {cx, t},       // to the top
        {cx - kx, t}, {l, cy - ky}, {l, cy},       // to the left
        {l, cy + ky}, {cx - kx, b}, {cx, b},       // to the bottom
        {cx + kx, b}, {r, cy + ky}, {r, cy},       // back to the right
    };
    Clear();
    // Starts at the rightmost point; four triples follow, one per quarter, the last ending where
    // the figure began.
    AddPoint(r, cy, ptMoveTo);
    for (int i = 0; i < 12; ++i)
        AddPoint(curve[i].X, curve[i].Y, i == 11 ? ptBezierClose : ptBezier);
}

void TStroke::SetRoundRect(const vcl::TRect& rect, int32_t diameter)
{
    const int32_t l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    // The corner radius. For a diameter of 20 it is 10, and c, the distance of the controls from
    // the arc's ends, is about 5.5.
    const int32_t h = diameter / 2;
    const int32_t c = RoundOff(double(diameter) * QuarterCircleKappa / 2);
    struct TEntry {
        int32_t X, Y;
        uint8_t Type;
    };
    // Runs from the right end of the top right corner over the top, left and bottom edges. Each
    // arc's end point is repeated as a line-to before the straight edge, and the last entry
    // returns to the first point to close the figure.
    const TEntry path[21] = {
        {r, t + h, ptMoveTo},
        {r, t + h - c, ptBezier}, {r - h + c, t, ptBezier}, {r - h, t, ptBezier},
        {r - h, t, ptLineTo}, {l + h, t, ptLineTo},
        {l + h - c, t, ptBezier}, {l, t + h - c, ptBezier}, {l, t + h, ptBezier},
        {l, t + h, ptLineTo}, {l, b - h, ptLineTo},
        {l, b - h + c, ptBezier}, {l + h - c, b, ptBezier}, {l + h, b, ptBezier},
        {l + h, b, ptLineTo}, {r - h, b, ptLineTo},
        {r - h + c, b, ptBezier}, {r, b - h + c, ptBezier}, {r, b - h, ptBezier},
        {r, b - h, ptLineTo},
        {r, t + h, ptLineToClose},
    };
    Clear();
    for (const TEntry& e : path)
        AddPoint(e.X, e.Y, e.Type);
}

void TStroke::AppendPath(vcl::HDC dc)
{
    // The NT family returns full 32-bit coordinates; nothing needs sign-extending.
    const int count = vcl::GetPath(dc, nullptr, nullptr, 0);
    // GetPath gives 0 for an empty path and -1 on failure; in both cases there is nothing to
    // append.
    if (count <= 0)
        return;
    std::vector<TPoint> points(static_cast<size_t>(count));
    std::vector<uint8_t> types(static_cast<size_t>(count));
    // Read into local buffers first, so a failed or differing second call leaves the stroke
    // untouched.
    if (vcl::GetPath(dc, points.data(), types.data(), count) != count)
        return;
    const int32_t first = GetCount();
    SetCount(first + count);
    std::memcpy(GetPointPtr(first), points.data(), size_t(count) * sizeof(TPoint));
    std::memcpy(GetTypePtr(first), types.data(), size_t(count));
}

// Draws with curves flattened to line pieces; MakePath inherits this, while MakeCurvedPath calls
// Emit for true curves.
void TStroke::Draw(vcl::TCanvas& canvas)
{
    Emit(canvas, true);
}

void TStroke::Emit(vcl::TCanvas& canvas, bool flattenCurves)
{
    const vcl::HDC dc = canvas.Handle();
    const int32_t count = GetCount();
    // An empty stroke still issues a zero-length figure at 0,0.
    if (count == 0) {
        vcl::MoveToEx(dc, 0, 0, nullptr);
        vcl::LineTo(dc, 0, 0);
        vcl::CloseFigure(dc);
        return;
    }
    const TPoint* p = GetPointPtr(0);
    const uint8_t* type = GetTypePtr(0);
    // Stands in as the figure's start for a stroke that does not begin with a move.
    TPoint start = p[0];
    int32_t i = 0;
    while (i < count) {
        switch (type[i]) {
        case ptMoveTo:
            start = p[i];
            vcl::MoveToEx(dc, p[i].X, p[i].Y, nullptr);
            ++i;
            break;
        case ptLineTo: {
            // Gathers a run of line-tos into one PolylineTo, which continues from the current
            // position. A closing line has its own type and so ends the run.
            int32_t end = i;
            while (end < count && type[end] == ptLineTo)
                ++end;
            vcl::PolylineTo(dc, p + i, end - i);
            i = end;
            break;
        }
        case ptLineToClose:
            vcl::LineTo(dc, p[i].X, p[i].Y);
            // Drawn explicitly because CloseFigure works just inside a path bracket; when Draw
            // goes straight to the canvas, this line is what closes the outline.
            vcl::LineTo(dc, start.X, start.Y);
            vcl::CloseFigure(dc);
            ++i;
            break;
        case ptBezier: {
            // With 5 points and i at 3, two points remain, too few for a curve, so the walk ends
            // here.
            if (count - i < 3) { // a triple cut short
                vcl::CloseFigure(dc);
                return;
            }
            if (flattenCurves)
                ForEachDistinctSample(dc, i > 0 ? p[i - 1] : start, p + i,
                                      [dc](const TPoint& sample, const TPoint&) { vcl::LineTo(dc, sample.X, sample.Y); });
            else
                vcl::PolyBezierTo(dc, p + i, 3);
            // The third point's type decides about closing; the types of the first two are taken
            // to be plain Bezier points.
            if (type[i + 2] == ptBezierClose) {
                vcl::LineTo(dc, start.X, start.Y);
                vcl::CloseFigure(dc);
            }
            i += 3;
            break;
        }
        // An unknown type, or a closing Bezier point where a triple should start, ends the whole
        // output, as its length cannot be told.
        default:
            vcl::CloseFigure(dc);
            return;
        }
    }
}

// Leaves the path selected in the DC for the caller to stroke, fill or read. BeginPath discards a
// path that was there before.
void TStroke::MakePath(vcl::TCanvas& canvas)
{
    const vcl::HDC dc = canvas.Handle();
    vcl::BeginPath(dc);
    Draw(canvas);
    vcl::EndPath(dc);
}

void TStroke::MakeCurvedPath(vcl::TCanvas& canvas)
{
    const vcl::HDC dc = canvas.Handle();
    vcl::BeginPath(dc);
    // Curves go in as Bezier segments, so reading the path back with AppendPath returns curve
    // points instead of samples.
    Emit(canvas, false);
    vcl::EndPath(dc);
}

void TStroke::SubdivideLines()
{
    const int32_t count = GetCount();
    if (count == 0)
        return;
    const TPoint* p = GetPointPtr(0);
    const uint8_t* type = GetTypePtr(0);
    // Built apart from the streams, since p and type point into them and must stay valid until the
    // walk is over.
    TPathBuilder path;
    path.Points.reserve(size_t(count) * 2);
    path.Types.reserve(size_t(count) * 2);
    TPoint previous = p[0];
    TPoint start = p[0];
    for (int32_t i = 0; i < count; ++i) {
        switch (type[i]) {
        case ptMoveTo:
            path.Add(p[i], ptMoveTo);
            start = previous = p[i];
            break;
        case ptLineTo:
            path.AddInterior(previous, p[i]);
            path.Add(p[i], ptLineTo);
            previous = p[i];
            break;
        case ptLineToClose:
            path.AddInterior(previous, p[i]);
            path.Add(p[i], ptLineTo);
            // The implied closing side is divided too, and the last point added takes over the
            // closing type. With p[i] at (20,0) and the start at (0,0) this adds (12,0) and (4,0),
            // and (4,0) closes. When p[i] is within 8 units of the start nothing is added, and
            // p[i] itself closes.
            path.AddInterior(p[i], start);
            path.Types.back() = ptLineToClose;
            previous = start;
            break;
        case ptBezier: {
            // A triple is copied unchanged; the minimum keeps a cut-off one at the end inside the
            // array.
            const int32_t last = std::min(i + 2, count - 1);
            for (; i <= last; ++i)
                path.Add(p[i], type[i]);
            // The inner loop has stepped past the triple and the outer loop will add one more, so
            // i goes back to its last point.
            --i;
            previous = p[i];
            break;
        }
        default:
            path.Add(p[i], type[i]);
            previous = p[i];
            break;
        }
    }
    const auto newCount = static_cast<int32_t>(path.Points.size());
    // From here on p and type may point to released memory; the new points come from the builder.
    SetCount(newCount);
    std::memcpy(GetPointPtr(0), path.Points.data(), size_t(newCount) * sizeof(TPoint));
    std::memcpy(GetTypePtr(0), path.Types.data(), size_t(newCount));
}

void TStroke::DrawAntialiased(vcl::TBitmap& bitmap)
{
    const int32_t count = GetCount();
    // The alpha map is written for 8-bit bitmaps of at least one pixel; for others nothing is
    // drawn.
    if (count == 0 || bitmap.PixelFormat() != vcl::TPixelFormat::pf8bit || bitmap.Width() < 1 ||
        bitmap.Height() < 1)
        return;
    // The DC first: asking for it may give the bitmap pixels of its own, and the
    // writer keeps the scan-line addresses.
    const vcl::HDC dc = bitmap.Canvas()->Handle();
    TAALineAlphaMap map;
    map.SetBitmap(&bitmap);
    const TPoint* p = GetPointPtr(0);
    const uint8_t* type = GetTypePtr(0);
    // The map works in bitmap pixels, so points pass through the canvas's mapping before they
    // reach it.
    TPoint start = ToDevice(dc, p[0]);
    auto lineAndDot = [&map](const TPoint& device) {
        map.LineTo(device.X, device.Y);
        map.PutDot(device.X, device.Y);
    };
    for (int32_t i = 0; i < count; ++i) {
        switch (type[i]) {
        case ptMoveTo:
            start = ToDevice(dc, p[i]);
            map.MoveTo(start.X, start.Y);
            break;
        case ptLineTo:
            lineAndDot(ToDevice(dc, p[i]));
            break;
        case ptLineToClose:
            lineAndDot(ToDevice(dc, p[i]));
            lineAndDot(start);
            break;
        case ptBezier: {
            if (count - i < 3)
                return;
            // As in Emit, the curve continues from the point stored before it. Samples are taken
            // in logical units and converted one by one, so repeated pixels are not drawn twice in
            // succession.
            const TPoint& from = i > 0 ? p[i - 1] : p[0];
            const TPoint first = ToDevice(dc, from);
            map.PutDot(first.X, first.Y);
            ForEachDistinctSample(dc, from, p + i, [&](const TPoint&, const TPoint& device) { lineAndDot(device); });
            if (type[i + 2] == ptBezierClose)
                lineAndDot(start);
            // The loop's own increment supplies the third step over the triple.
            i += 2;
            break;
        }
        default:
            return;
        }
    }
}

void Transform(TTransformer& transformer, TStroke& stroke)
{
    // Works in place on the coordinates and leaves the types alone. Control points are moved like
    // the others, which for an affine mapping gives exactly the mapped curve.
    transformer.Transform(stroke.Points());
}
