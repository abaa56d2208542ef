#include "imaging/UColorFill.h"
#include "imaging/UPictureEx.h"

#include "ChangeCounter.h"
#include "FillFixtures.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace picfix;
using vcl::TColor;
using vcl::TRect;

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Grey = 0x808080;

// A 24-bit target filled with one colour.
struct TTarget {
    explicit TTarget(int width, int height, TColor background = vcl::clWhite)
    {
        PaintPixels(Bitmap, width, height, [background](int, int) { return background; });
    }
    vcl::TCanvas& Canvas() { return *Bitmap.Canvas(); }
    TColor At(int x, int y) const { return PixelOf(Bitmap, x, y); }
    vcl::TBitmap Bitmap;
};

void GiveSpecAPicture(TColorSpec& fill, int width, int height, const std::function<TColor(int, int)>& color)
{
    Fill(*fill.ImageData()->Picture(), width, height, color);
}

} // namespace

TEST(ColorSpec, NewSpecPaintsBlackSolid)
{
    TColorSpec fill;
    EXPECT_EQ(fill.Kind(), TColorSpecKind::cskSolid);
    EXPECT_EQ(fill.GradAngle(), 270);
    EXPECT_EQ(fill.GradKind(), rgGradationKind::rgkSimple);
    TTarget target(6, 4);
    fill.Paint(target.Canvas(), {1, 1, 5, 3});
    EXPECT_EQ(target.At(1, 1), vcl::clBlack);
    EXPECT_EQ(target.At(4, 2), vcl::clBlack);
    EXPECT_EQ(target.At(0, 0), vcl::clWhite);
    EXPECT_EQ(target.At(5, 3), vcl::clWhite);
}

TEST(ColorSpec, PictureKindWithoutPictureReadsAsSolid)
{
    TColorSpec fill;
    fill.SetColor(Red);
    fill.SetKind(TColorSpecKind::cskBitmap);
    EXPECT_EQ(fill.Kind(), TColorSpecKind::cskSolid);
    TTarget target(3, 3);
    fill.Paint(target.Canvas(), {0, 0, 3, 3});
    EXPECT_EQ(target.At(1, 1), Red);

    // Already solid as read: the stored picture kind stays and shows with a picture.
    TChangeCounter counter(&fill);
    fill.SetKind(TColorSpecKind::cskSolid);
    EXPECT_EQ(counter.Changes, 0);
    GiveSpecAPicture(fill, 2, 2, [](int, int) { return Blue; });
    EXPECT_EQ(fill.Kind(), TColorSpecKind::cskBitmap);
}

TEST(ColorSpec, EveryChangeReachesOnChangeOnceWithTheSpecAsSender)
{
    TColorSpec fill;
    int calls = 0;
    vcl::TObject* sender = nullptr;
    fill.OnChange = [&](vcl::TObject* s) {
        ++calls;
        sender = s;
    };
    fill.SetColor(0);
    fill.SetGradAngle(270);
    fill.SetStyle(vcl::TBrushStyle::bsSolid);
    EXPECT_EQ(calls, 0);
    fill.SetColor(Red);
    fill.SetTile(true);
    fill.SetTileShift(true);
    fill.SetGradKind(rgGradationKind::rgkCircleToRim);
    fill.SetGradAngle(90);
    fill.SetStyle(vcl::TBrushStyle::bsCross);
    fill.SetKind(TColorSpecKind::cskGradation);
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(sender, &fill);
    fill.GradColors()->SetColor(0, Blue);
    EXPECT_EQ(calls, 8);
    fill.ImageData()->BlurFilter()->SetBlurCount(3);
    EXPECT_EQ(calls, 9);
    fill.SetGradDir(rgGradationDir::rgdCenterToRim);
    EXPECT_EQ(calls, 10);
}

