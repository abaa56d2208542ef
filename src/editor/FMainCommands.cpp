// The main window's other commands and events: settings, help, about, the special menu,
// closing, dropped files, keys handed to the hosted view and application activation.
#include "editor/FMain.h"

#include "editor/EditorViewState.h"
#include "editor/FLayout.h"
#include "controls/FWaiting.h"
#include "editor/MainWindowServices.h"

#include "controls/FAbout.h"
#include "controls/FEnvironment.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "document/draw/UGhost.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPapers.h"

#include "foundation/UAppFrame.h"
#include "foundation/UDocFile.h"
#include "foundation/UDropFile.h"
#include "foundation/UModalPopup.h"
#include "foundation/USupportUtil.h"

#include "materials/FWizardBase.h"

#include "printing/AdvancedPaperMode.h"
#include "printing/PrintingServices.h"

#include "platform/core/NativePath.h"
#include "platform/text/Format.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ProgressBar.h"

#include <QFileInfo>
#include <QWidget>

namespace {

const QString UnknownImageMessage = QStringLiteral("指定された画像形式には対応していません。");

// The maker's home page; none is published yet.
const QString HomepageText;

// Opens the help contents, or the topic of a context above 0, when the help file exists.
void ShowHelp(int32_t context)
{
    // Without an application object or a help file on disk the call ends silently, so callers need
    // no check of their own.
    if (!vcl::Application || !QFileInfo::exists(vcl::ToNativePath(vcl::Application->HelpFile())))
        return;
    if (context != 0)
        vcl::Application->HelpContext(context);
    else
        vcl::Application->HelpCommand(vcl::HELP_FINDER, 0);
}

} // namespace

QString TfrmMain::HomepageAddress()
{
    return HomepageText;
}

bool TfrmMain::IsAdvancedPaperMode() const
{
    return AdvancedPaperMode;
}

void TfrmMain::actEnvironmentExecute(vcl::TObject*)
{
    TfrmEnvironment dialog(this);
    dialog.AfterConstruction();
    if (dialog.ShowModal() == vcl::mrOk && MainWindowServices().ApplyCacheLimit)
        MainWindowServices().ApplyCacheLimit();
}

void TfrmMain::actEnvProxyExecute(vcl::TObject*)
{
    TfrmEnvironment dialog(this);
    dialog.AfterConstruction();
    dialog.ShowInternetPage(true);
    dialog.ShowModal();
}

void TfrmMain::actExitExecute(vcl::TObject*)
{
    Close();
}

void TfrmMain::actHelpExecute(vcl::TObject*)
{
    ShowHelp(0);
}

void TfrmMain::ShowHelpOfButton(vcl::TObject* sender)
{
    // A sender that is no widget, or that has no form around it, leaves the context at 0, which
    // opens the help contents instead of a topic.
    auto* widget = dynamic_cast<QWidget*>(sender);
    const vcl::TCustomForm* form = widget ? vcl::InnermostForm(widget) : nullptr;
    ShowHelp(form ? form->HelpContext() : 0);
}

void TfrmMain::actHomepageExecute(vcl::TObject*)
{
    OpenURL(HomepageAddress());
}

void TfrmMain::actAboutExecute(vcl::TObject*)
{
    TfrmAbout about(this);
    about.AfterConstruction();
    const vcl::TShiftState shift = GetShiftState();
    // Mode 2 needs Shift and Ctrl held together as the command runs; either key alone still gives
    // mode 1.
    about.SetMode(shift.Contains(vcl::TShiftStateFlag::ssShift) && shift.Contains(vcl::TShiftStateFlag::ssCtrl) ? 2 : 1);
    about.ShowModal();
}

void TfrmMain::actAdvancedPaperExecute(vcl::TObject*)
{
    AdvancedPaperMode = !AdvancedPaperMode;
    actAdvancedPaper->SetChecked(AdvancedPaperMode);
}

void TfrmMain::popupHelpPopup(vcl::TObject*)
{
    // The setting is read each time the menu pops up, and both entries stay hidden when it is
    // absent.
    const bool special = ReadSettingBool(QStringLiteral("EnableSpecialMenu"), false);
    actAdvancedPaper->SetVisible(special);
    actAdvancedURL->SetVisible(special);
    actAdvancedPaper->SetChecked(AdvancedPaperMode);
}

void TfrmMain::btnStartupFinishedClick(vcl::TObject*)
{
    // With no stored setting the default of true applies, so the wizard opens at startup.
    if (ReadSettingBool(QStringLiteral("StartWizard"), true))
        actStartMenu->Execute();
}

