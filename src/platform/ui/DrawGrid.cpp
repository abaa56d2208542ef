/*
 * Keeps a grid's geometry, current cell, scrolling and in-place editing, and leaves the cell
 * contents to event handlers. Column and row sizes live in two vectors whose lengths are the
 * counts, and positions are summed from them when needed. Setters that alter sizes or counts end
 * in Changed, which brings the dependent state back into range. Scrolling runs through the scroll
 * bar: SetTopRow sets its value, and the bar's signal updates FTopRow. Mouse and keys move the
 * current cell through FocusCell, which ends an open edit first.
 */
#include "platform/ui/DrawGrid.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Screen.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace vcl {

namespace {

// How near a column's edge a press starts sizing it, and the narrowest sized column.
constexpr int SizingZone = 2;
constexpr int MinSizedWidth = 4;

} // namespace

VCL_DEFINE_CLASS(TDrawGrid, "TDrawGrid")

TDrawGrid::TDrawGrid(TComponent* owner)
    : TCustomControl(owner), FColWidths(5, 64), FRowHeights(5, 24), FScrollBar(new QScrollBar(Qt::Vertical, this)),
      FEditor(new QLineEdit(this))
{
    setFocusPolicy(Qt::StrongFocus);
    SetColor(clWindow);
    resize(320, 120);
    FScrollBar->hide();
    FEditor->hide();
    FEditor->setFrame(false);
    // Lets eventFilter see the editor's keys and focus loss before the editor does.
    FEditor->installEventFilter(this);
    // The bar counts from the first scrolled row: with one fixed row, value 0 means top row 1. The
    // editor is closed because its cell moves with the scrolling.
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (FTopRow == value + FFixedRows)
            return;
        FTopRow = value + FFixedRows;
        HideEditor(true);
        update();
        if (OnTopLeftChanged)
            OnTopLeftChanged(this);
    });
}

TDrawGrid::~TDrawGrid()
{
    DestroyComponents();
}

void TDrawGrid::Changed()
{
    // The fixed counts are cut first because the limits below use them. Each lower limit is also
    // held to the last index, so it can't pass the upper one, as std::clamp requires: 3 columns,
    // all fixed, give the range 2 to 2.
    FFixedCols = std::min(FFixedCols, ColCount());
    FFixedRows = std::min(FFixedRows, RowCount());
    FCol = std::clamp(FCol, std::min(FFixedCols, ColCount() - 1), std::max(0, ColCount() - 1));
    FRow = std::clamp(FRow, std::min(FFixedRows, RowCount() - 1), std::max(0, RowCount() - 1));
    // The edited cell is gone or has become fixed, so its text is dropped.
    if (EditorMode() && !ValidCell(FEditCol, FEditRow))
        HideEditor(false);
    UpdateScrollBar();
    update();
}

void TDrawGrid::SetColCount(int count)
{
    // Only added columns take the default width; the others keep theirs.
    FColWidths.resize(static_cast<size_t>(std::max(0, count)), FDefaultColWidth);
    Changed();
}

void TDrawGrid::SetRowCount(int count)
{
    FRowHeights.resize(static_cast<size_t>(std::max(0, count)), FDefaultRowHeight);
    Changed();
}

void TDrawGrid::SetFixedCols(int count)
{
    FFixedCols = std::clamp(count, 0, ColCount());
    Changed();
}

void TDrawGrid::SetFixedRows(int count)
{
    FFixedRows = std::clamp(count, 0, RowCount());
    // The top row must not lie among the fixed rows, which are drawn apart from the scrolled ones.
    FTopRow = std::max(FTopRow, FFixedRows);
    Changed();
}

void TDrawGrid::SetDefaultColWidth(int width)
{
    FDefaultColWidth = width;
    std::fill(FColWidths.begin(), FColWidths.end(), width);
    Changed();
}

void TDrawGrid::SetDefaultRowHeight(int height)
{
    FDefaultRowHeight = height;
    std::fill(FRowHeights.begin(), FRowHeights.end(), height);
    Changed();
}

