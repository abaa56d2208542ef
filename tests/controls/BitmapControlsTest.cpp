/*
 * Checks what the image-pack controls paint, pixel by pixel, and when they repaint or resize. A
 * test attaches a pack to a control, changes the pack's public fields, announces that with Refresh
 * or Changed, and then renders the control over a known ground colour to compare it with
 * TileColor. The pack's Draws counter shows how many cells were drawn, so it is reset between
 * passes that share a pack. The pack's own TileDraw is tested directly on bitmaps, once against
 * the plain base class version.
 */
#include "TilePackFixture.h"

#include "controls/UFillImage.h"
#include "controls/UImageEx.h"

#include "platform/graphics/Clipping.h"
#include "platform/graphics/Color.h"
#include "support/ApplicationFixture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr vcl::TColor BrushColor = 0x00FF00;
constexpr QRgb Ground = 0xFF123456; // what a control that paints nothing leaves

// The control's own painting over a ground colour, without its background or children.
QImage Rendered(QWidget& control)
{
    // RGB32 pixels read back with alpha 0xFF, as do Ground and the values from Rgb, so whole QRgb
    // values can be compared.
    QImage image(control.size(), QImage::Format_RGB32);
    image.fill(Ground);
    control.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QRgb Rgb(vcl::TColor color)
{
    // A TColor holds red in its low byte and a QRgb holds blue there, so the two can't be compared
    // without this conversion.
    return vcl::ColorToQColor(color).rgb();
}

// Counts how often the images are announced as changed.
template <class Control>
class TCounting : public Control {
public:
    TCounting() : Control(nullptr) { this->Brush()->SetColor(BrushColor); }
    int Changes = 0;
    using Control::SetComponentState;

protected:
    // Counts first and then forwards, so the control still reacts to the change as it would
    // without the counter.
    void ImagePackChanged() override
    {
        ++Changes;
        Control::ImagePackChanged();
    }
};

class BitmapControls : public ApplicationFixture {
protected:
    // As a fixture member it exists before the controls and packs of a test body and is destroyed
    // after them.
    TSafetyBitmapRegistration FRegistration;
};

} // namespace

TEST(TileDraw, TilesFromTheTopLeftAndSkipsCellsOutsideTheClip)
{
    TSafetyBitmapRegistration registration;
    TTilePack pack;
    auto target = Filled(12, 9, vcl::clBlack);
    // The area is 10 x 7 and a cell 4 x 3, so cells start at x 1, 5, 9 and y 1, 4, 7. The last
    // ones run to 13 and 10, past the area and the 12 x 9 bitmap, which is why the check below has
    // no right or bottom limit.
    pack.TileDraw(*target->Canvas(), vcl::TRect{1, 1, 11, 8}, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 1 && y >= 1;
            ASSERT_EQ(PixelOf(*target, x, y), inside ? TileColor((x - 1) % 4, (y - 1) % 3) : vcl::clBlack)
                << x << "," << y;
        }
    EXPECT_EQ(pack.Draws, 9); // three columns, three rows, the last ones whole

    pack.Draws = 0;
    // Of the column starts 1, 5, 9 two lie left of 6, and of the row starts 1, 4, 7 one lies above
    // 4: two cells touch the clip.
    vcl::IntersectClipRect(target->Canvas()->Handle(), 0, 0, 6, 4);
    pack.TileDraw(*target->Canvas(), vcl::TRect{1, 1, 11, 8}, 0);
    EXPECT_EQ(pack.Draws, 2);

    pack.Draws = 0;
    // A cell without width gives the tiling no step to advance by, so it has to end without
    // drawing.
    pack.TileWidth = 0;
    pack.Refresh();
    pack.TileDraw(*target->Canvas(), vcl::TRect{1, 1, 11, 8}, 0);
    EXPECT_EQ(pack.Draws, 0);
}

