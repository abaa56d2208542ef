/*
 * Turns albums into CSV rows, shows them as a preview and writes them to a file. The preview and
 * the export both take their rows from CsvAlbumRows() with the same options, so what is shown is
 * what gets written. The caller has to pass the list with SetAlbums() and then the index with
 * SetCurrent() before showing the form. Controls feed FOptions and the remembered choices, and
 * each change leads to UpdatePreview(), which also decides which buttons are enabled. OK opens the
 * file and lets a modal progress form run Export().
 */
#include "albums/FAlbumExportCSV.h"

#include "albums/AlbumFormParts.h"
#include "albums/FCsvProgress.h"
#include "albums/UAlbumInfo.h"

#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"
#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ScrollBar.h"

#include <QSaveFile>

#include <array>

namespace {

// The choices that outlast one opening of the form. The column order is not among them, so a new
// form starts with the default order of its own FOptions.
struct TRemembered {
    QString FileName;
    // Indexed by column kind and not by list row, so it stays right after columns have been moved.
    std::array<bool, CsvKindCount> Enabled{true, true, true, true, true};
    bool FieldNames = true;
    bool AlbumRow = true;
    bool AllAlbums = false;
};

TRemembered& Remembered()
{
    // One instance for all forms, created on first use and kept until the program ends; nothing
    // here saves it beyond that.
    static TRemembered remembered;
    return remembered;
}

// Indexed by column kind, in the same order as the Enabled flags.
const char* const KindNames[] = {"No.", "タイトル", "時間", "アーティスト", "アルバム"};

vcl::TCheckBox* AddOption(vcl::TComponent* owner, QWidget* parent, const char* name, const char* caption, int top,
                          bool checked)
{
    auto* box = AddCaptionedControl<vcl::TCheckBox>(owner, parent, QString::fromLatin1(name),
                                                    QString::fromUtf8(caption), {10, top, 250, 20});
    box->SetChecked(checked);
    return box;
}

} // namespace

VCL_DEFINE_CLASS(TfrmAlbumExportCSV, "TfrmAlbumExportCSV")

