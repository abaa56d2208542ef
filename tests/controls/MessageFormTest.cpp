/*
 * Checks the message form in two ways: shown without a modal loop, to look at its buttons, colours
 * and painting, and run through ShowMessageForm, to see which result an answer gives. In the modal
 * case the answer must be queued with WhenModal before the call, which returns after the form has
 * closed. The pattern packs, the screen depth function and the help opener are shared hooks that a
 * test sets and that must not outlive it.
 */
#include "TilePackFixture.h"

#include "controls/FMessage.h"
#include "controls/UFillImage.h"
#include "controls/ULabelEx.h"
#include "controls/UMiscUtils.h"
#include "controls/UShadowPanel.h"

#include "platform/graphics/Color.h"
#include "platform/ui/Application.h"
#include "support/ApplicationFixture.h"

#include <QCloseEvent>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

// What the window system does with a key before the focus widget sees it: Qt's shortcut
// map (exported by QtGui for its test library).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

using vcl::Application;
using vcl::TBitBtnKind;

namespace {

// Sends Escape by way of the shortcut map, the route by which a button's shortcut is found. The
// window is made active first, because Qt matches a window's shortcuts against the active window.
void PressEscape(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    qt_sendShortcutOverrideEvent(window, 0, Qt::Key_Escape, Qt::NoModifier, QString(), false, 1);
}

// Builds message forms for the tests and puts the shared hooks back after each one.
class MessageForm : public ApplicationFixture {
protected:
    void TearDown() override
    {
        // The packs are locals of the tests and the depth functions are lambdas made there, so
        // both hooks are reset before the base fixture takes the application down.
        MessageFormScreenBits() = GetScreenColorBitsDefault;
        SetDialogPatternPack(nullptr);
        ApplicationFixture::TearDown();
    }

    // A form set up as the message box sets it up, shown (not modally).
    std::unique_ptr<TfrmMessage> Shown(const std::vector<TBitBtnKind>& kinds, int defaultIndex, int cancelIndex)
    {
        // A constructor call does not run AfterConstruction by itself, so it is called by hand,
        // before the caption and the buttons are set.
        auto form = std::make_unique<TfrmMessage>(nullptr);
        form->AfterConstruction();
        form->Label1->SetCaption(QStringLiteral("メッセージ"));
        form->SetButtons(kinds, defaultIndex, cancelIndex);
        form->Show();
        return form;
    }

    // A copy taken while the fixture is being built, and so before the test body can replace the
    // function.
    const std::function<int()> GetScreenColorBitsDefault = MessageFormScreenBits();
    TSafetyBitmapRegistration FRegistration;
};

} // namespace