TEST_F(BitmapControls, AControlFollowsItsPackAndForgetsItWhenItGoes)
{
    TCounting<TFillImage> control;
    auto pack = std::make_unique<TTilePack>();
    control.SetImagePack(pack.get());
    EXPECT_EQ(control.Changes, 1);
    control.SetImagePack(pack.get()); // the same pack: no second attachment, no repaint
    EXPECT_EQ(control.Changes, 1);
    pack->Changed();
    EXPECT_EQ(control.Changes, 2); // one listener, one notice

    // Declared after the control, so it is destroyed first at the end of the test, while still
    // attached: the control must forget this pack as well.
    TTilePack other;
    other.Changed(); // another pack's notice
    EXPECT_EQ(control.Changes, 2);

    // The pack's end clears the pointer without a notice. The next attachment is then change three
    // and the notice from the new pack change four.
    pack.reset();
    EXPECT_EQ(control.ImagePack(), nullptr);
    EXPECT_EQ(control.Changes, 2);
    control.SetImagePack(&other);
    EXPECT_EQ(control.ImagePack(), &other);
    other.Changed();
    EXPECT_EQ(control.Changes, 4);
}

TEST_F(BitmapControls, AFillImageTilesItsImageFromTheTopLeft)
{
    TCounting<TFillImage> control;
    TTilePack pack;
    control.resize(10, 7);
    control.SetImagePack(&pack);
    // Rendered once, because every further painting would add nine to Draws.
    const QImage shown = Rendered(control);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(shown.pixel(x, y), Rgb(TileColor(x % 4, y % 3))) << x << "," << y;
    EXPECT_EQ(pack.Draws, 9); // three rows of three cells, the last ones clipped
}

TEST_F(BitmapControls, WithoutAnImageTheBrushShowsAndAnEmptyTileShowsNothing)
{
    TCounting<TFillImage> fill;
    TCounting<TImageEx> image;
    TTilePack pack;
    // The casts give both pointers one type, which the braced list needs.
    for (QWidget* control : {static_cast<QWidget*>(&fill), static_cast<QWidget*>(&image)})
        control->resize(8, 6);
    fill.SetImagePack(&pack);
    image.SetImagePack(&pack);
    fill.SetImageIndex(1); // beyond the pack
    image.SetImageIndex(1);
    // One change for the pack and one for the index, even though the index is invalid.
    EXPECT_EQ(fill.Changes, 2);
    EXPECT_EQ(Rendered(fill).pixel(7, 5), Rgb(BrushColor));
    EXPECT_EQ(Rendered(image).pixel(0, 0), Rgb(BrushColor));
    EXPECT_EQ(pack.Draws, 0);

    // A valid index with an empty tile is not the same as no image: the control doesn't fall back
    // to its brush, so the ground stays visible.
    fill.SetImageIndex(0);
    pack.TileWidth = 0;
    pack.Refresh();
    const QImage shown = Rendered(fill);
    EXPECT_EQ(shown.pixel(0, 0), Ground);
    EXPECT_EQ(shown.pixel(7, 5), Ground);
}

TEST_F(BitmapControls, AnImageKeepsItsRatioCentredOrFillsTheControl)
{
    TCounting<TImageEx> control;
    TTilePack pack;
    pack.TileWidth = 10;
    pack.TileHeight = 20;
    control.resize(100, 100);
    control.SetImagePack(&pack);
    ASSERT_TRUE(control.KeepRatio());
    QImage shown = Rendered(control);
    // 50 x 100 from left 25: each image pixel five by five
    EXPECT_EQ(shown.pixel(24, 50), Rgb(BrushColor));
    EXPECT_EQ(shown.pixel(25, 0), Rgb(TileColor(0, 0)));
    // Column 74 is 49 pixels into the image and 49 / 5 = 9; row 99 gives 99 / 5 = 19, the last
    // pixel of the 10 x 20 tile.
    EXPECT_EQ(shown.pixel(74, 99), Rgb(TileColor(9, 19)));
    EXPECT_EQ(shown.pixel(75, 50), Rgb(BrushColor));

    // Stretched, an image pixel is 10 wide and 5 high, so the control's corners show the tile's
    // corners and no brush is left at the sides.
    control.SetKeepRatio(false);
    shown = Rendered(control);
    EXPECT_EQ(shown.pixel(0, 0), Rgb(TileColor(0, 0)));
    EXPECT_EQ(shown.pixel(99, 99), Rgb(TileColor(9, 19)));
}

