/*
 * Grabs a TPanel and a TPaintBox into images and checks single pixels, and reads the geometry of
 * an aligned child, to pin down where bevels, border, fill, caption and painted content lie. The
 * tests build their widgets without an application fixture, change properties through the setters
 * and then look at the outcome. Colours are compared as TColor, so PixelOf converts what Qt gives
 * back.
 */
#include "platform/ui/PaintBox.h"
#include "platform/ui/Panel.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Drops the alpha and packs the rest with RGB, so that a pixel can be compared directly with a
// TColor.
TColor PixelOf(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace

TEST(Panel, BevelsBorderAndFillLieWhereTheyShould)
{
    TPanel panel(nullptr);
    panel.resize(20, 12);
    panel.SetBorderWidth(2);
    panel.SetBevelInner(TBevelCut::bvLowered);
    const QImage image = panel.grab().toImage();

    // System colours are resolved to plain RGB first, since a pixel read from an image can only
    // match a resolved value.
    const TColor highlight = ColorToRGB(clBtnHighlight);
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor face = ColorToRGB(clBtnFace);
    // On the 20 x 12 panel the outer bevel takes pixel 0, the border 1 and 2, the inner bevel 3.
    // The fill is therefore x 4 to 15 and y 4 to 7, and the last two cases are its opposite
    // corners.
    struct TCase {
        int X, Y;
        TColor Color;
    };
    // Outer bevel (raised), two border pixels of the panel's colour, inner bevel (lowered), fill.
    for (const TCase& c : {TCase{10, 0, highlight}, TCase{0, 5, highlight}, TCase{19, 5, shadow},
                           TCase{10, 11, shadow}, TCase{1, 5, face}, TCase{2, 5, face}, TCase{10, 3, shadow},
                           TCase{3, 5, shadow}, TCase{16, 5, highlight}, TCase{10, 8, highlight},
                           TCase{4, 4, face}, TCase{15, 7, face}})
        EXPECT_EQ(PixelOf(image, c.X, c.Y), c.Color) << c.X << "," << c.Y;
}

TEST(Panel, ChildrenAlignInsideTheBevelsAndTheBorder)
{
    TPanel panel(nullptr);
    panel.resize(100, 50);
    panel.show();
    QWidget child(&panel);
    child.show();
    SetAlignOf(&child, TAlign::alClient);
    EXPECT_EQ(child.geometry(), QRect(1, 1, 98, 48));

    panel.SetBorderWidth(3);
    panel.SetBevelInner(TBevelCut::bvRaised);
    // Each side loses 1 (outer bevel) + 3 (border) + 1 (inner bevel) = 5 pixels, so 100 x 50
    // leaves 90 x 40. The setters realign the child themselves.
    EXPECT_EQ(child.geometry(), QRect(5, 5, 90, 40));
    panel.SetBevelOuter(TBevelCut::bvNone);
    EXPECT_EQ(child.geometry(), QRect(4, 4, 92, 42));
    child.setParent(nullptr);
}

TEST(Panel, TheCaptionIsCentred)
{
    TPanel panel(nullptr);
    panel.resize(120, 30);
    panel.Font()->SetColor(clBlack);
    panel.SetCaption(QStringLiteral("WWW"));
    const QImage image = panel.grab().toImage();
    // Starts as an empty box turned inside out: the first black pixel sets all four edges, and
    // with none found right stays -1, which the assertion below catches.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelOf(image, x, y) == clBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    // For ink centred in 120 columns the first and last column add up to 119, for example 45 + 74.
    // The tolerance of 3 allows the ink to sit about a pixel and a half off.
    EXPECT_NEAR(left + right, 119, 3);
    // Within the row of the text height, centred in the fill.
    panel.Canvas()->SetFont(panel.Font());
    const int textHeight = panel.Canvas()->TextHeight(QStringLiteral("W"));
    const int rowTop = (1 + 29 - textHeight) / 2;
    EXPECT_GE(top, rowTop);
    EXPECT_LT(bottom, rowTop + textHeight);
}

TEST(PaintBox, OnPaintDrawsOnTheCanvasWithTheColourAsBrush)
{
    QWidget parent;
    parent.resize(30, 30);
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::green);
    parent.setPalette(palette);
    TPaintBox box(nullptr);
    box.setParent(&parent);
    box.setGeometry(5, 5, 20, 20);
    box.SetColor(clRed);
    int paints = 0;
    box.OnPaint = [&](TObject* sender) {
        EXPECT_EQ(sender, &box);
        ++paints;
        // No brush is set here, so the red must come from the box's colour. The box starts at x 5,
        // so this fills x 5 to 14 of the parent and leaves x 15 to 24 of the box alone.
        box.Canvas()->FillRect(TRect{0, 0, 10, 20});
    };
    const QImage image = parent.grab().toImage();
    EXPECT_GE(paints, 1);
    EXPECT_EQ(PixelOf(image, 6, 10), clRed);
    // What OnPaint leaves shows the parent.
    EXPECT_EQ(PixelOf(image, 20, 10), clLime);
    box.setParent(nullptr);
}
