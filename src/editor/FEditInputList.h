#pragma once
// TfrmEditInputList: the bulk line editor. Lines show as a table of a caption and the
// line's content; a content is edited in place, two lines swap their contents by dragging
// one onto the other, and a range (Shift with a click or the arrow keys) is sorted,
// searched and replaced in, or numbered. Sorting by caption changes only the order shown.

#include "platform/ui/Form.h"

#include <QStringList>

#include <memory>

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TCheckBox;
class TDrawGrid;
class TEdit;
class TPanel;
} // namespace vcl

class TfrmEditInputList : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmEditInputList, vcl::TForm)

    explicit TfrmEditInputList(vcl::TComponent* owner);
    ~TfrmEditInputList() override;

    // The lines and their captions; no lines give an empty table.
    void LoadLines(const QStringList& captions, const QStringList& values);
    // The lines in the order they were loaded, with the edited contents.
    void StoreLines(QStringList& captions, QStringList& values) const;
    bool RowNumberMode() const { return FRowNumberMode; }
    // The display row a drag or a range starts at, -1 for none; whether a range is being chosen.
    int Anchor() const { return FAnchor; }
    bool RangeMode() const { return FRangeMode; }
    // The fill colour of a cell, by the selection.
    vcl::TColor CellColor(int row) const;
    bool InplaceEditing() const;

    vcl::TDrawGrid* gridEditor = nullptr;
    vcl::TCheckBox* cbSortCaption = nullptr;
    vcl::TBitBtn* btnSort = nullptr;
    vcl::TBitBtn* btnReplace = nullptr;
    vcl::TBitBtn* btnNumbering = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TPanel* pnlEdit = nullptr;
    vcl::TEdit* edtInplace = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actSort = nullptr;
    vcl::TAction* actReplace = nullptr;
    vcl::TAction* actNumbering = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list position display row Row (from 1) shows.
    int ListIndex(int row) const;
    void DrawCell(int col, int row, const vcl::TRect& rect);
    void GridClick();
    void GridMouseDown(vcl::TShiftState shift, int x, int y);
    void GridMouseUp();
    void OpenEditor();
    void CloseEditor(bool store);
    void SortByCaption();
    void FitColumns();
    // The contents of the range's rows, given to Edit; its result goes back into them.
    void EditRange(const std::function<bool(const QStringList& lines, QStringList& result)>& edit);

    QStringList FCaptions;
    QStringList FValues;
    // The display order, a TIntArray of printing/UArrayData.h (kept out of this header: the
    // text layout's own TIntArray, which the main window's header brings, is another type).
    struct TOrder;
    std::unique_ptr<TOrder> FOrder;
    bool FRowNumberMode = true;
    int FAnchor = -1;
    bool FRangeMode = false;
    int FPrevRow = 1;
    int FPressedRow = -1;
    bool FArrowKey = false;
    bool FShiftKey = false;
};

// Edits Values, captioned by Captions, in the bulk line editor; true on OK.
bool EditInputLines(QWidget* owner, const QStringList& captions, QStringList& values);
