/*
 * Checks the painted panels and the shadow by setting colours that are easy to tell apart,
 * grabbing the widget into an image and comparing single pixels. Layout is checked through
 * rectangles, child geometry and window masks, with expected values that follow from the sizes set
 * just before. Two rules are tested as plain functions: how a caption is cut into lines and how a
 * JPEG's decoding scale is chosen.
 */
#include "support/ComponentStreamFixtures.h"

#include "controls/UImagePanel.h"
#include "controls/UPanelEx.h"
#include "controls/UShadow.h"
#include "controls/UShadowPanel.h"
#include "platform/core/ComponentStream.h"
#include "platform/graphics/Bitmap.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Packs the channels with RGB, so that a grabbed pixel can be compared directly with the colour
// constants.
TColor PixelOf(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// Whether anything but white lies in the columns Left..Right-1 inside a one-pixel outline.
bool HasInkIn(const QImage& image, int left, int right)
{
    // Rows 0 and height - 1 are left out because the outline runs there. Callers leave out the
    // outline's columns themselves, as with 1 to 99 on a panel 100 wide.
    for (int y = 1; y + 1 < image.height(); ++y)
        for (int x = left; x < right; ++x)
            if (PixelOf(image, x, y) != clWhite)
                return true;
    return false;
}

struct TPixelCase {
    int X, Y;
    TColor Color;
};

} // namespace

TEST(PaintPanel, PaintsWithTheBrushOrLeavesItToOnPaint)
{
    TPaintPanel panel(nullptr);
    panel.resize(10, 10);
    panel.Brush()->SetColor(clRed);
    EXPECT_EQ(PixelOf(panel.grab().toImage(), 5, 5), clRed);

    panel.OnPaint = [&](TObject*) {
        // The canvas already carries the panel's brush when the handler runs, so a handler that
        // wants another colour has to set it first.
        EXPECT_EQ(panel.Canvas()->Brush()->Color(), clRed);
        panel.Canvas()->Brush()->SetColor(clBlue);
        panel.Canvas()->FillRect(TRect{0, 0, 5, 10});
    };
    const QImage painted = panel.grab().toImage();
    EXPECT_EQ(PixelOf(painted, 2, 5), clBlue);
}

TEST(PaintPanel, ResizingRealignsOnceAfterOnResize)
{
    TPaintPanel panel(nullptr);
    panel.show();
    panel.AlignOffset()->SetLeft(3);
    QWidget child(&panel);
    child.show();
    SetAlignOf(&child, TAlign::alClient);
    // A new panel measures 100 by 100, and the left offset of 3 narrows the area that aligned
    // children share.
    EXPECT_EQ(panel.GetInnerRect(), (TRect{3, 0, 100, 100}));
    QRect duringResize;
    // The handler notes where the child is while OnResize runs. It still has its old size of 97 by
    // 100 at that moment and gets 47 by 40 afterwards, 47 being 50 - 3.
    panel.OnResize = [&](TObject*) { duringResize = child.geometry(); };
    panel.resize(50, 40);
    EXPECT_EQ(duringResize, QRect(3, 0, 97, 100));
    EXPECT_EQ(child.geometry(), QRect(3, 0, 47, 40));
    // A Qt parent deletes the children it still has, which must not happen to one that lives on
    // the stack.
    child.setParent(nullptr);
}

// Going inwards, the outer bevel takes one pixel, the border two and the inner bevel one, an inset
// of four on each side. On a panel of 20 by 12 the fill is therefore columns 4 to 15 and rows 4 to
// 7. The lowered inner bevel swaps the colours of the raised outer one, with shadow at the left
// and top and highlight at the right and bottom.
TEST(PanelEx, BevelsAndBorderLeaveTheFillInsetByTheirWidths)
{
    TPanelEx panel(nullptr);
    panel.resize(20, 12);
    panel.HighlightBrush()->SetColor(clRed);
    panel.ShadowBrush()->SetColor(clBlue);
    panel.BorderBrush()->SetColor(clLime);
    panel.Brush()->SetColor(clWhite);
    panel.SetBorderWidth(2);
    panel.SetBevelInner(TBevelCut::bvLowered);
    const QImage image = panel.grab().toImage();
    // Outer raised bevel, border, inner lowered bevel, fill.
    for (const TPixelCase& c : {TPixelCase{0, 5, clRed}, TPixelCase{10, 0, clRed}, TPixelCase{19, 5, clBlue},
                                TPixelCase{10, 11, clBlue}, TPixelCase{1, 5, clLime}, TPixelCase{2, 5, clLime},
                                TPixelCase{17, 5, clLime}, TPixelCase{3, 5, clBlue}, TPixelCase{10, 3, clBlue},
                                TPixelCase{16, 5, clRed}, TPixelCase{10, 8, clRed}, TPixelCase{4, 4, clWhite},
                                TPixelCase{15, 7, clWhite}})
        EXPECT_EQ(PixelOf(image, c.X, c.Y), c.Color) << c.X << "," << c.Y;
}