void TfrmMain::actStartMenuExecute(vcl::TObject*)
{
    TPapersV2* papers = PrintingServices().Papers;
    if (!papers)
        return;
    TfrmWizardBase wizard(this, papers);
    wizard.AfterConstruction();
    if (!wizard.IsWizardInfoAvailable()) {
        InformMessage(vcl::Format(ExpandMacroString(QStringLiteral("$(SysMsgCDNotFound)")), {"ウイザード情報"}));
        return;
    }
    // Only a wrOpen that fails brings the wizard back: if the user cancels the file dialog,
    // OpenFile returns false and the loop shows the wizard again. Each other result leaves the
    // method, and a cancelled wizard ends the loop.
    while (wizard.ShowModal() == vcl::mrOk) {
        if (wizard.WizardResult() == wrExit) {
            Close();
            return;
        }
        if (wizard.WizardResult() == wrOpen) {
            if (OpenFile(QString()))
                return;
            continue;
        }
        // A finished label replaces the document only when its changes are saved or given up.
        if (wizard.WizardResult() == wrFinished && SaveChangesPrompt()) {
            // Ownership passes from the wizard to this pointer and then to InstallDocument, which
            // makes the window the owner.
            std::unique_ptr<TLabelData> document = wizard.ExtractLabelData();
            document->SetModified(false);
            // The empty name marks the label as not yet saved: the title shows the new-document
            // text and the save command turns to save as.
            InstallDocument(std::move(document), QString());
        }
        return;
    }
}

void TfrmMain::FormCloseQuery(vcl::TObject*, bool& canClose)
{
    // False comes back when the user cancels, or chooses to save and the document is still
    // modified afterwards, as after a failed write. The paper database is then left untouched.
    canClose = SaveChangesPrompt();
    if (!canClose)
        return;
    TPapersV2* papers = PrintingServices().Papers;
    if (!papers)
        return;
    // The extra records are cleared before the modified test, so the test and the save both see
    // the database without them.
    papers->ClearExtraInfos();
    if (!papers->IsModified())
        return;
    TModalPopup popup(TfrmWaiting::StaticClassInfo(), vcl::crHourGlass, this);
    // The cast relies on the popup being created from the class info of TfrmWaiting just above.
    auto* waiting = static_cast<TfrmWaiting*>(popup.Form());
    waiting->ProgressBar1->SetVisible(false);
    waiting->SetMessageLine(0, QStringLiteral("用紙情報を更新中です。"));
    // Save blocks this thread, so the message is painted at once instead of waiting for the event
    // loop.
    waiting->repaint();
    papers->Save();
}

void TfrmMain::FormClose(vcl::TObject*, vcl::TCloseAction&)
{
    SaveWindowPlacement(this);
}

void TfrmMain::DropFile1Drop(vcl::TObject*)
{
    if (DropFile1->Files().isEmpty())
        return;
    activateWindow();
    raise();
    // Only the first of several dropped files is used.
    const QString fileName = DropFile1->Files().first();
    // The file's content is tested before its extension. The comparison is with S_OK because a
    // file that is no storage yields S_FALSE, which is also a success code.
    if (StgIsStorageFile(fileName) == vcl::S_OK) {
        OpenFile(fileName);
        return;
    }
    if (!IsImageFileExt(fileName))
        AppMessageBox(UnknownImageMessage, {vcl::TBitBtnKind::bkOK}, 0, -1);
    else if (auto* layout = dynamic_cast<TfrmLayout*>(FormPanel1->HostedForm()))
        layout->AddImageFile(fileName);
}

void TfrmMain::FormKeyDown(vcl::TObject*, int& key, vcl::TShiftState shift)
{
    // The key is passed on by reference, so a change made by the hosted form's handler reaches the
    // caller of this one.
    if (vcl::TCustomForm* hosted = FormPanel1->HostedForm(); hosted && hosted->OnKeyDown)
        hosted->OnKeyDown(hosted, key, shift);
}

void TfrmMain::FormKeyPress(vcl::TObject*, QChar& key)
{
    if (vcl::TCustomForm* hosted = FormPanel1->HostedForm(); hosted && hosted->OnKeyPress)
        hosted->OnKeyPress(hosted, key);
}

void TfrmMain::FormKeyUp(vcl::TObject*, int& key, vcl::TShiftState shift)
{
    if (vcl::TCustomForm* hosted = FormPanel1->HostedForm(); hosted && hosted->OnKeyUp)
        hosted->OnKeyUp(hosted, key, shift);
}

void TfrmMain::ApplicationActivationChanged()
{
    if (GhostList)
        GhostList->CancelDrag();
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        // The control's own capture record is cleared before Qt's grab is released; a grabber of
        // another class just loses the grab.
        if (auto* host = dynamic_cast<vcl::TCustomControl*>(grabber))
            host->SetCaptureControl(nullptr);
        grabber->releaseMouse();
    }
}
