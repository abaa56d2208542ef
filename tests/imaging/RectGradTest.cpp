#include "imaging/URectGrad.h"
#include "imaging/UImageUtil.h"

#include "platform/graphics/Clipping.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <tuple>

using namespace vcl;

namespace {

using TRGB = std::tuple<int, int, int>;

constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

struct TTarget {
    TBitmap Bitmap;
    explicit TTarget(int size = GradTileSize)
    {
        Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
        Bitmap.SetSize(size, size);
    }
    void Paint(std::vector<TColor> colors, rgGradationKind kind, int angle, bool invert = false)
    {
        PaintGradation(*Bitmap.Canvas(), TRect{0, 0, Bitmap.Width(), Bitmap.Height()}, colors,
                       static_cast<int>(colors.size()), kind, angle, invert);
    }
    TRGB At(int row, int column) const
    {
        const uint8_t* p = Bitmap.ScanLine(row) + column * 3;
        return {p[2], p[1], p[0]};
    }
};

bool Near(const TRGB& a, const TRGB& b, int tolerance)
{
    return std::abs(std::get<0>(a) - std::get<0>(b)) <= tolerance &&
           std::abs(std::get<1>(a) - std::get<1>(b)) <= tolerance &&
           std::abs(std::get<2>(a) - std::get<2>(b)) <= tolerance;
}

struct TPixel {
    int Row;
    int Column;
    TRGB Colour;
};

} // namespace

// Expected pixels worked out from the geometry: index = the map value at the pixel,
// colour = first + Trunc(Frac(index x (count - 1) / 1024) x (last - first)) per channel.
TEST(RectGrad, EachKindMatchesHandComputedCornersAndCentre)
{
    const struct {
        const char* Name;
        rgGradationKind Kind;
        int Angle;
        std::vector<TColor> Colors;
        std::vector<TPixel> Pixels;
    } cases[] = {
        // Left to right: column 0 index 0, column 127 index 1023 (254: the ramp ends a
        // step before the last colour), column 63 index 507.
        {"simple 270", rgGradationKind::rgkSimple, 270, {clBlack, clWhite},
         {{0, 0, {0, 0, 0}}, {127, 0, {0, 0, 0}}, {0, 127, {254, 254, 254}}, {127, 127, {254, 254, 254}},
          {63, 63, {126, 126, 126}}, {64, 64, {128, 128, 128}}}},
        {"simple 0", rgGradationKind::rgkSimple, 0, {clBlack, clWhite},
         {{0, 0, {0, 0, 0}}, {0, 127, {0, 0, 0}}, {127, 0, {254, 254, 254}}, {63, 0, {126, 126, 126}}}},
        // From the top-left corner: the other two corners are half way (index 511).
        {"simple 315", rgGradationKind::rgkSimple, 315, {clBlack, clWhite},
         {{0, 0, {0, 0, 0}}, {0, 127, {127, 127, 127}}, {127, 0, {127, 127, 127}}, {127, 127, {254, 254, 254}},
          {0, 63, {63, 63, 63}}}},
        // Reversed: rim index 1023 takes the first colour exactly, centre index 8.
        {"box to rim", rgGradationKind::rgkBoxToRim, 270, {Red, Blue},
         {{0, 0, {255, 0, 0}}, {127, 127, {255, 0, 0}}, {0, 63, {255, 0, 0}}, {63, 63, {3, 0, 252}},
          {64, 64, {3, 0, 252}}}},
        // A diamond at 45: the edge midpoints are half way out (index 516).
        {"box to centre 45", rgGradationKind::rgkBoxToCenter, 45, {Red, Blue},
         {{0, 0, {1, 0, 254}}, {127, 0, {1, 0, 254}}, {63, 63, {254, 0, 1}}, {0, 63, {127, 0, 128}},
          {63, 127, {127, 0, 128}}}},
        // Corners at the radius (1023), edge midpoints at 724, centre at 8.
        {"circle to centre", rgGradationKind::rgkCircleToCenter, 0, {Red, Blue},
         {{0, 0, {1, 0, 254}}, {0, 127, {1, 0, 254}}, {127, 0, {1, 0, 254}}, {127, 127, {1, 0, 254}},
          {63, 63, {254, 0, 1}}, {0, 63, {75, 0, 180}}}},
        {"circle to rim", rgGradationKind::rgkCircleToRim, 0, {Red, Blue},
         {{0, 0, {255, 0, 0}}, {127, 127, {255, 0, 0}}, {63, 63, {3, 0, 252}}, {64, 64, {3, 0, 252}},
          {0, 63, {181, 0, 74}}}},
        // The ramp red, blue, red round the centre: top-left corner 128, bottom-left
        // 384, bottom-right 640, top-right 896.
        {"cone counter-clockwise 0", rgGradationKind::rgkConeCounterClockwise, 0, {Red, Blue},
         {{0, 0, {192, 0, 63}}, {127, 0, {64, 0, 191}}, {127, 127, {63, 0, 192}}, {0, 127, {191, 0, 64}},
          {63, 63, {192, 0, 63}}, {64, 64, {63, 0, 192}}}},
        {"cone clockwise 0", rgGradationKind::rgkConeClockwise, 0, {Red, Blue},
         {{0, 0, {190, 0, 65}}, {127, 0, {63, 0, 192}}, {127, 127, {65, 0, 190}}, {0, 127, {192, 0, 63}}}},
    };
    for (const auto& c : cases) {
        TTarget target;
        target.Paint(c.Colors, c.Kind, c.Angle);
        for (const TPixel& p : c.Pixels)
            EXPECT_EQ(target.At(p.Row, p.Column), p.Colour) << c.Name << " at " << p.Row << "," << p.Column;
    }
}

