#include "imaging/UCurveUtil.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GdiPath.h"
#include "platform/graphics/Paths.h"

#include <gtest/gtest.h>

#include <numbers>
#include <ostream>

namespace vcl {
inline void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}
} // namespace vcl

using vcl::TPoint;
using Points = std::vector<TPoint>;

namespace {

constexpr double Degree = std::numbers::pi / 180;

TArcInfo Arc(int32_t cx, int32_t cy, int32_t radius, double start, double end)
{
    TArcInfo info;
    info.CentreX = cx;
    info.CentreY = cy;
    info.Radius = radius;
    info.StartAngle = start;
    info.EndAngle = end;
    return info;
}

// The points and point types a path bracket records.
struct TRecordedPath {
    std::vector<TPoint> Points;
    std::vector<uint8_t> Types;
};

// One open figure: a move to the first point, lines to the others.
std::vector<uint8_t> OpenFigureTypes(size_t count)
{
    std::vector<uint8_t> types(count, vcl::PT_LINETO);
    types.front() = vcl::PT_MOVETO;
    return types;
}

// One figure closed at its last point.
std::vector<uint8_t> ClosedFigureTypes(size_t count)
{
    std::vector<uint8_t> types = OpenFigureTypes(count);
    types.back() |= vcl::PT_CLOSEFIGURE;
    return types;
}

class CurveDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        Bitmap.SetSize(16, 16);
    }

    vcl::TCanvas& Canvas() { return *Bitmap.Canvas(); }

    // What Draw records on the canvas between BeginPath and EndPath.
    template <typename TDraw> TRecordedPath Record(TDraw draw)
    {
        const vcl::HDC dc = Canvas().Handle();
        vcl::BeginPath(dc);
        draw(Canvas());
        vcl::EndPath(dc);
        TRecordedPath path;
        const int count = vcl::GetPath(dc, nullptr, nullptr, 0);
        if (count <= 0)
            return path;
        path.Points.resize(size_t(count));
        path.Types.resize(size_t(count));
        EXPECT_EQ(vcl::GetPath(dc, path.Points.data(), path.Types.data(), count), count);
        return path;
    }

    vcl::TBitmap Bitmap;
};

} // namespace

TEST_F(CurveDraw, ArcInTwoDegreeStepsWithTruncatedPoints)
{
    // 10 to 15 degrees about (50, 60): 12 fits below 15 - 2, 14 does not.
    const TRecordedPath small =
        Record([](vcl::TCanvas& c) { DrawArc(c, Arc(50, 60, 100, 10 * Degree, 15 * Degree)); });
    // (98.48, 17.36), (97.81, 20.79), (96.59, 25.88) truncated
    EXPECT_EQ(small.Points, (Points{{148, 77}, {147, 80}, {146, 85}}));
    EXPECT_EQ(small.Types, OpenFigureTypes(3));

    // Through angle 0: from 359.5 degrees (taken as -0.5) to 4 degrees; -0.87 truncates to 0.
    const TRecordedPath wrapped =
        Record([](vcl::TCanvas& c) { DrawArc(c, Arc(0, 0, 100, 359.5 * Degree, 4 * Degree)); });
    EXPECT_EQ(wrapped.Points, (Points{{99, 0}, {99, 2}, {99, 6}}));
}

TEST_F(CurveDraw, ParabolaInEightSegmentsRoundedHalfAwayFromZero)
{
    // x = 80t, y = 96t - 96t^2 (or its mirror): 10.5 and 22.5 round away from zero.
    const struct { int32_t bulgeY; Points expected; } cases[] = {
        {24, {{0, 0}, {10, 11}, {20, 18}, {30, 23}, {40, 24}, {50, 23}, {60, 18}, {70, 11}, {80, 0}}},
        {-24, {{0, 0}, {10, -11}, {20, -18}, {30, -23}, {40, -24}, {50, -23}, {60, -18}, {70, -11}, {80, 0}}},
    };
    for (const auto& c : cases) {
        const TRecordedPath path =
            Record([&](vcl::TCanvas& canvas) { DrawQuadCurve(canvas, {0, 0}, {40, c.bulgeY}, {80, 0}); });
        EXPECT_EQ(path.Points, c.expected) << c.bulgeY;
        EXPECT_EQ(path.Types, OpenFigureTypes(9));
    }
}

