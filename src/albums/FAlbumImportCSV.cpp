/*
 * Loads a CSV file as lines, lets the user tie its fields to the album fields, and adds the
 * resulting albums to the list. Browse() fills FLines through LoadFile(), Tie() and Untie() change
 * FMapping, and RefreshView() rebuilds both lists from these two. FMapping holds, for each album
 * field, the position of its source field counted from 0, or a negative number for none. OK runs
 * Import() inside a modal progress form, and SetAlbums() must have been called by then.
 */
#include "albums/FAlbumImportCSV.h"

#include "albums/AlbumFormParts.h"
#include "albums/FCsvProgress.h"
#include "albums/UAlbumInfo.h"

#include "controls/Rdynotfy.h"
#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBar.h"

namespace {

// Indexed by column kind; the place holder receives the name of the tied source field or stays
// empty.
const char* const DestPatterns[] = {"No.：%1", "タイトル：%1", "時間：%1", "アーティスト：%1", "アルバム：%1"};

// Fields are named by position, counted from 1 for the user: position 0 becomes "項目1". The file's
// own header, if it has one, is not consulted.
QString FieldName(int position)
{
    return QStringLiteral("項目%1").arg(position + 1);
}

} // namespace

VCL_DEFINE_CLASS(TfrmAlbumImportCSV, "TfrmAlbumImportCSV")

TfrmAlbumImportCSV::TfrmAlbumImportCSV(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmAlbumImportCSV"));
    SetCaption(QStringLiteral("CSVファイルからのインポート"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(560, 400);
    SetDialogFont(this);
    AddLabel(this, this, QStringLiteral("lblMessage"), QStringLiteral("アルバム情報をCSVファイルから取り込みます"),
             {10, 10});
    auto* tie = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbFields"),
                                                    QStringLiteral("項目の関連付け(&F)"), {10, 32, 540, 254});
    lbSource = AddControl<vcl::TListBox>(this, tie, QStringLiteral("lbSource"), {10, 40, 230, 160});
    lbSource->SetHint(QStringLiteral("アルバム情報の項目と関連付けたい項目を選んで下さい"));
    // The rows are drawn by DrawSource(), so that tied fields can stand out in bold.
    lbSource->SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
    lbSource->OnDrawItem = [this](vcl::TObject*, int index, const vcl::TRect& rect, vcl::TOwnerDrawState) {
        DrawSource(index, rect);
    };
    lbSource->OnClick = [this](vcl::TObject*) { UpdateButtons(); };
    AddLabel(this, tie, QStringLiteral("lblSource"), QStringLiteral("元ファイルの項目(&S)"), {10, 22}, lbSource);
    sbarLine = AddControl<vcl::TScrollBar>(this, tie, QStringLiteral("sbarLine"), {10, 206, 170, 18});
    sbarLine->setToolTip(QStringLiteral("左右に動かしてページを切り替えます"));
    sbarLine->SetLargeChange(10);
    // Another line is shown as the sample; the ties stay, as they refer to positions and not to
    // contents.
    sbarLine->OnChange = [this](vcl::TObject*) { RefreshView(); };
    lblRecNum = AddLabel(this, tie, QStringLiteral("lblRecNum"), QString(), {186, 208});
    btnTie = AddCaptionedControl<vcl::TBitBtn>(this, tie, QStringLiteral("btnTie"), QStringLiteral("→"),
                                               {250, 80, 40, 30});
    btnTie->setToolTip(QStringLiteral("選択された項目どうしを関連付けます"));
    btnTie->OnClick = [this](vcl::TObject*) { Tie(); };
    btnUntie = AddCaptionedControl<vcl::TBitBtn>(this, tie, QStringLiteral("btnUntie"), QStringLiteral("←"),
                                                 {250, 120, 40, 30});
    btnUntie->setToolTip(QStringLiteral("関連づけられた項目を解除します"));
    btnUntie->OnClick = [this](vcl::TObject*) { Untie(); };
    lbDest = AddControl<vcl::TListBox>(this, tie, QStringLiteral("lbDest"), {300, 40, 230, 160});
    lbDest->SetHint(QStringLiteral("元ファイルの項目と関連付けたい項目を選んで下さい"));
    lbDest->OnClick = [this](vcl::TObject*) { UpdateButtons(); };
    AddLabel(this, tie, QStringLiteral("lblDest"), QStringLiteral("アルバム情報の項目(&A)"), {300, 22}, lbDest);

    auto* file = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbFile"),
                                                     QStringLiteral("入力元CSVファイル"), {10, 292, 540, 56});
    edtFile = AddControl<vcl::TEdit>(this, file, QStringLiteral("edtFile"), {10, 22, 410, 22});
    edtFile->SetReadOnly(true);
    btnBrowse = AddCaptionedControl<vcl::TBitBtn>(this, file, QStringLiteral("btnBrowse"), QStringLiteral("参照(&R)..."),
                                                  {428, 20, 100, 26});
    btnBrowse->OnClick = [this](vcl::TObject*) { Browse(); };
    AddHelpButton(this, this, {10, 362, 92, 28});
    btnOk = AddOkButton(this, this, {358, 362, 92, 28});
    // Leaves the closing of the form to OkClick(), which runs the import first.
    btnOk->SetModalResult(vcl::mrNone);
    btnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    btnCancel = AddCancelButton(this, this, {458, 362, 92, 28});
    FNotifier = new TReadyNotifier(this);
    FNotifier->SetName(QStringLiteral("ReadyNotifier1"));
    // The file dialog opens by itself when the notifier fires, without a click on the browse
    // button.
    FNotifier->OnReady = [this](vcl::TObject*) { Browse(); };
    OnCreate = [this](vcl::TObject*) {
        // Brings the controls into their state for "no file yet": line selector hidden, OK
        // disabled.
        RefreshView();
        PrepareForm(this);
    };
}