TEST(RectGrad, LeftToRightRowsAreAllAlike)
{
    TTarget target;
    target.Paint({clBlack, clWhite}, rgGradationKind::rgkSimple, 270);
    for (int row = 1; row < GradTileSize; ++row)
        ASSERT_EQ(std::memcmp(target.Bitmap.ScanLine(row), target.Bitmap.ScanLine(0), GradTileSize * 3), 0) << row;
    for (int column = 1; column < GradTileSize; ++column)
        EXPECT_GE(std::get<0>(target.At(0, column)), std::get<0>(target.At(0, column - 1))) << column;
}

TEST(RectGrad, ConeRunsRoundTheCentreWithoutSeam)
{
    TTarget ccw;
    ccw.Paint({Red, Blue}, rgGradationKind::rgkConeCounterClockwise, 0);
    // Above the centre both ends of the ramp meet (red); below lies the middle (blue).
    EXPECT_TRUE(Near(ccw.At(0, 63), TRGB{255, 0, 0}, 1));
    EXPECT_TRUE(Near(ccw.At(0, 64), TRGB{255, 0, 0}, 1));
    EXPECT_TRUE(Near(ccw.At(127, 63), TRGB{0, 0, 255}, 1));
    // Counter-clockwise on screen: a quarter of the way at the left, three quarters at
    // the right.
    EXPECT_EQ(ccw.At(63, 0), (TRGB{128, 0, 127}));
    EXPECT_EQ(ccw.At(63, 127), (TRGB{127, 0, 128}));

    TTarget cw;
    cw.Paint({Red, Blue}, rgGradationKind::rgkConeClockwise, 0);
    EXPECT_TRUE(Near(cw.At(63, 127), ccw.At(63, 0), 2));
    EXPECT_TRUE(Near(cw.At(63, 0), ccw.At(63, 127), 2));

    TTarget turned;
    turned.Paint({Red, Blue}, rgGradationKind::rgkConeCounterClockwise, 90);
    EXPECT_EQ(turned.At(63, 127), (TRGB{255, 0, 0}));
    EXPECT_EQ(turned.At(63, 0), (TRGB{1, 0, 254}));
}

TEST(RectGrad, AnglesAreBroughtIntoOneTurn)
{
    const struct {
        int Given;
        int Kept;
    } cases[] = {{-90, 270}, {450, 90}, {360, 360}, {0, 0}, {-720, 0}, {1000, 280}};
    for (const auto& c : cases) {
        TGradFillAngled angled;
        angled.SetAngle(c.Given);
        EXPECT_EQ(angled.Angle(), c.Kept) << c.Given;
        TGradFillDiamond diamond;
        diamond.SetAngle(c.Given);
        EXPECT_EQ(diamond.Angle(), c.Kept) << c.Given;
        TGradFillCone cone;
        cone.SetAngle(c.Given);
        EXPECT_EQ(cone.Angle(), c.Kept) << c.Given;
    }
    TGradFillCone cone;
    cone.SetAngle(90);
    EXPECT_EQ(cone.Start(), 6434);

    // 360 points the same way as 0.
    TTarget full, none;
    full.Paint({clBlack, clWhite}, rgGradationKind::rgkSimple, 360);
    none.Paint({clBlack, clWhite}, rgGradationKind::rgkSimple, 0);
    for (int row = 0; row < GradTileSize; ++row)
        ASSERT_EQ(std::memcmp(full.Bitmap.ScanLine(row), none.Bitmap.ScanLine(row), GradTileSize * 3), 0) << row;
}

