/*
 * Sends key events to a line edit inside a hosted form and checks who gets them first. One test
 * covers short cuts from action lists and pop-up menu items, the other the form's own key handlers
 * when key preview is on. Handlers append to a list of strings, so both the choice of handler and
 * the order of calls can be compared. The fixture has to give the edit the focus before any key is
 * sent.
 */
#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <QAction>
#include <QLineEdit>

using namespace vcl;

namespace {

// A shown form with a focused line edit, and a hosted form that the window owns.
class FormKeysTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->resize(200, 100);
        // The outer form is the component owner as well as, through setParent, the parent widget.
        Hosted = new TForm(Form.get());
        Hosted->setParent(Form.get());
        Edit = new QLineEdit(Hosted);
        Hosted->show();
        Form->show();
        Form->activateWindow();
        Edit->setFocus();
        // Activation and focus arrive as events. Without this the assertion below could run before
        // the edit has the focus.
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), Edit);
    }
    void TearDown() override
    {
        // The forms go before the base fixture is torn down. Hosted and Edit are freed along with
        // Form.
        Form.reset();
        ApplicationFixture::TearDown();
    }
    TAction* NewAction(TComponent* owner, TActionList* list, TShortCut shortCut, const QString& name)
    {
        auto* action = new TAction(owner);
        action->SetActionList(list);
        action->SetShortCut(shortCut);
        action->SetCaption(name);
        // Logs the name that is also the caption, so an entry in Calls identifies the action that
        // ran.
        action->OnExecute = [this, name](TObject*) { Calls << name; };
        return action;
    }

    std::unique_ptr<TForm> Form;
    TForm* Hosted = nullptr;
    QLineEdit* Edit = nullptr;
    QStringList Calls;
};

TEST_F(FormKeysTest, ShortCutsOfTheWindowsMenusAndActionListsFireWhereverTheFocusIs)
{
    auto* list = new TActionList(Form.get());
    NewAction(Form.get(), list, scCtrl | 'S', "save");
    TAction* idle = NewAction(Form.get(), list, scCtrl | 'D', "idle");
    idle->OnExecute = nullptr; // nothing would execute it
    auto* hostedList = new TActionList(Hosted);
    NewAction(Hosted, hostedList, scCtrl | 'Z', "undo");
    TAction* newAction = NewAction(Form.get(), list, scCtrl | 'N', "新規(&N)");

    // A pop-up menu nobody shows: its items' short cuts work, one bound to an action shows it.
    auto* popup = new TPopupMenu(Hosted);
    auto* open = new TMenuItem(Hosted);
    open->SetShortCut(scCtrl | 'O');
    open->OnClick = [this](TObject*) { Calls << "open"; };
    popup->Items()->Add(open);
    auto* newItem = new TMenuItem(Hosted);
    // The item takes over caption and short cut from the action. Ctrl+N is then known to both the
    // action list and the menu, yet the table below expects a single call.
    SetMenuItemAction(newItem, newAction);
    popup->Items()->Add(newItem);
    EXPECT_EQ(newItem->Caption(), QStringLiteral("新規(&N)"));
    EXPECT_EQ(newItem->MenuAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    auto* hidden = new TMenuItem(Hosted);
    hidden->SetShortCut(scCtrl | 'H');
    hidden->SetVisible(false);
    hidden->OnClick = [this](TObject*) { Calls << "hidden"; };
    popup->Items()->Add(hidden);

    // Taken is the result expected from SendKey, and Calls the log expected after that one key.
    const struct {
        Qt::Key Key;
        bool Taken;
        QStringList Calls;
    } cases[] = {
        {Qt::Key_S, true, {"save"}},
        {Qt::Key_Z, true, {"undo"}},     // the hosted form's list
        {Qt::Key_O, true, {"open"}},     // the pop-up menu's item
        {Qt::Key_N, true, {"新規(&N)"}}, // once, through the menu item
        {Qt::Key_D, false, {}},          // disabled: the keys go on
        {Qt::Key_H, false, {}},          // hidden item
        {Qt::Key_Q, false, {}},          // nobody's
    };
    for (const auto& c : cases) {
        // Emptied for each key, or the entries of earlier cases would be compared too.
        Calls.clear();
        EXPECT_EQ(SendKey(Edit, c.Key, Qt::ControlModifier), c.Taken) << c.Key;
        EXPECT_EQ(Calls, c.Calls) << c.Key;
    }
    EXPECT_FALSE(idle->Enabled());

    // Plain typing still reaches the edit.
    SendKey(Edit, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(Edit->text(), QStringLiteral("a"));
}

TEST_F(FormKeysTest, WithKeyPreviewTheWindowSeesTheKeysBeforeTheFocusedControl)
{
    QStringList seen;
    Form->OnKeyDown = [&](TObject* sender, int& key, TShiftState) {
        EXPECT_EQ(sender, Form.get());
        seen << QStringLiteral("down %1").arg(key);
        // The key is passed by reference, and setting it to 0 swallows it: neither OnKeyPress nor
        // the edit gets it.
        if (key == Qt::Key_B)
            key = 0;
    };
    Form->OnKeyPress = [&](TObject*, QChar& key) {
        seen << QStringLiteral("press %1").arg(key.unicode());
        // 0x1B is Escape. A null character swallows the press in the same way as a zero key does
        // in OnKeyDown.
        if (key == QChar(0x1B))
            key = QChar();
    };
    Form->OnKeyUp = [&](TObject*, int& key, TShiftState) { seen << QStringLiteral("up %1").arg(key); };

    SendKey(Edit, Qt::Key_B, Qt::NoModifier, "b");
    EXPECT_TRUE(seen.isEmpty()) << "no key preview";
    EXPECT_EQ(Edit->text(), QStringLiteral("b"));

    Form->SetKeyPreview(true);
    EXPECT_TRUE(SendKey(Edit, Qt::Key_B, Qt::NoModifier, "b"));
    EXPECT_EQ(Edit->text(), QStringLiteral("b")) << "swallowed by OnKeyDown";
    SendKey(Edit, Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(Edit->text(), QStringLiteral("bc"));
    EXPECT_TRUE(SendKey(Edit, Qt::Key_Escape));
    // The release is built by hand, and it accounts for the single "up" entry in the expected
    // list.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier, "c");
    QApplication::sendEvent(Edit, &release);
    // B was swallowed on the way down and so has no press entry. C passes both handlers, with 99
    // as the code of 'c'. Escape gets as far as OnKeyPress, as 27.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("down %1").arg(Qt::Key_B), QStringLiteral("down %1").arg(Qt::Key_C),
                                 "press 99", QStringLiteral("down %1").arg(Qt::Key_Escape), "press 27",
                                 QStringLiteral("up %1").arg(Qt::Key_C)}));

    // While nothing has the focus, the keys go to the window itself.
    Edit->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    seen.clear();
    // The handler still zeroes B, so the key counts as taken although no control has the focus.
    EXPECT_TRUE(SendKey(Form.get(), Qt::Key_B));
    EXPECT_EQ(seen, QStringList{QStringLiteral("down %1").arg(Qt::Key_B)});
}

} // namespace
