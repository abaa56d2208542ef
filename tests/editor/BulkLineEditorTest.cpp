/*
 * Drives a list editor through real mouse and key events and checks what it shows and what it
 * stores. Open loads captions and values and must come first, because the other helpers use the
 * dialog it creates. Input then goes to the grid or the in-place field, and StoreLines gives the
 * result back. The last two tests build the sort and numbering dialogs directly and compare the
 * lines they return with tables of cases.
 */
#include "EditorFixture.h"

#include "editor/FEditInputList.h"
#include "editor/FInputNumbering.h"
#include "editor/FInputSort.h"

#include "albums/FInputReplace.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DrawGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

class BulkLineEditor : public EditorFixture {
protected:
    // Replaces the dialog of an earlier call: the new one is built first, then the old one is
    // destroyed, so a reference from an earlier Open must not be used afterwards.
    TfrmEditInputList& Open(const QStringList& captions, const QStringList& values)
    {
        Dialog = std::make_unique<TfrmEditInputList>(nullptr);
        Dialog->AfterConstruction();
        Dialog->LoadLines(captions, values);
        Dialog->show();
        return *Dialog;
    }
    // A point in column 1, 10 pixels in from the left edge and halfway down the row, in the grid's
    // own coordinates. Lines start at row 1; row 0 holds none of them.
    QPoint RowPoint(int row) const
    {
        const vcl::TRect r = Dialog->gridEditor->CellRect(1, row);
        return QPoint(r.Left + 10, (r.Top + r.Bottom) / 2);
    }
    void Mouse(QEvent::Type type, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint p = RowPoint(row);
        // Qt reports the buttons as they are after the event. A release therefore no longer lists
        // the left button, while a move names no button of its own but still lists the held one,
        // which makes it a drag.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(p), Dialog->gridEditor->mapToGlobal(QPointF(p)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        // Delivered at once, not queued, so the grid's handlers have run when this returns and the
        // test can check their effect on its next line.
        QApplication::sendEvent(Dialog->gridEditor, &event);
    }
    void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, row, modifiers);
        Mouse(QEvent::MouseButtonRelease, row, modifiers);
    }
    // The target is looked up on every call, because the key sent before may have opened or closed
    // the in-place field.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The in-place editor's field while it is open, else the grid.
        QWidget* target = Dialog->gridEditor;
        if (Dialog->InplaceEditing())
            target = Dialog->edtInplace->findChild<QLineEdit*>();
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
    }
    QStringList Values() const
    {
        QStringList captions;
        QStringList values;
        Dialog->StoreLines(captions, values);
        return values;
    }
    // Update comes first so that the answer fits the range as it is now, not as it was at some
    // earlier update.
    bool RangeEnabled()
    {
        Dialog->actSort->Update();
        return Dialog->actSort->Enabled();
    }

    std::unique_ptr<TfrmEditInputList> Dialog;
};

// Captions equal to the row numbers; the first test expects them to switch on the row number mode.
const QStringList FiveCaptions{"1", "2", "3", "4", "5"};
const QStringList FiveValues{"a", "b", "c", "d", "e"};

} // namespace

TEST_F(BulkLineEditor, LoadingChoosesTheModeAndAnEmptyListGivesAnEmptyTable)
{
    TfrmEditInputList& rows = Open(FiveCaptions, FiveValues);
    EXPECT_TRUE(rows.RowNumberMode());
    EXPECT_FALSE(rows.cbSortCaption->isVisibleTo(&rows));
    // Five lines plus row 0.
    EXPECT_EQ(rows.gridEditor->RowCount(), 6);
    EXPECT_EQ(std::pair(rows.gridEditor->Col(), rows.gridEditor->Row()), std::pair(1, 1));
    EXPECT_EQ(rows.gridEditor->ColWidths(0) + rows.gridEditor->ColWidths(1), rows.gridEditor->ClientWidth());

    // This frees the dialog behind rows, so rows is not touched from here on.
    TfrmEditInputList& named = Open({"タイトル", "0"}, {"x", "y"});
    EXPECT_FALSE(named.RowNumberMode());
    EXPECT_TRUE(named.cbSortCaption->isVisibleTo(&named));

    TfrmEditInputList& empty = Open({}, {});
    EXPECT_EQ(empty.gridEditor->RowCount(), 1);
    // Painting and Return are both tried on a table without lines, since neither may rely on a row
    // 1.
    empty.gridEditor->grab();
    Key(Qt::Key_Return);
    EXPECT_FALSE(empty.InplaceEditing());
    EXPECT_EQ(Values(), QStringList());
}

