/*
 * Edits one album at a time on a working copy, FAlbum, while FAlbums holds the stored ones and
 * CurrentAlbum says which of them is shown. ShowAlbum copies from the store into FAlbum and the
 * controls; the edit boxes and the grid write changes back into FAlbum; CommitAlbum puts it into
 * the store when it differs. Whatever changes CurrentAlbum must therefore commit first or know
 * that the working copy is already dealt with. Construction opens the store, then makes the
 * actions, then the controls that link to them, and leaves the first display to OnCreate.
 */
#include "albums/FAlbumData.h"

#include "albums/AlbumFormParts.h"
#include "albums/FSelectAlbumInfo.h"

#include "controls/UEnvIniFile.h"
#include "controls/UFramedSpeedButton.h"
#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"
#include "platform/core/NativePath.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/DrawGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SpeedButton.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Zero-based and kept after a form is gone, so the next editor opens on the same album. It may be
// out of range until ShowAlbum clamps it.
int CurrentAlbum = 0;

const QString StoreFileName = QStringLiteral("$(UserPreferenceFolder)Albums.dat");

} // namespace

VCL_DEFINE_CLASS(TfrmAlbumData, "TfrmAlbumData")

int TfrmAlbumData::CurrentIndex()
{
    return CurrentAlbum;
}

