/*
 * Checks the group behaviour, the bevels and the glyphs of speed buttons. The fixture puts three
 * buttons of one group on a shared parent and counts their clicks, while the other tests each use
 * a single button. Mouse input is sent as press and release events straight to the widget, and
 * looks are judged by single pixels of a grabbed image.
 */
#include "platform/ui/SpeedButton.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vcl;

namespace {

TColor PixelOf(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// The buttons argument of a Qt mouse event is the state after the event, so a release of the only
// button held has none.
void SendMouse(QWidget& widget, QEvent::Type type)
{
    const QPoint p(5, 5);
    QMouseEvent event(type, p, widget.mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void ClickOn(QWidget& widget)
{
    SendMouse(widget, QEvent::MouseButtonPress);
    SendMouse(widget, QEvent::MouseButtonRelease);
}

// Three buttons of group 1 on one parent.
class SpeedButtonGroup : public ::testing::Test {
protected:
    SpeedButtonGroup()
    {
        for (auto& button : Buttons) {
            button = std::make_unique<TSpeedButton>(nullptr);
            button->setParent(&Parent);
            button->SetGroupIndex(1);
            button->OnClick = [this](TObject*) { ++Clicks; };
        }
        Parent.show();
    }
    std::vector<bool> DownStates() const
    {
        std::vector<bool> states;
        for (const auto& button : Buttons)
            states.push_back(button->Down());
        return states;
    }

    // Must stay declared before Buttons. Members are destroyed in reverse order, so the buttons
    // leave while their parent still exists; the other way round, both the parent and the
    // unique_ptr would delete them.
    QWidget Parent;
    std::unique_ptr<TSpeedButton> Buttons[3];
    // Shared by all three buttons, so it tells how many clicks fired but not where.
    int Clicks = 0;
};

// Lays images of 8 x 8 side by side, the first red and the second blue. For two images the bitmap
// is 16 x 8, with x 0 to 7 red and 8 to 15 blue.
std::unique_ptr<TBitmap> RedGlyph(int images)
{
    auto glyph = std::make_unique<TBitmap>();
    glyph->SetSize(8 * images, 8);
    glyph->Canvas()->Brush()->SetColor(clRed);
    glyph->Canvas()->FillRect(TRect{0, 0, 8 * images, 8});
    if (images > 1) {
        glyph->Canvas()->Brush()->SetColor(clBlue);
        glyph->Canvas()->FillRect(TRect{8, 0, 16, 8});
    }
    // The bottom-left pixel is the transparent colour.
    glyph->Canvas()->SetPixels(0, 7, clWhite);
    return glyph;
}

} // namespace

TEST_F(SpeedButtonGroup, OneButtonOfAGroupIsDown)
{
    ClickOn(*Buttons[1]);
    EXPECT_EQ(DownStates(), (std::vector<bool>{false, true, false}));
    ClickOn(*Buttons[2]);
    EXPECT_EQ(DownStates(), (std::vector<bool>{false, false, true}));
    // Without AllowAllUp the one down stays down.
    ClickOn(*Buttons[2]);
    EXPECT_EQ(DownStates(), (std::vector<bool>{false, false, true}));
    // The click on the button that was already down counts as well, although no state changed.
    EXPECT_EQ(Clicks, 3);

    Buttons[0]->SetAllowAllUp(true);
    // The setting belongs to the whole group: made on one button, it is read back from another.
    EXPECT_TRUE(Buttons[2]->AllowAllUp());
    ClickOn(*Buttons[2]);
    EXPECT_EQ(DownStates(), (std::vector<bool>{false, false, false}));

    // Going down by code needs no mouse and works from a state with every button up.
    Buttons[0]->SetDown(true);
    EXPECT_EQ(DownStates(), (std::vector<bool>{true, false, false}));
}

TEST(SpeedButton, AButtonWithoutGroupIsNeverDown)
{
    TSpeedButton button(nullptr);
    button.SetDown(true);
    EXPECT_FALSE(button.Down());
    int clicks = 0;
    button.OnClick = [&](TObject*) { ++clicks; };
    ClickOn(button);
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(clicks, 1);
}

TEST(SpeedButton, LooksRaisedSunkenOrFlat)
{
    QWidget parent;
    parent.resize(40, 40);
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::green);
    parent.setPalette(palette);
    TSpeedButton button(nullptr);
    button.setParent(&parent);
    parent.show();
    // Grabs the parent anew at each call. The button sits at the parent's origin, so this is its
    // top-left bevel pixel, or the parent's green where the button draws nothing.
    const auto corner = [&] { return PixelOf(parent.grab().toImage(), 0, 0); };

    EXPECT_EQ(corner(), ColorToRGB(clBtnHighlight));
    SendMouse(button, QEvent::MouseButtonPress);
    EXPECT_TRUE(button.Pressed());
    EXPECT_EQ(corner(), ColorToRGB(cl3DDkShadow));
    SendMouse(button, QEvent::MouseButtonRelease);
    button.SetFlat(true);
    EXPECT_EQ(corner(), clLime);
    button.setParent(nullptr);
}

TEST(SpeedButton, GlyphImagesFollowTheState)
{
    TSpeedButton button(nullptr);
    // The bitmap is freed at the end of this statement, while the pixels are checked after it.
    // NumGlyphs is not set by the test; the button works out the 2 itself.
    button.SetGlyph(RedGlyph(2).get());
    EXPECT_EQ(button.NumGlyphs(), 2);
    const QPoint middle(11, 11);
    EXPECT_EQ(PixelOf(button.grab().toImage(), middle.x(), middle.y()), clRed);
    button.setEnabled(false);
    // The second image is the one for the disabled state, hence blue.
    EXPECT_EQ(PixelOf(button.grab().toImage(), middle.x(), middle.y()), clBlue);

    // With one image a disabled button shows the glyph's shadow.
    button.SetGlyph(RedGlyph(1).get());
    EXPECT_EQ(button.NumGlyphs(), 1);
    EXPECT_EQ(PixelOf(button.grab().toImage(), middle.x(), middle.y()), ColorToRGB(clBtnShadow));
}