TEST(ColorSpec, GradDirSetsKindAndAngle)
{
    const struct {
        rgGradationDir Dir;
        rgGradationKind Kind;
        int Angle;
    } cases[] = {
        {rgGradationDir::rgdRimToCenter, rgGradationKind::rgkBoxToCenter, 0},
        {rgGradationDir::rgdCenterToRim, rgGradationKind::rgkBoxToRim, 0},
        {rgGradationDir::rgdLeftTopToRightBottom, rgGradationKind::rgkSimple, 315},
        {rgGradationDir::rgdTopToBottom, rgGradationKind::rgkSimple, 0},
    };
    for (const auto& c : cases) {
        TColorSpec fill;
        fill.SetGradKind(rgGradationKind::rgkConeClockwise);
        fill.SetGradDir(c.Dir);
        EXPECT_EQ(fill.GradKind(), c.Kind) << static_cast<int>(c.Dir);
        EXPECT_EQ(fill.GradAngle(), c.Angle) << static_cast<int>(c.Dir);
        EXPECT_EQ(fill.GradDir(), c.Dir) << static_cast<int>(c.Dir);
    }
}

TEST(ColorSpec, IndexedGradationColoursReadWithinTheListAndIgnoreWritesBeyond)
{
    TColorSpec fill;
    const vcl::TPropInfo* third = TColorSpec::StaticClassInfo().FindProperty(u"GradColor2");
    const vcl::TPropInfo* second = TColorSpec::StaticClassInfo().FindProperty(u"GradColor1");
    ASSERT_NE(third, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetOrd(fill), vcl::clBlack);
    EXPECT_THROW(third->GetOrd(fill), vcl::ERangeError);
    third->SetOrd(fill, Red);
    EXPECT_EQ(fill.GradColNum(), 2);
    second->SetOrd(fill, Red);
    EXPECT_EQ(fill.GradColor(1), Red);
    fill.SetGradColNum(3);
    third->SetOrd(fill, Blue);
    EXPECT_EQ(fill.GradColor(2), Blue);
}

TEST(ColorSpec, AssignKeepsGradationSettingsUnlessTheSourceIsAGradation)
{
    TColorSpec dest;
    dest.SetGradAngle(45);
    dest.GradColors()->SetCount(3);

    TColorSpec solid;
    solid.SetColor(Red);
    solid.SetStyle(vcl::TBrushStyle::bsCross);
    solid.SetTile(true);
    solid.SetGradAngle(90);
    int calls = 0;
    dest.OnChange = [&](vcl::TObject*) { ++calls; };
    dest.Assign(&solid);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dest.Color(), Red);
    EXPECT_EQ(dest.Style(), vcl::TBrushStyle::bsCross);
    EXPECT_TRUE(dest.Tile());
    EXPECT_EQ(dest.GradAngle(), 45);
    EXPECT_EQ(dest.GradColNum(), 3);

    TColorSpec gradation;
    gradation.SetKind(TColorSpecKind::cskGradation);
    gradation.SetGradAngle(180);
    gradation.SetGradKind(rgGradationKind::rgkCircleToCenter);
    gradation.GradColors()->SetRepeatCount(4);
    dest.Assign(&gradation);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dest.Kind(), TColorSpecKind::cskGradation);
    EXPECT_EQ(dest.GradAngle(), 180);
    EXPECT_EQ(dest.GradKind(), rgGradationKind::rgkCircleToCenter);
    EXPECT_EQ(dest.GradColNum(), 2);
    EXPECT_EQ(dest.GradColors()->RepeatCount(), 4);
}

TEST(ColorSpec, HatchPaintsLinesOnly)
{
    TColorSpec fill;
    fill.SetColor(Red);
    fill.SetStyle(vcl::TBrushStyle::bsHorizontal);
    TTarget target(16, 16, Green);
    target.Canvas().Brush()->SetColor(vcl::clWhite);
    fill.Paint(target.Canvas(), {0, 0, 16, 16});
    int red = 0;
    for (int y = 0; y < 16; ++y) {
        const TColor first = target.At(0, y);
        red += first == Red;
        for (int x = 1; x < 16; ++x)
            EXPECT_EQ(target.At(x, y), first) << x << "," << y;  // horizontal lines: rows are uniform
    }
    EXPECT_GT(red, 0);
    EXPECT_LT(red, 16);
}

