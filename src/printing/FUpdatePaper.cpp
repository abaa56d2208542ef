/*
 * Runs the paper update dialog as two flows that end in the same message and modal result. On the
 * Internet side the current page of nbInternet is the state: ConnectClick reads it to choose
 * between Connect, which asks for the version, and Download, which fetches the package and hands
 * it to MergeDownloaded. On the manual side BrowseClick puts the chosen file, unpacked if need be,
 * into a temporary one, which ManualUpdateClick merges. FTransferring and FMerging tell the event
 * handlers what is under way; scope guards clear FMerging on success and exception alike.
 */
#include "printing/FUpdatePaper.h"

#include "printing/UPPRDownload.h"

#include "document/papers/PaperPackages.h"
#include "document/papers/UPapers.h"

#include "controls/FInternetEnvironment.h"
#include "controls/FormParts.h"
#include "controls/UFramedSpeedButton.h"
#include "controls/UMiscUtils.h"

#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"
#include "foundation/UZLIB.h"

#include "platform/core/NativePath.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RadioButton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

#include <cmath>

namespace {

// The values are page indices of nbUpdate, so their order has to match the page names
// "Internet,Manual" set in the constructor.
enum TSide { sdInternet, sdManual };
constexpr int DefaultProxyPort = 80;

const QString ConnectCaption = QStringLiteral("接続");
const QString UpdateCaption = QStringLiteral("更新");
const QString ReconnectCaption = QStringLiteral("再接続");
// The first caption of pnlFinish. MergeDownloaded replaces it only after a complete merge, so a
// missing file or an exception reaches the finish page with this text still in place.
const QString FinishError = QStringLiteral("更新の途中でエラーが発生しました");
const QString Succeeded = QStringLiteral("用紙情報のアップデートが正常に終了しました。");

vcl::TPanel* AddTextPanel(vcl::TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                          const QRect& bounds)
{
    auto* panel = AddPlainPanel(owner, parent, name, bounds);
    panel->SetCaption(caption);
    return panel;
}

// The progress bar as (position, count) of a merge.
TMergeProgress ProgressOn(vcl::TProgressBar* bar, bool processEvents)
{
    // The closure holds the bare pointer, so the bar has to outlive the merge that reports to it.
    return [bar, processEvents](int position, int count) {
        // The maximum goes first, so that the position is set against the range of this merge and
        // not that of an earlier one.
        bar->SetMax(count);
        bar->SetPosition(position);
        // Handling events keeps the window painted during a long merge, but also lets clicks and
        // close requests in, which is why the handlers test FMerging.
        if (processEvents)
            QCoreApplication::processEvents();
    };
}

} // namespace

QString PatternText(int pattern)
{
    // The width pads but never cuts: 0 gives "0000" and 12345 stays "12345".
    return QStringLiteral("%1").arg(pattern, 4, 10, QLatin1Char('0'));
}

QString UpdateDateText(vcl::TDateTime date)
{
    // The whole part of the date counts days and the fraction is the time, so 0.75, a time without
    // a day, also counts as not updated.
    if (std::trunc(date) <= 0)
        return QStringLiteral("未更新");
    return vcl::FormatDateTime(QStringLiteral("yyyy年m月d日"), date);
}

VCL_DEFINE_CLASS(TfrmUpdatePaper, "TfrmUpdatePaper")