TEST_F(CurveDraw, BulgeArcChoosesParabolaOrArcAtTheThresholds)
{
    const struct { TPoint p1, p2, p3; int32_t bulge; bool parabola; } cases[] = {
        {{0, 0}, {40, 0}, {80, 0}, 0, true},           // collinear: the straight line
        {{0, 0}, {500, -20}, {1000, 0}, 20, true},     // radius 6260
        {{0, 0}, {500, -22}, {1000, 0}, 21, false},    // radius 5693
        {{0, 0}, {2000, -254}, {4000, 0}, 254, true},  // radius 8001
        {{0, 0}, {2000, -255}, {4000, 0}, 254, false}, // radius 7971
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p2.Y);
        ASSERT_EQ(CalcBulge(c.p1, c.p2, c.p3), c.bulge);
        const TArcInfo arc = ArcFrom3Points(c.p1, c.p2, c.p3);
        const Points expected = c.parabola ? QuadCurvePolyline(c.p1, c.p2, c.p3) : ArcPolyline(arc);
        const TRecordedPath path = Record([&](vcl::TCanvas& canvas) { DrawBulgeArc(canvas, c.p1, c.p2, c.p3); });
        EXPECT_EQ(path.Points, expected);
        EXPECT_EQ(path.Types, OpenFigureTypes(expected.size()));

        const Points band = c.parabola ? QuadBandOutline(c.p1, c.p2, c.p3, 6) : ArcBandOutline(arc, 6);
        Canvas().Pen()->SetWidth(6);
        const TRecordedPath outline =
            Record([&](vcl::TCanvas& canvas) { DrawBulgeArcOutline(canvas, c.p1, c.p2, c.p3); });
        EXPECT_EQ(outline.Points, band);
        EXPECT_EQ(outline.Types, ClosedFigureTypes(band.size()));
    }
    const TRecordedPath line = Record([](vcl::TCanvas& c) { DrawBulgeArc(c, {0, 0}, {40, 0}, {80, 0}); });
    EXPECT_EQ(line.Points, (Points{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}, {70, 0}, {80, 0}}));
}

TEST_F(CurveDraw, ArcBandRunsOutOnTheOuterSideAndBackOnTheInner)
{
    // Radius 100 with a pen of 6: h = 3, 60 segments (6 degrees), sides at 103 and 97.
    Canvas().Pen()->SetWidth(6);
    const TArcInfo arc = Arc(0, 0, 100, 0, 0.5);
    const TRecordedPath band = Record([&](vcl::TCanvas& c) { DrawArcBandOutline(c, arc); });
    const Points outer{{103, 0}, {102, 10}, {100, 21}, {97, 31}, {90, 49}};
    const Points inner{{85, 46}, {89, 37}, {92, 27}, {95, 17}, {97, 0}};
    Points expected{{97, 0}};
    expected.insert(expected.end(), outer.begin(), outer.end());
    expected.insert(expected.end(), inner.begin(), inner.end());
    EXPECT_EQ(band.Points, expected);
    EXPECT_EQ(band.Types, OpenFigureTypes(expected.size())) << "the band alone leaves its figure open";

    // A side on its own continues the figure from the current position.
    const TRecordedPath side = Record([&](vcl::TCanvas& c) {
        c.MoveTo(0, 0);
        DrawArcSide(c, arc, 97, TArcSideDirection::Backward);
    });
    Points fromOrigin{{0, 0}};
    fromOrigin.insert(fromOrigin.end(), inner.begin(), inner.end());
    EXPECT_EQ(side.Points, fromOrigin);
}

TEST_F(CurveDraw, OutlinesDrawWithPenWidthZeroAndRestoreIt)
{
    std::vector<int> widths;
    Canvas().OnChange = [&](vcl::TObject*) { widths.push_back(Canvas().Pen()->Width()); };
    const struct { TPoint p2; const char* kind; } cases[] = {{{500, -22}, "arc"}, {{500, -20}, "parabola"}};
    for (const auto& c : cases) {
        widths.clear();
        Canvas().Pen()->SetWidth(7);
        Record([&](vcl::TCanvas& canvas) { DrawBulgeArcOutline(canvas, {0, 0}, c.p2, {1000, 0}); });
        ASSERT_FALSE(widths.empty()) << c.kind;
        for (const int width : widths)
            EXPECT_EQ(width, 0) << c.kind;
        EXPECT_EQ(Canvas().Pen()->Width(), 7) << c.kind;
    }
}

TEST_F(CurveDraw, CurveOfOnePointDrawsThatPoint)
{
    // No chord to divide by: every point of the figure is the point itself.
    const TPoint p{5, 7};
    const TRecordedPath curve = Record([&](vcl::TCanvas& c) { DrawBulgeArc(c, p, p, p); });
    EXPECT_EQ(curve.Points, Points(9, p));

    Canvas().Pen()->SetWidth(1); // h = 1: the averages (7 + 7 + 1) div 2 stay 7
    const TRecordedPath outline = Record([&](vcl::TCanvas& c) { DrawBulgeArcOutline(c, p, p, p); });
    EXPECT_EQ(outline.Points, Points(19, p));
    EXPECT_EQ(outline.Types, ClosedFigureTypes(19));
}
