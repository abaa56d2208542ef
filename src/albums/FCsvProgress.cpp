/*
 * Runs a job supplied by the caller behind a small window and reports how it ended. The notifier
 * calls Ready, which hands the form to Action; Action in turn moves the bar through SetMax and
 * SetPosition and sets Succeeded. Action and the mode must be set before the notifier fires.
 */
#include "albums/FCsvProgress.h"

#include "controls/FormParts.h"
#include "controls/Rdynotfy.h"
#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"
#include "platform/ui/ProgressBar.h"

#include <exception>

VCL_DEFINE_CLASS(TfrmCsvProgress, "TfrmCsvProgress")

TfrmCsvProgress::TfrmCsvProgress(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmCsvProgress"));
    // With only the title hint added to CustomizeWindowHint, the title bar has no close button to
    // press while Action runs.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(320, 80);
    SetDialogFont(this);
    lblMessage = AddLabel(this, this, QStringLiteral("lblMessage"), QStringLiteral("処理中です・・・"), {12, 12});
    pbProgress = AddControl<vcl::TProgressBar>(this, this, QStringLiteral("pbProgress"), {12, 40, 296, 18});
    SetExportMode(true);
    FNotifier = new TReadyNotifier(this);
    FNotifier->SetName(QStringLiteral("ReadyNotifier1"));
    FNotifier->OnReady = [this](vcl::TObject*) { Ready(); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

void TfrmCsvProgress::SetMax(int max)
{
    pbProgress->SetMax(max);
}

void TfrmCsvProgress::SetPosition(int position)
{
    pbProgress->SetPosition(position);
}

void TfrmCsvProgress::SetExportMode(bool exporting)
{
    FExporting = exporting;
    SetCaption(exporting ? QStringLiteral("CSVファイルへのエクスポート") : QStringLiteral("CSVファイルからのインポート"));
}

void TfrmCsvProgress::Ready()
{
    if (!Action)
        return;
    FRunning = true;
    try {
        Action(*this);
    } catch (const std::exception&) {
        // The outcome is reported below.
    }
    // Also reached after a caught exception, so Running is false before the message appears.
    FRunning = false;
    if (FExporting)
        InformMessage(Succeeded ? QStringLiteral("正常にCSVファイルへ出力しました")
                                : QStringLiteral("CSVファイルへ出力に失敗しました"));
    else
        InformMessage(Succeeded ? QStringLiteral("正常にCSVファイルから入力しました")
                                : QStringLiteral("CSVファイルからの入力に失敗しました"));
    // Given for failure too; callers must read Succeeded to tell the outcomes apart.
    SetModalResult(vcl::mrOk);
}
