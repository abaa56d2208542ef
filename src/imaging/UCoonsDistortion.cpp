/*
 * Maps integer points through four boundary curves: a point becomes fractions of the source
 * rectangle, the curves are evaluated at those fractions, and the results are blended into one
 * point of the unit square and scaled to the destination rectangle. Changes to counts and points
 * raise FNeedsPrepare; Prepare then derives the segment parameters and corners that Evaluate and
 * MapPoint read, so both transform entries test IsReady and call Prepare first. The Points, Params
 * and Flags of a curve have equal lengths, which SetCount maintains. The binary block carries ID,
 * points and flags, but not the rectangles.
 */
#include "imaging/UCoonsDistortion.h"

#include "imaging/UCurveUtil.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ExtendedFloat.h"
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

VCL_DEFINE_CLASS(TCoonsDistortion, "TCoonsDistortion")

void TCoonsDistortion::DefineProperties(vcl::TFiler& filer)
{
    inherited::DefineProperties(filer);
    filer.DefineBinaryProperty(
        QStringLiteral("Data"), [this](vcl::TStream& s) { ReadData(s); }, [this](vcl::TStream& s) { WriteData(s); },
        true);
}

namespace {

using vcl::DoubleToExtended;
using vcl::ExtendedToDouble;
using vcl::TExtended80;

constexpr int32_t HeaderSize = 32;
// Two 10-byte floats. The flag byte of a point is stored apart from it, so block sizes are
// computed with PointSize + 1.
constexpr int32_t PointSize = 20;

[[noreturn]] void RaiseReadError()
{
    throw vcl::EReadError(QStringLiteral("ストリームからの読み込みエラー"));
}

// Shifting keeps the stored order independent of the host's: 0x01020304 becomes 04 03 02 01.
void PutUInt32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetUInt32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// D1, D2 and D3 are numbers and go low byte first; D4 is a byte array and is copied as it stands.
// GetGuid must mirror this layout.
void PutGuid(uint8_t* at, const vcl::TGUID& guid)
{
    PutUInt32(at, guid.D1);
    at[4] = static_cast<uint8_t>(guid.D2);
    at[5] = static_cast<uint8_t>(guid.D2 >> 8);
    at[6] = static_cast<uint8_t>(guid.D3);
    at[7] = static_cast<uint8_t>(guid.D3 >> 8);
    std::memcpy(at + 8, guid.D4, 8);
}

vcl::TGUID GetGuid(const uint8_t* at)
{
    vcl::TGUID guid;
    guid.D1 = GetUInt32(at);
    guid.D2 = static_cast<uint16_t>(at[4] | at[5] << 8);
    guid.D3 = static_cast<uint16_t>(at[6] | at[7] << 8);
    std::memcpy(guid.D4, at + 8, 8);
    return guid;
}

// Reads or writes a block that may exceed what one stream call takes.
void ReadAll(vcl::TStream& stream, uint8_t* data, size_t size)
{
    // The chunk count is a 32-bit integer, so a larger block goes in steps of 1 GiB: 3 GiB take
    // three calls. A size of 0 makes no call.
    while (size > 0) {
        const auto chunk = static_cast<int32_t>(std::min<size_t>(size, 1 << 30));
        stream.ReadBuffer(data, chunk);
        data += chunk;
        size -= static_cast<size_t>(chunk);
    }
}

void WriteAll(vcl::TStream& stream, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const auto chunk = static_cast<int32_t>(std::min<size_t>(size, 1 << 30));
        stream.WriteBuffer(data, chunk);
        data += chunk;
        size -= static_cast<size_t>(chunk);
    }
}

TExtPoint Midpoint(const TExtPoint& a, const TExtPoint& b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

} // namespace

// The sides are subtracted in 64 bits because a rectangle from -2000000000 to 2000000000 is wider
// than a 32-bit integer holds. The reciprocals read Width and Height, so these must stay declared
// before them in the struct.
TCoonsDistortion::TRectMeasures::TRectMeasures(const vcl::TRect& rect)
    : Rect(rect),
      Width(double(int64_t(rect.Right) - rect.Left)),
      Height(double(int64_t(rect.Bottom) - rect.Top)),
      WidthReciprocal(Width != 0 ? 1 / Width : 0),
      HeightReciprocal(Height != 0 ? 1 / Height : 0)
{
}

TCoonsDistortion::TCoonsDistortion()
    : FID(vcl::NewGuid())
{
}