// The store is opened before anything is built.
TfrmAlbumData::TfrmAlbumData(vcl::TComponent* owner) : vcl::TForm(owner), FAlbum(std::make_unique<TAlbumInfo>())
{
    const QString fileName = ExpandMacroString(StoreFileName);
    QDir().mkpath(QFileInfo(vcl::ToNativePath(fileName)).path());
    FAlbums = std::make_unique<TAlbums>(fileName, false);
    if (FAlbums->DamagedCount() > 0)
        InformMessage(QStringLiteral("読み込めないアルバム情報（%1件）を別の場所に移しました").arg(FAlbums->DamagedCount()));
    // Keeps at least one album in the store. ShowAlbum clamps to 0 up to count - 1, and with a
    // count of 0 the upper bound would lie below the lower one, which std::clamp does not allow.
    if (FAlbums->GetCount() == 0)
        FAlbums->StoreAlbum(TAlbumInfo(), -1);

    SetName(QStringLiteral("frmAlbumData"));
    SetCaption(QStringLiteral("アルバム情報"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setMinimumSize(600, 420);
    resize(640, 460);
    SetDialogFont(this);
    // The actions come first because BuildControls links buttons and menu items to them. Their
    // handlers mention grdTrack, but read it only when they run.
    BuildActions();
    BuildControls();
    // CommitAlbum compares before it stores, so closing after OkClick writes again only if the
    // album differs.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { CommitAlbum(); };
    OnCreate = [this](vcl::TObject*) { FormCreate(); };
}

TfrmAlbumData::~TfrmAlbumData()
{
    // Null when OnCreate never ran; no bounds were read then, and none are written.
    if (FPlacement)
        FPlacement->WriteFormBounds(this);
}

void TfrmAlbumData::BuildActions()
{
    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    const QString records = QStringLiteral("レコード編集");
    const QString imports = QStringLiteral("一括取込");
    const QString extras = QStringLiteral("拡張機能");
    const QString tracks = QStringLiteral("トラック編集");
    const auto add = [this](const char* name, const QString& category, const char* caption, const char* hint) {
        return AddAction(this, ActionList1, QString::fromLatin1(name), category, QString::fromUtf8(caption),
                         QString::fromUtf8(hint));
    };
    actNewRecord = add("actNewRecord", records, "アルバム追加", "新しいアルバムを追加します");
    actDeleteAlbum = add("actDeleteAlbum", records, "アルバム削除", "現在編集中のアルバムを削除します");
    actSearch = add("actSearch", records, "検索", "キーワードを指定しアルバムを検索します");
    // The music-disc plug-ins bring the import and the registration; without them both stay disabled.
    actImportFromCD = add("actImportFromCD", imports, "音楽CD情報", "音楽CDから曲名情報を取り込みます");
    actGetFolder = add("actGetFolder", imports, "フォルダ", "指定されたフォルダのファイルから音楽情報を取り込みます");
    actSubmitCDDB = add("actSubmitCDDB", imports, "CDDB登録", "現在編集しているアルバム情報をCDDBに登録します");
    actImportPlayList = add("actImportPlayList", extras, "MP3プレイリストからのインポート(&P)...", "");
    actImportCSV = add("actImportCSV", extras, "CSVファイルからのインポート(&I)...", "");
    actExportCSV = add("actExportCSV", extras, "CSVファイルへのエクスポート(&X)...", "");
    actTrackInsert = add("actTrackInsert", tracks, "トラック挿入", "選択されている場所にトラックを追加します");
    actTrackDelete = add("actTrackDelete", tracks, "トラック削除", "選択されているトラックを削除します");
    actMoveUp = add("actMoveUp", tracks, "上へ移動", "選択されたトラックを上へ１つ移動します");
    actMoveDown = add("actMoveDown", tracks, "下へ移動", "選択されたトラックを下へ１つ移動します");
    actCharReplace = add("actCharReplace", tracks, "文字置換え", "文字列を指定して置換えします");

    actNewRecord->OnExecute = [this](vcl::TObject*) { NewRecord(); };
    actDeleteAlbum->OnExecute = [this](vcl::TObject*) { DeleteAlbum(); };
    actSearch->OnExecute = [this](vcl::TObject*) { Search(); };
    actGetFolder->OnExecute = [this](vcl::TObject*) { GetFolder(); };
    actImportPlayList->OnExecute = [this](vcl::TObject*) { ImportPlayList(); };
    actImportCSV->OnExecute = [this](vcl::TObject*) { ImportCSV(); };
    actExportCSV->OnExecute = [this](vcl::TObject*) { ExportCSV(); };
    actImportFromCD->OnExecute = [this](vcl::TObject*) { ImportFromCD(); };
    actSubmitCDDB->OnExecute = [this](vcl::TObject*) { SubmitCDDB(); };
    actTrackInsert->OnExecute = [this](vcl::TObject*) { TrackInsert(); };
    actTrackDelete->OnExecute = [this](vcl::TObject*) { TrackDelete(); };
    actMoveUp->OnExecute = [this](vcl::TObject*) { MoveTrack(-1); };
    actMoveDown->OnExecute = [this](vcl::TObject*) { MoveTrack(1); };
    actCharReplace->OnExecute = [this](vcl::TObject*) { CharReplace(); };
    // Row 0 is the heading, so tracks occupy rows 1 to TrackCount. With 5 tracks, insert and
    // delete work on rows 1 to 5, move up on 2 to 5 and move down on 1 to 4. With no tracks the
    // upper limit is 0 or less and all four are disabled.
    const auto trackRowUpdate = [this](vcl::TAction* action, int first, int lastFromEnd) {
        // Captures by value, since action, first and lastFromEnd are gone when the update runs.
        action->OnUpdate = [this, action, first, lastFromEnd](vcl::TObject*) {
            const int row = grdTrack->Row();
            action->SetEnabled(row >= first && row <= FAlbum->TrackCount() - lastFromEnd);
        };
    };
    trackRowUpdate(actTrackInsert, 1, 0);
    trackRowUpdate(actTrackDelete, 1, 0);
    trackRowUpdate(actMoveUp, 2, 0);
    trackRowUpdate(actMoveDown, 1, 1);
    actCharReplace->OnUpdate = [this](vcl::TObject*) { actCharReplace->SetEnabled(FAlbum->TrackCount() > 0); };
}

void TfrmAlbumData::BuildControls()
{
    edtTitle = AddControl<vcl::TEdit>(this, this, QStringLiteral("edtTitle"), {90, 10, 300, 22});
    // Each change goes straight into the working copy, so CommitAlbum need not read the edit
    // boxes.
    edtTitle->OnChange = [this](vcl::TObject*) { FAlbum->SetTitle(edtTitle->Text()); };
    AddLabel(this, this, QStringLiteral("lblTitle"), QStringLiteral("タイトル"), {10, 14}, edtTitle);
    edtArtist = AddControl<vcl::TEdit>(this, this, QStringLiteral("edtArtist"), {90, 38, 300, 22});
    edtArtist->OnChange = [this](vcl::TObject*) { FAlbum->SetArtist(edtArtist->Text()); };
    AddLabel(this, this, QStringLiteral("lblArtist"), QStringLiteral("アーティスト"), {10, 42}, edtArtist);

    const auto speedButton = [this](const char* name, vcl::TAction* action) {
        // The position here is provisional; LayOutControls gives the final one.
        auto* button = AddControl<vcl::TSpeedButton>(this, this, QString::fromLatin1(name), {0, 0, 80, 24});
        vcl::SetSpeedButtonAction(button, action);
        return button;
    };
    btnSearch = speedButton("btnSearch", actSearch);
    btnNewRecord = speedButton("btnNewRecord", actNewRecord);
    btnDeleteAlbum = speedButton("btnDeleteAlbum", actDeleteAlbum);
    btnTrackInsert = speedButton("btnTrackInsert", actTrackInsert);
    btnTrackDelete = speedButton("btnTrackDelete", actTrackDelete);
    btnMoveUp = speedButton("btnMoveUp", actMoveUp);
    btnMoveDown = speedButton("btnMoveDown", actMoveDown);
    btnCharReplace = speedButton("btnCharReplace", actCharReplace);

    pnlGrid = AddPlainPanel(this, this, QStringLiteral("pnlGrid"), {10, 96, 620, 250});
    grdTrack = AddControl<vcl::TDrawGrid>(this, pnlGrid, QStringLiteral("grdTrack"), {0, 0, 620, 250});
    grdTrack->SetColCount(5);
    grdTrack->SetFixedCols(1);
    grdTrack->SetFixedRows(1);
    grdTrack->SetDefaultRowHeight(20);
    grdTrack->SetGridLineWidth(0);
    // With default drawing off, DrawCell has to paint the cells, the heading and the selection
    // included.
    grdTrack->SetDefaultDrawing(false);
    grdTrack->SetOptions(vcl::TGridOptions{vcl::TGridOption::goEditing, vcl::TGridOption::goThumbTracking});
    grdTrack->OnDrawCell = [this](vcl::TObject*, int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) {
        DrawCell(col, row, rect, state.Contains(vcl::TGridDrawStateFlag::gdSelected),
                 state.Contains(vcl::TGridDrawStateFlag::gdFixed));
    };
    // The grid gets its text for editing from CellText and returns it through SetCellText, so the
    // track data stays in FAlbum.
    grdTrack->OnGetEditText = [this](vcl::TObject*, int col, int row, QString& value) { value = CellText(col, row); };
    grdTrack->OnSetEditText = [this](vcl::TObject*, int col, int row, const QString& value) {
        SetCellText(col, row, value);
    };

    sbarRecNo = AddControl<vcl::TScrollBar>(this, this, QStringLiteral("sbarRecNo"), {10, 352, 520, 18});
    sbarRecNo->setToolTip(QStringLiteral("編集したいアルバムのページを切り替えます"));
    sbarRecNo->SetLargeChange(10);
    sbarRecNo->OnChange = [this](vcl::TObject*) {
        // ShowAlbum moves the bar itself. Without this test that move would call GoToAlbum again
        // from inside ShowAlbum.
        if (!FUpdating)
            GoToAlbum(sbarRecNo->Position());
    };
    lblRecNum = AddLabel(this, this, QStringLiteral("lblRecNum"), QString(), {540, 354});

    const auto bitButton = [this](const char* name, const char* caption, const char* hint) {
        auto* button = AddCaptionedControl<vcl::TBitBtn>(this, this, QString::fromLatin1(name),
                                                         QString::fromUtf8(caption), {0, 0, 92, 28});
        button->setToolTip(QString::fromUtf8(hint));
        return button;
    };
    btnImportCD = bitButton("btnImportCD", "音楽CD", "音楽CDから曲名情報を取り込みます");
    vcl::SetBitBtnAction(btnImportCD, actImportFromCD);
    // Set again after the link, because the action has the longer caption "音楽CD情報".
    btnImportCD->SetCaption(QStringLiteral("音楽CD"));
    btnFolder = bitButton("btnFolder", "フォルダ", "指定されたフォルダのファイルから音楽情報を取り込みます");
    vcl::SetBitBtnAction(btnFolder, actGetFolder);
    btnSubmitCDDB = bitButton("btnSubmitCDDB", "CDDB登録", "現在編集しているアルバム情報をCDDBに登録します");
    vcl::SetBitBtnAction(btnSubmitCDDB, actSubmitCDDB);
    btnExtra = bitButton("btnExtra", "拡張機能▼", "CSVファイルからのインポートなどの機能が選べます");
    btnExtra->OnClick = [this](vcl::TObject*) { PopupExtra(); };

    pmExtra = new vcl::TPopupMenu(this);
    pmExtra->SetName(QStringLiteral("pmExtra"));
    const auto menuItem = [this](const char* name, vcl::TAction* action, const char* caption) {
        auto* item = new vcl::TMenuItem(this);
        item->SetName(QString::fromLatin1(name));
        pmExtra->Items()->Add(item);
        // No action means a separator: a menu item captioned "-" is drawn as a line, and the
        // caption argument is ignored.
        if (action) {
            vcl::SetMenuItemAction(item, action);
            item->SetCaption(QString::fromUtf8(caption));
        } else {
            item->SetCaption(QStringLiteral("-"));
        }
    };
    menuItem("mnuImportPlayList", actImportPlayList, "プレイリストからのインポート(&P)...");
    menuItem("mnuImportCSV", actImportCSV, "CSVファイルからのインポート(&I)...");
    menuItem("mnuSeparator", nullptr, "");
    menuItem("mnuExportCSV", actExportCSV, "CSVファイルへのエクスポート(&X)...");

    btnHelp = AddHelpButton(this, this, {10, 420, 92, 28});
    btnOk = AddOkButton(this, this, {0, 0, 92, 28});
    // AddOkButton gives the button a modal result that would close the form on any click. Without
    // it OkClick decides, and cancelling the second dialog can leave the editor open.
    btnOk->SetModalResult(vcl::mrNone);
    btnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    btnCancel = AddCancelButton(this, this, {0, 0, 92, 28});
    LayOutControls();
}

// Places everything from the current client size. At 640 by 460 the grid is 620 by 280 and ends at
// y 376, the scroll bar starts at 380 and the bottom row at 410. The top rows keep their height,
// so extra height goes to the grid and extra width to the edits, the grid and the scroll bar.
void TfrmAlbumData::LayOutControls()
{
    const int w = width();
    const int h = height();
    edtTitle->setGeometry(90, 10, w - 90 - 280, 22);
    edtArtist->setGeometry(90, 38, w - 90 - 280, 22);
    btnSearch->setGeometry(w - 262, 10, 80, 24);
    btnNewRecord->setGeometry(w - 176, 10, 80, 24);
    btnDeleteAlbum->setGeometry(w - 90, 10, 80, 24);
    vcl::TSpeedButton* tracks[] = {btnTrackInsert, btnTrackDelete, btnMoveUp, btnMoveDown, btnCharReplace};
    for (int i = 0; i < 5; ++i)
        tracks[i]->setGeometry(10 + 86 * i, 68, 80, 24);
    pnlGrid->setGeometry(10, 96, w - 20, h - 96 - 84);
    grdTrack->setGeometry(0, 0, pnlGrid->width(), pnlGrid->height());
    sbarRecNo->setGeometry(10, h - 80, w - 120, 18);
    lblRecNum->setGeometry(w - 100, h - 78, 90, 16);
    // The help button sits on its own panel, so the panel takes the place in the row and the
    // button is then fitted inside it.
    QWidget* bottom[] = {btnHelp->parentWidget(), btnImportCD, btnFolder, btnSubmitCDDB, btnExtra};
    for (int i = 0; i < 5; ++i)
        bottom[i]->setGeometry(10 + 84 * i, h - 50, 80, 28);
    btnHelp->setGeometry(0, 0, 80, 28);
    btnOk->setGeometry(w - 176, h - 50, 80, 28);
    btnCancel->setGeometry(w - 92, h - 50, 82, 28);
}

void TfrmAlbumData::resizeEvent(QResizeEvent* event)
{
    vcl::TForm::resizeEvent(event);
    // A resize can arrive while the constructor is still setting the size. btnCancel is the last
    // control made, so once it is set the others exist too.
    if (!btnCancel)
        return;
    LayOutControls();
    RefreshGrid();
}

void TfrmAlbumData::FormCreate()
{
    // From here on the destructor has somewhere to write the bounds, under the same section they
    // are read from.
    FPlacement = std::make_unique<TEnvIniIO>(QStringLiteral("AlbumsInfo"));
    FPlacement->ReadFormBounds(this);
    ShowAlbum();
    PrepareForm(this);
    AttachHelpButton(this);
}

void TfrmAlbumData::ShowAlbum()
{
    // Brings a stale position back into range: 7 with 5 albums becomes 4, the last one.
    CurrentAlbum = std::clamp(CurrentAlbum, 0, FAlbums->GetCount() - 1);
    // This comes before the edits are filled. Should SetText fire OnChange, the handler only
    // writes the same text back into FAlbum.
    FAlbum->Assign(FAlbums->GetAlbum(CurrentAlbum));
    edtTitle->SetText(FAlbum->Title());
    edtArtist->SetText(FAlbum->Artist());
    FUpdating = true;
    if (sbarRecNo->Max() != FAlbums->GetCount() - 1) {
        // The position is lowered before the maximum, so it never lies above it. Going from 10
        // albums to 5 with the bar at 9, it moves to 4 and then the maximum becomes 4. A larger
        // maximum is likewise set before the new position, which could be beyond the old one.
        if (sbarRecNo->Position() > FAlbums->GetCount() - 1)
            sbarRecNo->SetPosition(FAlbums->GetCount() - 1);
        sbarRecNo->SetMax(FAlbums->GetCount() - 1);
    }
    sbarRecNo->SetPosition(CurrentAlbum);
    FUpdating = false;
    lblRecNum->SetCaption(QStringLiteral("%1/%2").arg(CurrentAlbum + 1).arg(FAlbums->GetCount()));
    RefreshGrid();
}

void TfrmAlbumData::CommitAlbum()
{
    // Ends cell editing before the comparison, so that text still in the cell editor can reach
    // FAlbum through OnSetEditText.
    grdTrack->SetEditorMode(false);
    if (!FAlbum->IsSame(*FAlbums->GetAlbum(CurrentAlbum)))
        FAlbums->StoreAlbum(*FAlbum, CurrentAlbum);
}

void TfrmAlbumData::GoToAlbum(int index)
{
    // Must run while CurrentAlbum still names the old album. After the change the working copy
    // would be stored over the album being opened.
    CommitAlbum();
    ShowAlbumAt(index);
}

void TfrmAlbumData::ShowAlbumAt(int index)
{
    // Any index will do, as ShowAlbum clamps it.
    CurrentAlbum = index;
    ShowAlbum();
}

void TfrmAlbumData::OkClick()
{
    // The album is stored before the second dialog opens, so cancelling that dialog does not undo
    // the edits.
    CommitAlbum();
    if (AlbumOnly) {
        SetModalResult(vcl::mrOk);
        return;
    }
    auto* dialog = new TfrmSelectAlbumInfo(this);
    // Frees the dialog on each return. Owned by the form alone, one more would stay in memory for
    // every press of OK until the editor itself is destroyed.
    const std::unique_ptr<TfrmSelectAlbumInfo> owned(dialog);
    // C++ does not call this after new, so it is done by hand before the dialog is given its
    // album.
    dialog->AfterConstruction();
    dialog->SetAlbum(*FAlbum);
    // Leaves the editor open with its modal result unset and FTextLines as it was.
    if (dialog->ShowModal() != vcl::mrOk)
        return;
    FTextLines = dialog->Lines();
    SetModalResult(vcl::mrOk);
}
