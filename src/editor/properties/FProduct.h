#pragma once
// TfrmProduct ("プロダクト情報の設定"): the user's list of product records in a grid, the
// selected one edited in the panel above it. Adding, copying, deleting and reordering
// records and the edits saved on every row change go into the product database at once;
// closing asks whether the label's product fields are to be updated and hands over the
// record of the shown row.

#include "platform/ui/Form.h"

#include <vector>

class TProductInfo;

namespace vcl {
class TBitBtn;
class TDrawGrid;
class TEdit;
class TPanel;
} // namespace vcl

class TfrmProduct : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmProduct, vcl::TForm)

    explicit TfrmProduct(vcl::TComponent* owner);
    ~TfrmProduct() override;

    // Selects Product's record, appending it to the database first when it is not there.
    // The second record is not used.
    void SetProduct(TProductInfo& product, const TProductInfo* second);
    // Saves the pending edits and reads the shown row's record into Product.
    void GetProduct(TProductInfo& product);

    vcl::TPanel* pnlProduct = nullptr;
    vcl::TDrawGrid* gridProduct = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnNew = nullptr;
    vcl::TBitBtn* btnCopy = nullptr;
    vcl::TBitBtn* btnDelete = nullptr;
    vcl::TBitBtn* btnHelp = nullptr;
    // The panel's edits, Tags 0..9.
    std::vector<vcl::TEdit*> ProductEdits;

private:
    void InitGrid(int record);
    // Saves the shown row's edits, then shows the current row's record.
    void RowChanged();
    // The shown row's edits into its record, written back when that changed anything.
    void SaveShownRecord();
    bool StoreProduct(TProductInfo& record) const;
    void AddEmptyRecord();
    void ShowLastRow();
    void NewClick();
    void CopyClick();
    void DeleteClick();
    void RowMoved(int fromRow, int toRow);
    void CloseClick();
    void DrawCell(int col, int row, const vcl::TRect& rect, bool selected, bool fixed);
    int RecordCount() const;

    int FShownRow = -1;
};

// Moves product record From to position To, the records between moving by one; every
// record keeps its GUID.
void MoveProductRecord(int fromRecord, int toRecord);