TEST(ColorSpec, InvertXorsTheBrushOntoTheDestination)
{
    TColorSpec fill;
    fill.SetColor(Red);
    TTarget target(4, 4, vcl::clWhite);
    target.Canvas().SetCopyMode(vcl::cmSrcCopy);
    fill.PaintEx(target.Canvas(), {0, 0, 2, 4}, true);
    EXPECT_EQ(target.At(0, 0), vcl::clWhite ^ Red);
    EXPECT_EQ(target.At(3, 0), vcl::clWhite);
    fill.PaintEx(target.Canvas(), {0, 0, 2, 4}, true);
    EXPECT_EQ(target.At(0, 0), vcl::clWhite);
    EXPECT_EQ(target.Canvas().CopyMode(), vcl::cmSrcCopy);
}

TEST(ColorSpec, PaintingKeepsTheCanvasAttributes)
{
    TColorSpec fill;
    fill.SetColor(Red);
    fill.SetStyle(vcl::TBrushStyle::bsDiagCross);
    TTarget target(4, 4);
    vcl::TCanvas& canvas = target.Canvas();
    canvas.Brush()->SetColor(Blue);
    canvas.Pen()->SetColor(Green);
    // A printer's font: its height survives although no screen size matches it.
    canvas.Font()->SetPixelsPerInch(600);
    canvas.Font()->SetHeight(-101);
    for (bool sample : {false, true}) {
        SCOPED_TRACE(sample);
        if (sample)
            fill.PaintSample(canvas, {0, 0, 4, 4});
        else
            fill.Paint(canvas, {0, 0, 4, 4});
        EXPECT_EQ(canvas.Brush()->Color(), Blue);
        EXPECT_EQ(canvas.Brush()->Style(), vcl::TBrushStyle::bsSolid);
        EXPECT_EQ(canvas.Pen()->Color(), Green);
        EXPECT_EQ(canvas.Font()->PixelsPerInch(), 600);
        EXPECT_EQ(canvas.Font()->Height(), -101);
    }
}

TEST(ColorSpec, PictureIsStretchedOntoTheRectangle)
{
    TColorSpec fill;
    GiveSpecAPicture(fill, 2, 1, [](int x, int) { return x == 0 ? Red : Blue; });
    fill.SetKind(TColorSpecKind::cskBitmap);
    TTarget target(10, 4);
    fill.Paint(target.Canvas(), {0, 0, 8, 4});
    EXPECT_EQ(target.At(1, 1), Red);
    EXPECT_EQ(target.At(6, 3), Blue);
    EXPECT_EQ(target.At(9, 1), vcl::clWhite);
}

TEST(ColorSpec, ShiftedTilesStartEverySecondRowHalfATileToTheLeft)
{
    // The first column of the picture is red, the rest green; rows of tiles are 2 high.
    for (const int width : {10, 11}) {
        TColorSpec fill;
        GiveSpecAPicture(fill, width, 2, [](int x, int) { return x == 0 ? Red : Green; });
        fill.SetKind(TColorSpecKind::cskBitmap);
        fill.SetTile(true);
        fill.SetTileShift(true);
        TTarget target(60, 6);
        fill.Paint(target.Canvas(), {20, 0, 45, 6});
        const int shift = (width + 1) / 2;
        for (int row = 0; row < 3; ++row) {
            const int first = row % 2 ? 20 - shift : 20;
            const int y = 2 * row;
            for (int tile = 0; first + tile * width < 45; ++tile)
                EXPECT_EQ(target.At(first + tile * width, y), Red) << width << " row " << row << " tile " << tile;
            EXPECT_EQ(target.At(first + 1, y), Green) << width << " row " << row;
        }
        EXPECT_EQ(target.At(20 - shift - 1, 2), vcl::clWhite) << width;
        EXPECT_EQ(target.At(19, 0), vcl::clWhite) << width;
    }
}

TEST(ColorSpec, GradationPaintsItsColourArray)
{
    TColorSpec fill;
    fill.SetKind(TColorSpecKind::cskGradation);
    fill.GradColors()->SetColor(0, vcl::clBlack);
    fill.GradColors()->SetColor(1, vcl::clWhite);
    TTarget target(64, 4, Red);
    fill.Paint(target.Canvas(), {0, 0, 64, 4});
    EXPECT_LT(vcl::GetRValue(target.At(0, 2)), 16);
    EXPECT_GT(vcl::GetRValue(target.At(63, 2)), 240);
    EXPECT_EQ(target.At(0, 2), target.At(0, 0));
}