void TCoonsDistortion::Assign(const vcl::TPersistent* source)
{
    // A null source or one of another class gives null here and is left to the inherited method.
    const auto* other = dynamic_cast<const TCoonsDistortion*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    FID = other->FID;
    FCurves = other->FCurves;
    FSource = other->FSource;
    FDest = other->FDest;
    FNeedsPrepare = other->FNeedsPrepare;
    FTopLeft = other->FTopLeft;
    FTopRight = other->FTopRight;
    FBottomRight = other->FBottomRight;
    FBottomLeft = other->FBottomLeft;
}

// The header is checked and the whole body read before the first member changes, so a stream that
// fails part way leaves the distortion as it was.
void TCoonsDistortion::ReadData(vcl::TStream& stream)
{
    uint8_t header[HeaderSize];
    stream.ReadBuffer(header, HeaderSize);
    int32_t counts[4];
    int64_t totalCount = 0;
    for (int side = 0; side < 4; ++side) {
        counts[side] = static_cast<int32_t>(GetUInt32(header + 16 + 4 * side));
        if (counts[side] < 0)
            RaiseReadError();
        // The sum is 64 bits wide: four counts near the 32-bit limit would overflow a narrower
        // one, and the size check would then compare a wrong number.
        totalCount += counts[side];
    }
    // Check what the counts announce against what the stream holds before anything is allocated.
    const int64_t bodySize = totalCount * (PointSize + 1);
    if (bodySize > stream.Size() - stream.Position())
        RaiseReadError();
    std::vector<uint8_t> body(static_cast<size_t>(bodySize));
    ReadAll(stream, body.data(), body.size());

    FID = GetGuid(header);
    const uint8_t* point = body.data();
    // The flags of all curves follow the points of all curves, so they start totalCount * 20 bytes
    // into the body and need a loop of their own.
    const uint8_t* flag = body.data() + totalCount * PointSize;
    for (int side = 0; side < 4; ++side) {
        const auto curveSide = static_cast<TCurveSide>(side);
        SetCount(curveSide, counts[side]);
        TCurve& curve = FCurves[side];
        for (TExtPoint& p : curve.Points) {
            TExtended80 x, y;
            std::memcpy(x.data(), point, 10);
            std::memcpy(y.data(), point + 10, 10);
            p = {ExtendedToDouble(x), ExtendedToDouble(y)};
            point += PointSize;
        }
    }
    // This must follow SetCount, which sizes the flags and clears them when the count changes.
    for (TCurve& curve : FCurves) {
        std::copy_n(flag, curve.Flags.size(), curve.Flags.begin());
        flag += curve.Flags.size();
    }
    // SetCount returns early for an unchanged count and the points were written directly, so the
    // parameters and corners have to be marked stale here.
    FNeedsPrepare = true;
}

// Builds the block in memory and writes it in one go. Two points on each curve make 32 + 8 * 21 =
// 200 bytes; an empty distortion is the 32-byte header alone.
void TCoonsDistortion::WriteData(vcl::TStream& stream) const
{
    size_t totalCount = 0;
    for (const TCurve& curve : FCurves)
        totalCount += curve.Points.size();
    std::vector<uint8_t> data(HeaderSize + totalCount * (PointSize + 1));
    PutGuid(data.data(), FID);
    uint8_t* point = data.data() + HeaderSize;
    // Two cursors advance side by side, since a curve's points and flags lie in separate sections
    // of the block.
    uint8_t* flag = point + totalCount * PointSize;
    for (int side = 0; side < 4; ++side) {
        const TCurve& curve = FCurves[side];
        PutUInt32(data.data() + 16 + 4 * side, static_cast<uint32_t>(curve.Points.size()));
        for (const TExtPoint& p : curve.Points) {
            const TExtended80 x = DoubleToExtended(p.X);
            const TExtended80 y = DoubleToExtended(p.Y);
            std::memcpy(point, x.data(), 10);
            std::memcpy(point + 10, y.data(), 10);
            point += PointSize;
        }
        flag = std::copy(curve.Flags.begin(), curve.Flags.end(), flag);
    }
    WriteAll(stream, data.data(), data.size());
}

void TCoonsDistortion::Clear()
{
    for (int side = 0; side < 4; ++side)
        SetCount(static_cast<TCurveSide>(side), 0);
}

