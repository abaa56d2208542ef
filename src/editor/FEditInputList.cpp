/*
 * Edits captioned lines in a two-column grid and gives the changed values back only after OK. Grid
 * rows are display positions, which FOrder maps to indexes in FCaptions and FValues, so sorting by
 * caption changes the view and not the data. FAnchor, FPrevRow and FRangeMode are kept by the
 * mouse and arrow key handlers and decide the cell colours, whether a drag swaps two values, and
 * which rows the range dialogs get through EditRange. Single values are edited in pnlEdit, laid
 * over the current cell. LoadLines must run before the dialog is shown.
 */
#include "editor/FEditInputList.h"

#include "editor/FInputNumbering.h"
#include "editor/FInputSort.h"

#include "printing/UArrayData.h"

#include "albums/AlbumFormParts.h"
#include "albums/FInputReplace.h"

#include "controls/UCellBorder.h"
#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/DrawGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>
#include <memory>

namespace {

constexpr int RowHeight = 24;
// The bytes run blue, green, red, so DragColor is cyan.
constexpr vcl::TColor HeaderColor = 0xC0C0C0;
constexpr vcl::TColor CurrentColor = 0xCAB4AA;
constexpr vcl::TColor RangeColor = 0xEEE3E1;
constexpr vcl::TColor DragColor = 0xFFFF00;
constexpr vcl::TColor LineColor = 0x808080;

// Serves the three range dialogs, which share SetLines and GetLines. On cancel it returns false
// and leaves result untouched, which EditRange takes as no change.
template <class TDialog>
bool RunRangeDialog(vcl::TComponent* owner, const QStringList& lines, QStringList& result)
{
    const auto dialog = std::make_unique<TDialog>(owner);
    dialog->AfterConstruction();
    dialog->SetLines(lines);
    if (dialog->ShowModal() != vcl::mrOk)
        return false;
    result = dialog->GetLines();
    return true;
}

} // namespace

// Element n holds the list index shown in grid row n + 1.
struct TfrmEditInputList::TOrder {
    TIntArray Rows;
};

VCL_DEFINE_CLASS(TfrmEditInputList, "TfrmEditInputList")