void TDrawGrid::SetColWidths(int col, int width)
{
    // An index out of range throws std::out_of_range.
    FColWidths.at(static_cast<size_t>(col)) = width;
    Changed();
}

void TDrawGrid::SetRowHeights(int row, int height)
{
    FRowHeights.at(static_cast<size_t>(row)) = height;
    Changed();
}

void TDrawGrid::SetGridLineWidth(int width)
{
    FGridLineWidth = std::max(0, width);
    Changed();
}

void TDrawGrid::SetOptions(TGridOptions options)
{
    FOptions = options;
    if (!FOptions.Contains(TGridOption::goEditing))
        HideEditor(true);
    update();
}

int TDrawGrid::ClientWidth() const
{
    // Asks whether the bar would show within the grid, so the answer also holds while the grid
    // itself isn't on screen.
    return width() - (FScrollBar->isVisibleTo(this) ? FScrollBar->width() : 0);
}

int TDrawGrid::FixedHeight() const
{
    int height = 0;
    for (int row = 0; row < FFixedRows; ++row)
        height += FRowHeights[static_cast<size_t>(row)] + FGridLineWidth;
    return height;
}

// Fixed rows are summed from the top. Scrolled rows are measured from FTopRow, which sits right
// below the fixed ones. With rows of 24, lines of 1, one fixed row and top row 3, row 4 starts at
// 25 + 25 = 50 and row 2 at 25 - 25 = 0, hidden behind the fixed row.
int TDrawGrid::RowTop(int row) const
{
    if (row < FFixedRows) {
        int top = 0;
        for (int r = 0; r < row; ++r)
            top += FRowHeights[static_cast<size_t>(r)] + FGridLineWidth;
        return top;
    }
    int top = FixedHeight();
    if (row >= FTopRow) {
        for (int r = FTopRow; r < row; ++r)
            top += FRowHeights[static_cast<size_t>(r)] + FGridLineWidth;
    } else {
        for (int r = row; r < FTopRow; ++r)
            top -= FRowHeights[static_cast<size_t>(r)] + FGridLineWidth;
    }
    return top;
}

int TDrawGrid::ColLeft(int col) const
{
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += FColWidths[static_cast<size_t>(c)] + FGridLineWidth;
    return left;
}

bool TDrawGrid::ValidCell(int col, int row) const
{
    return col >= FFixedCols && col < ColCount() && row >= FFixedRows && row < RowCount();
}

TRect TDrawGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount() || (row >= FFixedRows && row < FTopRow))
        return TRect{};
    const int top = RowTop(row);
    const int left = ColLeft(col);
    // A cell that starts beyond the client area gives an empty rectangle; one only cut off by the
    // edge keeps its full size.
    if (top >= ClientHeight() || left >= ClientWidth())
        return TRect{};
    return TRect{left, top, left + FColWidths[static_cast<size_t>(col)], top + FRowHeights[static_cast<size_t>(row)]};
}

void TDrawGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    // Column and row are searched separately, so one can be found while the other stays -1.
    col = -1;
    row = -1;
    if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight())
        return;
    for (int c = 0, left = 0; c < ColCount(); ++c) {
        left += FColWidths[static_cast<size_t>(c)] + FGridLineWidth;
        if (x < left) {
            col = c;
            break;
        }
    }
    for (int r = 0; r < RowCount(); ++r) {
        // Rows scrolled away have tops that overlap the fixed rows, so they must not be matched.
        if (r >= FFixedRows && r < FTopRow)
            continue;
        const int top = RowTop(r);
        if (y >= top && y < top + FRowHeights[static_cast<size_t>(r)] + FGridLineWidth) {
            row = r;
            break;
        }
    }
}

int TDrawGrid::VisibleRowCount() const
{
    int count = 0;
    int bottom = FixedHeight();
    for (int r = FTopRow; r < RowCount(); ++r) {
        bottom += FRowHeights[static_cast<size_t>(r)] + FGridLineWidth;
        // The last row's grid line may be cut off. In a height of 120 with default sizes, the row
        // bottoms less the line are 49, 74, 99 and 124, so three rows count.
        if (bottom - FGridLineWidth > ClientHeight())
            break;
        ++count;
    }
    return count;
}