TfrmUpdatePaper::TfrmUpdatePaper(vcl::TComponent* owner, TPapersV2* papers) : vcl::TForm(owner), FPapers(papers)
{
    SetName(QStringLiteral("frmUpdatePaper"));
    SetCaption(QStringLiteral("用紙情報のアップデート"));
    SetHelpContext(5060);
    resize(440, 344);
    setFixedSize(size());
    SetDialogFont(this);
    PPRDownload = new TPPRDownload(this);
    PPRDownload->SetName(QStringLiteral("PPRDownload"));

    GroupBox1 = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("GroupBox1"),
                                                    QStringLiteral("最新の用紙情報にアップデートします"), {8, 8, 424, 290});
    rbAutoUpdate = AddCaptionedControl<vcl::TRadioButton>(this, GroupBox1, QStringLiteral("rbAutoUpdate"),
                                                          QStringLiteral("インターネット自動更新（推奨）"), {16, 22, 250, 20});
    rbManualUpdate = AddCaptionedControl<vcl::TRadioButton>(this, GroupBox1, QStringLiteral("rbManualUpdate"),
                                                            QStringLiteral("ファイルから手動更新"), {16, 44, 250, 20});
    rbAutoUpdate->SetChecked(true);
    rbAutoUpdate->OnClick = [this](vcl::TObject*) { RadioClick(sdInternet); };
    rbManualUpdate->OnClick = [this](vcl::TObject*) { RadioClick(sdManual); };

    GroupBox3 = AddControl<vcl::TGroupBox>(this, GroupBox1, QStringLiteral("GroupBox3"), {16, 68, 392, 56});
    GroupBox3->setToolTip(QStringLiteral("更新ファイルはハルヴェリンのホームページからダウンロードできます"));
    lblPpz = AddLabel(this, GroupBox3, QStringLiteral("lblPpz"), QStringLiteral("用紙情報更新ファイル"), {10, 8});
    lblPpz->setToolTip(GroupBox3->toolTip());
    edtFile = AddControl<vcl::TEdit>(this, GroupBox3, QStringLiteral("edtFile"), {10, 26, 280, 22});
    edtFile->SetReadOnly(true);
    btnBrowse = AddCaptionedControl<vcl::TBitBtn>(this, GroupBox3, QStringLiteral("btnBrowse"),
                                                  QStringLiteral("参照(&R)..."), {298, 24, 84, 26});
    btnBrowse->OnClick = [this](vcl::TObject*) { BrowseClick(); };

    nbUpdate = AddControl<vcl::TNotebook>(this, GroupBox1, QStringLiteral("nbUpdate"), {16, 130, 392, 150});
    // The pages have to exist before the two builders below, which place their controls on them by
    // index.
    nbUpdate->Pages()->SetCommaText(QStringLiteral("Internet,Manual"));
    BuildInternetPages();
    BuildManualPage();

    btnConnect = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnConnect"), ConnectCaption,
                                                   {250, 306, 88, 28});
    btnConnect->SetDefault(true);
    btnConnect->OnClick = [this](vcl::TObject*) { ConnectClick(); };
    // Takes the exact place of btnConnect; RadioClick shows one of the two at a time.
    btnManualUpdate = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnManualUpdate"), UpdateCaption,
                                                        btnConnect->geometry());
    btnManualUpdate->SetDefault(true);
    btnManualUpdate->SetVisible(false);
    // Stays disabled until BrowseClick has opened a package and read its edition.
    btnManualUpdate->setEnabled(false);
    btnManualUpdate->OnClick = [this](vcl::TObject*) { ManualUpdateClick(); };
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {344, 306, 88, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    // Covers btnCancel but has no modal result: a press asks whether to stop the transfer and
    // leaves the dialog open.
    btnAbort = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnAbort"), QStringLiteral("キャンセル"),
                                                 btnCancel->geometry());
    btnAbort->SetVisible(false);
    btnAbort->OnClick = [this](vcl::TObject*) { AbortClick(); };
    auto* pnlHelp = AddPlainPanel(this, this, QStringLiteral("pnlHelp"), {8, 306, 88, 28});
    btnHelp = AddCaptionedControl<TFramedSpeedButton>(this, pnlHelp, QStringLiteral("btnHelp"), QStringLiteral("ヘルプ"),
                                                      {0, 0, 88, 28});
    btnHelp->SetFlat(true);
    btnHelp->setToolTip(QStringLiteral("この項目のヘルプを呼び出します"));

    OpenDialog1 = new vcl::TOpenDialog(this);
    OpenDialog1->SetName(QStringLiteral("OpenDialog1"));
    OpenDialog1->SetFilter(QStringLiteral("用紙情報更新ファイル(*.ppz)|*.ppz|すべてのファイル(*.*)|*.*"));
    OpenDialog1->SetOptions({vcl::TOpenOption::ofHideReadOnly, vcl::TOpenOption::ofFileMustExist});

    // These handlers write to the labels and the bar of the download page, so they are attached
    // after BuildInternetPages has created them.
    auto* pd = PPRDownload->Downloader();
    pd->OnPacketRecieved = [this](vcl::TObject*) { ShowCounts(QStringLiteral("受信中...")); };
    pd->OnConnect = [this](vcl::TObject*) { ShowCounts(QStringLiteral("接続開始")); };
    pd->OnFailure = [this](vcl::TObject*) { ShowReconnect(); };
    pd->OnConnectionFailed = [this](vcl::TObject*) { ShowReconnect(); };
    pd->OnSuccess = [this](vcl::TObject*) { lblStatus->SetCaption(QStringLiteral("受信終了")); };

    // Fills labels on both sides, so both builders must have run.
    ShowCurrentEdition();
    const bool network = IsWinsockAvailable();
    // Without a network the Internet side only shows its notice and btnConnect is disabled; the
    // manual side remains usable.
    nbInternet->SetPageIndex(network ? pgQueryConnect : pgDisableConnect);
    btnConnect->setEnabled(network);
    // Called directly to bring the page, the file controls and the two update buttons in line with
    // the radio button checked above.
    RadioClick(sdInternet);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