TfrmEditInputList::TfrmEditInputList(vcl::TComponent* owner)
    : vcl::TForm(owner), FOrder(std::make_unique<TOrder>())
{
    SetName(QStringLiteral("frmEditInputList"));
    SetCaption(QStringLiteral("一括編集"));
    SetHelpContext(5041);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(512, 392);
    resize(512, 392);
    SetDialogFont(this);

    gridEditor = AddControl<vcl::TDrawGrid>(this, this, QStringLiteral("gridEditor"), {8, 8, 496, 280});
    gridEditor->SetColCount(2);
    gridEditor->SetFixedCols(1);
    gridEditor->SetFixedRows(1);
    gridEditor->SetDefaultRowHeight(RowHeight);
    gridEditor->SetGridLineWidth(0);
    // DrawCell paints background, lines and text itself.
    gridEditor->SetDefaultDrawing(false);
    gridEditor->OnDrawCell = [this](vcl::TObject*, int col, int row, const vcl::TRect& rect, vcl::TGridDrawState) {
        DrawCell(col, row, rect);
    };
    gridEditor->OnClick = [this](vcl::TObject*) { GridClick(); };
    // OnClick does not tell what moved the current row, so the key handler records it for
    // GridClick. Return is set to 0 to keep the grid from handling it as well.
    gridEditor->OnKeyDown = [this](vcl::TObject*, int& key, vcl::TShiftState shift) {
        FArrowKey = key == Qt::Key_Up || key == Qt::Key_Down;
        FShiftKey = shift.Contains(vcl::TShiftStateFlag::ssShift);
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            OpenEditor();
        }
    };
    gridEditor->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
        if (button == vcl::TMouseButton::mbLeft)
            GridMouseDown(shift, x, y);
    };
    // CellColor depends on the current row, which changes while dragging, so the whole grid is
    // repainted and not just the cells left and entered.
    gridEditor->OnMouseMove = [this](vcl::TObject*, vcl::TShiftState shift, int, int) {
        if (shift.Contains(vcl::TShiftStateFlag::ssLeft))
            gridEditor->update();
    };
    gridEditor->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int, int) {
        if (button == vcl::TMouseButton::mbLeft)
            GridMouseUp();
    };
    gridEditor->OnDblClick = [this](vcl::TObject*) {
        if (FPressedRow >= 1 && FPressedRow == gridEditor->Row())
            OpenEditor();
    };

    // A child of the grid, so cell rectangles can be used as its position. Whether it is hidden is
    // also the state that InplaceEditing reports.
    pnlEdit = AddPlainPanel(this, gridEditor, QStringLiteral("pnlEdit"), {0, 0, 100, 25});
    pnlEdit->SetColor(vcl::clWhite);
    pnlEdit->hide();
    edtInplace = AddControl<vcl::TEdit>(this, pnlEdit, QStringLiteral("edtInplace"), {5, 2, 90, 21});
    edtInplace->installEventFilter(this);
    // Keys and focus can go to a widget inside the edit control, so these are watched too.
    for (QWidget* child : edtInplace->findChildren<QWidget*>())
        child->installEventFilter(this);

    cbSortCaption = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("cbSortCaption"),
                                                        QStringLiteral("項目名で並べかえる"), {8, 294, 200, 20});
    cbSortCaption->OnClick = [this](vcl::TObject*) { SortByCaption(); };
    auto* hints = AddPlainPanel(this, this, QStringLiteral("pnlHint"), {8, 318, 300, 34});
    AddLabel(this, hints, QStringLiteral("lblHint1"), QStringLiteral("文字編集：RETURNキー・ダブルクリック"), {0, 0});
    AddLabel(this, hints, QStringLiteral("lblHint2"), QStringLiteral("行の入換：マウスドラッグ  範囲選択：SHIFT+マウスクリック"),
             {0, 17});

    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actSort = AddAction(this, ActionList1, QStringLiteral("actSort"), QString(), QStringLiteral("並べかえ"));
    actReplace = AddAction(this, ActionList1, QStringLiteral("actReplace"), QString(), QStringLiteral("置き換え"));
    actNumbering = AddAction(this, ActionList1, QStringLiteral("actNumbering"), QString(), QStringLiteral("連番"));
    for (vcl::TAction* action : {actSort, actReplace, actNumbering}) {
        // Without a range until the first update says otherwise.
        action->SetEnabled(false);
        action->OnUpdate = [this, action](vcl::TObject*) {
            // A range needs an anchor on a data row and a different current row, so the dialogs
            // get at least two lines.
            action->SetEnabled(FRangeMode && FAnchor >= 1 && FAnchor != gridEditor->Row());
        };
    }
    actSort->OnExecute = [this](vcl::TObject*) {
        EditRange([this](const QStringList& lines, QStringList& result) {
            return RunRangeDialog<TfrmInputSort>(this, lines, result);
        });
    };
    actReplace->OnExecute = [this](vcl::TObject*) {
        EditRange([this](const QStringList& lines, QStringList& result) {
            return RunRangeDialog<TfrmInputReplace>(this, lines, result);
        });
    };
    actNumbering->OnExecute = [this](vcl::TObject*) {
        EditRange([this](const QStringList& lines, QStringList& result) {
            return RunRangeDialog<TfrmInputNumbering>(this, lines, result);
        });
    };
    const auto rangeButton = [this](const char* name, vcl::TAction* action, int left) {
        auto* button = AddControl<vcl::TBitBtn>(this, this, QString::fromLatin1(name), {left, 294, 76, 26});
        vcl::SetBitBtnAction(button, action);
        return button;
    };
    btnSort = rangeButton("btnSort", actSort, 268);
    btnReplace = rangeButton("btnReplace", actReplace, 348);
    btnNumbering = rangeButton("btnNumbering", actNumbering, 428);
    btnOk = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOk"), QStringLiteral("OK"),
                                              {328, 356, 84, 28});
    btnOk->SetModalResult(vcl::mrOk);
    btnCancel = AddCancelButton(this, this, {420, 356, 84, 28});
    OnShow = [this](vcl::TObject*) { FitColumns(); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

// Defined here, where TOrder is complete, because the unique_ptr needs the full type to delete it.
TfrmEditInputList::~TfrmEditInputList() = default;

int TfrmEditInputList::ListIndex(int row) const
{
    // Row 1 is element 0; the header row has no entry, so callers must pass 1 or more.
    return FOrder->Rows.GetItem(row - 1);
}

void TfrmEditInputList::LoadLines(const QStringList& captions, const QStringList& values)
{
    FCaptions = captions;
    FValues = values;
    // Each caption gets a value: five captions with three values add two empty strings. Surplus
    // values are not shown but stay in the list and are returned by StoreLines.
    while (FValues.size() < FCaptions.size())
        FValues << QString();
    FOrder->Rows.SetCount(0);
    for (qsizetype i = 0; i < FCaptions.size(); ++i)
        FOrder->Rows.SetItem(int32_t(i), int32_t(i));
    gridEditor->SetRowCount(int(FCaptions.size()) + 1);
    bool isNumber = false;
    // A first caption that is a positive integer marks all captions as row numbers. "1" does so;
    // "0", a word or an empty list does not. Sorting by caption is then hidden, and the column is
    // sized for four digits instead of the widest caption.
    const int first = FCaptions.isEmpty() ? 0 : FCaptions.first().toInt(&isNumber);
    FRowNumberMode = isNumber && first > 0;
    cbSortCaption->setVisible(!FRowNumberMode);
    const QFontMetrics metrics(gridEditor->font());
    int width = metrics.horizontalAdvance(QStringLiteral("8888"));
    if (!FRowNumberMode) {
        width = 0;
        for (const QString& caption : FCaptions)
            width = std::max(width, metrics.horizontalAdvance(caption));
    }
    gridEditor->SetColWidths(0, width + 12);
    FitColumns();
    gridEditor->FocusCell(1, 1);
    // The first Shift selection starts from FPrevRow; an FAnchor of -1 means that nothing is
    // anchored.
    FPrevRow = 1;
    FAnchor = -1;
    FRangeMode = false;
}

void TfrmEditInputList::StoreLines(QStringList& captions, QStringList& values) const
{
    // Both lists come back in their loaded order, however the view was sorted.
    captions = FCaptions;
    values = FValues;
}

void TfrmEditInputList::FitColumns()
{
    // The value column takes what the caption column leaves, but at least one pixel when the
    // captions fill the grid.
    gridEditor->SetColWidths(1, std::max(1, gridEditor->ClientWidth() - gridEditor->ColWidths(0)));
}

void TfrmEditInputList::resizeEvent(QResizeEvent* event)
{
    vcl::TForm::resizeEvent(event);
    // The constructor already resizes the form before the controls exist. btnCancel is the last of
    // them to be created, so once it is set the others can be moved.
    if (!btnCancel)
        return;
    const int w = width();
    const int h = height();
    // The offsets repeat the constructor's layout at 512 x 392: 392 - 112 gives the grid height
    // 280, and 512 - 244 gives 268 for btnSort. A control moved there must be moved here too.
    gridEditor->setGeometry(8, 8, w - 16, h - 112);
    cbSortCaption->move(8, h - 98);
    findChild<QWidget*>(QStringLiteral("pnlHint"))->move(8, h - 74);
    btnSort->move(w - 244, h - 98);
    btnReplace->move(w - 164, h - 98);
    btnNumbering->move(w - 84, h - 98);
    btnOk->move(w - 184, h - 36);
    btnCancel->move(w - 92, h - 36);
    FitColumns();
}

vcl::TColor TfrmEditInputList::CellColor(int row) const
{
    // The order of the tests matters, since the current row can also be the anchor or lie in the
    // range. With anchor 3 and current row 6, a range shows row 3 in CurrentColor and rows 4 to 6
    // in RangeColor; a drag shows row 6 in DragColor and row 3 in RangeColor.
    if (row == 0)
        return HeaderColor;
    const int current = gridEditor->Row();
    if (row == current) {
        if (FAnchor < 0 || FAnchor == row)
            return CurrentColor;
        return FRangeMode ? RangeColor : DragColor;
    }
    if (FAnchor >= 0 && FRangeMode && row >= std::min(FAnchor, current) && row <= std::max(FAnchor, current))
        return row == FAnchor ? CurrentColor : RangeColor;
    if (FAnchor == row)
        return RangeColor;
    return vcl::clWhite;
}

void TfrmEditInputList::DrawCell(int col, int row, const vcl::TRect& rect)
{
    vcl::TCanvas& canvas = *gridEditor->Canvas();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(rect);
    // Leaves a white gap of two pixels beside the left and top lines, which the first column and
    // row do not have.
    const vcl::TRect inner{rect.Left + (col > 0 ? 2 : 0), rect.Top + (row > 0 ? 2 : 0), rect.Right, rect.Bottom};
    canvas.Brush()->SetColor(CellColor(row));
    canvas.FillRect(inner);
    TCellBorder border;
    border.LeftColor = border.TopColor = border.RightColor = border.BottomColor = LineColor;
    // A cell draws its left and top lines, and only the last column and row add right and bottom
    // ones, so neighbours do not draw the same line twice.
    border.Flags = (col > 0 ? ceLeft : 0) | (row > 0 ? ceTop : 0) | (col == gridEditor->ColCount() - 1 ? ceRight : 0) |
                   (row == gridEditor->RowCount() - 1 ? ceBottom : 0);
    DrawCellBorder(canvas, rect, border);

    QString text;
    if (row == 0)
        text = col == 0 ? (FRowNumberMode ? QStringLiteral("行") : QStringLiteral("項目名")) : QStringLiteral("内容");
    else
        text = col == 0 ? FCaptions.value(ListIndex(row)) : FValues.value(ListIndex(row));
    const vcl::TRect area{inner.Left, inner.Top, inner.Right - 2, inner.Bottom};
    const int textWidth = canvas.TextWidth(text);
    // Values are indented by four pixels, the header and row numbers are centred, and other
    // captions start at the left edge.
    int left = area.Left + 4;
    if (row == 0 || (col == 0 && FRowNumberMode))
        left = area.Left + (area.Right - area.Left - textWidth) / 2;
    else if (col == 0)
        left = area.Left;
    // Puts two thirds of the spare height above the text. A height of 22 and text of 13 leave 9,
    // so it starts 6 down; the division comes first and drops any remainder.
    const int top = area.Top + (area.Bottom - area.Top - canvas.TextHeight(text)) / 3 * 2;
    canvas.Font()->SetColor(vcl::clBlack);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.TextRect(area, left, top, text);
}

void TfrmEditInputList::GridClick()
{
    // Mouse clicks only repaint here, as GridMouseDown has already set the anchor. Shift with an
    // arrow anchors the row just left and keeps that anchor for further steps: from row 3, two
    // steps down select 3 to 5. An arrow without Shift ends the range.
    if (FArrowKey) {
        if (FShiftKey) {
            if (!FRangeMode) {
                FRangeMode = true;
                FAnchor = FPrevRow;
            }
        } else {
            FRangeMode = false;
            FAnchor = -1;
        }
        FArrowKey = false;
        FPrevRow = gridEditor->Row();
    }
    gridEditor->update();
}

void TfrmEditInputList::GridMouseDown(vcl::TShiftState shift, int x, int y)
{
    int col = -1;
    int row = -1;
    gridEditor->MouseToCell(x, y, col, row);
    if (row < 1)
        return;
    // Kept for OnDblClick, which opens the editor only if this is still the current row.
    FPressedRow = row;
    // A plain press anchors the row as the possible start of a drag. A Shift press elsewhere
    // starts a range at FPrevRow, since GridMouseUp has cleared the anchor of the plain click
    // before. If a range exists, its anchor stays: click 2, then Shift at 5 and at 8, gives 2 to 5
    // and then 2 to 8.
    if (row == FPrevRow || !shift.Contains(vcl::TShiftStateFlag::ssShift)) {
        FAnchor = row;
        FRangeMode = false;
    } else if (FAnchor < 0) {
        FAnchor = FPrevRow;
        FRangeMode = true;
    }
    FPrevRow = row;
    gridEditor->update();
}

void TfrmEditInputList::GridMouseUp()
{
    // A range outlives the release of the button; only a drag goes on from here.
    if (FRangeMode || FAnchor < 0)
        return;
    const int current = gridEditor->Row();
    if (current != FAnchor) {
        // The swap works on list indexes, so it reaches the right values in a sorted view too.
        const int a = ListIndex(FAnchor);
        const int b = ListIndex(current);
        const QString question = QStringLiteral("[%1]%2と\r\n[%3]%4の\r\n内容を入れ替えます")
                                     .arg(FCaptions.value(a), FValues.value(a), FCaptions.value(b), FValues.value(b));
        // Only the values change places; the captions stay with their rows. Any answer other than
        // yes leaves both as they were.
        if (AppMessageBox(question, {vcl::TBitBtnKind::bkYes, vcl::TBitBtnKind::bkCancel}, 0, 1) == vcl::mrYes)
            FValues.swapItemsAt(a, b);
    }
    FAnchor = -1;
    gridEditor->update();
}

bool TfrmEditInputList::InplaceEditing() const
{
    // Asks for the panel's own hidden state; isVisible would also be false while a parent is not
    // shown.
    return !pnlEdit->isHidden();
}

void TfrmEditInputList::OpenEditor()
{
    const int row = gridEditor->Row();
    // With no lines the grid has just its header, so no row passes this test.
    if (row < 1 || row >= gridEditor->RowCount())
        return;
    const vcl::TRect cell = gridEditor->CellRect(1, row);
    const int height = cell.Bottom - cell.Top + 1;
    pnlEdit->setGeometry(cell.Left + 2, cell.Top + 2, cell.Right - cell.Left, height);
    // The edit keeps its preferred height and is placed near the middle of the panel instead of
    // being stretched to fill it.
    const int editHeight = edtInplace->sizeHint().height();
    edtInplace->setGeometry(5, (height - editHeight) / 2 + 3, std::max(1, cell.Right - cell.Left - 10), editHeight);
    edtInplace->SetText(FValues.value(ListIndex(row)));
    pnlEdit->show();
    edtInplace->setFocus();
}

void TfrmEditInputList::CloseEditor(bool store)
{
    if (!InplaceEditing())
        return;
    // Hidden before anything else: the loss of focus this causes then finds InplaceEditing false
    // in eventFilter. Otherwise Escape would still store the text through the FocusOut branch.
    pnlEdit->hide();
    if (store) {
        // The text goes to the line shown in the current row, where OpenEditor took it from.
        const int index = ListIndex(gridEditor->Row());
        if (index >= 0 && index < FValues.size())
            FValues[index] = edtInplace->Text();
    }
    gridEditor->setFocus();
    gridEditor->update();
}

bool TfrmEditInputList::eventFilter(QObject* watched, QEvent* event)
{
    if (!InplaceEditing())
        return vcl::TForm::eventFilter(watched, event);
    // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of using it as a
    // shortcut, so both events are caught but only the second closes the editor. Return stores the
    // text and Escape drops it.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter || key == Qt::Key_Escape) {
            // The dialog's buttons do not see them.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                CloseEditor(enter);
            return true;
        }
    }
    // Focus moving between widgets inside the panel does not end editing; focus going anywhere
    // else stores the text.
    if (event->type() == QEvent::FocusOut && !pnlEdit->isAncestorOf(QApplication::focusWidget()))
        CloseEditor(true);
    return vcl::TForm::eventFilter(watched, event);
}