void TDrawGrid::SetTopRow(int row)
{
    // FTopRow isn't set here: the bar limits the value to its range and its signal does the rest.
    FScrollBar->setValue(std::clamp(row, FFixedRows, std::max(FFixedRows, RowCount() - 1)) - FFixedRows);
}

void TDrawGrid::ScrollIntoView(int row)
{
    if (row < FFixedRows)
        return;
    if (row < FTopRow) {
        SetTopRow(row);
        return;
    }
    // Goes one row at a time because rows differ in height, so the number that fits changes with
    // the top row. A row taller than the view counts as one, and the loop stops when the bar can't
    // go further.
    while (row >= FTopRow + std::max(1, VisibleRowCount()) && FTopRow < RowCount() - 1) {
        const int before = FTopRow;
        SetTopRow(FTopRow + 1);
        if (FTopRow == before)
            break;
    }
}

void TDrawGrid::UpdateScrollBar()
{
    const int width = FScrollBar->sizeHint().width();
    FScrollBar->setGeometry(this->width() - width, 0, width, height());
    // The last top row that still fills the client height.
    int lastTop = RowCount() - 1;
    // Adds rows from the last one upwards until they overflow. With five default rows in a height
    // of 120, rows 4, 3 and 2 bring the sum to 100 and row 1 would make it 125, so the last top
    // row is 2.
    for (int used = FixedHeight(); lastTop >= FFixedRows; --lastTop) {
        used += FRowHeights[static_cast<size_t>(lastTop)] + FGridLineWidth;
        if (used - FGridLineWidth > height()) {
            ++lastTop;
            break;
        }
    }
    // If all rows fit, the loop ends one above the first scrolled row; this sets it back, which
    // gives an empty range and hides the bar.
    lastTop = std::max(lastTop, FFixedRows);
    FScrollBar->setRange(0, lastTop - FFixedRows);
    FScrollBar->setPageStep(std::max(1, VisibleRowCount()));
    FScrollBar->setVisible(lastTop > FFixedRows);
    // After rows were removed or the grid grew, the old top row could leave blank space at the
    // bottom.
    if (FTopRow > lastTop)
        SetTopRow(lastTop);
}

void TDrawGrid::FocusCell(int col, int row)
{
    if (!ValidCell(col, row))
        return;
    // The edit is stored before OnSelectCell is asked, so it has ended even if the move is then
    // refused.
    HideEditor(true);
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    if (!canSelect)
        return;
    FCol = col;
    FRow = row;
    ScrollIntoView(row);
    update();
    if (OnClick)
        OnClick(this);
}

void TDrawGrid::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(Color());
    // Cells are filled without their grid lines, so this background is what shows as the lines.
    canvas.FillRect(ClientRect());
    for (int row = 0; row < RowCount(); ++row) {
        if (row >= FFixedRows && row < FTopRow)
            continue;
        // Tops only grow from here on, so no later row can be visible.
        if (RowTop(row) >= ClientHeight())
            break;
        for (int col = 0; col < ColCount(); ++col) {
            const TRect rect = CellRect(col, row);
            // Columns starting past the right edge have an empty rectangle.
            if (rect.Right <= rect.Left)
                continue;
            TGridDrawState state;
            const bool fixed = col < FFixedCols || row < FFixedRows;
            if (fixed)
                state.Include(TGridDrawStateFlag::gdFixed);
            // With goRowSelect the whole row is selected, but only the current cell can be
            // focused.
            const bool current = row == FRow && (col == FCol || FOptions.Contains(TGridOption::goRowSelect));
            if (current && !fixed)
                state.Include(TGridDrawStateFlag::gdSelected);
            if (row == FRow && col == FCol && hasFocus())
                state.Include(TGridDrawStateFlag::gdFocused);
            if (FDefaultDrawing) {
                canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
                canvas.Brush()->SetColor(fixed ? clBtnFace : state.Contains(TGridDrawStateFlag::gdSelected) ? clHighlight
                                                                                                          : Color());
                canvas.FillRect(rect);
            }
            if (OnDrawCell)
                OnDrawCell(this, col, row, rect, state);
        }
    }
}

