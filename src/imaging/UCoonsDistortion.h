#pragma once
// The envelope distortion of texts: a source rectangle is mapped onto the area
// enclosed by four boundary curves defined on the unit square (y downward), and the
// unit square is scaled onto a destination rectangle (a Coons patch).
//
// The curves run Top from TL to TR, Right from TR to BR, Bottom from BL to BR and
// Left from TL to BL; the corner points are shared by the two curves that meet
// there, and setting one sets the other. A curve can be rounded at any of its
// points (a flag per point). The undistorted shape is the unit square with two
// points per curve.
//
// Binary form (the "Data" property of texts, and one stream of the distortion-
// pattern file), little-endian: the 16-byte ID; the Top, Right, Bottom and Left
// counts (4 bytes each); the points curve by curve, X then Y as 10-byte extended
// floats; then one flag byte per point, curve by curve.

#include "imaging/UTransformer.h"

#include "platform/core/Guid.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vcl {
class TStream;
}

struct TExtPoint {
    double X = 0;
    double Y = 0;

    friend bool operator==(const TExtPoint&, const TExtPoint&) = default;
};

class TCoonsDistortion : public TTransformer {
    VCL_CLASS(TCoonsDistortion, TTransformer)

    // Empty, with a new ID and empty rectangles.
    TCoonsDistortion();

    // The stored form: the binary property "Data" (ReadData / WriteData).
    void DefineProperties(vcl::TFiler& filer) override;

    // Copies a distortion: ID, curves with their points, parameters and flags, both
    // rectangles and the prepared state.
    void Assign(const vcl::TPersistent* source) override;

    // Reads the binary form; the counts are checked against the bytes left in the
    // stream before anything changes (EReadError when they do not fit or are negative).
    void ReadData(vcl::TStream& stream);
    void WriteData(vcl::TStream& stream) const;

    // The identifier of a pattern.
    const vcl::TGUID& ID() const { return FID; }
    // Gives the distortion a fixed identity (a shipped pattern's).
    void SetID(const vcl::TGUID& id) { FID = id; }
    bool IsSameID(const TCoonsDistortion& other) const { return FID == other.FID; }
    // All four counts 0.
    void Clear();
    bool IsEmpty() const;
    // Not empty, at least two points on every curve, and both rectangles with a
    // non-zero width and height. Only a ready distortion moves points.
    bool IsReady() const;

    int32_t TopCount() const { return Count(csTop); }
    int32_t RightCount() const { return Count(csRight); }
    int32_t BottomCount() const { return Count(csBottom); }
    int32_t LeftCount() const { return Count(csLeft); }
    // Ignored for a negative or unchanged count; otherwise the points are kept as far
    // as they reach, and the curve's flags are cleared.
    void SetTopCount(int32_t count) { SetCount(csTop, count); }
    void SetRightCount(int32_t count) { SetCount(csRight, count); }
    void SetBottomCount(int32_t count) { SetCount(csBottom, count); }
    void SetLeftCount(int32_t count) { SetCount(csLeft, count); }

    // An index outside a curve continues once around the closed boundary
    // TL -> TR -> BR -> BL -> TL into the neighbouring curve; beyond that, (0, 0).
    TExtPoint GetTopPoint(int32_t index) const { return PointAt(csTop, index); }
    TExtPoint GetRightPoint(int32_t index) const { return PointAt(csRight, index); }
    TExtPoint GetBottomPoint(int32_t index) const { return PointAt(csBottom, index); }
    TExtPoint GetLeftPoint(int32_t index) const { return PointAt(csLeft, index); }
    // Ignored for an index outside the curve; a corner point is set on both its curves.
    void SetTopPoint(int32_t index, const TExtPoint& point) { SetPoint(csTop, index, point); }
    void SetRightPoint(int32_t index, const TExtPoint& point) { SetPoint(csRight, index, point); }
    void SetBottomPoint(int32_t index, const TExtPoint& point) { SetPoint(csBottom, index, point); }
    void SetLeftPoint(int32_t index, const TExtPoint& point) { SetPoint(csLeft, index, point); }

    const vcl::TRect& SourceRect() const { return FSource.Rect; }
    const vcl::TRect& DestRect() const { return FDest.Rect; }
    void SetSourceRect(const vcl::TRect& rect) { FSource = TRectMeasures(rect); }
    void SetDestRect(const vcl::TRect& rect) { FDest = TRectMeasures(rect); }

    // Moves every point toward its undistorted place on the square with evenly spaced
    // points: Ratio 100 (percent) keeps the distortion, 0 gives the square. Ratios
    // outside 0..100 count as the nearest end; curves of fewer than two points stay.
    void ApplyRatio(int32_t ratio);
    // Computes the curves' parameters and the corners after a change.
    void Prepare();
    void TransformPoint(vcl::TPoint& point) override;
    void Transform(std::span<vcl::TPoint> points) override;

private:
    enum TCurveSide { csTop, csRight, csBottom, csLeft };

    struct TCurve {
        std::vector<TExtPoint> Points;
        std::vector<double> Params; // the parameter at the end of each segment
        std::vector<uint8_t> Flags; // not 0: the curve is rounded at that point
    };

    struct TRectMeasures {
        TRectMeasures() = default;
        explicit TRectMeasures(const vcl::TRect& rect);
        vcl::TRect Rect;
        double Width = 0;
        double Height = 0;
        double WidthReciprocal = 0; // 0 for a side of 0
        double HeightReciprocal = 0;
    };

    int32_t Count(TCurveSide side) const { return static_cast<int32_t>(FCurves[side].Points.size()); }
    void SetCount(TCurveSide side, int32_t count);
    void SetPoint(TCurveSide side, int32_t index, const TExtPoint& point);
    TExtPoint PointAt(TCurveSide side, int64_t index) const;
    TExtPoint StoredPoint(TCurveSide side, int64_t index) const;
    double ParamAt(TCurveSide side, int64_t index) const;
    double StoredParam(TCurveSide side, int64_t index) const;
    bool FlagAt(TCurveSide side, int64_t index) const;
    TExtPoint Evaluate(TCurveSide side, double t) const;
    void MapPoint(vcl::TPoint& point) const;

    vcl::TGUID FID;
    std::array<TCurve, 4> FCurves;
    TRectMeasures FSource;
    TRectMeasures FDest;
    bool FNeedsPrepare = true;
    bool FSharingCorner = false;
    TExtPoint FTopLeft, FTopRight, FBottomRight, FBottomLeft;
};
