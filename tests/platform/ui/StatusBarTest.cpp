#include "support/ApplicationFixture.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/Form.h"
#include "platform/ui/StatusBar.h"

#include <QImage>

using namespace vcl;

namespace {

TColor PixelOf(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// The columns from the first to the last that hold a pixel of Color (for clBlack, any
// dark pixel of the smoothed text); {-1, -1} for none.
std::pair<int, int> ColumnsOf(const QImage& image, TColor color)
{
    std::pair<int, int> columns{-1, -1};
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (color == clBlack ? qGray(image.pixel(x, y)) < 96 : PixelOf(image, x, y) == color) {
                if (columns.first < 0)
                    columns.first = x;
                columns.second = x;
            }
    return columns;
}

class StatusBarTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->resize(300, 120);
        Bar = new TStatusBar(Form.get());
        Bar->SetName(QStringLiteral("StatusBar"));
        Bar->setParent(Form.get());
        Bar->Font()->SetColor(clBlack);
        Form->show();
    }
    void TearDown() override
    {
        Form.reset();
        ApplicationFixture::TearDown();
    }

    std::unique_ptr<TForm> Form;
    TStatusBar* Bar = nullptr;
};

TEST_F(StatusBarTest, TheBarLiesAlongTheBottomAndIsFoundByName)
{
    EXPECT_EQ(Bar->Align(), TAlign::alBottom);
    EXPECT_EQ(Bar->geometry(), QRect(0, 101, 300, 19));
    Form->resize(200, 80);
    EXPECT_EQ(Bar->geometry(), QRect(0, 61, 200, 19));
    EXPECT_EQ(Form->FindComponent(u"StatusBar"), Bar);
    EXPECT_EQ(GetClass(u"TStatusBar"), &TStatusBar::StaticClassInfo());
}

TEST_F(StatusBarTest, PanelsSitSideBySideAndTheLastReachesTheRightEdge)
{
    EXPECT_EQ(Bar->Panels()->Count(), 0);
    TStatusPanel* first = Bar->Panels()->Add();
    first->SetWidth(40);
    first->SetText(QStringLiteral("WW"));
    TStatusPanel* second = Bar->Panels()->Add();
    second->SetWidth(80);
    second->SetAlignment(TAlignment::taRightJustify);
    second->SetText(QStringLiteral("WW"));
    TStatusPanel* last = Bar->Panels()->Add();
    EXPECT_EQ(last->Width(), 50);
    EXPECT_EQ(last->Bevel(), TStatusPanelBevel::pbLowered);
    EXPECT_EQ(Bar->Panels()->Items(1), second);

    EXPECT_EQ(Bar->PanelRect(0), (TRect{0, 2, 40, 19}));
    EXPECT_EQ(Bar->PanelRect(1), (TRect{42, 2, 122, 19}));
    EXPECT_EQ(Bar->PanelRect(2), (TRect{124, 2, 300, 19}));
    // A last panel wider than the rest of the bar keeps its width.
    last->SetWidth(400);
    EXPECT_EQ(Bar->PanelRect(2), (TRect{124, 2, 524, 19}));

    QImage image = Bar->grab().toImage();
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor highlight = ColorToRGB(clBtnHighlight);
    for (const TPoint& p : {TPoint{0, 10}, TPoint{20, 2}, TPoint{42, 10}, TPoint{124, 10}})
        EXPECT_EQ(PixelOf(image, p.X, p.Y), shadow) << p.X;
    for (const TPoint& p : {TPoint{39, 10}, TPoint{20, 18}, TPoint{121, 10}})
        EXPECT_EQ(PixelOf(image, p.X, p.Y), highlight) << p.X;
    EXPECT_EQ(PixelOf(image, 41, 10), ColorToRGB(clBtnFace)) << "the gap";

    // The texts lie in their panels: the first at its left, the second at its right.
    second->SetText(QString());
    image = Bar->grab().toImage();
    const auto [left, right] = ColumnsOf(image, clBlack);
    EXPECT_GE(left, 1);
    EXPECT_LE(left, 4);
    EXPECT_LT(right, 38);
    second->SetText(QStringLiteral("WW"));
    first->SetText(QString());
    image = Bar->grab().toImage();
    const auto [secondLeft, secondRight] = ColumnsOf(image, clBlack);
    EXPECT_GT(secondLeft, 80);
    EXPECT_GE(secondRight, 115);
    EXPECT_LT(secondRight, 121);

    // Without a bevel a panel is flat.
    first->SetBevel(TStatusPanelBevel::pbNone);
    image = Bar->grab().toImage();
    EXPECT_EQ(PixelOf(image, 0, 10), ColorToRGB(clBtnFace));

    Bar->Panels()->Clear();
    image = Bar->grab().toImage();
    EXPECT_EQ(ColumnsOf(image, shadow), (std::pair{-1, -1}));
}

TEST_F(StatusBarTest, TheSimplePanelShowsItsTextAloneAcrossTheBar)
{
    TStatusPanel* panel = Bar->Panels()->Add();
    panel->SetWidth(60);
    panel->SetText(QStringLiteral("WW"));
    Bar->SetSimpleText(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"));
    Bar->SetSimplePanel(true);
    const QImage image = Bar->grab().toImage();
    EXPECT_EQ(ColumnsOf(image, ColorToRGB(clBtnShadow)), (std::pair{-1, -1})) << "no panel bevels";
    const auto [left, right] = ColumnsOf(image, clBlack);
    EXPECT_LE(left, 4);
    EXPECT_GT(right, 100);

    Bar->SetSimplePanel(false);
    EXPECT_NE(ColumnsOf(Bar->grab().toImage(), ColorToRGB(clBtnShadow)), (std::pair{-1, -1}));
}

} // namespace