bool TCoonsDistortion::IsEmpty() const
{
    return std::all_of(FCurves.begin(), FCurves.end(), [](const TCurve& c) { return c.Points.empty(); });
}

bool TCoonsDistortion::IsReady() const
{
    // A curve of fewer than two points has no segments: such a distortion stays unready.
    const bool curvesUsable =
        std::all_of(FCurves.begin(), FCurves.end(), [](const TCurve& c) { return c.Points.size() >= 2; });
    // Sides are tested against 0, not for being positive: a rectangle with Right left of Left
    // still counts as ready and mirrors the mapping.
    return curvesUsable && FSource.Width != 0 && FSource.Height != 0 && FDest.Width != 0 && FDest.Height != 0;
}

void TCoonsDistortion::SetCount(TCurveSide side, int32_t count)
{
    if (count < 0 || count == Count(side))
        return;
    TCurve& curve = FCurves[side];
    const auto size = static_cast<size_t>(count);
    // Points added by growing are (0, 0), and Params holds no usable values until Prepare has run.
    curve.Points.resize(size);
    curve.Params.resize(size);
    curve.Flags.assign(size, 0);
    FNeedsPrepare = true;
}

void TCoonsDistortion::SetPoint(TCurveSide side, int32_t index, const TExtPoint& point)
{
    const int32_t count = Count(side);
    if (index < 0 || index >= count)
        return;
    FCurves[side].Points[static_cast<size_t>(index)] = point;
    FNeedsPrepare = true;
    // The nested call made for a shared corner stops here. Without this test Top 0 would set Left
    // 0, which would set Top 0 again without end.
    if (FSharingCorner)
        return;
    FSharingCorner = true;
    const bool first = index == 0;
    const bool last = index == count - 1;
    switch (side) {
    case csTop:
        // Two ifs rather than an else, because a single point is both the first and the last. On
        // an empty neighbour the index is out of range and the nested call does nothing.
        if (first)
            SetPoint(csLeft, 0, point);
        if (last)
            SetPoint(csRight, 0, point);
        break;
    case csRight:
        if (first)
            SetPoint(csTop, Count(csTop) - 1, point);
        if (last)
            SetPoint(csBottom, Count(csBottom) - 1, point);
        break;
    case csBottom:
        if (first)
            SetPoint(csLeft, Count(csLeft) - 1, point);
        if (last)
            SetPoint(csRight, Count(csRight) - 1, point);
        break;
    case csLeft:
        if (first)
            SetPoint(csTop, 0, point);
        if (last)
            SetPoint(csBottom, 0, point);
        break;
    }
    FSharingCorner = false;
}

TExtPoint TCoonsDistortion::StoredPoint(TCurveSide side, int64_t index) const
{
    const std::vector<TExtPoint>& points = FCurves[side].Points;
    if (index < 0 || index >= int64_t(points.size()))
        return {};
    return points[static_cast<size_t>(index)];
}

// The corner belongs to both curves, so the continuation skips it: index -1 of Top is Left 1, not
// Left 0, and the index just past Top is Right 1. Where the neighbour runs the opposite way round
// the boundary, as Bottom does after Right, its index counts down from the end: with four points
// on Bottom, the index just past Right is Bottom 2.
TExtPoint TCoonsDistortion::PointAt(TCurveSide side, int64_t index) const
{
    const int64_t count = Count(side);
    if (index >= 0 && index < count)
        return StoredPoint(side, index);
    const int64_t top = Count(csTop), right = Count(csRight), bottom = Count(csBottom), left = Count(csLeft);
    switch (side) {
    case csTop:
        return index < 0 ? StoredPoint(csLeft, -index) : StoredPoint(csRight, index - top + 1);
    case csRight:
        return index < 0 ? StoredPoint(csTop, top - 1 + index) : StoredPoint(csBottom, bottom + right - index - 2);
    case csBottom:
        return index < 0 ? StoredPoint(csLeft, left - 1 + index) : StoredPoint(csRight, right + bottom - index - 2);
    case csLeft:
        return index < 0 ? StoredPoint(csTop, -index) : StoredPoint(csBottom, index - left + 1);
    }
    return {};
}

// Params[i] belongs to point i + 1, so index -1 stands for the curve's first point, whose
// parameter is 0.
double TCoonsDistortion::StoredParam(TCurveSide side, int64_t index) const
{
    if (index == -1)
        return 0;
    if (index < 0 || index > int64_t(Count(side)) - 2)
        return 0;
    return FCurves[side].Params[static_cast<size_t>(index)];
}