TEST(RectGrad, OneColourPaintsFlatForEveryKind)
{
    for (int kind = 0; kind <= static_cast<int>(rgGradationKind::rgkConeCounterClockwise); ++kind) {
        TTarget target;
        target.Paint({0x336699}, static_cast<rgGradationKind>(kind), 30);
        for (int row = 0; row < GradTileSize; row += 9)
            for (int column = 0; column < GradTileSize; column += 7)
                ASSERT_EQ(target.At(row, column), (TRGB{0x99, 0x66, 0x33})) << kind << " " << row << "," << column;
    }
}

TEST(RectGrad, InvertXorsTheTileOntoTheTarget)
{
    TTarget plain;
    plain.Paint({Red, Blue}, rgGradationKind::rgkCircleToCenter, 0);
    TTarget inverted;
    inverted.Bitmap.Canvas()->Brush()->SetColor(0x0F0F0F);
    inverted.Bitmap.Canvas()->FillRect(TRect{0, 0, GradTileSize, GradTileSize});
    inverted.Bitmap.Canvas()->SetCopyMode(cmMergePaint);
    inverted.Paint({Red, Blue}, rgGradationKind::rgkCircleToCenter, 0, true);
    EXPECT_EQ(inverted.Bitmap.Canvas()->CopyMode(), cmMergePaint);
    for (int row = 0; row < GradTileSize; row += 5)
        for (int column = 0; column < GradTileSize; column += 3) {
            const auto [r, g, b] = plain.At(row, column);
            ASSERT_EQ(inverted.At(row, column), (TRGB{r ^ 0x0F, g ^ 0x0F, b ^ 0x0F})) << row << "," << column;
        }
}

TEST(RectGrad, NoColoursPaintNothing)
{
    TTarget target;
    target.Bitmap.Canvas()->Brush()->SetColor(0x123456);
    target.Bitmap.Canvas()->FillRect(TRect{0, 0, GradTileSize, GradTileSize});
    const std::array<TColor, 2> colors{Red, Blue};
    PaintGradation(*target.Bitmap.Canvas(), TRect{0, 0, GradTileSize, GradTileSize}, colors, 0,
                   rgGradationKind::rgkSimple, 270, false);
    PaintGradation(*target.Bitmap.Canvas(), TRect{0, 0, GradTileSize, GradTileSize}, {}, 5,
                   rgGradationKind::rgkSimple, 270, false);
    EXPECT_EQ(target.At(0, 0), (TRGB{0x56, 0x34, 0x12}));
    EXPECT_EQ(target.At(127, 127), (TRGB{0x56, 0x34, 0x12}));

    // A count beyond the list uses the colours there are.
    PaintGradation(*target.Bitmap.Canvas(), TRect{0, 0, GradTileSize, GradTileSize}, std::span(colors).first(1), 2,
                   rgGradationKind::rgkSimple, 270, false);
    EXPECT_EQ(target.At(0, 127), (TRGB{255, 0, 0}));
}

TEST(RectGrad, UnknownKindPutsThePreviousTile)
{
    TTarget first;
    first.Paint({0x00FF00}, rgGradationKind::rgkSimple, 270);
    TTarget second;
    second.Paint({Red, Blue}, static_cast<rgGradationKind>(7), 270);
    EXPECT_EQ(second.At(40, 90), (TRGB{0, 255, 0}));
}

TEST(RectGrad, ScreenStretchesTheTile)
{
    TTarget big(256);
    big.Paint({clBlack, clWhite}, rgGradationKind::rgkSimple, 270);
    EXPECT_EQ(big.At(10, 0), (TRGB{0, 0, 0}));
    EXPECT_EQ(big.At(10, 1), (TRGB{0, 0, 0}));
    EXPECT_EQ(big.At(200, 255), (TRGB{254, 254, 254}));
}