// The expected positions fit together: one button at 163 lies midway between the two at 115 and
// 211, so both layouts share one centre. With three buttons the first two are again 96 apart, at
// 16 and 112, while the third stands off at 305.
TEST_F(MessageForm, OneAndTwoButtonsAreCentredAsYesAndNoThreeKeepTheirPlaces)
{
    struct TCase {
        std::vector<TBitBtnKind> Kinds;
        std::vector<QString> Captions;
        std::vector<int> Lefts;
    };
    const TCase cases[] = {
        {{TBitBtnKind::bkOK}, {QStringLiteral("はい")}, {163}},
        {{TBitBtnKind::bkOK, TBitBtnKind::bkCancel}, {QStringLiteral("はい"), QStringLiteral("いいえ")}, {115, 211}},
        {{TBitBtnKind::bkYes, TBitBtnKind::bkNo, TBitBtnKind::bkCancel},
         {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"), QStringLiteral("キャンセル")},
         {16, 112, 305}},
    };
    for (const TCase& c : cases) {
        // Button 0 is the default and the last shown button the cancel button; with a single
        // button both indices are 0.
        const auto form = Shown(c.Kinds, 0, static_cast<int>(c.Kinds.size()) - 1);
        const std::vector<vcl::TBitBtn*> buttons{form->BitBtn1, form->BitBtn2, form->BitBtn3};
        for (size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(testing::Message() << c.Kinds.size() << " buttons, button " << i);
            ASSERT_EQ(buttons[i]->isVisible(), i < c.Kinds.size());
            // Captions, Lefts and Kinds have entries for the shown buttons alone, so a hidden
            // button must be skipped before they are indexed.
            if (i >= c.Kinds.size())
                continue;
            EXPECT_EQ(buttons[i]->text(), c.Captions[i]);
            EXPECT_EQ(buttons[i]->x(), c.Lefts[i]);
            EXPECT_EQ(buttons[i]->Kind(), c.Kinds[i]);
            // only OK and Yes keep a glyph
            const bool glyph = c.Kinds[i] == TBitBtnKind::bkOK || c.Kinds[i] == TBitBtnKind::bkYes;
            EXPECT_EQ(!buttons[i]->Glyph()->Empty(), glyph);
        }
        EXPECT_TRUE(form->BitBtn1->Default());
        EXPECT_EQ(form->Caption(), Application->Title());
    }
}

TEST_F(MessageForm, DefaultAndCancelNameOnlyShownButtons)
{
    // One button is shown, so indices 1 and 2 point at hidden ones. Button 0 must not take over
    // either role.
    const auto form = Shown({TBitBtnKind::bkOK}, 1, 2);
    for (const vcl::TBitBtn* button : {form->BitBtn1, form->BitBtn2, form->BitBtn3}) {
        EXPECT_FALSE(button->Default()) << button->Name().toStdString();
        EXPECT_FALSE(button->Cancel()) << button->Name().toStdString();
    }
    // The indices are crossed here, default 1 and cancel 0, to show that the roles follow the
    // arguments and not the kinds of the buttons.
    const auto second = Shown({TBitBtnKind::bkYes, TBitBtnKind::bkNo}, 1, 0);
    EXPECT_TRUE(second->BitBtn2->Default());
    EXPECT_TRUE(second->BitBtn1->Cancel());
    EXPECT_FALSE(second->BitBtn2->Cancel());
}

TEST_F(MessageForm, TheAnswerIsTheChosenButtonsResult)
{
    struct TCase {
        const char* Name;
        std::vector<TBitBtnKind> Kinds;
        int Default, Cancel;
        std::function<void(TfrmMessage&)> Answer;
        vcl::TModalResult Result;
    };
    // Two cases share buttons and indices but end differently. With Yes as both default and cancel
    // button, Escape clicks it and gives mrYes, whereas closing the window gives mrCancel although
    // no Cancel button is shown.
    const TCase cases[] = {
        {"second button", {TBitBtnKind::bkOK, TBitBtnKind::bkCancel}, 0, 1, [](TfrmMessage& f) { f.BitBtn2->click(); },
         vcl::mrCancel},
        {"third button", {TBitBtnKind::bkYes, TBitBtnKind::bkNo, TBitBtnKind::bkCancel}, 0, 2,
         [](TfrmMessage& f) { f.BitBtn3->click(); }, vcl::mrCancel},
        {"Escape chooses the second", {TBitBtnKind::bkOK, TBitBtnKind::bkCancel}, 0, 1,
         [](TfrmMessage& f) { PressEscape(&f); }, vcl::mrCancel},
        {"the colour question's Escape", {TBitBtnKind::bkYes, TBitBtnKind::bkNo}, 0, 0,
         [](TfrmMessage& f) { PressEscape(&f); }, vcl::mrYes},
        {"close box", {TBitBtnKind::bkYes, TBitBtnKind::bkNo}, 0, 0, [](TfrmMessage& f) { f.close(); }, vcl::mrCancel},
    };
    for (const TCase& c : cases) {
        std::vector<QString> labels;
        // ShowMessageForm blocks in its modal loop, so the answer is handed over beforehand and
        // runs from inside that loop. The references it captures are still valid then, as the call
        // below returns within the same pass.
        WhenModal([&](QWidget* modal) {
            auto* form = dynamic_cast<TfrmMessage*>(modal);
            ASSERT_NE(form, nullptr);
            labels.push_back(form->Label1->Caption());
            c.Answer(*form);
        });
        EXPECT_EQ(ShowMessageForm(QStringLiteral("色を変えますか?"), c.Kinds, c.Default, c.Cancel), c.Result) << c.Name;
        // A list of exactly one entry proves two things: the callback ran once, and the form
        // carried the text that was passed in.
        EXPECT_EQ(labels, std::vector<QString>{QStringLiteral("色を変えますか?")}) << c.Name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.Name;
    }
}

TEST_F(MessageForm, LowColourScreensGetTheThreeDLookAndNoMainWindowAPlainGround)
{
    // 8 bits is the highest depth that still gets the 3D look; 24 stands for the depths above it.
    for (const int bits : {8, 24}) {
        MessageFormScreenBits() = [bits] { return bits; };
        TfrmMessage form(nullptr);
        form.AfterConstruction();
        EXPECT_EQ(form.Ctl3D(), bits <= 8) << bits;
        EXPECT_EQ(form.palette().color(QPalette::Window), vcl::ColorToQColor(vcl::clBtnFace)) << bits;
        // before the main window exists the panel and the text lie on white
        EXPECT_EQ(form.ShadowPanel1->Brush()->Color(), vcl::clWhite);
        EXPECT_EQ(form.Label1->Color(), vcl::clWhite);
    }
}

TEST_F(MessageForm, WithAMainWindowTheFormKeepsItsColours)
{
    MessageFormScreenBits() = [] { return 24; };
    // The first form made by CreateForm becomes the application's main form, which is what changes
    // the colours expected below.
    vcl::TForm* main = nullptr;
    Application->CreateForm(main);
    TfrmMessage form(nullptr);
    form.AfterConstruction();
    EXPECT_FALSE(form.Ctl3D());
    EXPECT_EQ(form.palette().color(QPalette::Window), vcl::ColorToQColor(vcl::clWindow));
    EXPECT_EQ(form.ShadowPanel1->Brush()->Color(), 0xE6E6E6);
    EXPECT_EQ(form.Label1->Color(), 0xE6E6E6);
}

TEST_F(MessageForm, TheDialogPatternTilesImageZeroAndNothingWithoutOne)
{
    TTilePack pack;
    auto target = Filled(9, 7, vcl::clBlack);
    PaintDialogPattern(*target->Canvas(), vcl::TRect{0, 0, 9, 7}); // no main window yet
    EXPECT_EQ(PixelOf(*target, 0, 0), vcl::clBlack);

    SetDialogPatternPack(&pack);
    // The tile is 4 by 3, so this area of 8 by 6 takes two columns and two rows, hence four draws.
    // Tiling starts at the area's corner: pixel (8, 6) is 7 across and 5 down from it, and 7 % 4 =
    // 3, 5 % 3 = 2.
    PaintDialogPattern(*target->Canvas(), vcl::TRect{1, 1, 9, 7});
    EXPECT_EQ(PixelOf(*target, 0, 0), vcl::clBlack);
    EXPECT_EQ(PixelOf(*target, 1, 1), TileColor(0, 0));
    EXPECT_EQ(PixelOf(*target, 8, 6), TileColor(3, 2));
    EXPECT_EQ(pack.Draws, 4);

    // a missing tile (no extent) paints nothing, and ends
    pack.TileWidth = 0;
    pack.Refresh();
    // The count still holds the four draws from above and has to start again from 0.
    pack.Draws = 0;
    PaintDialogPattern(*target->Canvas(), vcl::TRect{0, 0, 9, 7});
    EXPECT_EQ(pack.Draws, 0);
    EXPECT_EQ(PixelOf(*target, 0, 0), vcl::clBlack);
}

TEST_F(MessageForm, TheFormPaintsTheDialogPatternBehindItsPanel)
{
    TTilePack pack;
    SetDialogPatternPack(&pack);
    const auto form = Shown({TBitBtnKind::bkOK}, 0, 0);
    const QImage shown = form->grab().toImage();
    // Here the tiles start at the form's own corner. The points lie outside the panel; (409, 236),
    // for example, shows tile pixel (1, 2), since 409 % 4 = 1 and 236 % 3 = 2.
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 4), QPoint(409, 236)})
        EXPECT_EQ(shown.pixel(p), vcl::ColorToQColor(TileColor(p.x() % 4, p.y() % 3)).rgb()) << p.x() << "," << p.y();
}