void TfrmAlbumImportCSV::Browse()
{
    vcl::TOpenDialog dialog(nullptr);
    dialog.SetTitle(QStringLiteral("入力元CSVファイルの選択"));
    dialog.SetFilter(QStringLiteral("CSVファイル(*.csv)|*.csv|すべてのファイル(*.*)|*.*"));
    dialog.SetDefaultExt(QStringLiteral("csv"));
    dialog.SetOptions(dialog.Options() + vcl::TOpenOptions{vcl::TOpenOption::ofFileMustExist});
    dialog.SetFileName(edtFile->Text());
    if (dialog.Execute()) {
        edtFile->SetText(dialog.FileName());
        LoadFile(dialog.FileName());
        // A newly loaded file is shown from its first line.
        sbarLine->SetPosition(0);
    }
    // Needed besides the scroll bar's own event, which does not come when the position was 0
    // already.
    RefreshView();
}

void TfrmAlbumImportCSV::LoadFile(const QString& fileName)
{
    vcl::TStringList lines;
    try {
        lines.LoadFromFile(fileName);
    } catch (const vcl::Exception&) {
        // The lines of an earlier file are dropped as well, so OK is disabled instead of importing
        // data that no longer belongs to the name shown.
        FLines.clear();
        InformMessage(QStringLiteral("ファイルの読み込みに失敗しました"));
        return;
    }
    FLines.clear();
    for (int i = 0; i < lines.Count(); ++i)
        FLines << lines.Strings(i);
}

// Rebuilds everything visible from FLines and FMapping. It must run after each change to either,
// as the list boxes hold only formatted copies.
void TfrmAlbumImportCSV::RefreshView()
{
    const bool any = !FLines.isEmpty();
    for (QWidget* control : {static_cast<QWidget*>(lblRecNum), static_cast<QWidget*>(sbarLine)}) {
        control->setVisible(any);
        control->setEnabled(any);
    }
    // Has to be set before the position is read: after a change from 300 lines to 10, the maximum
    // of 9 keeps the position within FLines.
    sbarLine->SetMax(std::max(0, int(FLines.size()) - 1));
    // With no lines this is -1, which makes the label read "0/0" and skips the splitting below.
    const int shown = any ? sbarLine->Position() : -1;
    lblRecNum->SetCaption(QStringLiteral("%1/%2").arg(shown + 1).arg(FLines.size()));

    QStringList fields;
    if (shown >= 0)
        SplitCsvLine(fields, FLines.at(shown));
    // Clearing the list loses the selection, so it is saved and put back. If the new line has too
    // few fields for it, the first one is selected.
    const int source = lbSource->ItemIndex();
    lbSource->Items()->BeginUpdate();
    lbSource->Items()->Clear();
    for (qsizetype n = 0; n < fields.size(); ++n)
        lbSource->Items()->Add(QStringLiteral("%1：%2").arg(FieldName(int(n)), fields.at(n)));
    lbSource->Items()->EndUpdate();
    lbSource->SetItemIndex(source >= 0 && source < lbSource->Count() ? source : 0);

    const int dest = lbDest->ItemIndex();
    lbDest->Items()->BeginUpdate();
    lbDest->Items()->Clear();
    for (int kind = 0; kind < CsvKindCount; ++kind) {
        const int position = FMapping[size_t(kind)];
        // An untied field shows its caption with nothing after the colon.
        lbDest->Items()->Add(QString::fromUtf8(DestPatterns[kind]).arg(position < 0 ? QString() : FieldName(position)));
    }
    lbDest->Items()->EndUpdate();
    lbDest->SetItemIndex(dest >= 0 ? dest : 0);
    UpdateButtons();
}

