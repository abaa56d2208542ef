#pragma once
// TDrawGrid: a grid of cells that its owner paints (OnDrawCell on the grid's canvas), with
// fixed rows and columns at the top and left, column widths and row heights, one current
// cell (Col, Row; the whole row with goRowSelect) and a vertical scroll bar while the rows do
// not fit. With goEditing an in-place editor opens over the current cell (Enter, F2, a typed
// character or a double click): its text comes from OnGetEditText, and OnSetEditText
// receives it when the editing ends (Enter, another cell, the focus leaving, or
// EditorMode set false); Esc closes it without storing. With goColSizing a drag on a column's
// right edge in the fixed rows sizes the column; with goRowMoving a drag from a row's fixed
// cell to another row moves the row there and fires OnRowMoved (the owner moves its data).

#include "platform/core/Set.h"
#include "platform/ui/Control.h"

#include <functional>
#include <vector>

class QLineEdit;
class QScrollBar;

namespace vcl {

enum class TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateFlag>;
enum class TGridOption { goEditing, goRowSelect, goTabs, goThumbTracking, goColSizing, goRowMoving };
using TGridOptions = TSet<TGridOption>;

using TDrawCellEvent = std::function<void(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state)>;
using TGetEditEvent = std::function<void(TObject* sender, int col, int row, QString& value)>;
using TSetEditEvent = std::function<void(TObject* sender, int col, int row, const QString& value)>;
using TMovedEvent = std::function<void(TObject* sender, int fromIndex, int toIndex)>;
using TSelectCellEvent = std::function<void(TObject* sender, int col, int row, bool& canSelect)>;

class TDrawGrid : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TDrawGrid, TCustomControl)

    // 5 x 5 cells of 64 x 24 pixels, one fixed row and column, grid lines 1 pixel wide.
    explicit TDrawGrid(TComponent* owner);
    ~TDrawGrid() override;

    int ColCount() const { return static_cast<int>(FColWidths.size()); }
    void SetColCount(int count);
    int RowCount() const { return static_cast<int>(FRowHeights.size()); }
    // The current row stays within the rows.
    void SetRowCount(int count);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return FDefaultColWidth; }
    // Every column takes the width.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    // Every row takes the height; rows added later too.
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const { return FColWidths.at(static_cast<size_t>(col)); }
    void SetColWidths(int col, int width);
    int RowHeights(int row) const { return FRowHeights.at(static_cast<size_t>(row)); }
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int width);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions options);
    // When set, each cell is filled (fixed, selected or window colour) before OnDrawCell.
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool value) { SetAndRepaint(FDefaultDrawing, value); }

    int Col() const { return FCol; }
    int Row() const { return FRow; }
    // Move the current cell (ends editing, asks OnSelectCell, fires OnClick, scrolls it
    // into view); a fixed or missing cell is refused.
    void SetCol(int col) { FocusCell(col, FRow); }
    void SetRow(int row) { FocusCell(FCol, row); }
    void FocusCell(int col, int row);
    // The first scrolled row shown.
    int TopRow() const { return FTopRow; }
    void SetTopRow(int row);
    // The scrolled rows that show whole.
    int VisibleRowCount() const;
    // The client area less the scroll bar.
    int ClientWidth() const;
    int ClientHeight() const { return height(); }

    // The cell's rectangle without its grid lines; empty for a cell scrolled out of view.
    TRect CellRect(int col, int row) const;
    // The cell at a client point; -1 where there is none.
    void MouseToCell(int x, int y, int& col, int& row) const;

    // Row From goes to position To, the rows between moving up or down by one; the current
    // row stays where it is. Fires OnRowMoved.
    void MoveRow(int fromIndex, int toIndex);

    bool EditorMode() const;
    // True opens the editor over the current cell (goEditing only); false ends the editing,
    // storing the text.
    void SetEditorMode(bool value);
    QLineEdit* InplaceEditor() const { return FEditor; }

    TDrawCellEvent OnDrawCell;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TSelectCellEvent OnSelectCell;
    TNotifyEvent OnTopLeftChanged;
    TMovedEvent OnRowMoved;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override {}
    void DblClick() override;
    void KeyDown(int& key, TShiftState shift) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The top of the scrolled area and the left of the first column.
    int FixedHeight() const;
    int RowTop(int row) const;
    int ColLeft(int col) const;
    bool ValidCell(int col, int row) const;
    // The column whose right edge lies under a point of the fixed rows, -1 when none.
    int SizingColAt(int x, int y) const;
    void ShowEditor(const QString* typed);
    void HideEditor(bool store);
    void UpdateScrollBar();
    void ScrollIntoView(int row);
    void Changed();

    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    TGridOptions FOptions;
    bool FDefaultDrawing = true;
    int FCol = 1;
    int FRow = 1;
    int FTopRow = 1;
    bool FSelecting = false;
    int FSizingCol = -1;
    int FSizingOffset = 0;
    int FMovingRow = -1;
    QScrollBar* FScrollBar;
    QLineEdit* FEditor;
    int FEditCol = -1;
    int FEditRow = -1;
};

} // namespace vcl
