/*
 * Checks the geometry of a label face: the rectangles, regions and drawings that follow from its
 * shape, rectangle, margin and hole size. Cases fill a TFaceInfo, mostly through MakeFace, and
 * compare the results with coordinates worked out by hand. The margin widens the face rectangle to
 * the margin rectangle, and it narrows the hole, which is centred on the face, to the printed
 * hole. Regions are probed point by point, and drawings pixel by pixel on the small bitmap of the
 * FaceDrawing fixture.
 */
#include "document/faces/UFaceInfo.h"

#include "support/TestBitmaps.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using vcl::TPoint;
using vcl::TRect;

// Fills the caller's face and returns its address, so nothing is allocated. Purpose, centre shape
// and round size are left alone, so a face that is filled a second time keeps them from before.
TFaceInfo* MakeFace(TFaceInfo& face, TFaceShape shape, const TRect& rect, int margin = 0, int holeWidth = 410,
                    int holeHeight = 410)
{
    face.FaceShape = shape;
    face.FaceRect = rect;
    face.FaceMargin = margin;
    face.CutCenterWidth = holeWidth;
    face.CutCenterHeight = holeHeight;
    return &face;
}

TEST(FaceInfo, StartsAtItsDefaultsAndCopiesEveryField)
{
    const TFaceInfo fresh;
    EXPECT_EQ(fresh.FaceRect, TRect{});
    EXPECT_EQ(fresh.CutCenterWidth, 410);
    EXPECT_EQ(fresh.CutCenterHeight, 410);
    EXPECT_EQ(fresh.FaceShape, TFaceShape::fsRect);
    EXPECT_TRUE(fresh.FacePurpose.isEmpty());
    EXPECT_EQ(fresh.FaceMargin, 0);
    EXPECT_EQ(fresh.CenterShape, TCenterShape::csEllipse);
    EXPECT_EQ(fresh.RoundSize, 100);

    // Each field gets a value other than its default, so that one left out of Assign would show in
    // the copy.
    TFaceInfo source;
    MakeFace(source, TFaceShape::fsBarrelCD, {1, 2, 3, 4}, 5, 6, 7);
    source.FacePurpose = QStringLiteral("CD");
    source.CenterShape = TCenterShape::csBarrel;
    source.RoundSize = 8;
    TFaceInfo copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.FaceRect, source.FaceRect);
    EXPECT_EQ(copy.CutCenterWidth, 6);
    EXPECT_EQ(copy.CutCenterHeight, 7);
    EXPECT_EQ(copy.FaceShape, TFaceShape::fsBarrelCD);
    EXPECT_EQ(copy.FacePurpose, QStringLiteral("CD"));
    EXPECT_EQ(copy.FaceMargin, 5);
    EXPECT_EQ(copy.CenterShape, TCenterShape::csBarrel);
    EXPECT_EQ(copy.RoundSize, 8);

    // A plain TPersistent has no face fields to copy, and Assign has to refuse it with an
    // exception instead of leaving the copy silently unchanged.
    vcl::TPersistent other;
    EXPECT_THROW(copy.Assign(&other), vcl::EConvertError);
}

TEST(FaceInfo, MarginAndHoleRectangles)
{
    // The hole is centred on the face: (1200 - 410) / 2 = 395, so it runs from 395 to 805. The
    // printed hole loses the margin of 20 on each side, 415 to 785, because the bleed reaches into
    // the hole just as it reaches past the outer edge. In the last row (100 - 150) / 2 gives -25,
    // and (100 - 101) / 2 gives 0, since integer division rounds toward zero.
    struct TCase {
        const char* Name;
        TRect Face;
        int Margin, HoleWidth, HoleHeight;
        TRect MarginRect, Hole, PrintHole;
    } cases[] = {
        {"disc with bleed", {0, 0, 1200, 1200}, 20, 410, 410,
         {-20, -20, 1220, 1220}, {395, 395, 805, 805}, {415, 415, 785, 785}},
        {"without bleed", {100, 50, 1300, 1250}, 0, 410, 410,
         {100, 50, 1300, 1250}, {495, 445, 905, 855}, {495, 445, 905, 855}},
        // an odd remainder puts the extra unit on the right and bottom side of the hole
        {"odd remainder", {0, 0, 101, 51}, 0, 20, 10, {0, 0, 101, 51}, {40, 20, 60, 30}, {40, 20, 60, 30}},
        {"hole wider than the face", {0, 0, 100, 100}, 0, 150, 101, {0, 0, 100, 100}, {-25, 0, 125, 101},
         {-25, 0, 125, 101}},
    };
    for (const TCase& c : cases) {
        TFaceInfo face;
        MakeFace(face, TFaceShape::fsDoughnut, c.Face, c.Margin, c.HoleWidth, c.HoleHeight);
        TRect marginRect, hole, printHole;
        face.GetMarginRect(marginRect);
        face.GetHoleRect(hole);
        face.GetPrintHoleRect(printHole);
        EXPECT_EQ(marginRect, c.MarginRect) << c.Name;
        EXPECT_EQ(hole, c.Hole) << c.Name;
        EXPECT_EQ(printHole, c.PrintHole) << c.Name;
        // SetMarginRect is the inverse of GetMarginRect: it takes the margin off again, so -20 to
        // 1220 with a margin of 20 gives back 0 to 1200. The margin must already be set when it is
        // called.
        face.SetMarginRect(marginRect);
        EXPECT_EQ(face.FaceRect, c.Face) << c.Name;
    }
    TFaceInfo face;
    face.SetHoleSize(380);
    EXPECT_EQ(face.CutCenterWidth, 380);
    EXPECT_EQ(face.CutCenterHeight, 380);
}

