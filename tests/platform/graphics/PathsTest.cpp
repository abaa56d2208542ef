/*
 * Records lines, curves and shapes into a device context's path and checks what comes out: the
 * points and types GetPath reports, the widened outline, the region, and the pixels of a fill, a
 * stroke or a clip. Recording runs from BeginPath to EndPath, and the path can be read or used
 * after EndPath. The fixture gives each of its tests a new 40 x 30 bitmap to draw on. The last
 * test works without a device context and compares StrokeOutline with Qt's own stroker.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/DrawingPaints.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/Paths.h"

#include <QPainterPathStroker>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Two parallel arrays: Types[i] tells how Points[i] is reached. Both stay empty when there is no
// finished path or it has no points.
struct TPathCopy {
    std::vector<TPoint> Points;
    std::vector<uint8_t> Types;
};

TPathCopy ReadPath(HDC dc)
{
    TPathCopy copy;
    // A size of 0 asks for the number of points alone; the second call then fills buffers of
    // exactly that size.
    const int n = GetPath(dc, nullptr, nullptr, 0);
    if (n <= 0)
        return copy;
    copy.Points.resize(static_cast<size_t>(n));
    copy.Types.resize(static_cast<size_t>(n));
    EXPECT_EQ(GetPath(dc, copy.Points.data(), copy.Types.data(), n), n);
    return copy;
}

class Paths : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
        Bitmap.SetSize(40, 30);
        Dc = Bitmap.Canvas()->Handle();
    }
    TBitmap Bitmap;
    // Borrowed from Bitmap's canvas, so it is of use only while Bitmap lives. The tests select
    // pens, mappings and clips into it without restoring them.
    HDC Dc = nullptr;
};

} // namespace

TEST_F(Paths, GetPathReportsThePointTypes)
{
    EXPECT_EQ(GetPath(Dc, nullptr, nullptr, 0), -1) << "no path yet";
    BeginPath(Dc);
    MoveToEx(Dc, 1, 2, nullptr);
    LineTo(Dc, 10, 2);
    LineTo(Dc, 10, 8);
    const TPoint curve[] = {{12, 10}, {14, 10}, {16, 8}};
    PolyBezierTo(Dc, curve, 3);
    CloseFigure(Dc);
    MoveToEx(Dc, 20, 20, nullptr);
    MoveToEx(Dc, 21, 21, nullptr); // replaces the move that no line followed
    LineTo(Dc, 25, 21);
    EXPECT_EQ(GetPath(Dc, nullptr, nullptr, 0), -1) << "the path is open until EndPath";
    EndPath(Dc);
    const TPathCopy path = ReadPath(Dc);
    // The values are the Windows point types: 6 starts a figure, 2 ends a line, 4 is a Bezier
    // point, and 1 is added to the last point of a closed figure. CloseFigure thus adds no ninth
    // point but turns the curve's last 4 into 5.
    EXPECT_EQ(path.Types, (std::vector<uint8_t>{6, 2, 2, 4, 4, 4 | 1, 6, 2}));
    EXPECT_EQ(path.Points, (std::vector<TPoint>{{1, 2}, {10, 2}, {10, 8}, {12, 10}, {14, 10}, {16, 8}, {21, 21}, {25, 21}}));
    TPoint small[3];
    uint8_t types[3];
    EXPECT_EQ(GetPath(Dc, small, types, 3), -1) << "too small a buffer";
    // The pixel lies on the first recorded line, from (1, 2) to (10, 2), so drawing while
    // recording would have coloured it.
    EXPECT_EQ(Bitmap.Image().pixel(5, 2) & 0xFFFFFF, 0xFFFFFFu) << "recording draws nothing";
}

TEST_F(Paths, ShapesAddClosedFigures)
{
    BeginPath(Dc);
    Rectangle(Dc, 2, 3, 12, 9);
    Ellipse(Dc, 0, 0, 20, 10);
    const TPoint triangle[] = {{0, 0}, {5, 0}, {0, 5}};
    Polygon(Dc, triangle, 3);
    EndPath(Dc);
    const TPathCopy path = ReadPath(Dc);
    // Four corners of the rectangle, then a move and four triples for the ellipse (1 + 4 * 3),
    // then the triangle. The ellipse therefore takes the indices 4 to 16 and the triangle 17 to
    // 19.
    ASSERT_EQ(path.Types.size(), 4u + 13u + 3u);
    EXPECT_EQ(std::vector<uint8_t>(path.Types.begin(), path.Types.begin() + 4), (std::vector<uint8_t>{6, 2, 2, 3}));
    EXPECT_EQ(path.Points[0], (TPoint{2, 3}));
    // The ellipse: a move to the right end of its middle, four Bezier triples, closed.
    EXPECT_EQ(path.Points[4], (TPoint{20, 5}));
    EXPECT_EQ(path.Types[4], 6);
    for (int i = 5; i < 16; ++i)
        EXPECT_EQ(path.Types[static_cast<size_t>(i)], 4);
    EXPECT_EQ(path.Types[16], 5);
    EXPECT_EQ(path.Points[16], (TPoint{20, 5}));
    // Index 7 is the end of the first triple, 4 + 3; indices 5 and 6 are its control points.
    EXPECT_EQ(path.Points[7], (TPoint{10, 0})) << "the first quarter ends at the top: counter-clockwise";
    EXPECT_EQ(std::vector<uint8_t>(path.Types.end() - 3, path.Types.end()), (std::vector<uint8_t>{6, 2, 3}));
}

TEST_F(Paths, PathsKeepLogicalCoordinatesUnderAMapping)
{
    SetMapMode(Dc, MM_ANISOTROPIC);
    SetWindowExtEx(Dc, 254, 254, nullptr);
    SetViewportExtEx(Dc, 96, 96, nullptr);
    BeginPath(Dc);
    MoveToEx(Dc, 0, 0, nullptr);
    LineTo(Dc, 254, 127);
    // This point shows a loss by rounding: 254 units map to 96 pixels, so (3, 1) lies at about
    // (1.13, 0.38). Kept as the whole pixel (1, 0), it would come back as (3, 0).
    LineTo(Dc, 3, 1);
    EndPath(Dc);
    const TPathCopy path = ReadPath(Dc);
    EXPECT_EQ(path.Points, (std::vector<TPoint>{{0, 0}, {254, 127}, {3, 1}}));
}

TEST_F(Paths, WidenPathFollowsTheGeometricPen)
{
    // A flat-capped line 10 units wide becomes a closed band with four corners.
    SelectObject(Dc, ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_ROUND, 10, {BS_SOLID, clBlack, 0}));
    BeginPath(Dc);
    MoveToEx(Dc, 10, 10, nullptr);
    LineTo(Dc, 30, 10);
    EndPath(Dc);
    ASSERT_TRUE(WidenPath(Dc));
    TPathCopy band = ReadPath(Dc);
    ASSERT_EQ(band.Types.size(), 4u);
    EXPECT_EQ(band.Types, (std::vector<uint8_t>{6, 2, 2, 3}));
    // Sorting by X and then Y leaves the comparison free of the corner the outline starts at and
    // the way round it runs.
    std::sort(band.Points.begin(), band.Points.end(),
              [](const TPoint& a, const TPoint& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
    EXPECT_EQ(band.Points, (std::vector<TPoint>{{10, 5}, {10, 15}, {30, 5}, {30, 15}}));

    // Square caps reach half the width beyond the ends; the region of the widened path
    // gives the enclosing bounds.
    SelectObject(Dc, ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 10, {BS_SOLID, clBlack, 0}));
    BeginPath(Dc);
    MoveToEx(Dc, 10, 10, nullptr);
    LineTo(Dc, 30, 10);
    EndPath(Dc);
    WidenPath(Dc);
    const HRGN region = PathToRegion(Dc);
    ASSERT_NE(region, nullptr);
    TRect box;
    GetRgnBox(region, box);
    // Across, the box runs from 10 - 5 to 30 + 5 with the caps; down, from 10 - 5 to 10 + 5 with
    // half the pen's width on either side.
    EXPECT_EQ(box, (TRect{5, 5, 35, 15}));
    EXPECT_EQ(GetPath(Dc, nullptr, nullptr, 0), -1) << "PathToRegion uses up the path";

    // A one-pixel pen widens nothing.
    SelectObject(Dc, GetStockPen(TStockObject::BlackPen));
    BeginPath(Dc);
    MoveToEx(Dc, 0, 0, nullptr);
    LineTo(Dc, 5, 5);
    EndPath(Dc);
    EXPECT_FALSE(WidenPath(Dc));
    // The refused call leaves the recorded path in place, with its move and its line end.
    EXPECT_EQ(GetPath(Dc, nullptr, nullptr, 0), 2);
}

TEST_F(Paths, AWidenedOutlineFillsAsOneBandWhateverTheFillMode)
{
    // The band of a closed square folds over itself at the joins; under the alternate rule
    // those overlaps would be holes.
    SetPolyFillMode(Dc, ALTERNATE);
    SelectObject(Dc, ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 20, {BS_SOLID, clBlack, 0}));
    BeginPath(Dc);
    MoveToEx(Dc, 20, 20, nullptr);
    // The square reaches far beyond the 40 x 30 bitmap. That does no harm, as the test looks at
    // the region and not at pixels, and the region is not cut to the bitmap.
    LineTo(Dc, 80, 20);
    LineTo(Dc, 80, 80);
    LineTo(Dc, 20, 80);
    // Closing adds the fourth side and gives the start point a join instead of two caps.
    CloseFigure(Dc);
    EndPath(Dc);
    ASSERT_TRUE(WidenPath(Dc));
    const HRGN region = PathToRegion(Dc);
    ASSERT_NE(region, nullptr);
    // The pen reaches 10 to either side of the square's lines, so the left side covers x 10 to 30
    // and the top side y 10 to 30. (35, 35) is 5 past both inner edges, and (5, 5) is about 21
    // away from the corner at (20, 20).
    const struct {
        int X, Y;
        bool Inside;
    } cases[] = {
        {20, 20, true}, {80, 80, true}, {12, 50, true}, {50, 28, true}, // corners and sides of the band
        {50, 50, false}, {35, 35, false},                             // the square's inside
        {5, 5, false},                                               // beyond the rounded corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(PtInRegion(region, c.X, c.Y), c.Inside) << c.X << "," << c.Y;

    // The next path fills by the DC's rule again.
    BeginPath(Dc);
    MoveToEx(Dc, 0, 0, nullptr);
    LineTo(Dc, 10, 0);
    LineTo(Dc, 10, 10);
    EndPath(Dc);
    // The winding rule belongs to the widened outline alone. Left set, it would override the
    // ALTERNATE mode selected above for the path recorded here.
    EXPECT_FALSE(Dc->State.Path.Winding);
}

TEST_F(Paths, FillStrokeAndClipToThePath)
{
    SelectObject(Dc, CreateSolidBrush(clRed));
    SelectObject(Dc, GetStockPen(TStockObject::NullPen));
    BeginPath(Dc);
    Rectangle(Dc, 2, 2, 6, 5);
    EndPath(Dc);
    ASSERT_TRUE(FillPath(Dc));
    const QImage filled = Bitmap.Image();
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            red += (filled.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    // Right and bottom edges at 6 and 5 leave the columns 2 to 5 and the rows 2 to 4.
    EXPECT_EQ(red, 4 * 3) << "a filled path covers the pixels inside its outline";

    BeginPath(Dc);
    Ellipse(Dc, 10, 0, 40, 30);
    EndPath(Dc);
    ASSERT_TRUE(SelectClipPath(Dc, RGN_AND));
    TRect clip;
    // An ellipse needs more than one rectangle, hence COMPLEXREGION, while the clip box is still
    // the whole rectangle around it.
    EXPECT_EQ(GetClipBox(Dc, clip), COMPLEXREGION);
    EXPECT_EQ(clip, (TRect{10, 0, 40, 30}));
    FillRect(Dc, TRect{0, 0, 40, 30}, CreateSolidBrush(clBlue));
    const QImage clipped = Bitmap.Image();
    // The blue fill covers the whole bitmap, so the clip decides each pixel: (25, 15) is the
    // ellipse's centre, (11, 1) a corner of its box, and (3, 3) lies left of it in the red
    // rectangle filled before.
    EXPECT_EQ(clipped.pixel(25, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(clipped.pixel(11, 1) & 0xFFFFFF, 0xFFFFFFu) << "outside the ellipse";
    EXPECT_EQ(clipped.pixel(3, 3) & 0xFFFFFF, 0xFF0000u);

    // The line to stroke ends at x = 8 and the ellipse begins at x = 10, so under the old clip
    // nothing of it would appear.
    SelectClipRgn(Dc, nullptr);
    SelectObject(Dc, CreatePen(PS_SOLID, 0, clLime));
    BeginPath(Dc);
    MoveToEx(Dc, 0, 20, nullptr);
    LineTo(Dc, 8, 20);
    EndPath(Dc);
    ASSERT_TRUE(StrokePath(Dc));
    const QImage stroked = Bitmap.Image();
    EXPECT_EQ(stroked.pixel(0, 20) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(stroked.pixel(7, 20) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(stroked.pixel(8, 20) & 0xFFFFFF, 0xFFFFFFu) << "the end point is left out as in LineTo";
}

// A long path is stroked a group of figures at a time, on several threads where there
// are: the groups' outlines joined in order must be the whole path's outline, element
// for element, with closed and open figures and every join.
TEST(StrokeOutline, AManyFigurePathStrokesAsOneWholePath)
{
    QPainterPath path;
    for (int i = 0; i < 1500; ++i) {
        // The remainder gives the column and the integer division the row. Figure 51 stands in
        // column 1 of row 1, at (13.5, 11.25), is 9.5 + 3 = 12.5 wide, and is an open one, since
        // 51 divides by 3.
        const QRectF cell((i % 50) * 13.5, (i / 50) * 11.25, 9.5 + i % 4, 7.75);
        if (i % 3 == 0) {
            path.moveTo(cell.topLeft());
            path.lineTo(cell.bottomRight());
            path.lineTo(cell.topRight());
        } else {
            path.addEllipse(cell);
        }
    }
    for (const Qt::PenJoinStyle join : {Qt::RoundJoin, Qt::MiterJoin, Qt::BevelJoin}) {
        SCOPED_TRACE(join);
        TRealizedPen pen;
        pen.Null = false;
        pen.Thin = false;
        pen.Width = 6.5;
        pen.Join = join;
        QPainterPathStroker stroker;
        stroker.setWidth(pen.Width);
        stroker.setCapStyle(pen.Cap);
        stroker.setJoinStyle(join);
        // The pen is given no miter limit here, so this one has to agree with the limit
        // StrokeOutline works with, or mitred joins would differ.
        stroker.setMiterLimit(5.0);
        const QPainterPath whole = stroker.createStroke(path);
        const QPainterPath outline = StrokeOutline(pen, path);
        // Cells stand as little as 1 apart and the stroke reaches 3.25 beyond each, so
        // neighbouring outlines overlap; winding keeps the overlaps filled.
        EXPECT_EQ(outline.fillRule(), Qt::WindingFill);
        // Stops on unequal counts, so that the loop reads no element past the end of the shorter
        // path.
        ASSERT_EQ(outline.elementCount(), whole.elementCount());
        int mismatches = 0;
        for (int i = 0; i < whole.elementCount(); ++i) {
            const QPainterPath::Element a = outline.elementAt(i), b = whole.elementAt(i);
            // Coordinates are compared without a tolerance. Counting the differences gives one
            // failure per join style rather than one per element.
            mismatches += a.type != b.type || a.x != b.x || a.y != b.y;
        }
        EXPECT_EQ(mismatches, 0);
    }
}
