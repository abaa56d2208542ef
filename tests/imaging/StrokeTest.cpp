/*
 * Covers TStroke, a list of points with a parallel list of path types, from building figures to
 * drawing them. Figures are set, assigned, transformed and subdivided in memory, then sent to a
 * device context as a path and read back for comparison. MakePath flattens Bezier curves into
 * lines, whereas MakeCurvedPath keeps them. The antialiased tests draw straight into 8-bit
 * bitmaps. In the type lists 6 starts a figure, 2 is a line, 4 a Bezier point, and an added 1
 * closes the figure.
 */
#include "imaging/UStroke.h"
#include "imaging/UTransformer.h"

#include "platform/graphics/Bitmap.h"

#include "support/TestBitmaps.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/Paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

namespace vcl {
// GoogleTest finds this through the namespace of the argument, so it has to be in vcl; failures
// then print coordinates.
inline void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}
} // namespace vcl

using vcl::TPoint;

namespace {

// Owns its points and types, so it stays valid when the stroke or the device context's path
// changes. Both vectors have the same length.
struct TPathCopy {
    std::vector<TPoint> Points;
    std::vector<uint8_t> Types;
};

TPathCopy Copy(const TStroke& stroke)
{
    const auto points = stroke.Points();
    const auto types = stroke.Types();
    return {{points.begin(), points.end()}, {types.begin(), types.end()}};
}

// The first call, with no room for points, only returns their number; the second fills the arrays.
// An error or an empty path gives an empty copy.
TPathCopy ReadPath(vcl::HDC dc)
{
    TPathCopy copy;
    const int n = vcl::GetPath(dc, nullptr, nullptr, 0);
    if (n <= 0)
        return copy;
    copy.Points.resize(size_t(n));
    copy.Types.resize(size_t(n));
    EXPECT_EQ(vcl::GetPath(dc, copy.Points.data(), copy.Types.data(), n), n);
    return copy;
}

// Replaces what the stroke held. There must be a type for every point, because the loop runs over
// the points and indexes both lists.
void SetPath(TStroke& stroke, const std::vector<TPoint>& points, const std::vector<uint8_t>& types)
{
    stroke.Clear();
    for (size_t i = 0; i < points.size(); ++i)
        stroke.AddPoint(points[i].X, points[i].Y, types[i]);
}

// Gives each test a fresh 200 x 200 bitmap. Dc belongs to the bitmap's canvas, so a mapping set on
// it also applies to what the stroke does with that canvas.
class StrokeOnCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        Bitmap.SetSize(200, 200);
        Dc = Bitmap.Canvas()->Handle();
    }
    // Leaves the path in the device context, where a test can read it again, for example with
    // AppendPath.
    TPathCopy PathOf(TStroke& stroke)
    {
        stroke.MakePath(*Bitmap.Canvas());
        return ReadPath(Dc);
    }
    vcl::TBitmap Bitmap;
    vcl::HDC Dc = nullptr;
};

} // namespace

