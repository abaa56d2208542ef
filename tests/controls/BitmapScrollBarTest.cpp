#include "SolidPackFixture.h"
#include "TilePackFixture.h"

#include "controls/UBitmapScrollBar.h"
#include "platform/core/ComponentStream.h"
#include "support/ApplicationFixture.h"
#include "support/ComponentStreamFixtures.h"

#include <QImage>
#include <QTest>

#include <climits>

using namespace vcl;

namespace {

enum : TColor {
    TopUp = 0x000080, Thumb = 0x008000, BottomUp = 0x800000, TopDown = 0x008080,
    BottomDown = 0x800080, Erase = 0x808000, TopCap = 0x404040, BottomCap = 0xC0C0C0,
};

// The bar's rows repeat every four pixels.
TColor BarRow(int row)
{
    return RGB(static_cast<uint8_t>(50 * row + 20), 0, 255);
}

// The pixel the control paints over a black ground.
TColor At(QWidget& control, int x, int y)
{
    QImage image(control.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    control.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// A vertical bar 16 x 121: arrows of 10 pixels, a track from 10 to 111, a thumb of 12 that
// has 89 pixels to travel.
class BitmapScrollBarTest : public ApplicationFixture {
protected:
    BitmapScrollBarTest()
    {
        Bar.SetImagePack(&Pack);
        Bar.OnChange = [this](TObject*) { ++Changes; };
    }
    void Press(int x, int y) { QTest::mousePress(&Bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    void Move(int x, int y) { QTest::mouseMove(&Bar, QPoint(x, y)); }
    void Release(int x, int y) { QTest::mouseRelease(&Bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }

    TSafetyBitmapRegistration FRegistration;
    TSolidPack Pack{{{16, 10, TopUp},
                     {16, 4, 0, [](int, int y) { return BarRow(y); }},
                     {16, 12, Thumb},
                     {16, 10, BottomUp},
                     {16, 10, TopDown},
                     {16, 10, BottomDown},
                     {16, 12, Erase},
                     {16, 3, TopCap},
                     {16, 5, BottomCap}}};
    TBitmapScrollBar Bar{nullptr};
    int Changes = 0;
};

TEST_F(BitmapScrollBarTest, TheThumbSpansTheTrackFromMinToMax)
{
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::TopLeftButton), (TRect{0, 0, 16, 10}));
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::BottomRightButton), (TRect{0, 111, 16, 121}));
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::Track), (TRect{0, 10, 16, 111}));
    Bar.SetMax(20);
    Bar.SetMin(10);
    EXPECT_EQ(Bar.Position(), 10);
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::Thumb), (TRect{0, 10, 16, 22}));
    Bar.SetPosition(25);
    EXPECT_EQ(Bar.Position(), 20);
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::Thumb), (TRect{0, 99, 16, 111}));
    Bar.SetPosition(15);
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::Thumb).Top, 10 + 89 * 5 / 10);

    // Odd positions show the erase image; a pressed arrow its down image.
    EXPECT_EQ(At(Bar, 8, 60), Erase);
    Bar.SetPosition(16);
    EXPECT_EQ(At(Bar, 8, Bar.GetPartRect(TBSBPart::Thumb).Top + 5), Thumb);
    Press(8, 5);
    EXPECT_EQ(At(Bar, 8, 5), TopDown);
    Release(8, 5);
    EXPECT_EQ(At(Bar, 8, 5), TopUp);

    // A narrower part is centred across the bar.
    Pack.Images[2].Width = 8;
    Pack.Refresh();
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::Thumb).Left, 4);

    // With Max equal to Min there is no thumb: a press there pages.
    Bar.SetMax(10);
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::Thumb), TRect{});
    Press(8, 15);
    EXPECT_EQ(Bar.PressedPart(), TBSBPart::Track);
    Release(8, 15);
}

TEST_F(BitmapScrollBarTest, HoldingAnArrowStepsAtOnceThenRepeatsAfterSixTicks)
{
    Press(8, 115);
    EXPECT_EQ(Bar.PressedPart(), TBSBPart::BottomRightButton);
    EXPECT_EQ(Bar.Position(), 1);
    EXPECT_TRUE(Bar.TimerActive());
    for (int tick = 0; tick < 6; ++tick)
        Bar.TimerTick();
    EXPECT_EQ(Bar.Position(), 1);
    Bar.TimerTick();
    EXPECT_EQ(Bar.Position(), 2);
    // Away from the arrow it goes on stepping, shown released.
    Move(8, 50);
    EXPECT_EQ(Bar.HotPart(), TBSBPart::None);
    Bar.TimerTick();
    EXPECT_EQ(Bar.Position(), 3);
    Move(8, 115);
    EXPECT_EQ(Bar.HotPart(), TBSBPart::BottomRightButton);
    Release(8, 115);
    EXPECT_FALSE(Bar.TimerActive());
    EXPECT_EQ(Bar.PressedPart(), TBSBPart::None);
    EXPECT_EQ(Changes, 3);

    // The top arrow goes back, and stops at Min.
    Bar.SetSmallChange(2);
    Press(8, 5);
    EXPECT_EQ(Bar.Position(), 1);
    Bar.TimerTick();
    for (int tick = 0; tick < 6; ++tick)
        Bar.TimerTick();
    EXPECT_EQ(Bar.Position(), 0);
    Release(8, 5);
}