// Removes the temporary copy when the dialog goes away after a file was chosen but not merged.
// After a manual merge FManualFile is already empty and nothing happens.
TfrmUpdatePaper::~TfrmUpdatePaper()
{
    DeleteManualFile();
}

void TfrmUpdatePaper::BuildInternetPages()
{
    nbInternet = AddControl<vcl::TNotebook>(this, nbUpdate->Page(sdInternet), QStringLiteral("nbInternet"),
                                            {0, 0, 392, 150});
    // The names follow the order of TPage, whose values are used as page indices; a page added or
    // moved in one place must be changed in the other.
    nbInternet->Pages()->SetCommaText(QStringLiteral(
        "QueryConnect,DisableConnect,ConnectionFailure,Connecting,QueryUpdate,DownLoading,Merging,Finish"));
    const QRect text{0, 40, 392, 40};
    AddTextPanel(this, nbInternet->Page(pgQueryConnect), QString(), QStringLiteral("インターネットに接続してよろしいですか？"), text);
    AddTextPanel(this, nbInternet->Page(pgDisableConnect), QString(),
                 QStringLiteral("現在の環境では、インターネットに接続できません。"), text);
    AddTextPanel(this, nbInternet->Page(pgConnectionFailure), QString(),
                 QStringLiteral("アップデートファイルの取得に失敗しました"), text);
    AddTextPanel(this, nbInternet->Page(pgConnecting), QString(), QStringLiteral("更新情報を取得中..."), text);

    QWidget* query = nbInternet->Page(pgQueryUpdate);
    lblCurPattern = AddLabel(this, query, QStringLiteral("lblCurPattern"), QString(), {16, 6});
    lblLastUpdate = AddLabel(this, query, QStringLiteral("lblLastUpdate"), QString(), {16, 28});
    lblNewPattern = AddLabel(this, query, QStringLiteral("lblNewPattern"), QString(), {16, 56});
    lblNewDate = AddLabel(this, query, QStringLiteral("lblNewDate"), QString(), {16, 78});
    pnlUpdate = AddTextPanel(this, query, QStringLiteral("pnlUpdate"), QStringLiteral("更新しますか？"), {0, 104, 392, 30});

    QWidget* loading = nbInternet->Page(pgDownLoading);
    AddLabel(this, loading, QString(), QStringLiteral("インターネットに接続中..."), {16, 6});
    lblStatus = AddLabel(this, loading, QStringLiteral("lblStatus"), QString(), {16, 30});
    AddLabel(this, loading, QString(), QStringLiteral("ダウンロード状況："), {16, 56});
    lblByte = AddLabel(this, loading, QStringLiteral("lblByte"), QStringLiteral("00000/00000"), {130, 56});
    ProgressBar1 = AddControl<vcl::TProgressBar>(this, loading, QStringLiteral("ProgressBar1"), {16, 80, 360, 18});

    QWidget* merging = nbInternet->Page(pgMerging);
    AddTextPanel(this, merging, QString(), QStringLiteral("用紙情報更新中..."), {0, 30, 392, 30});
    ProgressBar2 = AddControl<vcl::TProgressBar>(this, merging, QStringLiteral("ProgressBar2"), {16, 70, 360, 18});

    // Starts with the error text, so that only a finished merge has to change it.
    pnlFinish = AddTextPanel(this, nbInternet->Page(pgFinish), QStringLiteral("pnlFinish"), FinishError, text);
}

