#include "editor/properties/FProduct.h"

#include "editor/properties/FieldEdits.h"

#include "controls/FormParts.h"
#include "controls/UCellBorder.h"
#include "controls/UMiscUtils.h"
#include "document/papers/UProductDB.h"
#include "document/papers/UProductInfo.h"
#include "foundation/UAppFrame.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DrawGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"

#include <QKeyEvent>

namespace {

constexpr int ColumnCount = 11;
constexpr int RowHeight = 20;
constexpr vcl::TColor FixedColor = vcl::TColor(11842740);
constexpr vcl::TColor CellColor = vcl::TColor(15132390);
constexpr vcl::TColor SelectedColor = vcl::TColor(0x808000);
constexpr vcl::TColor EdgeColor = vcl::TColor(8421504);

const std::vector<TFieldEditRow>& ProductRows()
{
    static const std::vector<TFieldEditRow> rows = {
        {QStringLiteral("ﾒｲﾝﾀｲﾄﾙ(&M)"), true},  {QStringLiteral("ｻﾌﾞﾀｲﾄﾙ(&S)"), true},
        {QStringLiteral("担当者(&T)"), true},    {QStringLiteral("ｺﾋﾟｰﾗｲﾄ(&C)"), false},
        {QStringLiteral("ﾊﾞｰｼﾞｮﾝ(&V)"), false},  {QStringLiteral("日付(&D)"), false},
        {QStringLiteral("自由項目1(&F)"), true}, {QStringLiteral("自由項目2(&X)"), true},
        {QStringLiteral("自由項目3(&Y)"), true}, {QStringLiteral("自由項目4(&Z)"), true}};
    return rows;
}

bool Ask(const QString& question)
{
    return AppMessageBox(question, {vcl::TBitBtnKind::bkOK, vcl::TBitBtnKind::bkCancel}, 0, 1) == vcl::mrOk;
}

// Record K sent to the end of the database under its own GUID.
void CycleProductRecord(int k)
{
    TProductInfo record(nullptr);
    ProductDB->ReadProduct(k, record);
    ProductDB->DeleteInfo(record);
    ProductDB->WriteInfo(record);
}

} // namespace

void MoveProductRecord(int fromRecord, int toRecord)
{
    const int count = ProductDB->GetProductCount();
    if (fromRecord == toRecord || fromRecord < 0 || toRecord < 0 || fromRecord >= count || toRecord >= count)
        return;
    CycleProductRecord(fromRecord);
    for (int i = 0; i < count - 1 - toRecord; ++i)
        CycleProductRecord(toRecord);
}

VCL_DEFINE_CLASS(TfrmProduct, "TfrmProduct")

TfrmProduct::TfrmProduct(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmProduct"));
    SetCaption(QStringLiteral("プロダクト情報の設定"));
    SetHelpContext(5012);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(600, 400);
    SetDialogFont(this);
    SetKeyPreview(true);

    pnlProduct = AddPlainPanel(this, this, QStringLiteral("pnlProduct"), {8, 8, 584, 132});
    const std::vector<TFieldEditRow>& rows = ProductRows();
    const std::vector<TFieldEditRow> left(rows.begin(), rows.begin() + 5);
    const std::vector<TFieldEditRow> right(rows.begin() + 5, rows.end());
    ProductEdits = AddFieldEdits(this, pnlProduct, left, 0, {8, 96, 180, 8, 24});
    const std::vector<vcl::TEdit*> more = AddFieldEdits(this, pnlProduct, right, 5, {300, 388, 180, 8, 24});
    ProductEdits.insert(ProductEdits.end(), more.begin(), more.end());

    gridProduct = AddControl<vcl::TDrawGrid>(this, this, QStringLiteral("gridProduct"), {8, 148, 584, 204});
    gridProduct->SetColCount(ColumnCount);
    gridProduct->SetDefaultRowHeight(RowHeight);
    gridProduct->SetFixedRows(1);
    gridProduct->SetFixedCols(1);
    gridProduct->SetColWidths(0, 30);
    gridProduct->SetColWidths(1, 229);
    for (int col = 2; col < ColumnCount; ++col)
        gridProduct->SetColWidths(col, 200);
    gridProduct->SetDefaultDrawing(false);
    gridProduct->SetOptions({vcl::TGridOption::goColSizing, vcl::TGridOption::goRowMoving,
                             vcl::TGridOption::goRowSelect, vcl::TGridOption::goThumbTracking});
    gridProduct->OnClick = [this](vcl::TObject*) { RowChanged(); };
    gridProduct->OnRowMoved = [this](vcl::TObject*, int from, int to) { RowMoved(from, to); };
    gridProduct->OnDrawCell = [this](vcl::TObject*, int col, int row, const vcl::TRect& rect,
                                     vcl::TGridDrawState state) {
        DrawCell(col, row, rect, state.Contains(vcl::TGridDrawStateFlag::gdSelected),
                 state.Contains(vcl::TGridDrawStateFlag::gdFixed));
    };

    const auto button = [this](vcl::TBitBtn*& target, const QString& name, const QString& caption, const QString& hint,
                               int left) {
        target = AddCaptionedControl<vcl::TBitBtn>(this, this, name, caption, {left, 362, 86, 28});
        target->setToolTip(hint);
    };
    button(btnHelp, QStringLiteral("btnHelp"), QStringLiteral("ヘルプ"), QStringLiteral("この項目のヘルプを呼び出します"), 8);
    button(btnNew, QStringLiteral("btnNew"), QStringLiteral("追加"), QStringLiteral("新しいﾌﾟﾛﾀﾞｸﾄ情報を追加します"), 220);
    button(btnCopy, QStringLiteral("btnCopy"), QStringLiteral("複写"),
           QStringLiteral("選択されているﾌﾟﾛﾀﾞｸﾄ情報を末尾に複写します"), 312);
    button(btnDelete, QStringLiteral("btnDelete"), QStringLiteral("削除"),
           QStringLiteral("選択されているﾌﾟﾛﾀﾞｸﾄ情報を削除します"), 404);
    button(btnOk, QStringLiteral("btnOk"), QStringLiteral("閉じる"), QString(), 506);
    btnOk->SetCancel(true);
    btnNew->OnClick = [this](vcl::TObject*) { NewClick(); };
    btnCopy->OnClick = [this](vcl::TObject*) { CopyClick(); };
    btnDelete->OnClick = [this](vcl::TObject*) { DeleteClick(); };
    btnOk->OnClick = [this](vcl::TObject*) { CloseClick(); };
    OnKeyDown = [this](vcl::TObject*, int& key, vcl::TShiftState) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            key = 0;
            btnOk->click();
        }
    };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmProduct::~TfrmProduct() = default;