TEST(PanelEx, AStoredTransparentLoadsWithoutEffect)
{
    using namespace streamtest;
    TPanelEx panel(nullptr);
    // Caption is placed after Transparent on purpose: it can be read correctly only if the reader
    // took in the whole of the value before it.
    const QByteArray properties = Short("Transparent") + '\x09' + Short("Caption") + '\x06' + Short("Ok");
    auto stream = StreamOf("TPF0" + Record("TPanelEx", "Panel1", properties));
    ReadComponent(*stream, panel);
    EXPECT_EQ(panel.Caption(), QStringLiteral("Ok"));
    EXPECT_EQ(panel.Name(), QStringLiteral("Panel1"));
}

TEST(ShadowPanel, DrawsTheBoxAndTheShadowAndCutsTheWindowToThem)
{
    TShadowPanel panel(nullptr);
    panel.resize(100, 50);
    panel.show();
    panel.SetShadowColor(clGray);
    const QImage image = panel.grab().toImage();
    // The box ends at column 97 and row 47; the shadow reaches two pixels further, to column 99
    // and row 49.
    for (const TPixelCase& c : {TPixelCase{50, 0, clBlack}, TPixelCase{97, 25, clBlack}, TPixelCase{50, 47, clBlack},
                                TPixelCase{50, 25, clWhite}, TPixelCase{99, 25, clGray}, TPixelCase{50, 49, clGray}})
        EXPECT_EQ(PixelOf(image, c.X, c.Y), c.Color) << c.X << "," << c.Y;

    const QRegion shape = panel.mask();
    EXPECT_TRUE(shape.contains(QPoint(0, 0)));
    EXPECT_TRUE(shape.contains(QPoint(99, 49)));
    // The shadow starts two pixels in from the top and left, which leaves a small gap at the top
    // right and at the bottom left. These points lie in the gaps and must be cut from the window.
    for (const QPoint& corner : {QPoint(98, 0), QPoint(99, 1), QPoint(0, 48), QPoint(1, 49)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();

    // The mask belongs to one size, so it has to be worked out again on resizing; with the old
    // one, (59, 0) would lie inside the box.
    panel.resize(60, 30);
    EXPECT_FALSE(panel.mask().contains(QPoint(59, 0)));
    panel.SetShadow(false);
    // An empty region means that the widget has no mask, so the whole rectangle shows.
    EXPECT_TRUE(panel.mask().isEmpty());
}

TEST(ShadowPanel, LeftRightShowsTheFirstLineLeftAndTheSecondRight)
{
    TShadowPanel panel(nullptr);
    panel.resize(100, 30);
    panel.SetShadow(false);
    panel.SetAlignment(TAlignmentEx::taeLeftRight);
    panel.SetCaption(QStringLiteral("Name\r\n12"));
    const QImage image = panel.grab().toImage();
    EXPECT_TRUE(HasInkIn(image, 1, 40));
    EXPECT_FALSE(HasInkIn(image, 40, 75));
    EXPECT_TRUE(HasInkIn(image, 75, 99));
}

TEST(ShadowPanel, CaptionLinesRunFromALineFeedToACarriageReturn)
{
    struct TCase {
        const char* Caption;
        int Index;
        const char* Line;
    };
    for (const TCase& c : {TCase{"Name\r\n12", 0, "Name"}, TCase{"Name\r\n12", 1, "12"}, TCase{"Name\r\n12", 2, ""},
                           TCase{"a\nb\rc", 1, "b"}, TCase{"abc", 0, "abc"}})
        EXPECT_EQ(CaptionLine(QString::fromLatin1(c.Caption), c.Index), QString::fromLatin1(c.Line)) << c.Caption;
}

TEST(ImagePanel, ThePictureFitsCentredOnWholePixels)
{
    struct TCase {
        int PanelWidth, PanelHeight;
        bool Border;
        int PictureWidth, PictureHeight;
        TRect Expected;
    };
    // The picture is scaled to fit, up or down, keeping its proportions. Where the space left over
    // is odd, the margins are cut to whole pixels and the picture gains one: in a width of 51 a
    // 30-pixel picture has margins of 10.5, cut to 10, and so covers 10 to 41. A border first
    // takes one pixel from each side.
    for (const TCase& c : {TCase{102, 82, true, 400, 300, {1, 3, 101, 79}},
                           TCase{100, 80, false, 400, 300, {0, 2, 100, 78}},
                           TCase{50, 30, false, 10, 10, {10, 0, 40, 30}},
                           TCase{51, 30, false, 10, 10, {10, 0, 41, 30}}}) {
        TImagePanel panel(nullptr);
        panel.resize(c.PanelWidth, c.PanelHeight);
        panel.show();
        panel.SetBorder(c.Border);
        panel.Picture()->Bitmap()->SetSize(c.PictureWidth, c.PictureHeight);
        EXPECT_EQ(panel.ImageRect(), c.Expected) << c.PanelWidth << "x" << c.PanelHeight;
    }
}

TEST(ImagePanel, AJPEGDecodesAtTheScaleItsWidthCalls)
{
    struct TCase {
        int ImageWidth;
        TJPEGScale Scale;
    };
    // The scale steps up at 150, 300 and 600 for a panel width of 100. At each of these the
    // decoded width is 75, so an image may be decoded somewhat narrower than the panel.
    for (const TCase& c : {TCase{200, TJPEGScale::jsHalf}, TCase{150, TJPEGScale::jsHalf},
                           TCase{140, TJPEGScale::jsFullSize}, TCase{300, TJPEGScale::jsQuarter},
                           TCase{599, TJPEGScale::jsQuarter}, TCase{600, TJPEGScale::jsEighth}})
        EXPECT_EQ(JPEGScaleFor(c.ImageWidth, 100), c.Scale) << c.ImageWidth;
}

TEST(ImagePanel, AnEmptyPanelIsAFillOutlinedOnlyWithBorder)
{
    TImagePanel panel(nullptr);
    panel.resize(20, 20);
    panel.Brush()->SetColor(clWhite);
    panel.SetBorderColor(clRed);
    QImage image = panel.grab().toImage();
    EXPECT_EQ(PixelOf(image, 0, 0), clRed);
    EXPECT_EQ(PixelOf(image, 19, 10), clRed);
    EXPECT_EQ(PixelOf(image, 5, 5), clWhite);
    panel.SetBorder(false);
    image = panel.grab().toImage();
    EXPECT_EQ(PixelOf(image, 0, 0), clWhite);
}

TEST(ImagePanel, AnOpaquePictureFillsItsRectangleAndTheBackgroundTheRest)
{
    TImagePanel panel(nullptr);
    panel.resize(40, 20);
    panel.Brush()->SetColor(clWhite);
    panel.SetBorderColor(clRed);
    panel.SetImageBorder(true);
    TBitmap* bitmap = panel.Picture()->Bitmap();
    bitmap->SetSize(4, 4);
    bitmap->Canvas()->Brush()->SetColor(clBlue);
    bitmap->Canvas()->FillRect(TRect{0, 0, 4, 4});
    // The border leaves 38 by 18, so the square picture becomes 18 by 18 and starts at 1 + (38 -
    // 18) / 2 = 11. Its own outline lies on its outermost pixels, columns 11 and 28.
    ASSERT_EQ(panel.ImageRect(), (TRect{11, 1, 29, 19}));
    const QImage image = panel.grab().toImage();
    for (const TPixelCase& c : {TPixelCase{0, 10, clRed}, TPixelCase{5, 10, clWhite}, TPixelCase{11, 10, clRed},
                                TPixelCase{20, 10, clBlue}, TPixelCase{28, 10, clRed}, TPixelCase{33, 10, clWhite}})
        EXPECT_EQ(PixelOf(image, c.X, c.Y), c.Color) << c.X << "," << c.Y;
}

TEST(Shadow, FollowsItsControlIntoItsParentAndDrawsBehindIt)
{
    QWidget parent;
    parent.resize(100, 100);
    TCustomControl control(nullptr);
    control.setParent(&parent);
    control.setGeometry(10, 20, 30, 40);
    TShadow shadow(nullptr);
    shadow.SetParentControl(&control);
    EXPECT_EQ(shadow.parentWidget(), &parent);
    // The shadow has the control's corner but is 5 pixels wider and higher, so in its own
    // coordinates (33, 42) lies beyond the 30 by 40 control and (3, 3) lies beneath it.
    EXPECT_EQ(shadow.geometry(), QRect(10, 20, 35, 45));

    const QImage image = shadow.grab().toImage();
    // The shadow lies ShadowWidth off the control and leaves the control's place to it.
    EXPECT_EQ(PixelOf(image, 33, 42), clGray);
    EXPECT_NE(PixelOf(image, 3, 3), clGray);
    // Qt stacks siblings in the order of the child list, so the lower index puts the shadow behind
    // the control.
    EXPECT_LT(parent.children().indexOf(&shadow), parent.children().indexOf(&control));
    shadow.setParent(nullptr);
    control.setParent(nullptr);
}