void TfrmUpdatePaper::BuildManualPage()
{
    QWidget* page = nbUpdate->Page(sdManual);
    auto* group = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("GroupBox2"), QStringLiteral("更新状況"),
                                                      {0, 0, 392, 146});
    lblCurPattern2 = AddLabel(this, group, QStringLiteral("lblCurPattern2"), QString(), {12, 22});
    lblLastUpdate2 = AddLabel(this, group, QStringLiteral("lblLastUpdate2"), QString(), {12, 44});
    lblNewPattern2 = AddLabel(this, group, QStringLiteral("lblNewPattern2"), QStringLiteral("更新ファイルのパターン番号："),
                              {12, 72});
    lblNewDate2 = AddLabel(this, group, QStringLiteral("lblNewDate2"), QStringLiteral("更新ファイルのファイル日付："),
                           {12, 94});
    ProgressBar3 = AddControl<vcl::TProgressBar>(this, group, QStringLiteral("ProgressBar3"), {12, 118, 366, 18});
}

void TfrmUpdatePaper::ShowCurrentEdition()
{
    // Read afresh on each call, so that after a merge both sides show the edition now in the
    // database.
    const TPaperUpdate& edition = FPapers->GetUpdateInfo();
    lblCurPattern->SetCaption(QStringLiteral("現在のパターン番号：%1").arg(PatternText(edition.PPRNo())));
    lblLastUpdate->SetCaption(QStringLiteral("最終更新日：%1").arg(UpdateDateText(edition.LastUpdate())));
    lblCurPattern2->SetCaption(lblCurPattern->Caption());
    lblLastUpdate2->SetCaption(lblLastUpdate->Caption());
}

void TfrmUpdatePaper::closeEvent(QCloseEvent* event)
{
    // The event is refused in both states. During a transfer the user is asked whether to abort,
    // and the dialog has to be closed again once the transfer has ended; during a merge alone the
    // request is simply dropped.
    if (FTransferring || FMerging) {
        event->ignore();
        if (FTransferring)
            AbortClick();
        return;
    }
    vcl::TForm::closeEvent(event);
}

void TfrmUpdatePaper::RadioClick(int page)
{
    // A running transfer keeps its side in view, along with the abort button and the progress that
    // belong to it.
    if (FTransferring)
        return;
    nbUpdate->SetPageIndex(page);
    // The file controls are enabled on the manual side only, and the visible update button changes
    // with the side.
    const bool manual = page == sdManual;
    btnBrowse->setEnabled(manual);
    lblPpz->setEnabled(manual);
    edtFile->setEnabled(manual);
    btnConnect->SetVisible(!manual);
    btnManualUpdate->SetVisible(manual);
}

void TfrmUpdatePaper::ShowTransfer(bool transferring)
{
    // The flag and the two buttons change together: btnCancel and btnAbort share one place, so
    // exactly one of them may be visible.
    FTransferring = transferring;
    btnCancel->SetVisible(!transferring);
    btnAbort->SetVisible(transferring);
}

