/*
 * Runs the geometry, hit-test and thumbnail helpers for draw objects over tables of cases and
 * compares exact rectangles, pen widths and pixels. The geometry tests need no site: a local
 * holder owns the objects and the list only points at them. The site tests put a scaled site into
 * a smaller parent, so that pixels, logical units and the visible part all differ. The render
 * tests hand ownerless objects to the rendering, which frees them and empties the list, so each
 * pass of a loop builds its own objects.
 */
#include "document/draw/TestDrawObjects.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/faces/UFaceInfo.h"
#include "foundation/UWatchedPtr.h"
#include "imaging/UCanvas.h"

#include "support/TestBitmaps.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Mapping.h"
#include "platform/pictures/PNGImage.h"
#include "platform/pictures/Picture.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vcl::TPoint;
using vcl::TRect;

// Objects without owner or site, and the list of them.
struct TLooseObjects {
    // With answersBounds false the object is a TTestBareRect, the kind that the helpers cannot ask
    // for enclosing bounds and therefore leave where it is.
    TTestRect* Add(const TRect& rect, bool answersBounds = true)
    {
        Objects.push_back(answersBounds ? std::make_unique<TTestRect>(nullptr)
                                        : std::make_unique<TTestBareRect>(nullptr));
        Objects.back()->SetRect(rect);
        List.Add(Objects.back().get());
        // The raw pointer stays valid while the vector grows, because growth moves the unique_ptrs
        // and not the objects.
        return Objects.back().get();
    }
    std::vector<std::unique_ptr<TTestRect>> Objects;
    // Holds plain pointers into Objects. Declared after it, the list is destroyed first, while the
    // objects it points at still exist.
    TDOList List;
};

TEST(DOUtilGeometry, KeepObjectsInsideMovesTheCentresOfObjectsNearTheEdgesInside)
{
    struct Case {
        TRect rect;
        TRect expected;
        bool answersBounds = true;
    };
    // A centre closer than 10 units to an edge is moved to 10 units inside, and the size stays.
    // The first object has its centre at X 5, so it moves right by 5; the fourth has it at -200
    // and moves by 210. Parts of an object may still stick out, as -90 shows. The last object lies
    // near the corner too, but answers no bounds and stays.
    const Case cases[] = {
        {{0, 490, 10, 510}, {5, 490, 15, 510}},
        {{990, 990, 1000, 1000}, {985, 985, 995, 995}},
        {{490, 490, 510, 510}, {490, 490, 510, 510}},
        {{-300, 200, -100, 220}, {-90, 200, 110, 220}},
        {{0, 0, 4, 4}, {0, 0, 4, 4}, false},
    };
    TLooseObjects objects;
    for (const Case& c : cases)
        objects.Add(c.rect, c.answersBounds);
    KeepObjectsInside(objects.List, TRect{0, 0, 1000, 1000});
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(objects.Objects[i]->Rect(), cases[i].expected) << i;
}

TEST(DOUtilGeometry, ScaleObjectsMapsTheEnclosingBoundsBetweenTheRectangles)
{
    struct Case {
        TRect from;
        TRect to;
        TRect rect;
        TRect expected;
    };
    // Each edge is mapped by itself: (edge - from.Left) * to width / from width + to.Left, and
    // likewise for Y. In the second case X 120 gives 20 * 100 / 100 + 300 = 320, and Y 140 gives
    // 40 * 50 / 100 + 0 = 20.
    const Case cases[] = {
        // Twice as wide: X positions and widths double, Y and heights stay.
        {{0, 0, 100, 100}, {0, 0, 200, 100}, {10, 20, 30, 40}, {20, 20, 60, 40}},
        // Moved and squeezed.
        {{100, 100, 200, 200}, {300, 0, 400, 50}, {120, 140, 160, 200}, {320, 20, 360, 50}},
        // Halves round away from zero.
        {{0, 0, 100, 100}, {0, 0, 50, 50}, {15, 15, 45, 45}, {8, 8, 23, 23}},
    };
    for (const Case& c : cases) {
        TLooseObjects objects;
        TTestRect* rect = objects.Add(c.rect);
        TTestRect* bare = objects.Add(c.rect, false);
        ScaleObjects(objects.List, c.from, c.to);
        EXPECT_EQ(rect->Rect(), c.expected) << c.to.Right;
        // An object without enclosing bounds is skipped, not scaled by some other route.
        EXPECT_EQ(bare->Rect(), c.rect);
    }
}