TEST(FaceInfo, ShapesSayWhetherTheyHaveAHoleAndRoundCorners)
{
    struct TCase {
        TFaceShape Shape;
        bool Hole, Round;
    } cases[] = {
        {TFaceShape::fsRect, false, false},     {TFaceShape::fsDoughnut, true, false},
        {TFaceShape::fsEllipse, false, false},  {TFaceShape::fsRoundRect, false, true},
        {TFaceShape::fsRectCD, true, true},     {TFaceShape::fsBarrelCD, true, false},
    };
    for (const TCase& c : cases) {
        TFaceInfo face;
        face.FaceShape = c.Shape;
        EXPECT_EQ(face.HasHole(), c.Hole) << int(c.Shape);
        EXPECT_EQ(face.HasRoundCorners(), c.Round) << int(c.Shape);
    }
    // The names form one comma-separated string with an entry for each of the six shapes, and the
    // type information has to hold as many.
    EXPECT_EQ(TFaceInfo::GetShapeNames(), QStringLiteral("角ラベル,CDラベル,丸ラベル,角丸ラベル,名刺CDラベル,樽CDラベル"));
    EXPECT_EQ(FaceShapeTypeInfo().Names.size(), 6u);
}

TEST(FaceInfo, OldFaceTypeNumbersBecomeShapeAndPurpose)
{
    struct TCase {
        int Type;
        TFaceShape Shape;
        const char* Purpose;
    } cases[] = {
        {0, TFaceShape::fsRect, ""},          {1, TFaceShape::fsDoughnut, "CD"},
        {2, TFaceShape::fsRect, "CDCover"},   {3, TFaceShape::fsRect, "CDCaseTray"},
        {4, TFaceShape::fsRect, "MOSquare"},  {5, TFaceShape::fsRect, "MOSquare"},
        {6, TFaceShape::fsEllipse, ""},       {7, TFaceShape::fsRoundRect, ""},
        // numbers outside 0..7 change nothing
        {8, TFaceShape::fsBarrelCD, "keep"},  {-1, TFaceShape::fsBarrelCD, "keep"},
    };
    for (const TCase& c : cases) {
        TFaceInfo face;
        // None of the numbers 0 to 7 gives a barrel or the purpose "keep", so a face left alone
        // can be told from one that was set. Types 0, 6 and 7 must therefore clear the purpose as
        // well as set the shape.
        face.FaceShape = TFaceShape::fsBarrelCD;
        face.FacePurpose = QStringLiteral("keep");
        face.SetFaceType(c.Type);
        EXPECT_EQ(face.FaceShape, c.Shape) << c.Type;
        EXPECT_EQ(face.FacePurpose, QString::fromLatin1(c.Purpose)) << c.Type;
    }
}