void TfrmUpdatePaper::ShowCounts(const QString& status)
{
    const THTTPDownload* pd = PPRDownload->Downloader();
    lblByte->SetCaption(QStringLiteral("%1/%2").arg(pd->BytesRecieved()).arg(pd->BytesTotal()));
    // Both counts are held to MaxPackageBytes before they are narrowed to int, so a larger total
    // cannot overflow the bar; the label above still shows the full numbers.
    ProgressBar1->SetMax(static_cast<int>(std::min<int64_t>(pd->BytesTotal(), MaxPackageBytes)));
    ProgressBar1->SetPosition(static_cast<int>(std::min<int64_t>(pd->BytesRecieved(), MaxPackageBytes)));
    lblStatus->SetCaption(status);
}

void TfrmUpdatePaper::ShowReconnect()
{
    // This page makes the next press of btnConnect start again at Connect. Enabling the button is
    // left to Connect and Download, which know when the attempt is over.
    nbInternet->SetPageIndex(pgConnectionFailure);
    btnConnect->SetCaption(ReconnectCaption);
}

void TfrmUpdatePaper::ConnectClick()
{
    // The page decides what the press means: the first question and the failure page lead to
    // Connect, the offer of an update to Download. On other pages a press does nothing.
    const int page = nbInternet->PageIndex();
    if (page == pgQueryConnect || page == pgConnectionFailure)
        Connect();
    else if (page == pgQueryUpdate)
        Download();
}

void TfrmUpdatePaper::Connect()
{
    THTTPDownload* pd = PPRDownload->Downloader();
    // The downloader is kept between attempts, so its proxy fields are cleared first; otherwise a
    // proxy or account from an earlier attempt would remain after the settings changed.
    pd->SetPort(80);
    pd->SetProxy(QString());
    pd->SetProxyPort(0);
    pd->ProxyUserName.clear();
    pd->ProxyUserPass.clear();
    // A missing ProxyUse reads as true, which skips this block and leaves the proxy fields
    // cleared.
    if (!ReadSettingBool(QStringLiteral("ProxyUse"), true)) {
        pd->SetProxy(ReadSettingString(QStringLiteral("ProxyAddress"), QString()));
        bool ok = false;
        // "8080" gives 8080, while an empty or non-numeric setting clears ok and gives
        // DefaultProxyPort.
        const int port = ReadSettingString(QStringLiteral("ProxyPort"), QString()).toInt(&ok);
        pd->SetProxyPort(ok ? port : DefaultProxyPort);
        if (ReadSettingBool(QStringLiteral("ProxyUseAccount"), false)) {
            pd->ProxyUserName = ReadSettingString(QStringLiteral("ProxyAccount"), QString());
            pd->ProxyUserPass = ScrambleText(ReadSettingString(QStringLiteral("ProxyPassword"), QString()));
        }
    }
    PPRDownload->UpdaterURL = ReadSettingString(QStringLiteral("PPRUpdaterURL"), DefaultPPRUpdaterURL());

    nbInternet->SetPageIndex(pgConnecting);
    btnConnect->setEnabled(false);
    ShowTransfer(true);
    // True until the answer is known, so that a failed check enables btnConnect again for another
    // try. The guard captures it by reference and sees the value held on leaving.
    bool offered = true;
    const auto done = qScopeGuard([&] {
        btnConnect->setEnabled(offered);
        ShowTransfer(false);
    });
    if (!PPRDownload->CheckVersion()) {
        nbInternet->SetPageIndex(pgConnectionFailure);
        btnConnect->SetCaption(ReconnectCaption);
        return;
    }
    // Kept in fields, but Download does not read them; they serve the offer shown below.
    FNewVersion = PPRDownload->Version();
    FNewDate = PPRDownload->Date();
    // Either value being 0 means there is nothing to offer: the labels are hidden and the guard
    // leaves btnConnect disabled, so Download cannot be started from the page.
    offered = FNewVersion != 0 && FNewDate != 0;
    if (offered) {
        lblNewPattern->SetCaption(QStringLiteral("最新のパターン番号：%1").arg(PatternText(FNewVersion)));
        lblNewDate->SetCaption(QStringLiteral("最新のファイル日付：%1").arg(UpdateDateText(FNewDate)));
        pnlUpdate->SetCaption(QStringLiteral("更新しますか？"));
    } else {
        pnlUpdate->SetCaption(QStringLiteral("新しい更新情報はありません"));
    }
    lblNewPattern->SetVisible(offered);
    lblNewDate->SetVisible(offered);
    // Shown in both cases; pnlUpdate carries either the question or the notice that nothing is
    // new.
    nbInternet->SetPageIndex(pgQueryUpdate);
    btnConnect->SetCaption(UpdateCaption);
}