int TDrawGrid::SizingColAt(int x, int y) const
{
    if (!FOptions.Contains(TGridOption::goColSizing) || y < 0 || y >= FixedHeight())
        return -1;
    for (int col = 0; col < ColCount(); ++col) {
        const int edge = ColLeft(col) + FColWidths[static_cast<size_t>(col)];
        // With a right edge at 64, x from 62 to 66 hits. If two zones overlap, the left column
        // wins.
        if (std::abs(x - edge) <= SizingZone)
            return col;
    }
    return -1;
}

void TDrawGrid::MoveRow(int fromIndex, int toIndex)
{
    if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= RowCount() || toIndex >= RowCount())
        return;
    const auto from = FRowHeights.begin() + fromIndex;
    const auto to = FRowHeights.begin() + toIndex;
    // Rotates just the span between the two rows: moving row 1 to 3 turns heights a, b, c, d into
    // a, c, d, b.
    if (fromIndex < toIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    update();
    if (OnRowMoved)
        OnRowMoved(this, fromIndex, toIndex);
}

void TDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        // Takes the focus from an open editor, which makes eventFilter store its text.
        setFocus();
        int col = -1;
        int row = -1;
        MouseToCell(x, y, col, row);
        // Sizing is tried first, then row moving, then selecting, so one press starts at most one
        // of them.
        FSizingCol = SizingColAt(x, y);
        if (FSizingCol >= 0) {
            // Keeps the width from jumping at the press: column 0, 64 wide and pressed at x = 63,
            // gives offset 1, so dragging to x = 83 makes it 84 wide.
            FSizingOffset = FColWidths[static_cast<size_t>(FSizingCol)] - x;
        } else if (FOptions.Contains(TGridOption::goRowMoving) && col >= 0 && col < FFixedCols && row >= FFixedRows) {
            FMovingRow = row;
        } else if (ValidCell(col, row)) {
            FSelecting = true;
            FocusCell(col, row);
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TDrawGrid::MouseMove(TShiftState shift, int x, int y)
{
    if (FSizingCol >= 0 && shift.Contains(TShiftStateFlag::ssLeft))
        SetColWidths(FSizingCol, std::max(MinSizedWidth, x + FSizingOffset));
    if (FOptions.Contains(TGridOption::goColSizing))
        setCursor(ScreenCursor(FSizingCol >= 0 || SizingColAt(x, y) >= 0 ? crHSplit : Cursor()));
    if (FSelecting && shift.Contains(TShiftStateFlag::ssLeft)) {
        int col = -1;
        int row = -1;
        MouseToCell(x, y, col, row);
        // Moves within the current cell are skipped, or each would fire OnClick again.
        if (ValidCell(col, row) && (col != FCol || row != FRow))
            FocusCell(col, row);
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TDrawGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        FSelecting = false;
        FSizingCol = -1;
        // Cleared before MoveRow fires its event, so the handler finds no move pending.
        const int from = std::exchange(FMovingRow, -1);
        int col = -1;
        int row = -1;
        MouseToCell(x, y, col, row);
        // Any column will do for the release; a fixed row, or -1 for a point outside the cells,
        // cancels the move.
        if (from >= 0 && row >= FFixedRows && row != from)
            MoveRow(from, row);
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TDrawGrid::DblClick()
{
    TCustomControl::DblClick();
    if (FOptions.Contains(TGridOption::goEditing))
        ShowEditor(nullptr);
}

void TDrawGrid::KeyDown(int& key, TShiftState shift)
{
    // The inherited handling comes first, and a key it sets to 0 falls through to the default
    // case.
    TCustomControl::KeyDown(key, shift);
    int col = FCol;
    int row = FRow;
    const int page = std::max(1, VisibleRowCount());
    switch (key) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: row = std::max(FFixedRows, row - page); break;
    case Qt::Key_PageDown: row = std::min(RowCount() - 1, row + page); break;
    case Qt::Key_Home: row = FFixedRows; break;
    case Qt::Key_End: row = RowCount() - 1; break;
    case Qt::Key_Tab:
        if (!FOptions.Contains(TGridOption::goTabs))
            return;
        ++col;
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!FOptions.Contains(TGridOption::goEditing))
            return;
        key = 0;
        ShowEditor(nullptr);
        return;
    default: return;
    }
    // The key counts as used even if the new cell is refused, such as Up in the first scrolled
    // row.
    key = 0;
    if (ValidCell(col, row))
        FocusCell(col, row);
}

void TDrawGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    KeyDown(key, ShiftStateOf(event->modifiers()));
    const QString text = event->text();
    // Only a printable character that KeyDown left unused opens the editor; Ctrl and Alt
    // combinations don't.
    if (key != 0 && FOptions.Contains(TGridOption::goEditing) && !text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        ShowEditor(&text);
        key = 0;
    }
    if (key == 0)
        event->accept();
    else
        event->ignore();
}