// Continues the parameters into the neighbours as PointAt does the points, index i matching point
// i + 1. Past the end the neighbour's distance from the shared corner is added to 1; before the
// start it is negated. For a neighbour that ends at the corner this distance is 1 minus its
// parameter: past Right with four points on Bottom, Params[1] = 2/3 gives 2 - 2/3 = 4/3.
double TCoonsDistortion::ParamAt(TCurveSide side, int64_t index) const
{
    const int64_t count = Count(side);
    if (index >= -1 && index <= count - 2)
        return StoredParam(side, index);
    const int64_t top = Count(csTop), right = Count(csRight), bottom = Count(csBottom), left = Count(csLeft);
    const bool past = index > count - 2;
    switch (side) {
    case csTop:
        return past ? 1 + StoredParam(csRight, index - top + 1) : -StoredParam(csLeft, -index - 2);
    case csRight:
        return past ? 2 - StoredParam(csBottom, bottom + right - index - 4)
                    : -(1 - StoredParam(csTop, top + index - 1));
    case csBottom:
        return past ? 2 - StoredParam(csRight, right + bottom - index - 4)
                    : -(1 - StoredParam(csLeft, left + index - 1));
    case csLeft:
        return past ? 1 + StoredParam(csBottom, index - left + 1) : -StoredParam(csTop, -index - 2);
    }
    return 0;
}

bool TCoonsDistortion::FlagAt(TCurveSide side, int64_t index) const
{
    const std::vector<uint8_t>& flags = FCurves[side].Flags;
    return index >= 0 && index < int64_t(flags.size()) && flags[static_cast<size_t>(index)] != 0;
}

void TCoonsDistortion::Prepare()
{
    if (!FNeedsPrepare)
        return;
    for (TCurve& curve : FCurves) {
        const size_t n = curve.Points.size();
        if (n < 2)
            continue;
        // Point j + 1 gets its share of the n - 1 segments, whatever the real distances between
        // points: five points give 0.25, 0.5, 0.75 and, set below, 1.
        for (size_t j = 0; j + 2 < n; ++j)
            curve.Params[j] = double(j + 1) / double(n - 1);
        curve.Params[n - 2] = 1;
    }
    FTopLeft = StoredPoint(csTop, 0);
    FTopRight = StoredPoint(csRight, 0);
    FBottomRight = StoredPoint(csBottom, Count(csBottom) - 1);
    FBottomLeft = StoredPoint(csLeft, Count(csLeft) - 1);
    FNeedsPrepare = false;
}

// Needs a prepared curve with at least one segment. A t outside 0..1 is not clamped: it falls to
// the first or last segment, and a straight one is then extended beyond its end.
TExtPoint TCoonsDistortion::Evaluate(TCurveSide side, double t) const
{
    const TCurve& curve = FCurves[side];
    const auto segments = static_cast<std::ptrdiff_t>(curve.Points.size()) - 1;
    const auto params = curve.Params.begin();
    // The first segment that ends at or after t; the last one when none does.
    const int64_t j = std::min<std::ptrdiff_t>(std::lower_bound(params, params + segments, t) - params, segments - 1);
    const double a = ParamAt(side, j - 1);
    const double b = ParamAt(side, j);
    // Rounding reaches half a segment to each side of a point, so the nearer end decides which
    // flag applies; a tie goes to the later point. With five points and t = 0.3, segment 1 runs
    // from 0.25 to 0.5 and the nearest point is 1.
    const int64_t nearest = b - t <= t - a ? j + 1 : j;
    if (FlagAt(side, nearest)) {
        // Rounded: a quadratic Bezier from the middle of the segment before the point
        // to the middle of the segment after it.
        const TExtPoint corner = PointAt(side, nearest);
        const TExtPoint from = Midpoint(PointAt(side, nearest - 1), corner);
        const TExtPoint to = Midpoint(corner, PointAt(side, nearest + 1));
        const double before = ParamAt(side, nearest - 2);
        // Rescales t so that s is 0 at the parameter halfway to the point before and 1 halfway to
        // the point after. For point 1 of five and t = 0.3 that is (0.6 - 0.25 - 0) / (0.5 - 0) =
        // 0.7.
        const double s = (2 * t - ParamAt(side, nearest - 1) - before) / (ParamAt(side, nearest) - before);
        const double w0 = (1 - s) * (1 - s), w1 = 2 * s * (1 - s), w2 = s * s;
        return {w0 * from.X + w1 * corner.X + w2 * to.X, w0 * from.Y + w1 * corner.Y + w2 * to.Y};
    }
    const TExtPoint p = PointAt(side, j);
    const TExtPoint q = PointAt(side, j + 1);
    // Keeps the division below from meeting a segment of zero parameter length.
    if (a == b)
        return Midpoint(p, q);
    const double f = (t - a) / (b - a);
    return {p.X + f * (q.X - p.X), p.Y + f * (q.Y - p.Y)};
}