TEST(RectGrad, PrinterGetsTheTileResampledAtTheRectangle)
{
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(qRgb(10, 20, 30));
    {
        TPainterCanvas printer(page, DT_RASPRINTER);
        const std::array<TColor, 2> colors{clBlack, clWhite};
        PaintGradation(printer, TRect{20, 30, 276, 286}, colors, 2, rgGradationKind::rgkSimple, 270, false);
        EXPECT_EQ(printer.CopyMode(), cmSrcCopy);
    }
    EXPECT_EQ(page.pixel(19, 100) & 0xFFFFFF, 0x0A141Eu) << "left of the rectangle";
    EXPECT_EQ(page.pixel(276, 100) & 0xFFFFFF, 0x0A141Eu) << "right of the rectangle";
    EXPECT_EQ(page.pixel(100, 29) & 0xFFFFFF, 0x0A141Eu) << "above the rectangle";
    EXPECT_EQ(qRed(page.pixel(20, 100)), 0);
    EXPECT_EQ(qRed(page.pixel(275, 100)), 254);
    // Enlarged by interpolation: neighbouring columns differ by about one step.
    int steps = 0;
    for (int x = 21; x < 276; ++x) {
        const int delta = qRed(page.pixel(x, 100)) - qRed(page.pixel(x - 1, 100));
        EXPECT_GE(delta, 0) << x;
        EXPECT_LE(delta, 2) << x;
        steps += delta > 0 ? 1 : 0;
    }
    EXPECT_GT(steps, 200);
}

// A raster page takes the tile resampled into its own pixels where the copy lands pixel
// for pixel and wholly inside the clip; otherwise Qt draws it: the pixels come out alike.
TEST(RectGrad, PrinterPagePixelsAreTheResampledTileWhereverTheyAreWritten)
{
    const TRect rect{20, 30, 251, 197};
    const int width = rect.Right - rect.Left, height = rect.Bottom - rect.Top;
    const struct {
        const char* Name;
        QImage::Format Format;
        QPoint Shift;  // of the painter the canvas draws through
        TRect Clip;    // on the canvas; empty for none
    } cases[] = {
        {"plain page", QImage::Format_RGB32, {0, 0}, {}},
        {"premultiplied page, shifted painter", QImage::Format_ARGB32_Premultiplied, {7, 5}, {}},
        {"clip cutting the rectangle", QImage::Format_ARGB32_Premultiplied, {0, 0}, {0, 0, 120, 150}},
    };
    for (const auto& c : cases) {
        QImage page(300, 240, c.Format);
        page.fill(qRgba(0, 0, 0, 0));
        const QRgb sentinel = page.pixel(0, 0); // opaque black on a page without alpha
        {
            QPainter painter(&page);
            painter.translate(c.Shift);
            TPainterCanvas printer(painter, page.size(), DT_RASPRINTER);
            if (c.Clip.Right > c.Clip.Left)
                IntersectClipRect(printer.Handle(), c.Clip.Left, c.Clip.Top, c.Clip.Right, c.Clip.Bottom);
            const std::array<TColor, 3> colors{clBlack, 0x3080F0, clWhite};
            PaintGradation(printer, rect, colors, 3, rgGradationKind::rgkCircleToCenter, 0, false);
        }
        TBitmap expected;
        expected.SetPixelFormat(TPixelFormat::pf24bit);
        expected.SetSize(width, height);
        ResampleBitmap(&expected, &SharedGradientTile(), rfLinear);
        TRect visible = rect;
        if (c.Clip.Right > c.Clip.Left)
            IntersectRect(visible, rect, c.Clip);
        for (int y = 0; y < page.height() - c.Shift.y(); ++y)
            for (int x = 0; x < page.width() - c.Shift.x(); ++x) {
                const bool inside = x >= visible.Left && x < visible.Right && y >= visible.Top && y < visible.Bottom;
                QRgb want = sentinel;
                if (inside) {
                    const uint8_t* p = expected.ScanLine(y - rect.Top) + 3 * (x - rect.Left);
                    want = qRgb(p[2], p[1], p[0]);
                }
                ASSERT_EQ(page.pixel(x + c.Shift.x(), y + c.Shift.y()), want) << c.Name << " at " << x << ", " << y;
            }
    }
}

