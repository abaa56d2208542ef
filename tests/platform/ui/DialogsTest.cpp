/*
 * Runs message dialogs and answers them as a user would, by clicking buttons or sending Escape.
 * MessageDlg returns only when its box is closed, so each test first hands WhenModal a callback
 * that gets the open box, and checks the result afterwards. The last test needs no dialog and
 * compares the captions and modal results of the button kinds with a table.
 */
#include "support/ApplicationFixture.h"

#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>

using namespace vcl;

namespace {

using DialogsTest = ApplicationFixture;

// Sorts by x position, so it has to be called while the box is shown and laid out.
QStringList ButtonTexts(QMessageBox* box)
{
    // The buttons in the order they stand in the box, left to right.
    QList<QAbstractButton*> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QAbstractButton* b : buttons)
        texts << b->text();
    return texts;
}

// The text must match in full, with the mnemonic, as in "はい(&Y)". Without a match the result is
// null.
QAbstractButton* ButtonCaptioned(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

TEST_F(DialogsTest, MessageDlgShowsTheButtonsInOrderAndAnswersTheChosenOnesResult)
{
    QStringList texts;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Set up before MessageDlg is called, since nothing after that call runs until the box closes.
    // The callback copies what it needs, because the box is not at hand afterwards.
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        texts = ButtonTexts(box);
        caption = box->windowTitle();
        icon = box->icon();
        ButtonCaptioned(box, QStringLiteral("すべていいえ"))->click();
    });
    // The buttons are named in a different order from the one expected on screen: the set does not
    // carry an order, and the box shows Yes, No, Cancel, No to all.
    const TModalResult result =
        MessageDlg(QStringLiteral("上書きしますか"), TMsgDlgType::mtConfirmation,
                   {TMsgDlgBtn::mbNoToAll, TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0);
    EXPECT_EQ(result, mrNoToAll);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"),
                                  QStringLiteral("キャンセル"), QStringLiteral("すべていいえ")}));
    EXPECT_EQ(caption, QStringLiteral("確認"));
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST_F(DialogsTest, EscapeChoosesCancelElseNoElseOk)
{
    struct TCase {
        TMsgDlgButtons Buttons;
        TModalResult Escape;
    };
    // Each row leaves out the button that won in the row before: Cancel wins over OK, No answers
    // where Cancel is missing, and OK answers when it stands alone.
    const TCase cases[] = {
        {{TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, mrCancel},
        {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, mrNo},
        {{TMsgDlgBtn::mbOK}, mrOk},
    };
    for (const TCase& c : cases) {
        WhenModal([](QWidget* modal) {
            // sendEvent delivers before it returns, so the event can live on the stack.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &escape);
        });
        EXPECT_EQ(MessageDlg(QStringLiteral("?"), TMsgDlgType::mtWarning, c.Buttons, 0), c.Escape);
    }
}

TEST_F(DialogsTest, HelpShowsTheTopicAndKeepsTheDialog)
{
    int32_t topic = 0;
    Application->OnHelp = [&](uint16_t, int32_t data, bool& callHelp) {
        // The last argument of MessageDlg, 6005, arrives here as the data of the help request.
        topic = data;
        callHelp = false;
        return true;
    };
    WhenModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ButtonCaptioned(box, QStringLiteral("ヘルプ"))->click();
        // Help must leave the box open, so a second callback finds it again and closes it with OK.
        // The result mrOk therefore comes from the second click.
        WhenModal([](QWidget* again) {
            ButtonCaptioned(qobject_cast<QMessageBox*>(again), QStringLiteral("OK"))->click();
        });
    });
    EXPECT_EQ(MessageDlg(QStringLiteral("!"), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbHelp}, 6005),
              mrOk);
    EXPECT_EQ(topic, 6005);
}

TEST(Dialogs, ButtonKindsHaveTheirCaptionsAndModalResults)
{
    struct TCase {
        TBitBtnKind Kind;
        const char16_t* Caption;
        TModalResult Result;
    };
    // Help and Close have a caption but no modal result, and the custom kind has neither.
    const TCase cases[] = {
        {TBitBtnKind::bkCustom, u"", mrNone},        {TBitBtnKind::bkOK, u"OK", mrOk},
        {TBitBtnKind::bkCancel, u"キャンセル", mrCancel}, {TBitBtnKind::bkHelp, u"ヘルプ", mrNone},
        {TBitBtnKind::bkYes, u"はい(&Y)", mrYes},      {TBitBtnKind::bkNo, u"いいえ(&N)", mrNo},
        {TBitBtnKind::bkClose, u"閉じる", mrNone},     {TBitBtnKind::bkAbort, u"中止(&A)", mrAbort},
        {TBitBtnKind::bkRetry, u"再試行(&R)", mrRetry}, {TBitBtnKind::bkIgnore, u"無視(&I)", mrIgnore},
        {TBitBtnKind::bkAll, u"すべて(&A)", mrAll},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(BitBtnKindCaption(c.Kind), QString::fromUtf16(c.Caption));
        EXPECT_EQ(BitBtnKindModalResult(c.Kind), c.Result);
    }
    EXPECT_EQ(BitBtnKindTypeInfo().NameOf(static_cast<int64_t>(TBitBtnKind::bkIgnore)), QStringLiteral("bkIgnore"));
    // Yes to all is not among the button kinds above, so it is checked through the dialog button
    // functions.
    EXPECT_EQ(MsgDlgBtnModalResult(TMsgDlgBtn::mbYesToAll), mrYesToAll);
    EXPECT_EQ(MsgDlgBtnCaption(TMsgDlgBtn::mbYesToAll), QStringLiteral("すべてはい"));
}