TEST_F(BitmapScrollBarTest, TheTrackPagesTowardsThePressAndTheThumbDragsInProportion)
{
    Bar.SetLargeChange(10);
    const struct {
        int Y;
        int Position;
    } pages[] = {{80, 10}, {80, 20}, {12, 10}, {12, 0}};
    for (const auto& page : pages) {
        Press(8, page.Y);
        EXPECT_EQ(Bar.Position(), page.Position) << page.Y;
        Release(8, page.Y);
    }

    // The whole free length is the whole range.
    Press(8, 15);
    EXPECT_EQ(Bar.PressedPart(), TBSBPart::Thumb);
    EXPECT_FALSE(Bar.TimerActive());
    Move(8, 15 + 89);
    EXPECT_EQ(Bar.Position(), 100);
    Move(8, 15 + 44);
    EXPECT_EQ(Bar.Position(), 49); // 44 x 100 / 89 = 49.4
    Release(8, 15 + 45);
    EXPECT_EQ(Bar.Position(), 51); // the release on the thumb drags once more: 50.6

    // Across: the track runs from 16 to 105, the thumb is 16 wide; right of its left edge
    // pages up.
    Bar.SetPosition(0);
    Bar.SetKind(TScrollBarKind::sbHorizontal);
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::TopLeftButton), (TRect{0, 3, 16, 13}));
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::Track), (TRect{16, 0, 105, 16}));
    const struct {
        int X;
        int Position;
    } across[] = {{80, 10}, {20, 0}};
    for (const auto& page : across) {
        Press(page.X, 8);
        EXPECT_EQ(Bar.Position(), page.Position) << page.X;
        Release(page.X, 8);
    }
}

TEST_F(BitmapScrollBarTest, DegenerateImagesAndRangesDrawAndDragSafely)
{
    // The widest range there is: its span needs 64 bits.
    Bar.SetMin(INT_MIN);
    Bar.SetMax(INT_MAX);
    Bar.SetPosition(0);
    EXPECT_EQ(Bar.GetPartRect(TBSBPart::Thumb).Top, 10 + 44);
    Press(8, 60);
    Move(8, 60 + 89);
    EXPECT_EQ(Bar.Position(), INT_MAX);
    Move(8, 60 - 89);
    EXPECT_EQ(Bar.Position(), INT_MIN);
    Release(8, 0);

    // A thumb as long as the track has nowhere to go.
    Bar.SetMin(0);
    Bar.SetMax(100);
    Bar.SetPosition(30);
    Pack.Images[2].Height = 101;
    Pack.Refresh();
    Press(8, 50);
    EXPECT_EQ(Bar.PressedPart(), TBSBPart::Thumb);
    Move(8, 90);
    EXPECT_EQ(Bar.Position(), 30);
    Release(8, 90);

    // A bar image without width or height leaves the track undrawn.
    Pack.Images[2].Height = 12;
    for (TSolidImage bar : {TSolidImage{16, 0, 0}, TSolidImage{0, 4, 0}}) {
        Pack.Images[1] = bar;
        Pack.Refresh();
        for (bool anime : {true, false}) {
            Bar.SetBarAnime(anime);
            EXPECT_NE(At(Bar, 8, 100), BarRow(2)) << anime;
        }
    }
    Bar.SetKind(TScrollBarKind::sbHorizontal);
    EXPECT_EQ(Bar.width(), 121);
    EXPECT_NE(At(Bar, 100, 8), BarRow(2));
}

TEST_F(BitmapScrollBarTest, TheTrackPatternMovesWithThePositionOrSitsBetweenItsCaps)
{
    Bar.SetMax(1000);
    // Row 40 lies 30 pixels into the track, below the thumb.
    for (int position = 0; position < 5; ++position) {
        Bar.SetPosition(position);
        EXPECT_EQ(At(Bar, 8, 40), BarRow((30 + position) % 4)) << position;
    }

    Bar.SetBarAnime(false);
    Bar.ImageIndex()->SetThumb(-1);
    EXPECT_EQ(At(Bar, 8, 10), TopCap);
    EXPECT_EQ(At(Bar, 8, 13), BarRow(0));
    EXPECT_EQ(At(Bar, 8, 105), BarRow((105 - 13) % 4));
    EXPECT_EQ(At(Bar, 8, 106), BottomCap);
    EXPECT_EQ(At(Bar, 8, 110), BottomCap);
}

TEST_F(BitmapScrollBarTest, StreamsOfOlderVersionsReadWithoutTheirDroppedProperties)
{
    using namespace streamtest;
    const QByteArray properties = Short("Shadow") + '\x07' + Short("sbRaised") + Short("BorderLine") + '\x07' +
                                  Short("blSingle") + Short("BorderColor") + '\x07' + Short("clBlack") +
                                  Short("BarWidth") + '\x02' + '\x0C' + Short("Position") + '\x02' + '\x07';
    auto stream = StreamOf("TPF0" + Record("TBitmapScrollBar", "Bar1", properties));
    ReadComponent(*stream, Bar);
    EXPECT_EQ(Bar.Position(), 7);
    EXPECT_EQ(Bar.Name(), QStringLiteral("Bar1"));
}

} // namespace
