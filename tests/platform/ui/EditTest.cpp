/*
 * Tests the edit field and the combo box, both through their own methods and through keys sent to
 * the Qt widgets inside them. The two differ in what they report: the edit calls OnChange for
 * changes made by code as well, the combo box only for what the user does. The tests therefore
 * count the changes along the way. Positions and lengths of a selection are in characters, while
 * the length limit for typing is in CP932 bytes.
 */
#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

using namespace vcl;

namespace {

using EditTest = ApplicationFixture;

// Meant for the letters a to z, whose key codes follow Qt::Key_A in order: "c" gives Key_A + 2.
// The character itself travels as the event's text.
void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        SendKey(widget, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0, Qt::NoModifier, QString(c));
}

TEST_F(EditTest, SelectionCoversPartOfTheTextAndReplacesIt)
{
    TEdit edit(nullptr);
    int changes = 0;
    edit.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &edit);
        ++changes;
    };
    edit.SetText("ラベルの文字");
    EXPECT_EQ(changes, 1);

    // Positions start at 0, so 3 and 2 cover "の文". One character replaces the two, and the caret
    // ends behind it at 4.
    edit.SetSelStart(3);
    edit.SetSelLength(2);
    EXPECT_EQ(edit.SelText(), QStringLiteral("の文"));
    EXPECT_EQ(edit.SelStart(), 3);
    edit.SetSelText("と");
    EXPECT_EQ(edit.Text(), QStringLiteral("ラベルと字"));
    EXPECT_EQ(edit.SelLength(), 0);
    EXPECT_EQ(edit.SelStart(), 4);

    edit.SelectAll();
    EXPECT_EQ(edit.SelLength(), 5);
    edit.ClearSelection();
    EXPECT_TRUE(edit.Text().isEmpty());
    // Setting the text, replacing the selection and clearing it count once each; selecting does
    // not count.
    EXPECT_EQ(changes, 3);
}

TEST_F(EditTest, UndoTakesBackAnEditUntilTheHistoryIsCleared)
{
    TEdit edit(nullptr);
    edit.SetText("abc");
    // Text set by code cannot be undone, only the edits after it.
    EXPECT_FALSE(edit.CanUndo());
    edit.SetSelStart(3);
    edit.SetSelText("d");
    ASSERT_TRUE(edit.CanUndo());
    edit.Undo();
    EXPECT_EQ(edit.Text(), QStringLiteral("abc"));

    edit.SetSelText("e");
    edit.SetSelStart(1);
    edit.SetSelLength(2);
    int changes = 0;
    // Attached only now, so that it counts just what ClearUndo does: the text and the selection
    // must stay, with no change reported.
    edit.OnChange = [&](TObject*) { ++changes; };
    edit.ClearUndo();
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_EQ(edit.Text(), QStringLiteral("abce"));
    EXPECT_EQ(edit.SelStart(), 1);
    EXPECT_EQ(edit.SelLength(), 2);
    EXPECT_EQ(changes, 0);
}

TEST_F(EditTest, TheClipboardTakesAndGivesTheSelection)
{
    TEdit edit(nullptr);
    edit.SetText("コピーと貼り付け");
    edit.SetSelStart(0);
    edit.SetSelLength(3);
    edit.CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("コピー"));
    edit.SetSelStart(4);
    edit.SetSelLength(4);
    edit.CutToClipboard();
    EXPECT_EQ(edit.Text(), QStringLiteral("コピーと"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("貼り付け"));
    // Nothing is selected now, so the paste inserts at the front and replaces nothing.
    edit.SetSelStart(0);
    edit.PasteFromClipboard();
    EXPECT_EQ(edit.Text(), QStringLiteral("貼り付けコピーと"));
}

TEST_F(EditTest, MaxLengthLimitsTypingInCp932Bytes)
{
    TEdit edit(nullptr);
    auto* line = edit.findChild<QLineEdit*>();
    edit.SetMaxLength(3);
    Type(line, "a");
    SendKey(line, 0, Qt::NoModifier, "あ");   // two bytes: fits
    SendKey(line, 0, Qt::NoModifier, "い");   // would need five
    // The text already has 1 + 2 = 3 bytes, so even a single byte is turned away.
    Type(line, "b");
    EXPECT_EQ(edit.Text(), QStringLiteral("aあ"));

    // Code sets any text; without a limit the user types on.
    edit.SetText("あいうえお");
    EXPECT_EQ(edit.Text(), QStringLiteral("あいうえお"));
    // Zero means no limit.
    edit.SetMaxLength(0);
    // Moves the caret to the end without selecting, so the typed letter is appended.
    line->end(false);
    Type(line, "c");
    EXPECT_EQ(edit.Text(), QStringLiteral("あいうえおc"));
}

TEST_F(EditTest, AComboBoxShowsItsItemsAndReportsWhatTheUserDoes)
{
    TComboBox combo(nullptr);
    auto* box = combo.findChild<QComboBox*>();
    int changes = 0;
    combo.OnChange = [&](TObject*) { ++changes; };
    // The line break after the last item does not start a fourth one.
    combo.Items()->SetText("小\r\n中\r\n大\r\n");
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(combo.ItemIndex(), -1);

    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), QStringLiteral("中"));
    // An index out of range clears both the choice and the text.
    combo.SetItemIndex(7);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_TRUE(combo.Text().isEmpty());
    combo.SetText("特大");
    EXPECT_EQ(combo.Text(), QStringLiteral("特大"));
    EXPECT_EQ(changes, 0);   // nothing from code

    // Typing into the field reports and leaves no item chosen; the field's text can be selected.
    combo.SetItemIndex(0);
    Type(box->lineEdit(), "x");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo.Text(), QStringLiteral("小x"));
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SelectAll();
    EXPECT_EQ(combo.SelLength(), 2);

    // A drop-down list has no field: a text chooses its item, and choosing reports.
    combo.SetStyle(TComboBoxStyle::csDropDownList);
    EXPECT_EQ(combo.SelLength(), 0);
    EXPECT_FALSE(combo.CanUndo());
    // The text matches the third item, so index 2 is chosen; the next text is not in the list and
    // leaves none.
    combo.SetText("大");
    EXPECT_EQ(combo.ItemIndex(), 2);
    combo.SetText("特大");
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetItemIndex(0);
    // A key press is the user's doing, so the count goes from 1 to 2, while the calls from code
    // before it added nothing.
    SendKey(box, Qt::Key_Down);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(changes, 2);

    // The choice survives changes of the list while it is in range.
    combo.Items()->Add("特大");
    EXPECT_EQ(combo.ItemIndex(), 1);
    combo.Items()->Clear();
    EXPECT_EQ(combo.ItemIndex(), -1);

    // The limit holds for the field that an editable style makes anew.
    combo.SetMaxLength(2);
    combo.SetStyle(TComboBoxStyle::csDropDown);
    // The field is fetched again because the change of style made a new one. Of the three letters
    // only two fit.
    Type(box->lineEdit(), "abc");
    EXPECT_EQ(combo.Text(), QStringLiteral("ab"));
}

} // namespace
