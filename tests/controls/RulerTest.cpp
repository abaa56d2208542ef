/*
 * Checks how the ruler draws by grabbing it as an image and reading single pixels. The fixture
 * gives each kind of tick its own colour on plain white, so a pixel's colour tells which tick, if
 * any, covers it. Expected places come from 96 dots per inch: a tick at m millimetres stands at m
 * * 96 / 25.4 pixels, times the scale, rounded.
 */
#include "controls/URuler.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Reads the image's own pixels, which match the ruler's coordinates at a device pixel ratio of 1.
TColor PixelOf(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// Dark pixels other than pure blue: the text's glyphs.
bool HasInkIn(const QImage& image, const QRect& area)
{
    // Black adds up to 0 and white to 765. Pure red or lime adds up to 255 and counts as ink too,
    // so the areas searched must hold no such ticks.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const TColor c = PixelOf(image, x, y);
            if (c != clBlue && GetRValue(c) + GetGValue(c) + GetBValue(c) < 300)
                return true;
        }
    return false;
}

bool HasColorIn(const QImage& image, const QRect& area, TColor color)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelOf(image, x, y) == color)
                return true;
    return false;
}

// A white ruler with a colour for each kind of tick.
struct TRulerFixture {
    explicit TRulerFixture(TRulerKind kind, int length, int depth)
    {
        Ruler.SetKind(kind);
        if (kind == TRulerKind::rkHorizontal)
            Ruler.resize(length, depth);
        else
            Ruler.resize(depth, length);
        Ruler.SetColor(clWhite);
        // An end colour equal to the colour gives a plain fill instead of a gradient.
        Ruler.SetEndColor(clWhite);
        Ruler.SetLineColor(clRed);
        Ruler.SetLineColor5(clLime);
        Ruler.SetLineColor10(clBlue);
        Ruler.SetLineColorBase(clFuchsia);
        Ruler.SetPrintNum(false);
    }
    TRuler Ruler{nullptr};
};

} // namespace

TEST(Ruler, At100PercentEveryMillimetreHasItsTick)
{
    TRulerFixture f(TRulerKind::rkHorizontal, 60, 20);
    ASSERT_EQ(f.Ruler.MillimetresToPixels(10), 38); // 96 dots per inch
    EXPECT_EQ(f.Ruler.TickStep(), 1);
    const QImage image = f.Ruler.grab().toImage();
    // 1-mm ticks from 20 - 75 % of 20, 5-mm ticks full depth, the 10-mm tick three wide.
    struct TCase {
        int X, Y;
        TColor Color;
    };
    // 4 mm is 15.1 pixels, 5 mm is 18.9 and 6 mm is 22.7, hence columns 15, 19 and 23. 10 mm is
    // 37.8, so its wide tick covers 37 to 39.
    const TCase cases[] = {
        {4, 7, clRed},    {4, 4, clWhite},   {15, 19, clRed}, {19, 2, clLime},   {23, 10, clRed},
        {37, 0, clBlue},  {38, 10, clBlue},  {39, 19, clBlue}, {40, 10, clWhite}, {41, 10, clWhite},
        {2, 10, clWhite}, {50, 10, clWhite},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PixelOf(image, c.X, c.Y), c.Color) << c.X << "," << c.Y;
}

TEST(Ruler, At25PercentOnlyEvenMillimetresHaveTicks)
{
    TRulerFixture f(TRulerKind::rkHorizontal, 60, 20);
    f.Ruler.SetScale(25);
    f.Ruler.SetRulerLength(20);
    EXPECT_EQ(f.Ruler.TickStep(), 2);
    // At a quarter of the size 2 mm falls on 1.9, 4 mm on 3.8 and 10 mm on 9.4 pixels. The end at
    // 20 mm falls on 19, well before column 25.
    const QImage image = f.Ruler.grab().toImage();
    EXPECT_EQ(PixelOf(image, 2, 10), clRed);   // 2 mm
    EXPECT_EQ(PixelOf(image, 3, 10), clWhite); // 3 mm: no tick
    EXPECT_EQ(PixelOf(image, 4, 10), clRed);   // 4 mm
    EXPECT_EQ(PixelOf(image, 9, 2), clBlue);   // 10 mm
    EXPECT_FALSE(HasColorIn(image, image.rect(), clLime)); // the even fives are centimetres
    EXPECT_EQ(PixelOf(image, 25, 10), clWhite); // beyond the end
}

TEST(Ruler, AVerticalRulerRunsDownAndNumbersOnlyTheInnerCentimetres)
{
    TRulerFixture vertical(TRulerKind::rkVertical, 60, 20);
    const QImage down = vertical.Ruler.grab().toImage();
    EXPECT_EQ(PixelOf(down, 10, 15), clRed);
    EXPECT_EQ(PixelOf(down, 2, 19), clLime);

    TRulerFixture f(TRulerKind::rkHorizontal, 130, 24);
    f.Ruler.SetRulerLength(30);
    f.Ruler.SetPrintNum(true);
    f.Ruler.Font()->SetColor(clBlack);
    // 10 mm falls on column 38 and 20 mm on 76, the middles of the first two areas below; 30 mm
    // falls on 113, inside the last one.
    const QImage image = f.Ruler.grab().toImage();
    // "10" and "20" centred on their ticks at the top; "0" and "30" are not printed.
    EXPECT_TRUE(HasInkIn(image, QRect(28, 0, 20, 10)));
    EXPECT_TRUE(HasInkIn(image, QRect(66, 0, 20, 10)));
    EXPECT_FALSE(HasInkIn(image, QRect(0, 0, 10, 10)));
    EXPECT_FALSE(HasInkIn(image, QRect(100, 0, 30, 10)));
}

TEST(Ruler, TheGradientIsKeptUntilTheEndColourChanges)
{
    TRulerFixture f(TRulerKind::rkHorizontal, 64, 10);
    f.Ruler.SetEndColor(clBlack);
    f.Ruler.SetLineColor(clWhite);
    // Dest column 21 of 64 shows one of the gradient's columns 84..87: 255 - MulDiv(255, i, 256).
    const auto isGradientGrey = [](TColor c) {
        return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) >= 168 &&
               GetRValue(c) <= 171;
    };
    EXPECT_TRUE(isGradientGrey(PixelOf(f.Ruler.grab().toImage(), 21, 1)));
    // A new start colour alone leaves the gradient already built in use, so the grey stays. Column
    // 21 is free of ticks, which stand at 19 (5 mm) and 23 (6 mm).
    f.Ruler.SetColor(clRed);
    EXPECT_TRUE(isGradientGrey(PixelOf(f.Ruler.grab().toImage(), 21, 1)));
    f.Ruler.SetEndColor(clRed);
    EXPECT_EQ(PixelOf(f.Ruler.grab().toImage(), 21, 1), clRed); // one colour: filled
}