int TfrmProduct::RecordCount() const
{
    return ProductDB->GetProductCount();
}

void TfrmProduct::SetProduct(TProductInfo& product, const TProductInfo*)
{
    if (ProductDB->IndexOfProduct(product) < 0)
        ProductDB->WriteInfo(product);
    InitGrid(ProductDB->IndexOfProduct(product));
}

void TfrmProduct::GetProduct(TProductInfo& product)
{
    RowChanged();
    ProductDB->ReadProduct(FShownRow - 1, product);
}

void TfrmProduct::InitGrid(int record)
{
    if (RecordCount() == 0)
        AddEmptyRecord();
    gridProduct->resize(gridProduct->width(), RowHeight * (gridProduct->height() / RowHeight));
    gridProduct->SetRowCount(RecordCount() + 1);
    FShownRow = record + 1;
    if (FShownRow < 1 || FShownRow > gridProduct->RowCount() - 1)
        FShownRow = 1;
    if (gridProduct->Row() == FShownRow)
        RowChanged();
    else
        gridProduct->SetRow(FShownRow);
}

void TfrmProduct::SaveShownRecord()
{
    if (FShownRow - 1 < 0 || FShownRow - 1 >= RecordCount())
        return;
    TProductInfo record(nullptr);
    ProductDB->ReadProduct(FShownRow - 1, record);
    if (StoreProduct(record)) {
        ProductDB->WriteInfo(record);
        gridProduct->update();
    }
}

void TfrmProduct::RowChanged()
{
    SaveShownRecord();
    const int row = gridProduct->Row();
    if (row - 1 >= 0 && row - 1 < RecordCount()) {
        TProductInfo record(nullptr);
        ProductDB->ReadProduct(row - 1, record);
        LoadFieldEdits(ProductEdits, record);
    }
    FShownRow = row;
}

bool TfrmProduct::StoreProduct(TProductInfo& record) const
{
    bool changed = false;
    for (vcl::TEdit* edit : ProductEdits) {
        if (!edit->Modified())
            continue;
        const int item = FieldItemIndex(ProductEdits, *edit);
        if (FirstFieldLine(record, item) == edit->Text())
            continue;
        vcl::TStrings& lines = *EnsureFieldItem(record, item).Info();
        lines.Clear();
        if (!edit->Text().isEmpty())
            lines.Add(edit->Text());
        changed = true;
    }
    return changed;
}

void TfrmProduct::AddEmptyRecord()
{
    TProductInfo record(nullptr);
    ProductDB->WriteInfo(record);
}

void TfrmProduct::ShowLastRow()
{
    gridProduct->SetRowCount(RecordCount() + 1);
    gridProduct->SetRow(gridProduct->RowCount() - 1);
}