void TfrmUpdatePaper::Download()
{
    // Clears what an earlier attempt left on the page before it is shown; ShowCounts sets the real
    // maximum once the downloader reports.
    ProgressBar1->SetMax(100);
    ProgressBar1->SetPosition(0);
    lblByte->SetCaption(QString());
    btnConnect->setEnabled(false);
    ShowTransfer(true);
    nbInternet->SetPageIndex(pgDownLoading);
    if (!PPRDownload->Download()) {
        // A failed download goes back to the reconnect page, so the next press checks the version
        // again before downloading.
        ShowReconnect();
        btnConnect->setEnabled(true);
        ShowTransfer(false);
        return;
    }
    bool merged = false;
    {
        // The guard also runs when the merge throws: the finish page then shows the error text,
        // the close button returns and the exception travels on. btnConnect stays disabled, since
        // the finish page has no further step.
        const auto finish = qScopeGuard([this] {
            nbInternet->SetPageIndex(pgFinish);
            btnCancel->SetCaption(QStringLiteral("閉じる"));
            ShowTransfer(false);
        });
        merged = MergeDownloaded();
    }
    // The inner block has ended, so the finish page and the close button are in place before the
    // message box opens. Without a merge the dialog stays open on that page.
    if (!merged)
        return;
    InformMessage(Succeeded);
    SetModalResult(vcl::mrOk);
}

bool TfrmUpdatePaper::MergeDownloaded()
{
    nbInternet->SetPageIndex(pgMerging);
    // Paints the merging page at once, because this merge handles no events between its steps.
    repaint();
    const QString file = PPRDownload->DownloadFileName();
    // The downloaded package is removed on every way out, whether it was merged, missing or
    // refused with an exception.
    const auto removeFile = qScopeGuard([&file] { QFile::remove(vcl::ToNativePath(file)); });
    // A download reported as successful still has to have left a file; otherwise the database is
    // not touched.
    if (file.isEmpty() || !QFile::exists(vcl::ToNativePath(file)))
        return false;
    FMerging = true;
    const auto merged = qScopeGuard([this] { FMerging = false; });
    // Passing false keeps input out while the merge runs. An exception skips the caption change
    // below, which is how the finish page keeps its error text.
    UpdatePaperDatabase(*FPapers, file, ProgressOn(ProgressBar2, false));
    pnlFinish->SetCaption(QStringLiteral("更新処理を終了しました"));
    ShowCurrentEdition();
    return true;
}

void TfrmUpdatePaper::AbortClick()
{
    // Abort only tells the downloader to stop; pages and buttons are put back by the Connect or
    // Download call still in progress.
    if (AppMessageBox(QStringLiteral("中断しますか？"), {vcl::TBitBtnKind::bkOK, vcl::TBitBtnKind::bkCancel}, 0, 1) ==
        vcl::mrOk)
        PPRDownload->Abort();
}

void TfrmUpdatePaper::DeleteManualFile()
{
    if (!FManualFile.isEmpty())
        QFile::remove(vcl::ToNativePath(FManualFile));
    // Clearing the name makes a second call harmless and makes ManualUpdateClick return at once.
    FManualFile.clear();
}

