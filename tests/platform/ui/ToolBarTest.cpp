#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ToolBar.h"

#include <QLineEdit>
#include <QMenu>

using namespace vcl;

namespace {

class ToolBarTest : public ApplicationFixture {
protected:
    TToolButton* AddButton(const QString& caption, TToolButtonStyle style = TToolButtonStyle::tbsButton)
    {
        auto* button = new TToolButton(Bar);
        button->SetCaption(caption);
        button->SetStyle(style);
        button->SetParent(Bar);
        button->OnClick = [this, button](TObject*) { Clicked << button->Caption(); };
        return button;
    }
    QPoint CentreOf(const TToolButton* button) const
    {
        return QPoint(button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
    }

    QWidget Window;
    TToolBar* Bar = new TToolBar(nullptr);
    QStringList Clicked;

    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Bar->setParent(&Window);
        Bar->resize(300, 40);
        Window.show();
    }
    void TearDown() override
    {
        delete Bar;
        ApplicationFixture::TearDown();
    }
};

TEST_F(ToolBarTest, ButtonsSitInARowOfOneSizeAndSeparatorsKeepTheirWidth)
{
    TToolButton* a = AddButton("A");
    TToolButton* separator = AddButton("", TToolButtonStyle::tbsSeparator);
    TToolButton* b = AddButton("B");
    EXPECT_EQ(Bar->ButtonCount(), 3);
    EXPECT_EQ(Bar->Buttons(1), separator);
    EXPECT_EQ(a->BoundsRect(), (TRect{0, 0, 23, 22}));
    EXPECT_EQ(separator->BoundsRect(), (TRect{23, 0, 31, 22}));
    EXPECT_EQ(b->BoundsRect(), (TRect{31, 0, 54, 22}));

    // Captions widen every button to the widest one; a hidden button takes no room.
    b->SetCaption("とても長い名前");
    Bar->SetShowCaptions(true);
    const int wide = Bar->Canvas()->TextWidth("とても長い名前") + 8;
    EXPECT_EQ(a->Width(), wide);
    EXPECT_EQ(b->Width(), wide);
    // A glyph goes above the caption.
    a->Glyph()->SetSize(16, 16);
    EXPECT_EQ(b->Height(), 16 + 2 + Bar->Canvas()->TextHeight("A") + 8);
    a->SetVisible(false);
    Bar->AdjustButtons();
    EXPECT_EQ(separator->Left(), 0);
    EXPECT_EQ(b->Left(), 8);
}

TEST_F(ToolBarTest, CheckButtonsToggleAndAGroupKeepsOneDown)
{
    TToolButton* single = AddButton("S", TToolButtonStyle::tbsCheck);
    AddButton("", TToolButtonStyle::tbsSeparator);
    TToolButton* group[3];
    for (auto*& button : group) {
        button = AddButton("G", TToolButtonStyle::tbsCheck);
        button->SetGrouped(true);
    }
    TToolButton* plain = AddButton("P");

    SendClick(Bar, CentreOf(single));
    EXPECT_TRUE(single->Down());
    SendClick(Bar, CentreOf(single));
    EXPECT_FALSE(single->Down());

    SendClick(Bar, CentreOf(group[0]));
    SendClick(Bar, CentreOf(group[2]));
    EXPECT_FALSE(group[0]->Down());
    EXPECT_TRUE(group[2]->Down());
    // The down button of a group stays down unless the group allows all up.
    SendClick(Bar, CentreOf(group[2]));
    EXPECT_TRUE(group[2]->Down());
    group[2]->SetAllowAllUp(true);
    SendClick(Bar, CentreOf(group[2]));
    EXPECT_FALSE(group[2]->Down());

    // Putting a button down from code releases the group too; a plain button never stays down.
    group[1]->SetDown(true);
    group[0]->SetDown(true);
    EXPECT_FALSE(group[1]->Down());
    EXPECT_FALSE(single->Down());
    SendClick(Bar, CentreOf(plain));
    EXPECT_FALSE(plain->Down());
    EXPECT_EQ(Clicked.size(), 7);
}

TEST_F(ToolBarTest, AnUntakenKeyClicksTheButtonItMarksWhenCaptionsShow)
{
    TToolButton* open = AddButton("開く(&O)");
    AddButton("保存(&S)")->SetEnabled(false);
    auto* edit = new QLineEdit(&Window);

    // Without captions the bar takes no key.
    EXPECT_FALSE(SendKey(&Window, Qt::Key_O, Qt::NoModifier, "o"));
    Bar->SetShowCaptions(true);
    EXPECT_TRUE(SendKey(&Window, Qt::Key_O, Qt::NoModifier, "o"));
    EXPECT_TRUE(SendKey(&Window, Qt::Key_O, Qt::AltModifier));
    EXPECT_FALSE(SendKey(&Window, Qt::Key_S, Qt::AltModifier));   // disabled
    EXPECT_FALSE(SendKey(&Window, Qt::Key_X, Qt::AltModifier));   // nobody's
    EXPECT_EQ(Clicked, QStringList({"開く(&O)", "開く(&O)"}));

    // An edit box that takes the letter keeps it.
    SendKey(edit, Qt::Key_O, Qt::NoModifier, "o");
    EXPECT_EQ(edit->text(), QStringLiteral("o"));
    EXPECT_EQ(Clicked.size(), 2);
    open->SetVisible(false);
    EXPECT_FALSE(SendKey(&Window, Qt::Key_O, Qt::AltModifier));
}

TEST_F(ToolBarTest, AccelTestsTheMarkedCharacterInEitherCase)
{
    const struct {
        int Key;
        const char* Caption;
        bool Accel;
    } cases[] = {
        {Qt::Key_F, "ファイル(&F)", true},
        {Qt::Key_F, "&file", true},
        {Qt::Key_F, "F", false},
        {Qt::Key_F, "a&&f", false},
        {Qt::Key_B, "a&&&b", true},
        {Qt::Key_A, "a&", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAccel(c.Key, QString::fromUtf8(c.Caption)), c.Accel) << c.Caption;
}

TEST_F(ToolBarTest, ButtonsShowTheirImageFromTheBarsList)
{
    TImageList images(nullptr);
    images.SetSize(12, 10);
    TBitmap strip;
    strip.SetSize(24, 10);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(TRect{12, 0, 24, 10});
    images.AddMasked(&strip, clWhite);
    TToolButton* a = AddButton("A");
    a->SetImageIndex(1);
    Bar->SetButtonWidth(8);
    Bar->SetButtonHeight(8);
    EXPECT_EQ(a->Width(), 8) << "no list: no picture";
    Bar->SetImages(&images);
    // The bar makes room for the picture.
    EXPECT_EQ(a->BoundsRect(), (TRect{0, 0, 20, 18}));
    const QColor red = ColorToQColor(clRed);
    EXPECT_EQ(Bar->grab().toImage().pixelColor(10, 9), red);
    a->SetEnabled(false);
    const QImage disabled = Bar->grab().toImage();
    EXPECT_EQ(disabled.pixelColor(10, 9), ColorToQColor(clBtnShadow));

    Bar->SetImages(nullptr);
    EXPECT_EQ(a->Width(), 8);
    {
        TImageList shortLived(nullptr);
        Bar->SetImages(&shortLived);
    }
    EXPECT_EQ(Bar->Images(), nullptr);
}

TEST_F(ToolBarTest, AMenuButtonOpensItsMenuBelowItselfByMouseAndByAccelerator)
{
    TPopupMenu menu(nullptr);
    auto* item = new TMenuItem(&menu);
    item->SetCaption("新規(&N)");
    menu.Items()->Add(item);
    int popups = 0;
    menu.OnPopup = [&](TObject*) { ++popups; };
    Bar->SetShowCaptions(true);
    AddButton("ファイル(&F)");
    TToolButton* edit = AddButton("編集(&E)");
    edit->SetDropdownMenu(&menu);
    QMenu* shown = menu.Items()->SubMenu();

    SendClick(Bar, CentreOf(edit));
    EXPECT_TRUE(Clicked.isEmpty()) << "the menu takes the click";
    EXPECT_EQ(popups, 1);
    ASSERT_TRUE(shown->isVisible());
    EXPECT_TRUE(edit->DroppedDown());
    EXPECT_EQ(shown->pos(), Bar->mapToGlobal(QPoint(edit->Left(), edit->Height())));
    shown->close();
    EXPECT_FALSE(edit->DroppedDown());

    EXPECT_TRUE(SendKey(&Window, Qt::Key_E, Qt::AltModifier));
    EXPECT_EQ(popups, 2);
    EXPECT_TRUE(shown->isVisible());
    shown->close();

    // A drop-down button opens it from its arrow only; its face clicks.
    edit->SetStyle(TToolButtonStyle::tbsDropDown);
    EXPECT_EQ(edit->Width(), Bar->Buttons(0)->Width() + 12);
    SendClick(Bar, CentreOf(edit));
    EXPECT_EQ(Clicked, QStringList{"編集(&E)"});
    EXPECT_EQ(popups, 2);
    SendClick(Bar, QPoint(edit->Left() + edit->Width() - 4, 5));
    EXPECT_EQ(popups, 3);
    EXPECT_EQ(Clicked.size(), 1);
    shown->close();

    // A button freed while its menu is open is forgotten.
    SendClick(Bar, QPoint(edit->Left() + edit->Width() - 4, 5));
    ASSERT_TRUE(shown->isVisible());
    TToolButton* spare = AddButton("予備");
    spare->SetDropdownMenu(&menu);
    spare->CheckMenuDropdown();
    EXPECT_FALSE(edit->DroppedDown()) << "one open menu at a time";
    delete spare;
    shown->close();
    EXPECT_FALSE(edit->DroppedDown());

    // Freeing the menu leaves the button without one.
    auto gone = std::make_unique<TPopupMenu>(nullptr);
    edit->SetDropdownMenu(gone.get());
    gone.reset();
    EXPECT_EQ(edit->DropdownMenu(), nullptr);
}

TEST_F(ToolBarTest, AButtonFollowsItsActionAndExecutesIt)
{
    TToolButton* button = AddButton("");
    button->OnClick = nullptr;
    button->SetStyle(TToolButtonStyle::tbsCheck);
    TCustomAction action(nullptr);
    action.SetCaption("太字(&B)");
    action.SetHint("太字にします");
    action.SetChecked(true);
    action.SetImageIndex(4);
    int executed = 0;
    action.OnExecute = [&](TObject*) { ++executed; };

    button->SetAction(&action);
    EXPECT_EQ(button->Caption(), QStringLiteral("太字(&B)"));
    EXPECT_EQ(button->Hint(), QStringLiteral("太字にします"));
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(button->ImageIndex(), 4);

    action.SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    action.SetEnabled(true);
    button->Click();
    EXPECT_EQ(executed, 1);

    // Without CheckDefaults every change of the action overrides the button's own values.
    button->SetHint("自分のヒント");
    action.SetCaption("太字");
    EXPECT_EQ(button->Hint(), QStringLiteral("太字にします"));
    EXPECT_EQ(button->Caption(), QStringLiteral("太字"));
}

} // namespace