TfrmAlbumExportCSV::TfrmAlbumExportCSV(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmAlbumExportCSV"));
    SetCaption(QStringLiteral("CSVファイルへのエクスポート"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(560, 420);
    SetDialogFont(this);
    AddLabel(this, this, QStringLiteral("lblMessage"), QStringLiteral("アルバム情報をCSVファイルへ出力します"), {10, 10});

    auto* fields = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbFields"),
                                                       QStringLiteral("出力する項目(&F)"), {10, 32, 270, 250});
    clbFields = AddControl<vcl::TCheckListBox>(this, fields, QStringLiteral("clbFields"), {10, 20, 200, 100});
    clbFields->SetHint(QStringLiteral("出力したい項目にチェックをつけて下さい"));
    // The list is filled in kind order, so row and kind are the same number here. Once columns
    // have been moved, only FOptions.Order links the two.
    for (int kind = 0; kind < CsvKindCount; ++kind) {
        clbFields->Items()->Add(QString::fromUtf8(KindNames[kind]));
        clbFields->SetChecked(kind, Remembered().Enabled[size_t(kind)]);
        FOptions.Enabled[size_t(kind)] = Remembered().Enabled[size_t(kind)];
    }
    // A changed check mark alters the output and needs a new preview, while a changed selection
    // affects only the up and down buttons.
    clbFields->OnClickCheck = [this](vcl::TObject*) { CheckClick(); };
    clbFields->OnClick = [this](vcl::TObject*) { UpdateControls(); };
    btnUp = AddCaptionedControl<vcl::TBitBtn>(this, fields, QStringLiteral("btnUp"), QStringLiteral("▲"),
                                              {218, 20, 40, 40});
    btnUp->setToolTip(QStringLiteral("選択されている項目を１つ上に移動します"));
    btnUp->OnClick = [this](vcl::TObject*) { MoveField(-1); };
    btnDown = AddCaptionedControl<vcl::TBitBtn>(this, fields, QStringLiteral("btnDown"), QStringLiteral("▼"),
                                                {218, 80, 40, 40});
    btnDown->setToolTip(QStringLiteral("選択されている項目を１つ下に移動します"));
    btnDown->OnClick = [this](vcl::TObject*) { MoveField(1); };
    AddLabel(this, fields, QStringLiteral("lblOptions"), QStringLiteral("---オプション---"), {10, 130});
    cbFieldNames = AddOption(this, fields, "cbFieldNames", "1レコード目に項目名を付ける(&I)", 150,
                             Remembered().FieldNames);
    cbAlbumRow = AddOption(this, fields, "cbAlbumRow", "アルバムタイトルを出力する(&T)", 174, Remembered().AlbumRow);
    cbAllAlbums = AddOption(this, fields, "cbAllAlbums", "すべてのアルバムを出力する(&A)", 198, Remembered().AllAlbums);
    // Attached only after all three boxes exist and hold their remembered state, because
    // OptionClick() reads all three and writes them back to the remembered choices.
    for (vcl::TCheckBox* box : {cbFieldNames, cbAlbumRow, cbAllAlbums})
        box->OnClick = [this](vcl::TObject*) { OptionClick(); };

    auto* file = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbFile"),
                                                     QStringLiteral("出力先のファイル(&D)"), {10, 290, 540, 56});
    edtFile = AddControl<vcl::TEdit>(this, file, QStringLiteral("edtFile"), {10, 22, 410, 22});
    edtFile->SetReadOnly(true);
    edtFile->SetHint(QStringLiteral("出力先のCSVファイルを指定します"));
    edtFile->SetText(Remembered().FileName);
    btnBrowse = AddCaptionedControl<vcl::TBitBtn>(this, file, QStringLiteral("btnBrowse"), QStringLiteral("参照(&R)..."),
                                                  {428, 20, 100, 26});
    btnBrowse->OnClick = [this](vcl::TObject*) { Browse(); };

    memPreview = AddControl<vcl::TMemo>(this, this, QStringLiteral("memPreview"), {290, 52, 260, 204});
    memPreview->SetReadOnly(true);
    memPreview->SetWordWrap(false);
    memPreview->SetScrollBars(vcl::TScrollStyle::ssBoth);
    memPreview->SetHint(QStringLiteral("CSVファイルの出力イメージが表示されます"));
    AddLabel(this, this, QStringLiteral("lblPreview"), QStringLiteral("出力イメージ(&S)"), {290, 34}, memPreview);
    sbarPreview = AddControl<vcl::TScrollBar>(this, this, QStringLiteral("sbarPreview"), {290, 262, 180, 18});
    sbarPreview->SetLargeChange(10);
    sbarPreview->OnChange = [this](vcl::TObject*) { UpdatePreview(); };
    lblRecNum = AddLabel(this, this, QStringLiteral("lblRecNum"), QString(), {480, 264});

    btnOk = AddOkButton(this, this, {358, 380, 92, 28});
    // Keeps the button from closing the form by itself; OkClick() sets the result once the export
    // has run.
    btnOk->SetModalResult(vcl::mrNone);
    btnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    btnCancel = AddCancelButton(this, this, {458, 380, 92, 28});
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

// Only the pointer is kept, so the list must outlive the form.
void TfrmAlbumExportCSV::SetAlbums(TAlbums* albums)
{
    FAlbums = albums;
    // Positions are album indexes, 0 to count - 1; max() keeps the range valid for an empty list.
    sbarPreview->SetMax(std::max(0, albums->GetCount() - 1));
}

void TfrmAlbumExportCSV::SetCurrent(int index)
{
    FCurrent = index;
    sbarPreview->SetPosition(index);
    // Called directly because the scroll bar reports changes only, and the position may already be
    // the one asked for.
    UpdatePreview();
}

void TfrmAlbumExportCSV::CheckClick()
{
    for (int row = 0; row < CsvKindCount; ++row) {
        // Translates the list row into its kind. If the title column was moved to the top, row 0
        // stands for kind 1, and its mark must go to Enabled[1].
        const int kind = FOptions.Order.at(row).toInt();
        FOptions.Enabled[size_t(kind)] = clbFields->Checked(row);
        Remembered().Enabled[size_t(kind)] = clbFields->Checked(row);
    }
    UpdatePreview();
}

// Swaps the selected column with its neighbor, by -1 for up and 1 for down. With no selection, or
// at either end of the list, nothing happens.
void TfrmAlbumExportCSV::MoveField(int by)
{
    const int from = clbFields->ItemIndex();
    const int to = from + by;
    if (from < 0 || to < 0 || to >= CsvKindCount)
        return;
    // Check marks, captions and FOptions.Order must all be swapped together, or rows and kinds
    // fall out of step. FOptions.Enabled needs no change, as it goes by kind.
    const bool checked = clbFields->Checked(from);
    clbFields->SetChecked(from, clbFields->Checked(to));
    clbFields->SetChecked(to, checked);
    clbFields->Items()->Exchange(from, to);
    FOptions.Order.swapItemsAt(from, to);
    // Keeps the moved column selected, so repeated clicks carry it further.
    clbFields->SetItemIndex(to);
    UpdatePreview();
}

void TfrmAlbumExportCSV::OptionClick()
{
    Remembered().FieldNames = cbFieldNames->Checked();
    Remembered().AlbumRow = cbAlbumRow->Checked();
    Remembered().AllAlbums = cbAllAlbums->Checked();
    // A single-album export writes FCurrent, so the preview must return to it from wherever it was
    // scrolled.
    if (!cbAllAlbums->Checked())
        sbarPreview->SetPosition(FCurrent);
    UpdatePreview();
}

void TfrmAlbumExportCSV::Browse()
{
    vcl::TSaveDialog dialog(nullptr);
    dialog.SetTitle(QStringLiteral("CSV出力先ファイルの選択"));
    dialog.SetFilter(QStringLiteral("CSVファイル(*.csv)|*.csv|すべてのファイル(*.*)|*.*"));
    dialog.SetDefaultExt(QStringLiteral("csv"));
    dialog.SetOptions(dialog.Options() +
                      vcl::TOpenOptions{vcl::TOpenOption::ofOverwritePrompt, vcl::TOpenOption::ofPathMustExist});
    dialog.SetFileName(Remembered().FileName);
    if (!dialog.Execute())
        return;
    // Remembered as soon as it is chosen, so it is offered again even if this form is cancelled.
    Remembered().FileName = dialog.FileName();
    edtFile->SetText(dialog.FileName());
    UpdateControls();
}

void TfrmAlbumExportCSV::UpdateControls()
{
    bool anyChecked = false;
    for (int row = 0; row < CsvKindCount; ++row)
        anyChecked = anyChecked || clbFields->Checked(row);
    // An export needs a target file and at least one column.
    btnOk->setEnabled(!edtFile->Text().isEmpty() && anyChecked);
    const int selected = clbFields->ItemIndex();
    btnUp->setEnabled(selected > 0);
    // With five columns, rows 0 to 3 can move down and rows 1 to 4 can move up.
    btnDown->setEnabled(selected >= 0 && selected < CsvKindCount - 1);
}

void TfrmAlbumExportCSV::UpdatePreview()
{
    UpdateControls();
    // Controls can trigger this before SetAlbums() has been called.
    if (!FAlbums)
        return;
    // Scrolling through albums makes sense only when all of them are exported.
    sbarPreview->setEnabled(cbAllAlbums->Checked());
    const int shown = sbarPreview->Position();
    // Positions count from 0 and the label from 1: position 0 of 12 albums reads "1/12".
    lblRecNum->SetCaption(QStringLiteral("%1/%2").arg(shown + 1).arg(FAlbums->GetCount()));
    memPreview->Lines()->Clear();
    if (shown < 0 || shown >= FAlbums->GetCount())
        return;
    for (const QString& row : CsvAlbumRows(*FAlbums, shown, FOptions, cbFieldNames->Checked(), cbAlbumRow->Checked()))
        memPreview->Lines()->Add(row);
}

void TfrmAlbumExportCSV::OkClick()
{
    QSaveFile file(vcl::ToNativePath(edtFile->Text()));
    if (!file.open(QIODevice::WriteOnly)) {
        InformMessage(QStringLiteral("ファイルの作成に失敗しました"));
        SetModalResult(vcl::mrOk);
        return;
    }
    TfrmCsvProgress progress(this);
    progress.AfterConstruction();
    progress.SetExportMode(true);
    // Capturing the local file by reference works because ShowModal() returns only after the
    // progress form is done, while the file still exists.
    progress.Action = [this, &file](TfrmCsvProgress& running) { Export(running, file); };
    progress.ShowModal();
    SetModalResult(vcl::mrOk);
}

void TfrmAlbumExportCSV::Export(TfrmCsvProgress& progress, QSaveFile& file)
{
    // Every early return below thus counts as a failure without further code.
    progress.Succeeded = false;
    // For a single album, first and last are equal and the progress range is 0; for 12 albums they
    // are 0 and 11.
    const int first = cbAllAlbums->Checked() ? 0 : FCurrent;
    const int last = cbAllAlbums->Checked() ? FAlbums->GetCount() - 1 : FCurrent;
    progress.SetMax(last - first);
    for (int index = first; index <= last; ++index) {
        progress.SetPosition(index - first);
        QString text;
        for (const QString& row :
             CsvAlbumRows(*FAlbums, index, FOptions, cbFieldNames->Checked(), cbAlbumRow->Checked()))
            text += row + QStringLiteral("\r\n");
        // The size is checked on the encoded bytes, since the number of characters differs from it
        // once the text holds Japanese.
        const QByteArray bytes = vcl::ToCp932(text);
        // Returning without commit() makes QSaveFile drop the partial data, so a file already at
        // the target keeps its contents.
        if (file.write(bytes) != bytes.size())
            return;
    }
    // A write the disk refused may show only when the buffer goes out, and the commit
    // would take the part written for the whole.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return;
    }
    // Only here does the new content take the target's place, and this step can still fail, so its
    // result decides the success.
    progress.Succeeded = file.commit();
}