TEST(ColorSpec, GradationWithoutColoursOrRepeatsPaintsNothing)
{
    for (const bool emptyList : {true, false}) {
        TColorSpec fill;
        fill.SetKind(TColorSpecKind::cskGradation);
        if (emptyList)
            fill.GradColors()->SetCount(0);
        else
            fill.GradColors()->SetRepeatCount(0);
        TTarget target(8, 8, Red);
        fill.Paint(target.Canvas(), {0, 0, 8, 8});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(target.At(x, y), Red) << emptyList << " " << x << "," << y;
    }
}

TEST(ColorSpec, SampleShowsTheCheckBoardUnderAClearFill)
{
    TColorSpec fill;
    fill.SetStyle(vcl::TBrushStyle::bsClear);
    TTarget target(40, 20, Red);
    fill.PaintSample(target.Canvas(), {0, 0, 36, 20});
    EXPECT_EQ(target.At(0, 0), Grey);
    EXPECT_EQ(target.At(8, 0), vcl::clWhite);
    EXPECT_EQ(target.At(16, 7), Grey);
    EXPECT_EQ(target.At(0, 8), vcl::clWhite);
    EXPECT_EQ(target.At(8, 8), Grey);
    EXPECT_EQ(target.At(35, 19), Grey);   // the last square is cut at the rectangle
    EXPECT_EQ(target.At(36, 0), Red);
}

TEST(ColorSpec, SampleTilesAReducedPicture)
{
    // A 100 x 50 picture, red on the left half: in a 50-wide sample the tiles are 20 x 10.
    TColorSpec fill;
    GiveSpecAPicture(fill, 100, 50, [](int x, int) { return x < 50 ? Red : Blue; });
    fill.SetKind(TColorSpecKind::cskBitmap);
    fill.SetTile(true);
    TTarget target(50, 50);
    fill.PaintSample(target.Canvas(), {0, 0, 50, 50});
    EXPECT_EQ(target.At(2, 2), Red);
    EXPECT_EQ(target.At(17, 2), Blue);
    EXPECT_EQ(target.At(22, 2), Red);
    EXPECT_EQ(target.At(22, 12), Red);
    EXPECT_EQ(fill.ImageData()->Picture()->Width(), 100);
}

TEST(ColorSpec, PureColourOnlyForSolidFillsTheDeviceShowsExactly)
{
    TTarget target(2, 2);
    TColorSpec fill;
    fill.SetColor(0x010203);
    EXPECT_TRUE(fill.IsPureColor(target.Canvas()));
    fill.SetStyle(vcl::TBrushStyle::bsCross);
    EXPECT_FALSE(fill.IsPureColor(target.Canvas()));
    fill.SetStyle(vcl::TBrushStyle::bsSolid);
    fill.SetKind(TColorSpecKind::cskGradation);
    EXPECT_FALSE(fill.IsPureColor(target.Canvas()));

    // A 16-bit device keeps 5 bits of red and blue and 6 of green.
    vcl::TBitmap device;
    device.SetPixelFormat(vcl::TPixelFormat::pf16bit);
    device.SetSize(2, 2);
    TColorSpec solid;
    solid.SetColor(0x010203);
    EXPECT_FALSE(solid.IsPureColor(*device.Canvas()));
    solid.SetColor(vcl::clWhite);
    EXPECT_TRUE(solid.IsPureColor(*device.Canvas()));
    solid.SetColor(0x00FF00 | 0x84 << 16);  // blue 0x84 = 10000 100: exact in 5 bits
    EXPECT_TRUE(solid.IsPureColor(*device.Canvas()));
}

TEST(ColorSpec, BitmapPropertyReplacesTheSourcePicture)
{
    TColorSpec fill;
    TChangeCounter counter(&fill);
    fill.SetBitmap(nullptr);
    EXPECT_EQ(counter.Changes, 0);
    TSafetyBitmap bitmap;
    PaintPixels(bitmap, 3, 2, [](int, int) { return Red; });
    fill.SetBitmap(&bitmap);
    EXPECT_EQ(fill.ImageData()->Picture()->Width(), 3);
    EXPECT_EQ(counter.Changes, 1);
    ASSERT_NE(fill.Bitmap(), nullptr);
    EXPECT_EQ(fill.Bitmap()->Height(), 2);
}