TEST(DOUtilGeometry, ReverseObjectListTurnsTheOrderAround)
{
    TLooseObjects objects;
    TTestRect* a = objects.Add({});
    TTestRect* b = objects.Add({});
    TTestRect* c = objects.Add({});
    ReverseObjectList(objects.List);
    ASSERT_EQ(objects.List.Count(), 3);
    EXPECT_EQ(objects.List.GetItem(0), c);
    EXPECT_EQ(objects.List.GetItem(1), b);
    EXPECT_EQ(objects.List.GetItem(2), a);
    // An empty list must pass through the reversal unchanged.
    TDOList empty;
    ReverseObjectList(empty);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(DOUtilGeometry, GetImageObjectSizePlacesThePictureAt180DpiAndAtLeast3mm)
{
    struct Case {
        int width;
        int height;
        vcl::TSize expected;
    };
    // Sizes are in tenths of a millimetre, 254 to the inch. 90 pixels at 180 dpi are half an inch,
    // so 127; 10 pixels would give 14 and are raised to 30. Each side is raised by itself, so a
    // thin picture loses its proportions.
    const Case cases[] = {
        {90, 10, {127, 30}},
        {360, 720, {508, 1016}},
        {0, 0, {30, 30}},
    };
    for (const Case& c : cases) {
        vcl::TPicture picture;
        // For the zero case the picture is left without any bitmap size, and both sides come out
        // at the minimum.
        if (c.width > 0)
            picture.Bitmap()->SetSize(c.width, c.height);
        vcl::TSize size;
        GetImageObjectSize(picture, size);
        EXPECT_EQ(size, c.expected) << c.width << "x" << c.height;
    }
}

// The 200 x 150 site of the draw-site fixture, not shown, inside a 100 x 80 parent that
// shows it scrolled by (20, 10), at Scale 50: two logical units a pixel.
class DOUtilSiteTest : public DrawSiteFixture {
protected:
    void SetUp() override
    {
        DrawSiteFixture::SetUp();
        Parent = std::make_unique<QWidget>();
        Parent->resize(100, 80);
        Site->setParent(Parent.get());
        Site->move(-20, -10);
        // Must follow the fixture's SetUp, which provides Site. The scale separates units from
        // pixels: a helper that mixed them up would be off by a factor of two.
        Site->Scaler()->SetScale(50);
    }
    void TearDown() override
    {
        // The fixture is torn down before the parent goes. A QWidget deletes its children, so a
        // parent destroyed first would take the site with it.
        DrawSiteFixture::TearDown();
        Parent.reset();
    }

    std::unique_ptr<QWidget> Parent;
};

TEST_F(DOUtilSiteTest, FitObjectToSiteFitsTheObjectAndCentresItInTheVisiblePart)
{
    enum class Kind { KeepAspect, FreeAspect, NoBounds, NoEncloseBounds };
    struct Case {
        Kind kind;
        TRect rect;
        TRect expected;
    };
    // The visible part's centre: (100 / 2 + 20, 80 / 2 + 10) pixels, (140, 100) units.
    const Case cases[] = {
        {Kind::KeepAspect, {0, 0, 400, 100}, {40, 75, 240, 125}},
        {Kind::KeepAspect, {0, 0, 100, 300}, {115, 25, 165, 175}},
        {Kind::KeepAspect, {500, 500, 540, 530}, {120, 85, 160, 115}},
        {Kind::FreeAspect, {0, 0, 400, 100}, {40, 50, 240, 150}},
        {Kind::NoBounds, {10, 10, 300, 400}, {40, 25, 240, 175}},
        {Kind::NoBounds, {0, 0, 40, 30}, {120, 85, 160, 115}},
        {Kind::NoEncloseBounds, {0, 0, 400, 100}, {0, 0, 400, 100}},
    };
    for (const Case& c : cases) {
        TTestRect* obj = nullptr;
        // TTestFitRect lets the case choose whether proportions are kept. The two other kinds have
        // no such answer, and a plain TTestRect is then fitted side by side.
        if (c.kind == Kind::KeepAspect || c.kind == Kind::FreeAspect) {
            auto* bounds = new TTestFitRect(Site);
            bounds->KeepAspectRatio = c.kind == Kind::KeepAspect;
            obj = bounds;
        } else {
            obj = c.kind == Kind::NoBounds ? new TTestRect(Site) : new TTestBareRect(Site);
        }
        obj->SetRect(c.rect);
        Site->AddObject(obj);
        FitObjectToSite(obj, Site);
        EXPECT_EQ(obj->Rect(), c.expected) << static_cast<int>(c.kind) << " " << c.rect.Right;
    }
}

TEST_F(DOUtilSiteTest, FitObjectToSiteWithoutAParentCentresOnTheWholeSite)
{
    // Taking the parent away removes the scroll offset from the calculation, so the centre comes
    // from the site's own size.
    Site->setParent(nullptr);
    TTestRect* obj = AddRect({0, 0, 40, 30});
    FitObjectToSite(obj, Site);
    // The site is 100 x 75 pixels: its centre (50, 37) is (100, 74) units.
    EXPECT_EQ(obj->Rect(), (TRect{80, 59, 120, 89}));
}

TEST_F(DOUtilSiteTest, GetVisiblePenWidthKeepsTwoPixelsOnASite)
{
    // Without a site there is no scale to convert by, so the width comes back unchanged.
    TTestRect loose(nullptr);
    EXPECT_EQ(GetVisiblePenWidth(&loose, 1), 1);
    TTestRect* onSite = AddRect({0, 0, 10, 10});
    // Two pixels at Scale 50 are four units, which is the minimum here. The width of 6 below is
    // already above it and stays.
    EXPECT_EQ(GetVisiblePenWidth(onSite, 1), 4);
    EXPECT_EQ(GetVisiblePenWidth(onSite, 6), 6);
    // At Scale 100 a pixel is one unit, and the minimum drops to two units.
    Site->Scaler()->SetScale(100);
    EXPECT_EQ(GetVisiblePenWidth(onSite, 1), 2);
}

TEST_F(DOUtilSiteTest, PrepareHitTestBitmapShowsThePointWithAWidenedPen)
{
    // A control that is no draw site has no scaler, so it has to be treated like a null site.
    vcl::TCustomControl plainHost(nullptr);
    struct Case {
        vcl::TCustomControl* site;
        int penWidth;
    };
    // Two units and one pixel of the site (two units), or three units off a draw site.
    const Case cases[] = {{nullptr, 2 + 3}, {&plainHost, 2 + 3}, {Site, 2 + 2}};
    for (const Case& c : cases) {
        vcl::TBitmap bitmap;
        // The bitmap is a single pixel whose window origin is the tested point. Whatever is drawn
        // in logical coordinates afterwards leaves a mark only if it covers that point.
        PrepareHitTestBitmap(c.site, bitmap, TPoint{50, 60}, 2);
        EXPECT_EQ(bitmap.Width(), 1);
        EXPECT_EQ(bitmap.Height(), 1);
        TPoint origin;
        vcl::GetWindowOrgEx(bitmap.Canvas()->Handle(), &origin);
        EXPECT_EQ(origin, (TPoint{50, 60}));
        const vcl::TPen& pen = *bitmap.Canvas()->Pen();
        EXPECT_EQ(pen.Color(), vcl::clBlack);
        // With this style a wide pen grows inwards from the frame, so the added width does not
        // enlarge the outline.
        EXPECT_EQ(pen.Style(), vcl::TPenStyle::psInsideFrame);
        EXPECT_EQ(pen.Width(), c.penWidth);
    }
}

TEST_F(DOUtilSiteTest, PrepareHitTestBitmapHitsAnOutlineWithinThePenWidth)
{
    struct Case {
        TRect outline;
        bool hits;
    };
    // Off a site the pen is 3 units wide, drawn inside the frame.
    const Case cases[] = {
        {{10, 10, 52, 90}, true},
        {{10, 10, 51, 90}, true},
        {{10, 10, 54, 90}, false},
        {{10, 10, 49, 90}, false},
    };
    for (const Case& c : cases) {
        vcl::TBitmap bitmap;
        PrepareHitTestBitmap(nullptr, bitmap, TPoint{50, 50}, 0);
        // A clear brush keeps the interior from being painted, so that the pen alone decides about
        // the pixel.
        bitmap.Canvas()->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        bitmap.Canvas()->Rectangle(c.outline);
        EXPECT_EQ(PixelOf(bitmap, 0, 0) == vcl::clBlack, c.hits) << c.outline.Right;
    }
}

// Faces of 508 x 254 units (2 x 1 inches) or squares of 508 units; U is the pixels of
// one inch at the rendering scale.
class DOUtilRenderTest : public ApplicationFixture {
protected:
    // FaceRect is the face without its margin; the bitmap covers the rectangle widened by
    // FaceMargin on each side. One hole size serves for both directions.
    static void MakeFace(TFaceInfo& face, TFaceShape shape, const TRect& faceRect, int margin, int hole = 410)
    {
        face.FaceShape = shape;
        face.FaceRect = faceRect;
        face.FaceMargin = margin;
        face.CutCenterWidth = hole;
        face.CutCenterHeight = hole;
    }
    // A rectangle without owner in the list, to be freed by the rendering.
    static TWatchedPtr<TTestRect> AddRect(TDOList& list, const TRect& rect, vcl::TColor color)
    {
        auto* obj = new TTestRect(nullptr);
        obj->SetRect(rect);
        obj->SetColor(color);
        list.Add(obj);
        // The watched pointer turns null when the object is destroyed, which lets a test see that
        // the rendering freed it without touching freed memory.
        return TWatchedPtr<TTestRect>(obj);
    }
    static int InchPixels(int scale) { return GetScreenDPI() * scale / 100; }
};

TEST_F(DOUtilRenderTest, DrawFaceToBitmapDrawsTheObjectsOverTheMarginRectangleAtTheScale)
{
    // The test points lie at quarters of an inch, and the red area is u * u / 2 pixels. A dpi
    // divisible by four keeps u even at Scale 50 as well, so that area is exact.
    ASSERT_EQ(GetScreenDPI() % 4, 0);
    // The margin rectangle is (100, 50, 608, 304); the objects lie in its coordinates.
    TFaceInfo face;
    MakeFace(face, TFaceShape::fsRect, {110, 60, 598, 294}, 10);
    for (const int scale : {50, 100, 200}) {
        TDOList objects;
        const TWatchedPtr<TTestRect> red = AddRect(objects, {254, 0, 508, 127}, vcl::clRed);
        const TWatchedPtr<TTestRect> blue = AddRect(objects, {0, 127, 127, 254}, vcl::clBlue);
        vcl::TBitmap bitmap;
        DrawFaceToBitmap(face, objects, bitmap, scale);

        // At 96 dpi and Scale 50, u is 48: the bitmap is 96 x 48, and the red object covers X 48
        // to 95 and Y 0 to 23, which is 1152 pixels.
        const int u = InchPixels(scale);
        EXPECT_EQ(bitmap.PixelFormat(), vcl::TPixelFormat::pf24bit);
        EXPECT_EQ(bitmap.Width(), 2 * u) << scale;
        EXPECT_EQ(bitmap.Height(), u) << scale;
        EXPECT_EQ(PixelOf(bitmap, u * 3 / 2, u / 4), vcl::clRed) << scale;
        // Two pixels left of the red edge must still be blank, which catches an object shifted by
        // the margin.
        EXPECT_EQ(PixelOf(bitmap, u - 2, u / 4), vcl::clWhite) << scale;
        EXPECT_EQ(PixelOf(bitmap, u / 4, u * 3 / 4), vcl::clBlue) << scale;
        EXPECT_EQ(PixelOf(bitmap, u / 4, u / 4), vcl::clWhite) << scale;
        EXPECT_EQ(CountOf(bitmap, vcl::clRed), u * u / 2) << scale;
        // The objects went with the rendering.
        EXPECT_EQ(objects.Count(), 0);
        EXPECT_FALSE(red);
        EXPECT_FALSE(blue);
    }
}

TEST_F(DOUtilRenderTest, DrawFaceToBitmapOfAnEmptyListGivesTheBlankFace)
{
    TFaceInfo face;
    MakeFace(face, TFaceShape::fsDoughnut, {0, 0, 508, 254}, 0);
    TDOList objects;
    vcl::TBitmap bitmap;
    DrawFaceToBitmap(face, objects, bitmap, 100);
    const int u = InchPixels(100);
    EXPECT_EQ(bitmap.PixelFormat(), vcl::TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.Width(), 2 * u);
    EXPECT_EQ(bitmap.Height(), u);
    // Every pixel is white, so neither the outline nor the hole of the doughnut leaves a trace.
    EXPECT_EQ(CountOf(bitmap, vcl::clWhite), 2 * u * u);
}

TEST_F(DOUtilRenderTest, DrawFaceToBitmapBlanksOutsideTheFaceShapeAndInsideItsHole)
{
    struct Case {
        TFaceShape shape;
        bool blanksCorners;
        bool blanksCentre;
    };
    const Case cases[] = {
        {TFaceShape::fsDoughnut, true, true},
        {TFaceShape::fsRectCD, true, true},
        {TFaceShape::fsEllipse, true, false},
        {TFaceShape::fsRect, false, false},
    };
    // The margin rectangle is the square (100, 50, 608, 558); the printed hole is 190 units wide.
    const int u = InchPixels(100);
    for (const Case& c : cases) {
        TFaceInfo face;
        MakeFace(face, c.shape, {110, 60, 598, 548}, 10, 210);
        TDOList objects;
        // The object overhangs the margin rectangle on all sides, so any white pixel comes from
        // the blanking and not from a gap in the drawing.
        AddRect(objects, {-100, -100, 700, 700}, vcl::clRed);
        vcl::TBitmap bitmap;
        DrawFaceToBitmap(face, objects, bitmap, 100);
        const int shape = static_cast<int>(c.shape);
        ASSERT_EQ(bitmap.Width(), 2 * u) << shape;
        ASSERT_EQ(bitmap.Height(), 2 * u) << shape;
        const vcl::TColor corner = c.blanksCorners ? vcl::clWhite : vcl::clRed;
        const vcl::TColor centre = c.blanksCentre ? vcl::clWhite : vcl::clRed;
        EXPECT_EQ(PixelOf(bitmap, 1, 1), corner) << shape;
        EXPECT_EQ(PixelOf(bitmap, 2 * u - 2, 2 * u - 2), corner) << shape;
        EXPECT_EQ(PixelOf(bitmap, u, u), centre) << shape;
        // A fifth of an inch is about 51 units from the centre, inside the hole's radius of 95.
        // This shows that an area is blanked and not just the middle pixel.
        EXPECT_EQ(PixelOf(bitmap, u + u / 5, u), centre) << shape;
        // The ring between the hole and the outline keeps the object.
        EXPECT_EQ(PixelOf(bitmap, u, u / 4), vcl::clRed) << shape;
        EXPECT_EQ(PixelOf(bitmap, u * 7 / 4, u), vcl::clRed) << shape;
    }
}

TEST_F(DOUtilRenderTest, GetThumbnailScaleRendersAtTheOversampledThumbnailWidth)
{
    // A face two inches wide and one high, fitted into thumbnails measured in inches of the screen.
    TFaceInfo face;
    MakeFace(face, TFaceShape::fsRect, {0, 0, 508, 254}, 0);
    const int dpi = GetScreenDPI();
    struct Case {
        int width;
        int height;
        int oversample;
        int scale;
    };
    // At Scale 100 the face is 2 * dpi by dpi pixels. Fitting it into a square of dpi needs 50,
    // and an oversampling of 160 percent makes that 80. 300 percent would give 150 and is capped
    // at 100. In the fourth case the height is the tighter limit. An oversampling of -1 gives 100
    // whatever the thumbnail size.
    const Case cases[] = {
        {dpi, dpi, 100, 50},
        {dpi, dpi, 160, 80},
        {dpi, dpi, 300, 100},
        {dpi, dpi / 4, 100, 25},
        {dpi, dpi, -1, 100},
        {dpi / 10, dpi / 10, -1, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetThumbnailScale(face, c.width, c.height, c.oversample), c.scale)
            << c.width << "x" << c.height << " " << c.oversample;
}

TEST_F(DOUtilRenderTest, MakeFaceThumbnailFitsTheRenderedFaceIntoThePng)
{
    TFaceInfo face;
    MakeFace(face, TFaceShape::fsRect, {0, 0, 508, 254}, 0);
    TDOList objects;
    const TWatchedPtr<TTestRect> red = AddRect(objects, {0, 0, 254, 254}, vcl::clRed);
    vcl::TPNGImage png;
    MakeFaceThumbnail(face, objects, png, 200, 200, -1);
    const QImage& image = png.Image();
    // The face is twice as wide as high, so the width fills the 200 pixels and the height follows.
    // The image gets the fitted size and is not padded to a square.
    ASSERT_EQ(image.width(), 200);
    ASSERT_EQ(image.height(), 100);
    // The red object covers the left inch, pixels 0 to 99 of the thumbnail; the second point lies
    // in the blank half.
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(150, 50), qRgb(255, 255, 255));
    EXPECT_EQ(objects.Count(), 0);
    EXPECT_FALSE(red);
}

} // namespace