void TfrmProduct::NewClick()
{
    if (!Ask(QStringLiteral("新しいプロダクト情報を最後尾に追加します。")))
        return;
    AddEmptyRecord();
    ShowLastRow();
}

void TfrmProduct::CopyClick()
{
    if (!Ask(QStringLiteral("選択中のプロダクト情報を最後尾に追加複写します。")))
        return;
    const int source = gridProduct->Row() - 1;
    SaveShownRecord();
    AddEmptyRecord();
    TProductInfo copy(nullptr);
    ProductDB->ReadProduct(RecordCount() - 1, copy);
    TProductInfo original(nullptr);
    ProductDB->ReadProduct(source, original);
    for (int i = 0; i < original.Items()->Count(); ++i)
        EnsureFieldItem(copy, i).Assign(original.Items()->GetItem(i));
    ProductDB->WriteInfo(copy);
    FShownRow = -1;
    ShowLastRow();
}

void TfrmProduct::DeleteClick()
{
    if (!Ask(QStringLiteral("このプロダクト情報を削除してよろしいですか？")))
        return;
    TProductInfo record(nullptr);
    ProductDB->ReadProduct(gridProduct->Row() - 1, record);
    ProductDB->DeleteInfo(record);
    if (RecordCount() == 0)
        AddEmptyRecord();
    FShownRow = -1;
    gridProduct->SetRowCount(RecordCount() + 1);
    if (gridProduct->Row() > gridProduct->RowCount() - 1)
        gridProduct->SetRow(gridProduct->RowCount() - 1);
    RowChanged();
    gridProduct->update();
}

void TfrmProduct::RowMoved(int fromRow, int toRow)
{
    TProductInfo record(nullptr);
    ProductDB->ReadProduct(fromRow - 1, record);
    const QString title = FirstFieldLine(record, 0);
    const bool named = record.Items()->Count() > 0 && record.Items()->GetItem(0)->Info()->Count() > 0;
    const QString name = named ? QStringLiteral("「%1」").arg(title) : QStringLiteral("%1番目のプロダクト情報").arg(fromRow);
    if (Ask(QStringLiteral("%1を%2番目に移動します。").arg(name).arg(toRow))) {
        // The pending edits belong to the shown record wherever it moves.
        SaveShownRecord();
        MoveProductRecord(fromRow - 1, toRow - 1);
        FShownRow = -1;
        gridProduct->SetRow(toRow);
    }
    gridProduct->update();
}

void TfrmProduct::CloseClick()
{
    switch (AppMessageBox(QStringLiteral("ﾗﾍﾞﾙ上のﾌﾟﾛﾀﾞｸﾄ項目を更新します"),
                          {vcl::TBitBtnKind::bkYes, vcl::TBitBtnKind::bkNo, vcl::TBitBtnKind::bkCancel}, 0, 2)) {
    case vcl::mrYes:
        SetModalResult(vcl::mrYes);
        break;
    case vcl::mrNo:
        SetModalResult(vcl::mrNo);
        break;
    default:
        SetModalResult(vcl::mrNone);
        break;
    }
}

void TfrmProduct::DrawCell(int col, int row, const vcl::TRect& rect, bool selected, bool fixed)
{
    vcl::TCanvas& canvas = *gridProduct->Canvas();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(selected ? SelectedColor : fixed ? FixedColor : CellColor);
    canvas.FillRect(rect);
    TCellBorder border;
    if (col > 0) {
        border.Flags |= ceLeft;
        border.LeftColor = EdgeColor;
        if (col == gridProduct->ColCount() - 1)
            border.Flags |= ceRight;
    }
    if (row > 0) {
        border.Flags |= ceTop;
        border.TopColor = EdgeColor;
        if (row == gridProduct->RowCount() - 1)
            border.Flags |= ceBottom;
    }
    DrawCellBorder(canvas, rect, border);

    QString text;
    if (col > 0 && row > 0 && row - 1 < RecordCount()) {
        TProductInfo record(nullptr);
        ProductDB->ReadProduct(row - 1, record);
        text = FirstFieldLine(record, col - 1);
    } else if (col > 0 && row == 0) {
        const TProductInfo defaults(nullptr);
        if (col - 1 < defaults.Items()->Count())
            text = defaults.Items()->GetItem(col - 1)->FieldName();
    } else if (col == 0 && row > 0) {
        text = QString::number(row);
    }
    if (text.isEmpty())
        return;
    canvas.Font()->SetColor(vcl::clBlack);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    const int top = rect.Top + (rect.Bottom - rect.Top - canvas.TextHeight(text)) / 2;
    const int left = col == 0 || row == 0 ? rect.Left + (rect.Right - rect.Left - canvas.TextWidth(text)) / 2
                                          : rect.Left + 4;
    canvas.TextRect(rect, left, top, text);
}
