// The main window's print commands: printing the current sheet, the printer setup, the
// paper's print settings pushed into the printer, and the watch on the installed printers.
#include "editor/FMain.h"

#include "printing/FPrintPaper.h"
#include "printing/FPrinterSetting.h"
#include "printing/PrintingServices.h"
#include "printing/UPaperPrintSetting.h"
#include "printing/UPrintSite.h"
#include "printing/UmPrinterConfiguration.h"

#include "controls/UMiscUtils.h"

#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "foundation/UAppFrame.h"
#include "foundation/UModalPopup.h"
#include "foundation/UPhasedProgress.h"

#include "platform/core/OleError.h"
#include "platform/core/StringList.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrinterSetupDialog.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ProgressBar.h"

#include <memory>

namespace {

// The print job's title: "$(PrintTitleFormat)" with the document's name.
QString PrintTitle(const QString& fileName)
{
    // An unsaved document has no file name and prints under the caption for a new one; otherwise
    // the folders are cut off the path.
    const QString name = fileName.isEmpty() ? QStringLiteral("新規作成") : vcl::ExtractFileName(fileName);
    return vcl::Format(ExpandMacroString(QStringLiteral("$(PrintTitleFormat)")), {name});
}

} // namespace

void TfrmMain::RemakePaperPrintSetting()
{
    // Without a paper database the list stays empty, and the print setting is then built from no
    // lines.
    vcl::TStringList lines;
    if (const TPapersV2* papers = PrintingServices().Papers)
        papers->ReadGlobalInfo(QStringLiteral("PrinterSetting"), lines);
    FPaperPrintSetting = CreatePaperPrintSetting(lines, 0);
}

void TfrmMain::actPaperInfoToPrinterExecute(vcl::TObject*)
{
    const auto cursor = CreateWatchCursor();
    const TPaperInfo* paper = FDocument->GetPaperInfo();
    if (!FPaperPrintSetting || !paper)
        return;
    const vcl::TIntf<ImPrinterConfiguration> configuration = UmPrinterConfiguration::CreatePrinterConfiguration();
    TPrintSettingData data;
    InitPrintSettingData(data, *paper);
    data.IsDirectPrint = IsDirectPrintPaper(*paper);
    // The settings go into the configuration object first and from there to the printer. OleCheck
    // throws on a failed result, so the printer step is not reached after a failed first step.
    vcl::OleCheck(FPaperPrintSetting->ApplyPrintSetting(configuration.Get(), data));
    vcl::OleCheck(configuration->ApplyToPrinter());
}

void TfrmMain::PrinterListChanged()
{
    // Runs the same action the user can start, so the current paper's settings are pushed again
    // when the check returns true.
    if (UmPrinterConfiguration::CheckCurrentPrinter())
        actPaperInfoToPrinter->Execute();
}

void TfrmMain::actPrinterSetupExecute(vcl::TObject*)
{
    // The setting defaults to false, which leads to the program's own dialog; only that one is
    // told the paper and its print setting.
    if (ReadSettingBool(QStringLiteral("UseSystemPrinterDialog"), false)) {
        vcl::TPrinterSetupDialog dialog(this);
        dialog.Execute();
        return;
    }
    TfrmPrinterSetting dialog(this);
    dialog.AfterConstruction();
    dialog.SetPaperPrintSetting(FPaperPrintSetting.Get(), FDocument->GetPaperInfo());
    dialog.ShowModal();
}

void TfrmMain::actPrintExecute(vcl::TObject*)
{
    // The dialog and the print both work from the document, so the open editor's changes must be
    // in it before either begins.
    StoreEditor();
    TPaperInfo* paper = FDocument->GetPaperInfo();
    if (!paper)
        return;
    const std::unique_ptr<TfrmPrintPaper> dialog = std::make_unique<TfrmPrintPaper>(this);
    dialog->AfterConstruction();
    dialog->SetLabelData(FDocument);
    dialog->SetPrinterSetupAction(actPrinterSetup);
    dialog->SetPaper(paper);
    if (dialog->ShowModal() != vcl::mrOk)
        return;

    // A print that fails or is aborted leaves the time of the last print as it was.
    const vcl::TDateTime lastPrint = FDocument->LastPrint();
    // The new time is in the document while the job runs. The old one is kept for the two ways of
    // not finishing: an exception, handled in the catch, and an abort, tested after it.
    FDocument->SetLastPrint(vcl::Now());
    try {
        TModalPopup popup(TfrmPrinting::StaticClassInfo(), vcl::crHourGlass, this);
        auto* printing = static_cast<TfrmPrinting*>(popup.Form());
        vcl::Printer()->SetTitle(PrintTitle(FileName()));
        // Progress and site are declared after popup and so destroyed before it. Keep this order,
        // since progress works on the bar inside the popup's form.
        TSTDPhasedProgress progress(printing->ProgressBar1);
        TPrintSpec printSpec;
        // The dialog is still alive after ShowModal for this call, which reads the user's choices
        // from it.
        dialog->GetPrintSpec(printSpec);
        TPrintSite site(*FDocument, printSpec, progress, this);
        // The site becomes a child of this window but is hidden first, so it does not show up over
        // the editor.
        site.setVisible(false);
        site.setParent(this);
        site.Print();
    } catch (...) {
        FDocument->SetLastPrint(lastPrint);
        // The exception travels on after the time is restored, so the caller still learns of the
        // failure.
        throw;
    }
    // An abort can come back from Print without an exception, so it needs its own test.
    if (vcl::Printer()->Aborted())
        FDocument->SetLastPrint(lastPrint);
}