bool TDrawGrid::EditorMode() const
{
    // Tests the editor's own hidden flag, so the mode holds even while the grid isn't on screen.
    return !FEditor->isHidden();
}

void TDrawGrid::SetEditorMode(bool value)
{
    if (value && FOptions.Contains(TGridOption::goEditing))
        ShowEditor(nullptr);
    else if (!value)
        HideEditor(true);
}

void TDrawGrid::ShowEditor(const QString* typed)
{
    if (!ValidCell(FCol, FRow))
        return;
    // An editor already open keeps its text instead of asking the handler again.
    if (!EditorMode()) {
        QString text;
        if (OnGetEditText)
            OnGetEditText(this, FCol, FRow, text);
        FEditor->setText(text);
    }
    // The typed character replaces the cell's text. It isn't selected below, so the next character
    // is added to it.
    if (typed)
        FEditor->setText(*typed);
    // Remembered apart from the current cell, so the text goes back to the cell it came from.
    FEditCol = FCol;
    FEditRow = FRow;
    // Must come before CellRect, which depends on the top row and is empty for a row scrolled
    // away.
    ScrollIntoView(FRow);
    const TRect rect = CellRect(FCol, FRow);
    FEditor->setGeometry(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    FEditor->show();
    FEditor->setFocus();
    if (!typed)
        FEditor->selectAll();
}

void TDrawGrid::HideEditor(bool store)
{
    if (!EditorMode())
        return;
    const int col = FEditCol;
    const int row = FEditRow;
    // Read before hiding, which takes the focus away. The grid takes it back only if the editor
    // had it, so a control the user moved to keeps it.
    const bool focused = FEditor->hasFocus();
    // From here EditorMode is false, so the focus change and the handler below can't end the same
    // edit twice.
    FEditor->hide();
    FEditCol = -1;
    FEditRow = -1;
    if (focused)
        setFocus();
    // The edited cell may have been removed in the meantime.
    if (store && OnSetEditText && col >= 0 && col < ColCount() && row >= 0 && row < RowCount())
        OnSetEditText(this, col, row, FEditor->text());
    update();
}

bool TDrawGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEditor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            HideEditor(false);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            HideEditor(true);
            return true;
        }
        // Stores the text and moves the current cell as if the grid had got the key; the editor
        // isn't opened again.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            HideEditor(true);
            int forwarded = key;
            KeyDown(forwarded, TShiftState());
            return true;
        }
    }
    if (watched == FEditor && event->type() == QEvent::FocusOut && EditorMode())
        HideEditor(true);
    return TCustomControl::eventFilter(watched, event);
}

void TDrawGrid::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    // The bar's position and range depend on the new size.
    UpdateScrollBar();
}

void TDrawGrid::wheelEvent(QWheelEvent* event)
{
    // A wheel notch is 120 units and scrolls three rows: a delta of 240 moves the top row up by 6,
    // within the range SetTopRow allows.
    const int steps = event->angleDelta().y() / 120;
    SetTopRow(FTopRow - 3 * steps);
    event->accept();
}

} // namespace vcl