TEST(BarrelOutline, StraightPiecesRunAlongTheLongSidesBetweenTwoArcs)
{
    // sqrt(600^2 - 500^2) = 331.66: the top and bottom pieces run from 268 to 932.
    const std::vector<TPoint> wide = BarrelOutline({0, 0, 1200, 1000});
    ASSERT_GT(wide.size(), 4u);
    // The outline starts at the right end of the top piece, follows the right arc down to (932,
    // 1000), crosses to (268, 1000) and follows the left arc up to (268, 0). The top piece is not
    // listed separately: it is the edge that closes the polygon from the last point to the first.
    EXPECT_EQ(wide.front(), (TPoint{932, 0}));
    EXPECT_EQ(wide.back(), (TPoint{268, 0}));
    const auto secondArc = std::find(wide.begin(), wide.end(), TPoint{268, 1000});
    ASSERT_NE(secondArc, wide.end());
    EXPECT_EQ(*(secondArc - 1), (TPoint{932, 1000}));
    // Both arcs lie on the circle whose diameter is the long side, and reach the short sides.
    int32_t left = 600, right = 600;
    for (const TPoint& p : wide) {
        // The points are whole units, so rounding moves them slightly off the circle; the
        // tolerance of 1.5 allows for that.
        EXPECT_NEAR(std::hypot(p.X - 600.0, p.Y - 500.0), 600.0, 1.5) << p.X << "," << p.Y;
        left = std::min(left, p.X);
        right = std::max(right, p.X);
    }
    EXPECT_LE(left, 1);
    EXPECT_GE(right, 1199);

    // Taller than wide: the axes exchanged, the pieces along the left and right sides.
    const std::vector<TPoint> tall = BarrelOutline({100, 0, 1100, 1200});
    // The centre is (600, 600) and the half sides are 500 and 600, so the same 331.66 now applies
    // to Y: 600 - 331.66 gives 268 and 600 + 331.66 gives 932. Here the left side is the closing
    // edge.
    EXPECT_EQ(tall.front(), (TPoint{100, 268}));
    EXPECT_EQ(tall.back(), (TPoint{100, 932}));
    EXPECT_NE(std::find(tall.begin(), tall.end(), TPoint{1100, 932}), tall.end());

    // A rectangle without width or height has no outline, and the caller gets an empty list.
    EXPECT_TRUE(BarrelOutline({0, 0, 0, 100}).empty());
    EXPECT_TRUE(BarrelOutline({0, 0, 100, 0}).empty());
}

TEST(FaceInfo, RegionsFollowTheShapeOverTheMarginRectangle)
{
    // The probes lie close to the borders. Right and bottom edges are exclusive: in a face 1000
    // wide, 999 is inside and 1000 is not. The region spans the margin rectangle and leaves out
    // the printed hole: with a margin of 20 that hole starts at 415, so (600, 410) is inside and
    // (600, 420) is not.
    struct TCase {
        const char* Name;
        TFaceShape Shape;
        TCenterShape Center;
        TRect Face;
        int Margin;
        // False keeps the hole's area in the region. For a shape without a hole the flag makes no
        // difference, as the centre of the first rectangle shows.
        bool WithHole;
        std::vector<TPoint> Inside, Outside;
    } cases[] = {
        {"rectangle", TFaceShape::fsRect, TCenterShape::csEllipse, {0, 0, 1000, 600}, 0, true,
         {{0, 0}, {999, 599}, {500, 300}}, {{1000, 300}, {500, 600}, {-1, 0}}},
        {"rectangle with bleed", TFaceShape::fsRect, TCenterShape::csEllipse, {0, 0, 1000, 600}, 20, true,
         {{-20, -20}, {1019, 619}}, {{-21, 0}, {1020, 0}}},
        {"ellipse", TFaceShape::fsEllipse, TCenterShape::csEllipse, {0, 0, 1000, 600}, 0, true,
         {{500, 300}, {2, 300}, {500, 2}}, {{10, 10}, {990, 590}}},
        {"disc with its hole", TFaceShape::fsDoughnut, TCenterShape::csEllipse, {0, 0, 1200, 1200}, 20, true,
         {{600, 410}, {600, -18}}, {{600, 600}, {600, 420}, {0, 0}}},
        {"disc without its hole", TFaceShape::fsDoughnut, TCenterShape::csEllipse, {0, 0, 1200, 1200}, 0, false,
         {{600, 600}}, {{0, 0}}},
        {"rounded corners", TFaceShape::fsRoundRect, TCenterShape::csEllipse, {0, 0, 1000, 600}, 0, true,
         {{100, 2}, {2, 100}, {500, 0}, {40, 40}}, {{5, 5}, {994, 594}, {994, 5}, {5, 594}}},
        {"card disc", TFaceShape::fsRectCD, TCenterShape::csEllipse, {0, 0, 1000, 600}, 0, true,
         {{100, 2}, {500, 90}}, {{5, 5}, {500, 300}}},
        {"barrel disc", TFaceShape::fsBarrelCD, TCenterShape::csEllipse, {0, 0, 1200, 1000}, 0, true,
         {{600, 2}, {2, 500}, {600, 200}}, {{100, 5}, {1100, 995}, {600, 500}}},
        {"barrel hole", TFaceShape::fsDoughnut, TCenterShape::csBarrel, {0, 0, 1200, 1200}, 0, true,
         {{600, 390}, {390, 600}}, {{600, 600}, {400, 600}}},
    };
    for (const TCase& c : cases) {
        TFaceInfo face;
        // A barrel hole 410 x 200, a round one 410 x 410.
        MakeFace(face, c.Shape, c.Face, c.Margin, 410, c.Center == TCenterShape::csBarrel ? 200 : 410);
        face.CenterShape = c.Center;
        // This is the full width of the corner ellipse, so the radius is 100. The point (5, 5) is
        // about 134 from the corner's centre (100, 100) and falls outside; (40, 40) is about 85
        // away and stays inside.
        face.RoundSize = 200;
        // Without a canvas there is no mapping to apply, and the region stays in the face's own
        // units.
        const vcl::HRGN region = face.CreateRegion(nullptr, c.WithHole);
        for (const TPoint& p : c.Inside)
            EXPECT_TRUE(vcl::PtInRegion(region, p.X, p.Y)) << c.Name << " " << p.X << "," << p.Y;
        for (const TPoint& p : c.Outside)
            EXPECT_FALSE(vcl::PtInRegion(region, p.X, p.Y)) << c.Name << " " << p.X << "," << p.Y;
    }
}