void TfrmUpdatePaper::BrowseClick()
{
    // The manual merge lets events through: a press meanwhile waits for it.
    if (FMerging)
        return;
    OpenDialog1->SetFileName(edtFile->Text());
    if (!OpenDialog1->Execute())
        return;
    const QString chosen = OpenDialog1->FileName();
    edtFile->SetText(chosen);
    // The copy of the previous choice goes first, since FManualFile is about to take a new name
    // and the old file would be left behind.
    DeleteManualFile();
    lblNewPattern->SetCaption(QString());
    lblNewDate->SetCaption(QString());
    // Disabled until the new file has proved readable, so that an exception below cannot leave the
    // button enabled without a package.
    btnManualUpdate->setEnabled(false);
    FManualFile = MakeTempFileName(QStringLiteral("PPR"));
    if (FManualFile.isEmpty())
        throw vcl::Exception(QStringLiteral("一時ファイルを作成できません"));
    // A file that is no package leaves nothing behind.
    auto dropFile = qScopeGuard([this] { DeleteManualFile(); });
    // A compressed package is unpacked into the temporary file and any other file copied there, so
    // the steps after this see one format and the user's own file is not the one merged.
    if (IsCompressedFile(chosen)) {
        // Asked before unpacking, so a refused container is never expanded to disk.
        if (!IsAcceptablePackageContainer(chosen))
            throw EPaperPackageError(QStringLiteral("用紙情報更新ファイルが大きすぎます"));
        DecompressFile(chosen, FManualFile);
    } else {
        // QFile::copy does not overwrite, so a file already standing under the temporary name
        // would make it fail.
        QFile::remove(vcl::ToNativePath(FManualFile));
        if (!QFile::copy(vcl::ToNativePath(chosen), vcl::ToNativePath(FManualFile)))
            throw vcl::Exception(QStringLiteral("「%1」を読めません").arg(chosen));
    }
    // Opening the package is the test that the file is one. It is declared after dropFile, so on
    // an exception it is released before the file is deleted.
    const std::unique_ptr<TPapersV2> package = OpenPaperPackage(FManualFile);
    lblNewPattern2->SetCaption(
        QStringLiteral("更新ファイルのパターン番号：%1").arg(PatternText(package->GetUpdateInfo().PPRNo())));
    lblNewDate2->SetCaption(
        QStringLiteral("更新ファイルのファイル日付：%1").arg(UpdateDateText(package->GetUpdateInfo().LastUpdate())));
    btnManualUpdate->setEnabled(true);
    // From here the temporary file is kept for ManualUpdateClick, or for the destructor if the
    // user closes the dialog instead.
    dropFile.dismiss();
}

void TfrmUpdatePaper::ManualUpdateClick()
{
    // Events are handled during the merge, so a second press could otherwise start another one
    // inside it. The file is also checked again, as it may have gone since it was chosen.
    if (FMerging || FManualFile.isEmpty() || !QFile::exists(vcl::ToNativePath(FManualFile)))
        return;
    if (AppMessageBox(QStringLiteral("用紙情報を更新します。よろしいですか？"),
                      {vcl::TBitBtnKind::bkYes, vcl::TBitBtnKind::bkNo}, 0, 1) != vcl::mrYes)
        return;
    {
        // Whatever the outcome, the copy is used up: after a failure the user has to choose the
        // file again before another try.
        const auto done = qScopeGuard([this] {
            FMerging = false;
            btnManualUpdate->setEnabled(false);
            DeleteManualFile();
        });
        FMerging = true;
        // Passing true handles events between steps, unlike the Internet merge, so the window
        // stays alive while FMerging holds off a second merge and the close box.
        UpdatePaperDatabase(*FPapers, FManualFile, ProgressOn(ProgressBar3, true));
        ShowCurrentEdition();
    }
    // The block above has ended, so FMerging is false and the copy is gone before the message box
    // opens and the dialog is told to close.
    InformMessage(Succeeded);
    SetModalResult(vcl::mrOk);
}