TEST(Stroke, FixedFiguresHaveTheirPointsAndTypes)
{
    TStroke stroke;
    stroke.SetRect({0, 0, 10, 5});
    // The fourth side has no point of its own: type 3 is a line that also closes the figure.
    EXPECT_EQ(Copy(stroke).Types, (std::vector<uint8_t>{6, 2, 2, 3}));
    EXPECT_EQ(Copy(stroke).Points, (std::vector<TPoint>{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
    vcl::TRect bounds;
    stroke.GetBounds(bounds);
    EXPECT_EQ(bounds, (vcl::TRect{0, 0, 10, 5}));

    // Centre (50, 25); the Bezier offsets are 100 x k / 2 = 27.6 and 50 x k / 2 = 13.8.
    stroke.SetEllipse({0, 0, 100, 50});
    // The outline starts at the right and runs over the top. From the centre, 25 - 13.8 = 11.2
    // gives 11 and 50 + 27.6 = 77.6 gives 78. One start and four curves of three points make 13,
    // the last repeating the start.
    EXPECT_EQ(Copy(stroke).Points, (std::vector<TPoint>{{100, 25}, {100, 11}, {78, 0}, {50, 0}, {22, 0}, {0, 11},
                                                        {0, 25}, {0, 39}, {22, 50}, {50, 50}, {78, 50}, {100, 39},
                                                        {100, 25}}));
    EXPECT_EQ(Copy(stroke).Types, (std::vector<uint8_t>{6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5}));

    // Radius 10, Bezier offset 20 x k / 2 = 5.5 rounds to 6.
    stroke.SetRoundRect({0, 0, 100, 60}, 20);
    // After each corner curve its end is repeated as the start of the straight side, so the list
    // has 1 + 4 * (3 + 2) = 21 points. The first corner bends from (100, 10) to (90, 0) with
    // control points 6 units from its ends.
    EXPECT_EQ(Copy(stroke).Points,
              (std::vector<TPoint>{{100, 10}, {100, 4},  {96, 0},   {90, 0},   {90, 0},  {10, 0},  {4, 0},
                                   {0, 4},    {0, 10},   {0, 10},   {0, 50},   {0, 56},  {4, 60},  {10, 60},
                                   {10, 60},  {90, 60},  {96, 60},  {100, 56}, {100, 50}, {100, 50}, {100, 10}}));
    EXPECT_EQ(Copy(stroke).Types,
              (std::vector<uint8_t>{6, 4, 4, 4, 2, 2, 4, 4, 4, 2, 2, 4, 4, 4, 2, 2, 4, 4, 4, 2, 3}));
    stroke.GetBounds(bounds);
    EXPECT_EQ(bounds, (vcl::TRect{0, 0, 100, 60}));

    stroke.Clear();
    // Filled beforehand to show that GetBounds overwrites the rectangle even when there are no
    // points.
    bounds = {1, 2, 3, 4};
    stroke.GetBounds(bounds);
    EXPECT_EQ(bounds, vcl::TRect{}) << "no points: empty bounds";
}

TEST(Stroke, AssignsOnlyFromAnotherStroke)
{
    TStroke source;
    source.SetRect({1, 2, 30, 40});
    TStroke stroke;
    stroke.SetEllipse({0, 0, 10, 10});
    stroke.Assign(&source);
    EXPECT_EQ(Copy(stroke).Points, Copy(source).Points);
    EXPECT_EQ(Copy(stroke).Types, Copy(source).Types);
    *source.GetPointPtr(0) = {99, 99};
    EXPECT_EQ(*stroke.GetPointPtr(0), (TPoint{1, 2})) << "a copy, not shared";

    TRotator notAStroke;
    // Another kind of object and a null pointer are both ignored without an exception, so the
    // rectangle's four points must still be there.
    stroke.Assign(&notAStroke);
    stroke.Assign(nullptr);
    EXPECT_EQ(stroke.GetCount(), 4);
    EXPECT_EQ(*stroke.GetPointPtr(3), (TPoint{1, 40}));
}

TEST(Stroke, TransformerMovesEveryPoint)
{
    TStroke stroke;
    stroke.SetRect({0, 0, 10, 5});
    TRotator rotator;
    rotator.SetAngle(90);
    Transform(rotator, stroke);
    // A turn by 90 degrees takes (x, y) to (-y, x): (10, 5) becomes (-5, 10). The types stay
    // untouched.
    EXPECT_EQ(Copy(stroke).Points, (std::vector<TPoint>{{0, 0}, {0, 10}, {-5, 10}, {-5, 0}}));
    EXPECT_EQ(Copy(stroke).Types, (std::vector<uint8_t>{6, 2, 2, 3}));
}

TEST(Stroke, SubdivideLinesCutsStraightSegmentsAndKeepsVertices)
{
    const struct {
        const char* name;
        TPathCopy before, after;
    } cases[] = {
        {"closed square: interior points at 8 and 16 units",
         {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {6, 2, 2, 3}},
         {{{0, 0}, {8, 0}, {16, 0}, {20, 0}, {20, 8}, {20, 16}, {20, 20}, {12, 20}, {4, 20}, {0, 20}, {0, 12}, {0, 4}},
          {6, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3}}},
        {"short closing side keeps the vertex before the close",
         {{{0, 0}, {20, 0}, {20, 5}}, {6, 2, 3}},
         {{{0, 0}, {8, 0}, {16, 0}, {20, 0}, {20, 5}, {12, 3}, {4, 1}}, {6, 2, 2, 2, 2, 2, 3}}},
        {"open figure keeps its end",
         {{{0, 0}, {10, 10}}, {6, 2}},
         {{{0, 0}, {6, 6}, {10, 10}}, {6, 2, 2}}},
        {"a lone point stays", {{{3, 4}}, {6}}, {{{3, 4}}, {6}}},
        {"Bezier triples stay as they are",
         {{{0, 0}, {0, 50}, {50, 50}, {50, 0}, {50, 10}}, {6, 4, 4, 5, 2}},
         {{{0, 0}, {0, 50}, {50, 50}, {50, 0}, {50, 8}, {50, 10}}, {6, 4, 4, 5, 2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStroke stroke;
    SetPath(stroke, c.before.Points, c.before.Types);
        stroke.SubdivideLines();
        EXPECT_EQ(Copy(stroke).Points, c.after.Points);
        EXPECT_EQ(Copy(stroke).Types, c.after.Types);
    }
    // Without any points there is no segment to cut and nothing is added.
    TStroke empty;
    empty.SubdivideLines();
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(Stroke, SubdividedLongLinesHavePiecesOfAtMostEightUnits)
{
    TStroke stroke;
    // The sides are parallel to the axes, so steps of 8 land on whole coordinates and rounding
    // cannot lengthen a piece. 1534 units take 192 pieces and 548 units take 69, which gives 522
    // points in all.
    stroke.SetRect({-300, 7, 1234, 555});
    stroke.SubdivideLines();
    const auto points = stroke.Points();
    ASSERT_GT(points.size(), 4u * 60);
    for (size_t i = 0; i < points.size(); ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[(i + 1) % points.size()]; // the last piece closes the figure
        EXPECT_LE(std::hypot(double(b.X) - a.X, double(b.Y) - a.Y), 8.0 + 1e-9) << i;
        EXPECT_TRUE(a.X == -300 || a.X == 1234 || a.Y == 7 || a.Y == 555) << "on the rectangle: " << i;
    }
}

TEST_F(StrokeOnCanvas, PathHoldsLinesAndClosedFigures)
{
    TStroke stroke;
    SetPath(stroke, {{5, 5}, {30, 5}, {30, 20}, {40, 20}, {50, 60}, {70, 60}, {70, 80}},
                              {6, 2, 2, 2, 6, 2, 3});
    const TPathCopy path = PathOf(stroke);
    // The first figure stays open although another one follows. The closing point of the second
    // becomes a plain line, and an explicit line back to its start (50, 60) carries the close, so
    // seven points turn into eight.
    EXPECT_EQ(path.Points, (std::vector<TPoint>{{5, 5}, {30, 5}, {30, 20}, {40, 20}, {50, 60}, {70, 60}, {70, 80},
                                                {50, 60}}));
    EXPECT_EQ(path.Types, (std::vector<uint8_t>{6, 2, 2, 2, 6, 2, 2, 3}));

    TStroke copy;
    // Reading the path does not use it up, so it can be appended twice: 8 + 8 points.
    copy.AppendPath(Dc);
    copy.AppendPath(Dc);
    EXPECT_EQ(copy.GetCount(), 16) << "appends";
    EXPECT_EQ(std::vector<TPoint>(copy.Points().begin(), copy.Points().begin() + 8), path.Points);
    EXPECT_EQ(std::vector<uint8_t>(copy.Types().begin() + 8, copy.Types().end()), path.Types);
}

TEST_F(StrokeOnCanvas, EmptyStrokeAndUnknownTypesCloseTheFigure)
{
    TStroke empty;
    const TPathCopy emptyPath = PathOf(empty);
    // Even an empty stroke leaves a path behind, a closed figure whose points all lie at the
    // origin.
    ASSERT_FALSE(emptyPath.Points.empty());
    for (const TPoint& p : emptyPath.Points)
        EXPECT_EQ(p, (TPoint{0, 0}));
    EXPECT_EQ(emptyPath.Types.back() & vcl::PT_CLOSEFIGURE, vcl::PT_CLOSEFIGURE);

    TStroke unknown;
    // Type 9 ends the path. The figure is closed at the point before it, which changes type 2 to
    // 3, and the valid point after it is dropped.
    SetPath(unknown, {{5, 5}, {30, 5}, {30, 30}, {60, 60}}, {6, 2, 9, 2});
    const TPathCopy cut = PathOf(unknown);
    EXPECT_EQ(cut.Points, (std::vector<TPoint>{{5, 5}, {30, 5}}));
    EXPECT_EQ(cut.Types, (std::vector<uint8_t>{6, 3}));

    TStroke shortBezier;
    // A Bezier curve needs three points after the current one; here only two are left.
    SetPath(shortBezier, {{5, 5}, {30, 5}, {40, 40}, {50, 5}}, {6, 2, 4, 4});
    const TPathCopy shortPath = PathOf(shortBezier);
    EXPECT_EQ(shortPath.Points, (std::vector<TPoint>{{5, 5}, {30, 5}})) << "a triple cut short ends the path";
    EXPECT_EQ(shortPath.Types, (std::vector<uint8_t>{6, 3}));
}

TEST_F(StrokeOnCanvas, BezierIsFlattenedWithinHalfAUnit)
{
    const TPoint p0{10, 190}, p1{10, 0}, p2{190, 0}, p3{190, 190};
    TStroke stroke;
    SetPath(stroke, {p0, p1, p2, p3}, {6, 4, 4, 5});
    // The curve is sampled at t = j / 63, so the path's index j is also the sample number: 0 is
    // the start and 63 the end point.
    const TPathCopy path = PathOf(stroke);
    // Move, 62 samples and the end, the line back to the start with the close.
    ASSERT_EQ(path.Points.size(), 65u);
    EXPECT_EQ(path.Points.front(), p0);
    EXPECT_EQ(path.Points[63], p3);
    EXPECT_EQ(path.Points[64], p0);
    EXPECT_EQ(path.Types[64], 3);
    for (int j = 1; j < 63; ++j) {
        const double t = j / 63.0, m = 1 - t;
        const double x = m * m * m * p0.X + 3 * m * m * t * p1.X + 3 * m * t * t * p2.X + t * t * t * p3.X;
        const double y = m * m * m * p0.Y + 3 * m * m * t * p1.Y + 3 * m * t * t * p2.Y + t * t * t * p3.Y;
        // Half a unit in each coordinate is just what rounding a sample to whole units can cost.
        EXPECT_LE(std::abs(path.Points[size_t(j)].X - x), 0.5) << j;
        EXPECT_LE(std::abs(path.Points[size_t(j)].Y - y), 0.5) << j;
        EXPECT_EQ(path.Types[size_t(j)], vcl::PT_LINETO) << j;
    }
}

TEST_F(StrokeOnCanvas, CurvedPathKeepsBeziersAndFlatPartsAsDrawn)
{
    TStroke stroke;
    SetPath(stroke, {{10, 190}, {60, 190}, {60, 0}, {190, 0}, {190, 190}, {100, 100}, {120, 120}},
            {6, 2, 4, 4, 5, 6, 3});
    stroke.MakeCurvedPath(*Bitmap.Canvas());
    const TPathCopy path = ReadPath(Dc);
    // The control points come through unchanged. Each closing point loses its close flag, and an
    // added line to the figure's start, (10, 190) and (100, 100), takes it over.
    EXPECT_EQ(path.Points, (std::vector<TPoint>{{10, 190}, {60, 190}, {60, 0}, {190, 0}, {190, 190}, {10, 190},
                                                {100, 100}, {120, 120}, {100, 100}}));
    EXPECT_EQ(path.Types, (std::vector<uint8_t>{6, 2, 4, 4, 4, 3, 6, 2, 3}));
}

TEST_F(StrokeOnCanvas, BezierSkipsSamplesOnTheSameDevicePixel)
{
    // Ten logical units to the pixel: the small ellipse has few distinct device points.
    vcl::SetMapMode(Dc, vcl::MM_ANISOTROPIC);
    vcl::SetWindowExtEx(Dc, 10, 10, nullptr);
    vcl::SetViewportExtEx(Dc, 1, 1, nullptr);
    TStroke stroke;
    // On the device the ellipse is only 20 by 10 pixels, so many neighbouring samples fall on the
    // same pixel.
    stroke.SetEllipse({0, 0, 200, 100});
    const TPathCopy path = PathOf(stroke);
    ASSERT_GT(path.Points.size(), 8u);
    // Without skipping, four curves of 63 steps would give more than 252 points; fewer than half
    // of that must remain.
    EXPECT_LT(path.Points.size(), 4u * 63 / 2);
    // The closing line to the start follows the last end point, which is the start.
    EXPECT_EQ(path.Points.back(), (TPoint{200, 50}));
    // The last pair is left out, because the closing line ends on the pixel where the curve
    // already ended.
    for (size_t i = 1; i + 1 < path.Points.size(); ++i) {
        TPoint a = path.Points[i - 1], b = path.Points[i];
        vcl::LPtoDP(Dc, &a, 1);
        vcl::LPtoDP(Dc, &b, 1);
        EXPECT_NE(a, b) << i;
    }
}

TEST(StrokeAntialiased, DrawsTheOutlineInDevicePixels)
{
    vcl::TBitmap bitmap;
    SetPixelBytes(bitmap, vcl::TPixelFormat::pf8bit, 24, 16);
    // Five logical units to the pixel: the rectangle lies on device pixels (2, 2)-(17, 12).
    const vcl::HDC dc = bitmap.Canvas()->Handle();
    vcl::SetMapMode(dc, vcl::MM_ANISOTROPIC);
    vcl::SetWindowExtEx(dc, 5, 5, nullptr);
    vcl::SetViewportExtEx(dc, 1, 1, nullptr);
    TStroke stroke;
    // All edges are multiples of 5 and fall exactly on pixels, so the outline has full value 255
    // and no partly covered neighbours.
    stroke.SetRect({10, 10, 85, 60});
    stroke.DrawAntialiased(bitmap);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool onEdge = ((y == 2 || y == 12) && x >= 2 && x <= 17) || ((x == 2 || x == 17) && y >= 2 && y <= 12);
            EXPECT_EQ(bitmap.ScanLine(y)[x], onEdge ? 255 : 0) << x << ", " << y;
        }
    }
}

TEST(StrokeAntialiased, CircleLiesOnItsRadius)
{
    vcl::TBitmap bitmap;
    SetPixelBytes(bitmap, vcl::TPixelFormat::pf8bit, 50, 50);
    TStroke stroke;
    stroke.SetEllipse({5, 5, 45, 45});
    stroke.DrawAntialiased(bitmap);
    int lit = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            const uint8_t value = bitmap.ScanLine(y)[x];
            if (value == 0)
                continue;
            ++lit;
            // The circle has its centre at (25, 25) and a radius of 20; the tolerance leaves room
            // for the soft edge on both sides of the line.
            EXPECT_NEAR(std::hypot(x - 25.0, y - 25.0), 20.0, 1.6) << x << ", " << y;
        }
    }
    EXPECT_GT(lit, int(2 * 3.14159 * 20)) << "the whole circumference";
    // The four extreme points lie exactly on pixels and must therefore be fully lit.
    for (const auto& [x, y] : {std::pair{45, 25}, std::pair{25, 5}, std::pair{5, 25}, std::pair{25, 45}})
        EXPECT_EQ(bitmap.ScanLine(y)[x], 255) << x << ", " << y;
}

TEST(StrokeAntialiased, LeavesEmptyAndOtherBitmapsAlone)
{
    TStroke stroke;
    stroke.SetRect({0, 0, 10, 10});
    vcl::TBitmap empty;
    empty.SetPixelFormat(vcl::TPixelFormat::pf8bit);
    // The format fits here, but the bitmap has no pixels at all.
    stroke.DrawAntialiased(empty);
    EXPECT_EQ(empty.Width(), 0);

    vcl::TBitmap colour;
    colour.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    colour.SetSize(12, 12);
    // 12 pixels of 3 bytes fill the first row, the one the rectangle's top edge at y = 0 would
    // cross. A 24-bit bitmap is not drawn into, so the bytes must stay.
    std::memset(colour.ScanLine(0), 7, 36);
    stroke.DrawAntialiased(colour);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(colour.ScanLine(0)[i], 7) << i;

    vcl::TBitmap alpha;
    SetPixelBytes(alpha, vcl::TPixelFormat::pf8bit, 12, 12);
    TStroke onePoint;
    // A single point has no line to draw, so it leaves the bitmap as empty as a stroke without
    // points does.
    SetPath(onePoint, {{3, 3}}, {6});
    onePoint.DrawAntialiased(alpha);
    TStroke none;
    none.DrawAntialiased(alpha);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(alpha.ScanLine(y)[x], 0) << x << ", " << y;
}