TEST(FaceInfo, ARegionOnACanvasIsInItsDeviceUnits)
{
    vcl::TBitmap bitmap;
    bitmap.SetSize(200, 200);
    const vcl::HDC dc = bitmap.Canvas()->Handle();
    // Ten logical units to the pixel, the origin moved by 10 pixels.
    vcl::SetMapMode(dc, vcl::MM_ANISOTROPIC);
    vcl::SetWindowExtEx(dc, 10, 10, nullptr);
    vcl::SetViewportExtEx(dc, 1, 1, nullptr);
    vcl::SetViewportOrgEx(dc, 10, 10, nullptr);
    TFaceInfo face;
    // The margin rectangle is (-100, -100)-(1100, 700). A device coordinate is the logical one
    // divided by 10 plus 10, so -100 becomes 0, 1100 becomes 120 and 700 becomes 80.
    MakeFace(face, TFaceShape::fsRoundRect, {0, 0, 1000, 600}, 100);
    face.RoundSize = 400;
    const vcl::HRGN region = face.CreateRegion(bitmap.Canvas(), true);
    TRect box;
    vcl::GetRgnBox(region, box);
    EXPECT_EQ(box, (TRect{0, 0, 120, 80}));
    // The corner ellipse is 40 pixels wide: its corner is cut, the middle of its edge is not.
    EXPECT_FALSE(vcl::PtInRegion(region, 3, 3));
    EXPECT_TRUE(vcl::PtInRegion(region, 20, 1));
    EXPECT_TRUE(vcl::PtInRegion(region, 60, 40));
}

// Draws on a white 60 x 60 bitmap with a black one-pixel pen and no brush, in pixels.
class FaceDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bitmap = Filled(60, 60, vcl::clWhite);
        Canvas().Pen()->SetColor(vcl::clBlack);
        Canvas().Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    }
    // Looks up the canvas of the bitmap held at the moment of the call. A test that replaces
    // Bitmap gets a new canvas, and the brush and pen set in SetUp are gone with the old one.
    vcl::TCanvas& Canvas() { return *Bitmap->Canvas(); }
    bool Black(int x, int y) const { return PixelOf(*Bitmap, x, y) == vcl::clBlack; }

    std::unique_ptr<vcl::TBitmap> Bitmap;
};

TEST_F(FaceDrawing, TheFaceIsDrawnOverItsMarginRectangleWithItsHole)
{
    TFaceInfo face;
    MakeFace(face, TFaceShape::fsRectCD, {12, 12, 52, 52}, 2, 10, 10);
    face.RoundSize = 0;
    // The first flag moves the drawing to the origin and the second adds a cross; both are off
    // here.
    face.DrawFace(Canvas(), false, false);
    EXPECT_TRUE(Black(10, 30));   // the margin rectangle's left edge
    EXPECT_FALSE(Black(12, 30));  // not the face rectangle's
    // The printed hole (29, 29)-(35, 35) is outlined as an ellipse.
    EXPECT_TRUE(Black(32, 29));
    EXPECT_FALSE(Black(32, 32));
    // The hole itself is (27, 27)-(37, 37). Its top edge must stay blank, as only the printed
    // hole, 2 smaller on each side, is outlined.
    EXPECT_FALSE(Black(32, 27));
}

