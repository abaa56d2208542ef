/*
 * Drives the bitmap button through mouse, keyboard, group, menu and action input, and checks what
 * it paints. The fixture's pack holds one solid colour per state, so a single pixel of a grabbed
 * button tells which image was drawn. Buttons from NewButton belong to the fixture's form and
 * share that pack; the bevel and caption tests use a button with neither, where the brush and the
 * font decide the pixels. Mouse entry is mostly simulated by calling MouseEntered and MouseLeft,
 * and only the hook's test moves the pointer.
 */
#include "SolidPackFixture.h"
#include "TilePackFixture.h"

#include "controls/UBitmapButton.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "support/ApplicationFixture.h"

#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

using namespace vcl;

namespace {

// The image of each state: up, down, disabled, push, hot, down and hot.
constexpr TColor StateColors[] = {0x0000C0, 0x00C000, 0xC00000, 0xC0C000, 0x00C0C0, 0xC000C0};

// Turns a pixel into a TColor, which keeps red in the low byte: 0x0000C0 is a red of 192. The
// alpha value is dropped.
TColor At(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

class BitmapButtonTest : public ApplicationFixture {
protected:
    // The images are added in the order of StateColors, so an image index is also the index of its
    // expected colour.
    BitmapButtonTest()
    {
        for (TColor color : StateColors)
            Pack.Images.push_back(TSolidImage{20, 10, color});
    }
    // A button on the form, painting from the pack.
    TBitmapButton* NewButton()
    {
        auto* button = new TBitmapButton(&Form);
        button->setParent(&Form);
        button->resize(40, 20);
        button->SetImagePack(&Pack);
        return button;
    }
    // (20, 10) is the middle of a button that still has the 40 x 20 given by NewButton.
    TColor Centre(TBitmapButton& button) { return At(button.grab().toImage(), 20, 10); }

    // Members are destroyed in reverse order: the form goes first and takes its buttons along
    // while the pack they paint from still exists, and the registration goes last.
    TSafetyBitmapRegistration FRegistration;
    TSolidPack Pack{{}};
    TForm Form{nullptr};
};

TEST_F(BitmapButtonTest, EachStateShowsItsImage)
{
    TBitmapButton& button = *NewButton();
    button.SetFlat(true);
    // The only index set here; the other states use the indices the button starts with, which
    // match the order of the pack.
    button.ImageIndex()->SetDownHot(5);
    Form.show();
    EXPECT_EQ(Centre(button), StateColors[0]);

    button.MouseEntered();
    EXPECT_EQ(button.State(), TBitmapButtonState::Hot);
    EXPECT_EQ(Centre(button), StateColors[4]);
    // Without this the SetDown(false) further on would be ignored.
    button.SetAllowAllUp(true);
    button.SetDown(true);
    EXPECT_EQ(Centre(button), StateColors[5]);
    button.MouseLeft();
    EXPECT_EQ(Centre(button), StateColors[1]);
    button.SetDown(false);

    // Held on the button: the push image; no hot state while the mouse is held.
    button.MouseEntered();
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(button.State(), TBitmapButtonState::Pushed);
    EXPECT_EQ(Centre(button), StateColors[3]);
    // Leaving while the mouse button is held shows the up image again. The release that follows
    // ends the press, so it does not carry over to the disabled check.
    button.MouseLeft();
    EXPECT_EQ(button.State(), TBitmapButtonState::Up);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    button.setEnabled(false);
    EXPECT_EQ(Centre(button), StateColors[2]);
}

TEST_F(BitmapButtonTest, AutoSizeTakesTheUpImagesSizeWhenSwitchedOn)
{
    TBitmapButton& button = *NewButton();
    EXPECT_TRUE(button.AutoSize());
    EXPECT_EQ(button.size(), QSize(40, 20)); // only switching it on sizes the button
    // Setting true on a button that already sizes itself changes nothing, so it goes off before
    // each new attempt. An index of -1 stands for no image.
    button.SetAutoSize(false);
    button.ImageIndex()->SetUp(-1);
    button.SetAutoSize(true);
    EXPECT_EQ(button.size(), QSize(40, 20)); // without an up image nothing to take
    button.SetAutoSize(false);
    button.ImageIndex()->SetUp(0);
    button.SetAutoSize(true);
    EXPECT_EQ(button.size(), QSize(20, 10));
}

TEST_F(BitmapButtonTest, AFlatButtonWithoutAHotImageShowsAnInvertedFrame)
{
    TBitmapButton& button = *NewButton();
    button.SetFlat(true);
    button.ImageIndex()->SetHot(-1);
    button.MouseEntered();
    // With no hot image the state stays Up under the mouse, and ShowFrame alone marks the button.
    EXPECT_EQ(button.State(), TBitmapButtonState::Up);
    EXPECT_TRUE(button.ShowFrame());
    const QImage image = button.grab().toImage();
    EXPECT_EQ(At(image, 20, 10), StateColors[0]);
    // The frame lies on the outermost pixels and inverts the image beneath: 0x0000C0 becomes
    // 0xFFFF3F once the mask has removed the bits above the colour.
    EXPECT_EQ(At(image, 0, 10), static_cast<TColor>(~StateColors[0] & 0xFFFFFF));
    EXPECT_EQ(At(image, 39, 19), static_cast<TColor>(~StateColors[0] & 0xFFFFFF));
    button.MouseLeft();
    EXPECT_FALSE(button.ShowFrame());
}

TEST_F(BitmapButtonTest, TheEnterLeaveHookFollowsTheMouseFromButtonToButton)
{
    TBitmapButton& first = *NewButton();
    TBitmapButton& second = *NewButton();
    // The first button covers columns 0 to 39 and this one 50 to 89, so the pointer is never over
    // both.
    second.move(50, 0);
    Form.resize(100, 30);
    Form.show();
    ASSERT_NE(TEnterLeaveHook::Instance(), nullptr);
    QTest::mouseMove(&first, QPoint(5, 5));
    EXPECT_TRUE(first.MouseInside());
    QTest::mouseMove(&second, QPoint(5, 5));
    EXPECT_FALSE(first.MouseInside());
    EXPECT_TRUE(second.MouseInside());
    EXPECT_EQ(TEnterLeaveHook::Instance()->LastWindow(), WindowHandle(&second));
}

TEST_F(BitmapButtonTest, AGroupKeepsOneButtonDown)
{
    TBitmapButton* buttons[3] = {NewButton(), NewButton(), NewButton()};
    for (TBitmapButton* button : buttons)
        button->SetGroupIndex(1);
    // Reads all three buttons at once, so a button wrongly left down shows up as well as one
    // wrongly up.
    const auto downs = [&] {
        return std::vector<bool>{buttons[0]->Down(), buttons[1]->Down(), buttons[2]->Down()};
    };
    buttons[1]->Click();
    EXPECT_EQ(downs(), (std::vector<bool>{false, true, false}));
    buttons[2]->Click();
    EXPECT_EQ(downs(), (std::vector<bool>{false, false, true}));
    buttons[2]->SetDown(false); // ignored without AllowAllUp
    buttons[2]->Click();
    EXPECT_EQ(downs(), (std::vector<bool>{false, false, true}));

    // Set on one button and then found on the other two: the setting spreads through the group.
    buttons[0]->SetAllowAllUp(true);
    EXPECT_TRUE(buttons[1]->AllowAllUp());
    EXPECT_TRUE(buttons[2]->AllowAllUp());
    buttons[2]->SetDown(false);
    EXPECT_EQ(downs(), (std::vector<bool>{false, false, false}));
    // A double click, as the window system delivers it (press, release, double click,
    // release), is two toggles: one for the click, one for the double click.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        // held is the set of buttons still pressed after the event, so a release passes none. The
        // first pair of events takes the button from up to down, the second from down to up.
        const QPointF at(5, 5);
        QMouseEvent event(type, at, buttons[0]->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(buttons[0], &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_TRUE(buttons[0]->Down());
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_FALSE(buttons[0]->Down());
}

TEST_F(BitmapButtonTest, EnterAndEscapeClickTheDefaultAndCancelButtonsOnlyWithoutModifiers)
{
    TBitmapButton& ok = *NewButton();
    ok.SetDefault(true);
    ok.SetModalResult(mrOk);
    TBitmapButton& cancel = *NewButton();
    cancel.SetCancel(true);
    cancel.SetModalResult(mrCancel);
    int clicks[2] = {0, 0};
    ok.OnClick = [&](TObject*) { ++clicks[0]; };
    cancel.OnClick = [&](TObject*) { ++clicks[1]; };
    Form.show();

    const struct {
        int Key;
        TShiftState Shift;
        bool Ok, Cancel;
    } cases[] = {
        {Qt::Key_Return, {}, true, false},
        {Qt::Key_Escape, {}, false, true},
        {Qt::Key_Return, TShiftState{TShiftStateFlag::ssShift}, false, false},
        {Qt::Key_Return, TShiftState{TShiftStateFlag::ssCtrl}, false, false},
        {Qt::Key_Escape, TShiftState{TShiftStateFlag::ssAlt}, false, false},
        {Qt::Key_Space, {}, false, false},
    };
    // Both buttons are offered every key, and the result says whether the button took it and
    // clicked. Enter belongs to the default button and Escape to the cancel button; any modifier,
    // or another key, is refused by both.
    for (const auto& c : cases) {
        EXPECT_EQ(ok.DialogKey(c.Key, c.Shift), c.Ok) << c.Key;
        EXPECT_EQ(cancel.DialogKey(c.Key, c.Shift), c.Cancel) << c.Key;
    }
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 1);
    // Escape was the last key accepted, so its result has replaced the mrOk set by Enter.
    EXPECT_EQ(Form.ModalResult(), mrCancel);

    // From the keyboard: the window's short cuts.
    Form.activateWindow();
    // Short cuts work only in the active window, so the form is made active before the keys are
    // sent.
    QApplication::setActiveWindow(&Form);
    QTest::keyClick(&Form, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(clicks[0], 1);
    QTest::keyClick(&Form, Qt::Key_Return);
    EXPECT_EQ(clicks[0], 2);
    EXPECT_EQ(Form.ModalResult(), mrOk);
    // A button that cannot take the focus does not answer.
    ok.setEnabled(false);
    EXPECT_FALSE(ok.DialogKey(Qt::Key_Return, {}));
    // The click sets the modal result, none included.
    cancel.SetModalResult(mrNone);
    cancel.Click();
    EXPECT_EQ(Form.ModalResult(), mrNone);
}

TEST_F(BitmapButtonTest, ExecMenuClicksTheItemsPathFromTheTopUntilADisabledItem)
{
    TPopupMenu menu(&Form);
    auto* top = new TMenuItem(&Form);
    auto* middle = new TMenuItem(&Form);
    auto* item = new TMenuItem(&Form);
    // Nested as top, middle, item. The button is given only the innermost and has to find the way
    // down from the top by itself.
    menu.Items()->Add(top);
    top->Add(middle);
    middle->Add(item);
    std::vector<TMenuItem*> clicked;
    for (TMenuItem* each : {top, middle, item})
        each->OnClick = [&clicked, each](TObject*) { clicked.push_back(each); };

    TBitmapButton& button = *NewButton();
    button.SetExecMenu(item);
    button.Click();
    EXPECT_EQ(clicked, (std::vector<TMenuItem*>{top, middle, item}));

    clicked.clear();
    // The walk stops ahead of the disabled item, so the enabled one below it is not clicked
    // either.
    middle->SetEnabled(false);
    button.Click();
    EXPECT_EQ(clicked, (std::vector<TMenuItem*>{top}));

    // The button must let go of a menu item that is freed, or its next click would use a dead
    // pointer.
    delete item;
    EXPECT_EQ(button.ExecMenu(), nullptr);
}

TEST_F(BitmapButtonTest, WithoutAPackTheBevelIsRaisedOrSunkenInShadesOfTheBrush)
{
    TBitmapButton button(nullptr);
    button.resize(30, 20);
    button.Brush()->SetColor(RGB(100, 150, 201));
    // Each channel of the lighter shade is the mean with 255, and each of the darker one is half:
    // 201 gives 228 and 100.5, which becomes 100.
    const TColor lighter = RGB(178, 202, 228); // halves round to even: 77.5 up, 52.5 down
    const TColor darker = RGB(50, 75, 100);
    // Samples the outer and inner pixel at the left edge, the same at the right, the outer pixel
    // at the bottom, and the middle, which keeps the brush colour.
    const auto bevel = [&] {
        const QImage image = button.grab().toImage();
        return std::vector<TColor>{At(image, 0, 5),  At(image, 1, 5),  At(image, 29, 5),
                                   At(image, 28, 5), At(image, 5, 19), At(image, 15, 10)};
    };
    EXPECT_EQ(bevel(), (std::vector<TColor>{clWhite, lighter, clBlack, darker, clBlack, RGB(100, 150, 201)}));
    button.SetGroupIndex(1);
    button.SetDown(true);
    // The same places with light and dark exchanged: a button that is down looks sunken.
    EXPECT_EQ(bevel(), (std::vector<TColor>{clBlack, darker, clWhite, lighter, clWhite, RGB(100, 150, 201)}));
}

// The columns and rows inside the bevel whose pixels pass the test.
QRect InkOf(const QImage& image, const std::function<bool(const QColor&)>& ink)
{
    // Grows from an empty rectangle by one pixel at a time and stays empty when none passes. The
    // two outer pixels on each side are left out, because the bevel would count as ink.
    QRect box;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (ink(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

QRect InkOf(QWidget& control)
{
    // Relies on a pure blue ground, so every other colour, the blended edges of the letters
    // included, counts as text.
    return InkOf(control.grab().toImage(), [](const QColor& c) { return c != QColor(0, 0, 255); });
}

TEST_F(BitmapButtonTest, CaptionsSplitIntoLinesOrCharactersAndEmbossWhenDisabled)
{
    TBitmapButton button(nullptr);
    button.resize(120, 80);
    button.Brush()->SetColor(clBlue);
    button.Font()->SetColor(clRed);
    button.SetCaption(QStringLiteral("AB\\CD"));
    // With no separator set, the backslash is drawn as part of one line. This box is the measure
    // for the split caption.
    const QRect oneLine = InkOf(button);

    button.SetTextSeparater(QStringLiteral("\\"));
    const QRect twoLines = InkOf(button);
    // Both lines start where the whole caption would, and the block is twice as high.
    EXPECT_EQ(twoLines.left(), oneLine.left());
    EXPECT_LT(twoLines.right(), oneLine.right());
    EXPECT_GT(twoLines.height(), oneLine.height() * 3 / 2);

    button.SetTextSeparater(QString());
    button.SetCaption(QStringLiteral("日本語"));
    const QRect across = InkOf(button);
    // Puts the three characters one below the other. The block has to be centred in the 120 x 80
    // button, so its middle is near (60, 40).
    button.SetVertical(true);
    const QRect down = InkOf(button);
    EXPECT_LT(down.width(), across.width() / 2);
    EXPECT_GT(down.height(), across.height() * 2);
    EXPECT_NEAR(down.center().x(), 60, 2);
    EXPECT_NEAR(down.center().y(), 40, 2);

    // Embossed: highlight below right of shadow. On the blue ground the shadow's blends lower
    // the blue, and only the highlight's pass the shadow's red.
    button.setEnabled(false);
    const QImage disabled = button.grab().toImage();
    const int shadowRed = GetRValue(ColorToRGB(clBtnShadow));
    // The two system colours must be far enough apart in red for the threshold of shadowRed + 20
    // to separate them.
    ASSERT_LT(shadowRed, GetRValue(ColorToRGB(clBtnHighlight)) - 40);
    const QRect highlight = InkOf(disabled, [&](const QColor& c) { return c.red() > shadowRed + 20; });
    const QRect shadow = InkOf(disabled, [](const QColor& c) { return c.blue() < 245 && c.red() > 20; });
    // No pixel may be clearly red: the font's own colour is not used while the button is disabled.
    EXPECT_TRUE(InkOf(disabled, [](const QColor& c) { return c.red() > c.green() + 40; }).isEmpty());
    EXPECT_FALSE(shadow.isEmpty());
    // The highlight is the same text moved down by one pixel, so its lowest row is one below the
    // shadow's.
    EXPECT_EQ(highlight.bottom(), shadow.bottom() + 1);
    EXPECT_GE(highlight.right(), shadow.right());
}

} // namespace

TEST_F(BitmapButtonTest, ItsActionGivesItsValuesAndAClickExecutesTheAction)
{
    TBitmapButton& button = *NewButton();
    button.SetAllowAllUp(true); // else a down button does not go up
    // Held apart from the form, so the test can free it while the button is still linked.
    auto action = std::make_unique<TCustomAction>(nullptr);
    action->SetCaption("開く");
    action->SetHint("ファイルを開きます");
    action->SetChecked(true);
    int executed = 0;
    action->OnExecute = [&](TObject*) { ++executed; };
    button.SetAction(action.get());
    EXPECT_EQ(button.Action(), action.get());
    EXPECT_EQ(button.Caption(), QStringLiteral("開く"));
    EXPECT_EQ(button.Hint(), QStringLiteral("ファイルを開きます"));
    EXPECT_TRUE(button.Down());

    // Changes made to the action after linking must reach the button as well, without another
    // SetAction.
    action->SetChecked(false);
    action->SetEnabled(false);
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(button.State(), TBitmapButtonState::Disabled);
    action->SetEnabled(true);
    Form.show();
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(executed, 1);

    // Freeing the action leaves the button unlinked, with the values it was given.
    action.reset();
    EXPECT_EQ(button.Action(), nullptr);
    EXPECT_EQ(button.Caption(), QStringLiteral("開く"));
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The click finds no action to run, so the count stays at 1.
    EXPECT_EQ(executed, 1);
}