void TfrmEditInputList::SortByCaption()
{
    const int count = int(FCaptions.size());
    // Starts from the loaded order each time, so clearing the check box restores it.
    FOrder->Rows.SetCount(0);
    for (int i = 0; i < count; ++i)
        FOrder->Rows.SetItem(i, i);
    if (cbSortCaption->Checked())
        ExchangeSort(
            count, true,
            [this](int i, int j) { return LineNotLess(FCaptions.value(FOrder->Rows.GetItem(i)), FCaptions.value(FOrder->Rows.GetItem(j))); },
            [this](int i, int j) {
                const int32_t swap = FOrder->Rows.GetItem(i);
                FOrder->Rows.SetItem(i, FOrder->Rows.GetItem(j));
                FOrder->Rows.SetItem(j, swap);
            });
    gridEditor->update();
}

void TfrmEditInputList::EditRange(const std::function<bool(const QStringList& lines, QStringList& result)>& edit)
{
    // The anchor may lie above or below the current row, so the two are put in order first. The
    // lines go to the dialog as displayed, top to bottom.
    const int first = std::min(FAnchor, gridEditor->Row());
    const int last = std::max(FAnchor, gridEditor->Row());
    QStringList lines;
    for (int row = first; row <= last; ++row)
        lines << FValues.value(ListIndex(row));
    QStringList result;
    if (!edit(lines, result))
        return;
    // Results go back to the same rows in turn. For rows 3 to 5, two results replace 3 and 4 and
    // leave 5; surplus results are dropped.
    for (qsizetype i = 0; i < result.size() && first + i <= last; ++i)
        FValues[ListIndex(first + int(i))] = result.at(i);
    gridEditor->update();
}

// Runs the dialog modally on copies of the lists, so values stays as it was unless OK is chosen.
// An owner that is not a vcl::TComponent leaves the dialog without one.
bool EditInputLines(QWidget* owner, const QStringList& captions, QStringList& values)
{
    auto* ownerComponent = dynamic_cast<vcl::TComponent*>(owner);
    TfrmEditInputList dialog(ownerComponent);
    dialog.AfterConstruction();
    dialog.LoadLines(captions, values);
    if (dialog.ShowModal() != vcl::mrOk)
        return false;
    // StoreLines fills both lists, but the captions are constant here, so their copy is discarded.
    QStringList stored;
    dialog.StoreLines(stored, values);
    return true;
}