TEST_F(MessageForm, ItsPreparationLaysNoBackgroundOverThePatternItPaints)
{
    TTilePack pack;
    SetFormBackgroundPack(&pack);
    TfrmMessage form(nullptr);
    form.AfterConstruction(); // its creation prepares it
    // Cleared at once, because this fixture's TearDown resets the dialog pattern pack but not this
    // one.
    SetFormBackgroundPack(nullptr);
    EXPECT_TRUE(form.OnPaint);
    EXPECT_EQ(form.findChild<TFillImage*>(), nullptr);
}

TEST_F(MessageForm, HelpOpensTheHelpFileThroughTheApplicationsOpener)
{
    struct TCall {
        QString File;
        uint16_t Command;
        int32_t Data;
        bool operator==(const TCall&) const = default;
    };
    std::vector<TCall> calls;
    bool opens = true;
    Application->HelpOpener = [&](const QString& file, uint16_t command, int32_t data) {
        calls.push_back({file, command, data});
        return opens;
    };
    EXPECT_FALSE(ShowHtmlHelp(vcl::HELP_CONTEXT, 120)); // no help file
    EXPECT_TRUE(calls.empty());

    const QString file = QStringLiteral("\\opt\\program\\labeldesigner.chm");
    Application->SetHelpFile(file);
    EXPECT_TRUE(ShowHtmlHelp(vcl::HELP_CONTEXT, 120));
    // The data value 55 is dropped: the opener receives 0 with command 3, as the expected calls
    // show.
    EXPECT_TRUE(ShowHtmlHelp(3, 55)); // any other command opens the file at its start
    opens = false;                     // a help file that does not open still counts as handled
    EXPECT_TRUE(ShowHtmlHelp(vcl::HELP_CONTEXT, 7));
    EXPECT_EQ(calls, (std::vector<TCall>{{file, vcl::HELP_CONTEXT, 120}, {file, 3, 0}, {file, vcl::HELP_CONTEXT, 7}}));
}