TEST_F(BitmapControls, AnAutoSizedImageTakesTheImagesSizeExceptWhileLoading)
{
    TCounting<TImageEx> control;
    TTilePack pack;
    control.resize(50, 50);
    control.SetImagePack(&pack);
    EXPECT_EQ(control.size(), QSize(50, 50)); // AutoSize is off
    control.SetAutoSize(true);
    EXPECT_EQ(control.size(), QSize(4, 3));

    // While loading, the refresh and both index changes below are occasions to resize, and none of
    // them may touch the size.
    control.SetComponentState(vcl::TComponentState{vcl::TComponentStateFlag::csLoading});
    pack.TileWidth = 6;
    pack.Refresh();
    control.SetImageIndex(1);
    control.SetImageIndex(0);
    EXPECT_EQ(control.size(), QSize(4, 3));
    control.SetComponentState(vcl::TComponentState{});
    control.SetImageIndex(5); // an invalid index keeps the size
    EXPECT_EQ(control.size(), QSize(4, 3));
    // The first valid index after loading picks up the width of 6 that was set during it.
    control.SetImageIndex(0);
    EXPECT_EQ(control.size(), QSize(6, 3));
}

TEST_F(BitmapControls, AMatrixPackTilesAsDrawingEveryCellWould)
{
    // the third cell of a strip of four 5 x 4 cells, 24- and 32-bit, over 24- and 32-bit
    // targets with a clip
    using vcl::TPixelFormat;
    const std::pair<TPixelFormat, TPixelFormat> cases[] = {{TPixelFormat::pf24bit, TPixelFormat::pf24bit},
                                                           {TPixelFormat::pf24bit, TPixelFormat::pf32bit},
                                                           {TPixelFormat::pf32bit, TPixelFormat::pf24bit},
                                                           {TPixelFormat::pf32bit, TPixelFormat::pf32bit}};
    for (const auto& [sourceFormat, format] : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(sourceFormat) << " onto " << static_cast<int>(format));
        TMatrixImagePack pack(nullptr);
        TSafetyBitmap strip;
        PaintPixels(strip, 20, 4, [](int x, int y) { return TileColor(x, y); });
        strip.SetPixelFormat(sourceFormat);
        pack.Image()->SetGraphic(&strip);
        pack.SetCountCol(4);
        std::vector<std::unique_ptr<vcl::TBitmap>> targets;
        for (int i = 0; i < 2; ++i) {
            targets.push_back(Filled(23, 13, vcl::clBlack));
            targets.back()->SetPixelFormat(format);
            vcl::HDC dc = targets.back()->Canvas()->Handle();
            // Cells start at x 1, 6, 11, 16 and y 2, 6, 10, so this clip leaves one pixel of the
            // fourth column and one of the third row. The hole, x 6 to 8 and y 5 to 6, straddles
            // two rows of cells.
            vcl::IntersectClipRect(dc, 0, 0, 17, 11);
            vcl::ExcludeClipRect(dc, 6, 5, 9, 7);
        }
        pack.TileDraw(*targets[0]->Canvas(), vcl::TRect{1, 2, 23, 13}, 2);
        // The qualified call bypasses virtual dispatch and runs the base class's tiling, which
        // serves as the reference.
        pack.TImagePack::TileDraw(*targets[1]->Canvas(), vcl::TRect{1, 2, 23, 13}, 2);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 23; ++x)
                ASSERT_EQ(PixelOf(*targets[0], x, y), PixelOf(*targets[1], x, y)) << x << "," << y;
        // Two untouched bitmaps would also be equal, so fixed pixels are checked too. Cell 2
        // starts at strip column 2 x 5 = 10.
        EXPECT_EQ(PixelOf(*targets[0], 1, 2), TileColor(10, 0));
        EXPECT_EQ(PixelOf(*targets[0], 7, 6), vcl::clBlack); // excluded
        EXPECT_EQ(PixelOf(*targets[0], 17, 2), vcl::clBlack); // beyond the clip
    }
}