void TCoonsDistortion::MapPoint(vcl::TPoint& point) const
{
    // Both fractions are taken before point.X is overwritten. With Left 10 and a width of 200, X =
    // 60 gives u = 0.25.
    const double u = (double(point.X) - FSource.Rect.Left) * FSource.WidthReciprocal;
    const double v = (double(point.Y) - FSource.Rect.Top) * FSource.HeightReciprocal;
    const TExtPoint top = Evaluate(csTop, u);
    const TExtPoint bottom = Evaluate(csBottom, u);
    const TExtPoint left = Evaluate(csLeft, v);
    const TExtPoint right = Evaluate(csRight, v);
    // Blends Top with Bottom and Left with Right, then subtracts the bilinear blend of the
    // corners, which the two sums contain twice. At u = v = 0 this leaves TL + TL - TL = TL. The
    // member pointer lets X and Y share the formula.
    const auto patch = [&](double TExtPoint::*axis) {
        return (1 - v) * top.*axis + v * bottom.*axis + (1 - u) * left.*axis + u * right.*axis
               - (1 - u) * (1 - v) * FTopLeft.*axis - u * (1 - v) * FTopRight.*axis - u * v * FBottomRight.*axis
               - v * (1 - u) * FBottomLeft.*axis;
    };
    // The 0.01 is in destination units and lifts a product that rounding left just below a whole
    // number: 99.9999999 becomes 100.0099999.
    point.X = vcl::WrapAdd(TruncOff(patch(&TExtPoint::X) * FDest.Width + 0.01), FDest.Rect.Left);
    point.Y = vcl::WrapAdd(TruncOff(patch(&TExtPoint::Y) * FDest.Height + 0.01), FDest.Rect.Top);
}

void TCoonsDistortion::TransformPoint(vcl::TPoint& point)
{
    if (!IsReady())
        return;
    Prepare();
    MapPoint(point);
}

void TCoonsDistortion::Transform(std::span<vcl::TPoint> points)
{
    if (!IsReady())
        return;
    // Once is enough for the whole span, as MapPoint changes no member.
    Prepare();
    for (vcl::TPoint& point : points)
        MapPoint(point);
}

// Blends each point linearly with its even place on the square. At ratio 50, point 1 of five on
// Top at (0.25, 0.4) moves to (0.25, 0.2).
void TCoonsDistortion::ApplyRatio(int32_t ratio)
{
    const double r = std::clamp(ratio, 0, 100) / 100.0;
    const auto blend = [r](const TExtPoint& identity, const TExtPoint& current) {
        return TExtPoint{identity.X + r * (current.X - identity.X), identity.Y + r * (current.Y - identity.Y)};
    };
    const auto spacing = [](int32_t index, int32_t count) { return double(index) / double(count - 1); };
    const int32_t top = Count(csTop), right = Count(csRight), bottom = Count(csBottom), left = Count(csLeft);
    if (top >= 2)
        for (int32_t j = 0; j < top; ++j)
            SetPoint(csTop, j, blend({spacing(j, top), 0}, StoredPoint(csTop, j)));
    if (bottom >= 2)
        for (int32_t k = 0; k < bottom; ++k)
            SetPoint(csBottom, k, blend({spacing(k, bottom), 1}, StoredPoint(csBottom, k)));
    // Top and Bottom have already moved the corners through SetPoint, so Right and Left start at 1
    // and stop before their last point. Blending a corner twice at ratio 50 would leave a quarter
    // of its offset instead of half.
    for (int32_t i = 1; i < right - 1; ++i)
        SetPoint(csRight, i, blend({1, spacing(i, right)}, StoredPoint(csRight, i)));
    for (int32_t i = 1; i < left - 1; ++i)
        SetPoint(csLeft, i, blend({0, spacing(i, left)}, StoredPoint(csLeft, i)));
}