TEST(RectGrad, RampColours)
{
    TGradFillAngled fill;
    EXPECT_EQ(fill.GetRampColor(0, 1024), clBlack) << "no colours";
    fill.SetColor(2, 0x0000FF);
    EXPECT_EQ(fill.GetCount(), 3);
    EXPECT_EQ(fill.Color(0), clBlack);
    fill.SetColor(0, 0xFF0000);
    EXPECT_EQ(fill.GetRampColor(0, 0), clBlack);
    EXPECT_EQ(fill.GetRampColor(-5, 4), 0xFF0000) << "clamped to the first position";
    // Position 2 of 4 with three colours: x = 1, colour 1 (black) exactly.
    EXPECT_EQ(fill.GetRampColor(2, 4), clBlack);
    // Position 3 of 4: x = 1.5, half way from black to red.
    EXPECT_EQ(fill.GetRampColor(3, 4), 0x00007F);
    EXPECT_EQ(fill.GetRampColor(99, 4), 0x00007F) << "clamped to the last position";
    fill.SetReversed(true);
    EXPECT_EQ(fill.GetRampColor(0, 4), 0x00007F);
    fill.SetColorCount(1);
    EXPECT_EQ(fill.GetCount(), 1);
    EXPECT_EQ(fill.Color(0), 0xFF0000);
    EXPECT_EQ(fill.GetRampColor(3, 4), 0xFF0000);
}

TEST(RectGrad, KindsAndDirections)
{
    EXPECT_EQ(GradationKindTypeInfo().TypeName, QStringLiteral("rgGradationKind"));
    EXPECT_EQ(GradationKindTypeInfo().NameOf(6), QStringLiteral("rgkConeCounterClockwise"));
    EXPECT_EQ(GradationDirTypeInfo().TypeName, QStringLiteral("rgGradationDir"));
    EXPECT_EQ(GradationDirTypeInfo().NameOf(9), QStringLiteral("rgdRimToCenter"));
    EXPECT_EQ(GradationDirTypeInfo().Names.size(), 10u);

    const int angles[] = {270, 90, 0, 180, 315, 45, 135, 225, 0, 0};
    for (int dir = 0; dir < 10; ++dir) {
        EXPECT_EQ(GradAngleFromDir(static_cast<rgGradationDir>(dir)), angles[dir]) << dir;
        if (dir < 8) {
            EXPECT_EQ(GradDirFromKindAngle(rgGradationKind::rgkSimple, angles[dir]), static_cast<rgGradationDir>(dir));
        }
    }
    EXPECT_EQ(GradDirFromKindAngle(rgGradationKind::rgkSimple, 30), rgGradationDir::rgdLeftToRight);
    EXPECT_EQ(GradDirFromKindAngle(rgGradationKind::rgkBoxToRim, 45), rgGradationDir::rgdCenterToRim);
    EXPECT_EQ(GradDirFromKindAngle(rgGradationKind::rgkBoxToCenter, 45), rgGradationDir::rgdRimToCenter);
    EXPECT_EQ(GradDirFromKindAngle(rgGradationKind::rgkCircleToRim, 90), rgGradationDir::rgdLeftToRight);
    EXPECT_EQ(GradDirFromKindAngle(rgGradationKind::rgkConeClockwise, 90), rgGradationDir::rgdLeftToRight);
}

// The octant tables spread over the tile agree with the angle and distance of every
// pixel computed directly.
TEST(RectGrad, SymmetricTablesCoverEveryPixel)
{
    const std::array<TColor, 2> colors{Red, Blue};
    TGradFillCone cone;
    cone.SetColor(0, colors[0]);
    cone.SetColor(1, colors[1]);
    cone.SetAngle(0);
    cone.Render();
    TGradFillCircle circle;
    circle.SetColor(0, colors[0]);
    circle.Render();
    for (int row = 0; row < GradTileSize; ++row)
        for (int column = 0; column < GradTileSize; ++column) {
            const double angle = std::atan2(column - 63.5, row - 63.5);
            const double coneIndex = (angle + M_PI) / (2 * M_PI) * 1024;
            const int actualCone = cone.IndexMap()[static_cast<size_t>(row * GradTileSize + column)];
            ASSERT_NEAR(actualCone, std::min(coneIndex, 1023.0), 1.0) << row << "," << column;
            const double circleIndex = std::hypot(column - 63.5, row - 63.5) / (63.5 * std::sqrt(2.0)) * 1024;
            const int actualCircle = circle.IndexMap()[static_cast<size_t>(row * GradTileSize + column)];
            ASSERT_NEAR(actualCircle, std::min(circleIndex, 1023.0), 1.0) << row << "," << column;
        }
}