// Enforces the rules for ties through the button states, which Tie(), Untie() and OkClick() then
// check.
void TfrmAlbumImportCSV::UpdateButtons()
{
    const int source = lbSource->ItemIndex();
    const int kind = lbDest->ItemIndex();
    // A source field may be tied to only one album field. With nothing selected, source is -1 and
    // may equal an untied entry, but the tie button is disabled in that case anyway.
    const bool sourceTied = std::find(FMapping.begin(), FMapping.end(), source) != FMapping.end();
    btnTie->setEnabled(source >= 0 && kind >= 0 && !sourceTied);
    // The index test must come first, as kind is -1 without a selection.
    btnUntie->setEnabled(kind >= 0 && FMapping[size_t(kind)] >= 0);
    const bool anyTied = std::any_of(FMapping.begin(), FMapping.end(), [](int position) { return position >= 0; });
    // One tie is enough to import; the other album fields may stay untied.
    btnOk->setEnabled(anyTied && !FLines.isEmpty());
    // The bold marks depend on FMapping, so the source list is repainted.
    lbSource->update();
}

void TfrmAlbumImportCSV::Tie()
{
    // An enabled button guarantees that both lists have a selection, which the indexing below
    // relies on.
    if (!btnTie->isEnabled())
        return;
    // With the third source field and the title selected, this sets FMapping[1] = 2. An earlier
    // tie of the same album field is replaced.
    FMapping[size_t(lbDest->ItemIndex())] = lbSource->ItemIndex();
    RefreshView();
}

void TfrmAlbumImportCSV::Untie()
{
    if (!btnUntie->isEnabled())
        return;
    // Frees the source field as well, so it can be tied to another album field.
    FMapping[size_t(lbDest->ItemIndex())] = -1;
    RefreshView();
}

void TfrmAlbumImportCSV::DrawSource(int index, const vcl::TRect& rect)
{
    vcl::TCanvas& canvas = *lbSource->Canvas();
    // Row numbers can be compared with FMapping directly, because RefreshView() adds the fields in
    // their order in the line.
    const bool tied = std::find(FMapping.begin(), FMapping.end(), index) != FMapping.end();
    vcl::TFontStyles style = canvas.Font()->Style();
    if (tied)
        style.Include(vcl::TFontStyle::fsBold);
    canvas.Font()->SetStyle(style);
    canvas.TextRect(rect, rect.Left + 2, rect.Top, lbSource->Items()->Strings(index));
}

void TfrmAlbumImportCSV::OkClick()
{
    if (!btnOk->isEnabled())
        return;
    TfrmCsvProgress progress(this);
    progress.AfterConstruction();
    progress.SetExportMode(false);
    progress.Action = [this](TfrmCsvProgress& running) { Import(running); };
    progress.ShowModal();
    // Tells the caller to refresh: the editor jumps to the first album only on mrOk.
    SetModalResult(vcl::mrOk);
}

void TfrmAlbumImportCSV::Import(TfrmCsvProgress& progress)
{
    progress.Succeeded = false;
    // The last line index, matching the line numbers reported below: 12 lines give 11. OkClick()
    // has made sure there is at least one line.
    progress.SetMax(int(FLines.size()) - 1);
    // Albums are handed over one at a time and appended, so those already in the list stay in
    // front. The second callback only moves the progress bar.
    ImportCsvLines(
        FLines, FMapping, [this](const TAlbumInfo& album) { FAlbums->StoreAlbum(album, -1); },
        [&progress](int line) { progress.SetPosition(line); });
    // Reached only when ImportCsvLines() has returned normally.
    progress.Succeeded = true;
}