TEST_F(FaceDrawing, AtTheOriginWithACrossOnTheHoleOrTheFace)
{
    TFaceInfo face;
    MakeFace(face, TFaceShape::fsDoughnut, {22, 22, 62, 62}, 2, 10, 10);
    // This shape has a hole as well as straight sides when the round size is 0. On a circle 44
    // pixels across, (0, 10) would be blank.
    face.FaceShape = TFaceShape::fsRectCD;
    face.RoundSize = 0;
    face.DrawFace(Canvas(), true, false);
    // The margin rectangle (20, 20)-(64, 64) is drawn at (0, 0)-(44, 44), the printed hole
    // (39, 39)-(45, 45) at (19, 19)-(25, 25).
    EXPECT_TRUE(Black(0, 10));
    // The left edge would pass through here if the rectangle were drawn in its own place, at X =
    // 20.
    EXPECT_FALSE(Black(20, 10));
    EXPECT_TRUE(Black(22, 19));
    EXPECT_FALSE(Black(22, 22));

    // The cross of 100 units lies on the hole's centre: an 11-unit hole is printed at
    // (18, 18)-(25, 25), whose centre (21, 21) is not the margin rectangle's (22, 22).
    Bitmap = Filled(60, 60, vcl::clWhite);
    Canvas().Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    // (40 - 11) / 2 is 14, so the hole is (36, 36)-(47, 47). Taking the margin of 2 off each side
    // gives (38, 38)-(45, 45), and moving it by 20 gives the rectangle named above.
    face.SetHoleSize(11);
    face.DrawFace(Canvas(), true, true);
    EXPECT_TRUE(Black(50, 21));
    EXPECT_TRUE(Black(21, 50));
    EXPECT_FALSE(Black(50, 22));
    EXPECT_FALSE(Black(22, 50));

    // Without a hole the cross lies on the face's centre: 50 to each side of (30, 20).
    Bitmap = Filled(200, 200, vcl::clWhite);
    Canvas().Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    MakeFace(face, TFaceShape::fsRect, {0, 0, 60, 40});
    face.DrawFace(Canvas(), false, true);
    // The arm reaches from 30 to 80. The pixels on either side of that end are probed, not the end
    // itself.
    EXPECT_TRUE(Black(79, 20));
    EXPECT_FALSE(Black(81, 20));
    EXPECT_TRUE(Black(30, 69));
    EXPECT_FALSE(Black(30, 71));
}

TEST_F(FaceDrawing, TheCutLineIsDrawnOnlyWhenThePrintBleeds)
{
    TFaceInfo face;
    MakeFace(face, TFaceShape::fsDoughnut, {10, 10, 50, 50}, 0, 10, 10);
    face.DrawCutLine(Canvas(), false);
    EXPECT_EQ(CountOf(*Bitmap, vcl::clBlack), 0);

    face.FaceMargin = 4;
    face.DrawCutLine(Canvas(), true);
    // The face (10, 10)-(50, 50) and its hole (25, 25)-(35, 35), moved by the margin
    // rectangle's corner (6, 6).
    EXPECT_TRUE(Black(4, 24));
    // The cutting line follows the hole itself, 25 - 6 = 19. The printed hole, 4 smaller on each
    // side, would begin at 23.
    EXPECT_TRUE(Black(24, 19));
    EXPECT_FALSE(Black(24, 24));
    // This is the margin rectangle's own edge, which gets no cutting line.
    EXPECT_FALSE(Black(0, 24));
}

TEST_F(FaceDrawing, TheHoleAloneCanBePaintedAtTheOrigin)
{
    // The fixture's brush is clear, which would leave the middle of the hole unpainted.
    Canvas().Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    Canvas().Brush()->SetColor(vcl::clBlack);
    TFaceInfo face;
    MakeFace(face, TFaceShape::fsRect, {10, 10, 50, 50}, 0, 10, 10);
    face.DrawHole(Canvas(), false);
    EXPECT_EQ(CountOf(*Bitmap, vcl::clBlack), 0); // no hole, nothing drawn
    face.FaceShape = TFaceShape::fsBarrelCD;
    face.CenterShape = TCenterShape::csBarrel;
    face.CutCenterHeight = 6;
    face.DrawHole(Canvas(), true);
    // The hole of 10 x 6 is moved from (25, 27) to the origin, which puts its centre at (5, 3).
    // The next probe lies within the rectangle it would fill in its own place.
    EXPECT_TRUE(Black(5, 3));
    EXPECT_FALSE(Black(25, 28));
}

} // namespace