TEST_F(BulkLineEditor, EditingInPlaceStoresOnEnterAndEscKeepsTheOldText)
{
    TfrmEditInputList& dialog = Open(FiveCaptions, FiveValues);
    dialog.gridEditor->setFocus();
    dialog.gridEditor->SetRow(2);
    Key(Qt::Key_Return);
    ASSERT_TRUE(dialog.InplaceEditing());
    EXPECT_EQ(dialog.edtInplace->Text(), QStringLiteral("b"));
    // Changes only the field. The row keeps its text until Return stores it, and Escape drops the
    // change.
    dialog.edtInplace->SetText(QStringLiteral("changed"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(dialog.InplaceEditing());
    // Escape ends the editing only; the dialog must not close along with it. The same holds for
    // Return below.
    EXPECT_TRUE(dialog.isVisible());
    // Row 2 is element 1 of the stored values.
    EXPECT_EQ(Values().at(1), QStringLiteral("b"));
    // A double click on the row last pressed opens it too.
    Click(3);
    Mouse(QEvent::MouseButtonDblClick, 3);
    ASSERT_TRUE(dialog.InplaceEditing());
    dialog.edtInplace->SetText(QStringLiteral("new"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(dialog.InplaceEditing());
    EXPECT_EQ(Values(), (QStringList{"a", "b", "new", "d", "e"}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(BulkLineEditor, DraggingOneRowOntoAnotherSwapsTheirContentsWhenConfirmed)
{
    TfrmEditInputList& dialog = Open(FiveCaptions, FiveValues);
    // Cancel goes first and must change nothing: a swap there would put e into row 2, and the
    // message expected in the second round would no longer match.
    for (const vcl::TModalResult answer : {vcl::mrCancel, vcl::mrYes}) {
        Mouse(QEvent::MouseButtonPress, 2);
        Mouse(QEvent::MouseMove, 5);
        EXPECT_EQ(dialog.gridEditor->Row(), 5);
        // During the drag the row under the pointer and the row where the press began have
        // different colours.
        EXPECT_EQ(dialog.CellColor(5), vcl::TColor(0xFFFF00));
        EXPECT_EQ(dialog.CellColor(2), vcl::TColor(0xEEE3E1));
        // Has to be queued before the release, because the release is what brings up the question.
        ExpectMessage(QStringLiteral("[2]bと\r\n[5]eの\r\n内容を入れ替えます"), answer);
        Mouse(QEvent::MouseButtonRelease, 5);
        // Either answer ends the drag, so no pressed row is left over for the next round.
        EXPECT_EQ(dialog.Anchor(), -1);
    }
    EXPECT_EQ(Values(), (QStringList{"a", "e", "c", "d", "b"}));
    // A release on the pressed row asks nothing.
    Click(3);
    EXPECT_EQ(dialog.CellColor(3), vcl::TColor(0xCAB4AA));
}

TEST_F(BulkLineEditor, RangesComeFromShiftWithTheMouseOrTheArrowKeys)
{
    TfrmEditInputList& dialog = Open(FiveCaptions, FiveValues);
    Click(2);
    EXPECT_FALSE(RangeEnabled());
    // Shift keeps row 2, pressed before, as the anchor, so the range is rows 2 to 4.
    Click(4, Qt::ShiftModifier);
    EXPECT_TRUE(dialog.RangeMode());
    EXPECT_EQ(dialog.Anchor(), 2);
    EXPECT_TRUE(RangeEnabled());
    EXPECT_EQ(dialog.CellColor(3), vcl::TColor(0xEEE3E1));
    // The anchor keeps the colour of a singly clicked row. Row 3 inside the range has the range
    // colour, and row 1 outside stays white.
    EXPECT_EQ(dialog.CellColor(2), vcl::TColor(0xCAB4AA));
    EXPECT_EQ(dialog.CellColor(1), vcl::clWhite);

    // The range's contents go through the replace dialog and come back into its rows.
    WhenModal([](QWidget* modal) {
        // Runs while Execute below is showing the replace dialog, which is why it is set up before
        // that call.
        auto* replace = qobject_cast<TfrmInputReplace*>(modal);
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->GetLines(), (QStringList{"b", "c", "d"}));
        replace->btnUpper->click();
        replace->btnOk->click();
    });
    ASSERT_TRUE(dialog.actReplace->Execute());
    EXPECT_EQ(Values(), (QStringList{"a", "B", "C", "D", "e"}));

    // An arrow key without Shift ends the range; with Shift it starts one at the previous row.
    dialog.gridEditor->setFocus();
    Key(Qt::Key_Down);
    EXPECT_FALSE(dialog.RangeMode());
    EXPECT_FALSE(RangeEnabled());
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_TRUE(dialog.RangeMode());
    // Down moved from row 4 to row 5, so Shift with Up anchors at 5 and extends the range to row
    // 4.
    EXPECT_EQ(dialog.Anchor(), 5);
    EXPECT_TRUE(RangeEnabled());
}

TEST_F(BulkLineEditor, SortingByCaptionChangesOnlyTheOrderShown)
{
    TfrmEditInputList& dialog = Open({"b10", "b2", "a"}, {"x", "y", "z"});
    dialog.cbSortCaption->click();
    dialog.gridEditor->SetRow(1);
    dialog.gridEditor->setFocus();
    Key(Qt::Key_Return);
    // Sorted, the rows read a, b2, b10, so row 1 shows z, the value loaded third.
    EXPECT_EQ(dialog.edtInplace->Text(), QStringLiteral("z"));
    dialog.edtInplace->SetText(QStringLiteral("first"));
    Key(Qt::Key_Return);
    dialog.gridEditor->SetRow(3);
    Key(Qt::Key_Return);
    // Row 3 is b10, because digits in captions compare by value. Plain text order would put b2
    // last and show y here.
    EXPECT_EQ(dialog.edtInplace->Text(), QStringLiteral("x"));
    Key(Qt::Key_Escape);
    dialog.cbSortCaption->click();
    QStringList captions;
    QStringList values;
    dialog.StoreLines(captions, values);
    EXPECT_EQ(captions, (QStringList{"b10", "b2", "a"}));
    // The text typed into displayed row 1 has gone to the third entry, the one captioned a, and
    // not to the first.
    EXPECT_EQ(values, (QStringList{"x", "y", "first"}));
}

TEST_F(BulkLineEditor, SortDialogOrdersByNumbersBesideEqualTexts)
{
    struct Case {
        QStringList lines;
        bool ascending;
        QStringList sorted;
    };
    // Numbers are compared by value where the text around them is equal: Track 2 comes before
    // Track 10 although the character 1 sorts before 2, and 2 b comes before 10 b. Lines without a
    // number, such as a and c, are ordered as text.
    const Case cases[] = {
        {{"Track 10", "Track 2", "Track 1"}, true, {"Track 1", "Track 2", "Track 10"}},
        {{"Track 10", "Track 2", "Track 1"}, false, {"Track 10", "Track 2", "Track 1"}},
        {{"10 b", "2 b", "c", "a"}, true, {"2 b", "10 b", "a", "c"}},
        {{"123", "45", "6"}, true, {"6", "45", "123"}},
    };
    for (const Case& c : cases) {
        TfrmInputSort dialog(nullptr);
        dialog.AfterConstruction();
        (c.ascending ? dialog.rbAscending : dialog.rbDescending)->SetChecked(true);
        dialog.SetLines(c.lines);
        EXPECT_EQ(dialog.GetLines(), c.sorted) << c.lines.join(',').toStdString();
    }
    // The last direction is the next dialog's.
    TfrmInputSort next(nullptr);
    // The table ends with an ascending case, so that is the direction this dialog starts with.
    EXPECT_TRUE(next.rbAscending->Checked());
    next.rbDescending->click();
    next.SetLines({"Track 1", "Track 2"});
    EXPECT_EQ(next.GetLines(), (QStringList{"Track 2", "Track 1"}));
}

TEST_F(BulkLineEditor, NumberingDetectsAnExistingOneAndAppliesThePattern)
{
    struct Case {
        QStringList lines;
        int detected;
        QStringList byPattern[5];
    };
    // Patterns 0 to 3 follow the new number with nothing, a dot, a hyphen or a space; pattern 4
    // leaves the number out. An existing numbering is recognised only if the lines agree on it:
    // 1.A and 2-B do not, so 4 is detected and their digits stay as text, giving 11.A under
    // pattern 0. In 5 x and 9 y the old numbers are removed and counting restarts at 1. A line
    // that is only a number, such as 7, becomes empty under pattern 4.
    const Case cases[] = {
        {{"1.A", "2.B", "3.C"}, 1, {{"1A", "2B", "3C"}, {"1.A", "2.B", "3.C"}, {"1-A", "2-B", "3-C"}, {"1 A", "2 B", "3 C"}, {"A", "B", "C"}}},
        {{"1.A", "2-B"}, 4, {{"11.A", "22-B"}, {"1.1.A", "2.2-B"}, {"1-1.A", "2-2-B"}, {"1 1.A", "2 2-B"}, {"1.A", "2-B"}}},
        {{"5 x", "9 y"}, 3, {{"1x", "2y"}, {"1.x", "2.y"}, {"1-x", "2-y"}, {"1 x", "2 y"}, {"x", "y"}}},
        {{"7", "8z"}, 0, {{"1", "2z"}, {"1.", "2.z"}, {"1-", "2-z"}, {"1 ", "2 z"}, {"", "z"}}},
        {{}, 0, {{}, {}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(',').toStdString());
        TfrmInputNumbering dialog(nullptr);
        dialog.AfterConstruction();
        dialog.SetLines(c.lines);
        EXPECT_EQ(dialog.Pattern(), c.detected);
        // One dialog runs through all the patterns, so each result must be made from the lines
        // first set and not from the previous result, or the numbers would pile up.
        for (int pattern = 0; pattern < 5; ++pattern) {
            dialog.rbPattern[pattern]->click();
            EXPECT_EQ(dialog.GetLines(), c.byPattern[pattern]) << pattern;
        }
    }
}
