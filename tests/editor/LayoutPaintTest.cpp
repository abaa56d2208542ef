// The layout editor's painting, by pixels: the drawing over the site and the sheet tabs.

#include "LayoutFixture.h"

#include "document/draw/UGrid.h"
#include "document/draw/UGuide.h"
#include "platform/ui/TabControl.h"

#include <QImage>

namespace {

class LayoutPaint : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        Layout()->act100->Execute();
        Drain();
    }
    QImage SiteImage() const { return Site()->grab().toImage(); }
    // How many pixels of column X (rows From..To) have Colour.
    static int CountInColumn(const QImage& image, int x, int from, int to, QRgb colour)
    {
        int n = 0;
        for (int y = from; y < to; ++y)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
};

constexpr QRgb Black = 0x000000;
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Blue = 0x0000FF;
constexpr QRgb Grey = 0x808080;

TEST_F(LayoutPaint, TheSiteShowsItsBorderTheCutLineTheGridAndTheGuides)
{
    TGrid& grid = *Document()->Grid();
    grid.SetSize(100);
    grid.SetLineShape(false);
    grid.SetVisible(true);
    TGuide& guide = *Document()->Guide();
    guide.SetVisible(true);
    guide.SetPos(0, {300, 0});
    const QImage image = SiteImage();
    const int w = image.width();
    const int h = image.height();

    // The border round the whole site.
    EXPECT_EQ(CountInColumn(image, 0, 0, h, Black), h);
    EXPECT_EQ(CountInColumn(image, w - 1, 0, h, Black), h);

    // The cut line: the face 50 units inside the site, grey and dotted.
    const int faceLeft = DevicePoint({50, 0}).x();
    const int top = DevicePoint({0, 60}).y();
    const int bottom = DevicePoint({0, 440}).y();
    EXPECT_GT(CountInColumn(image, faceLeft, top, bottom, Grey), (bottom - top) / 4);
    EXPECT_GT(CountInColumn(image, faceLeft, top, bottom, White), (bottom - top) / 4);

    // A blue dot at every grid point, a dotted blue guide.
    const QPoint dot = DevicePoint({200, 100});
    EXPECT_EQ(image.pixel(dot) & 0xFFFFFF, Blue);
    EXPECT_EQ(image.pixel(dot + QPoint(3, 0)) & 0xFFFFFF, White);
    const int guideX = DevicePoint({300, 0}).x();
    const int blue = CountInColumn(image, guideX, 1, h - 1, Blue);
    EXPECT_GT(blue, h / 4);
    EXPECT_LT(blue, h - 2);

    // Hidden, neither grid nor guides are drawn.
    grid.SetVisible(false);
    guide.SetVisible(false);
    const QImage plain = SiteImage();
    EXPECT_EQ(plain.pixel(dot) & 0xFFFFFF, White);
    EXPECT_EQ(CountInColumn(plain, guideX, 1, h - 1, Blue), 0);
}

TEST_F(LayoutPaint, TheFaceShapeIsDrawnInXorWithTheCentreCrossOfItsHole)
{
    // A face with a hole: the cross at the face's centre (350, 250) in XOR, white over
    // the black frame of a rectangle and black over the white face.
    auto paper = MatrixPaper();
    paper->SetFaceShape(TFaceShape::fsRectCD);
    Document()->SetPaperInfo(paper.get());
    Main->RefreshEditor();
    Layout()->act100->Execute();
    AddRect({370, 150, 470, 350});
    Drain();
    const QImage image = SiteImage();
    const auto column = [&](int x, QRgb colour) {
        const int y = DevicePoint({0, 250}).y();
        return CountInColumn(image, DevicePoint({x, 0}).x(), y - 1, y + 2, colour);
    };
    EXPECT_GT(column(320, Black), 0);
    EXPECT_GT(column(375, White), 0);
}

TEST_F(LayoutPaint, TabsShowTheirSheetNamesCentredWithoutAccelerators)
{
    Document()->SetSheetName(QStringLiteral("AB"));
    Document()->AddSheet(QStringLiteral("A&&B%d"));
    Document()->SetSheetName(QStringLiteral("A&B"));
    Main->RefreshEditor();
    Drain();
    vcl::TTabControl& tabs = *Layout()->TabControl1;
    ASSERT_EQ(tabs.Tabs()->Strings(1), QStringLiteral("A&B"));
    const QImage image = tabs.grab().toImage();

    // The dark columns of a tab's name: their extent and their gaps to the tab's sides.
    const auto ink = [&](int index) {
        const vcl::TRect r = tabs.TabRect(index);
        int first = -1;
        int last = -1;
        for (int x = r.Left + 3; x < r.Right - 3; ++x)
            for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
                if (qGray(image.pixel(x, y)) < 96) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return std::array<int, 3>{last - first, first - r.Left, r.Right - 1 - last};
    };
    const auto plain = ink(0);
    const auto ampersand = ink(1);
    EXPECT_GT(plain[0], 0);
    EXPECT_GT(ampersand[0], plain[0] + 3);
    EXPECT_NEAR(plain[1], plain[2], 3);
    EXPECT_NEAR(ampersand[1], ampersand[2], 3);
}

} // namespace
