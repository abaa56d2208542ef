/*
 * Lets the user pick a frame file, or none, in a modal dialog around an embedded browser. The OK
 * button, a double click in the browser and the no-frame button all go through actOK, which closes
 * the dialog only if there is a selection or FNoFrame is set. The caller may preselect a file
 * before showing the dialog and reads the result afterwards.
 */
#include "editor/properties/FSelectFrame.h"

#include "materials/FFrameBrowser.h"

#include "albums/AlbumFormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UFramedSpeedButton.h"
#include "controls/UMiscUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/StatusBar.h"

VCL_DEFINE_CLASS(TfrmSelectFrame, "TfrmSelectFrame")

TfrmSelectFrame::TfrmSelectFrame(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmSelectFrame"));
    SetCaption(QStringLiteral("フレームの選択"));
    SetHelpContext(5054);
    SetDialogFont(this);
    resize(526, 431);
    setMinimumSize(526, 431);
    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, 412, 526, 19});
    auto* pnlButtons = AddPlainPanel(this, this, QStringLiteral("pnlButtons"), {422, 0, 104, 412});
    pnlButtons->SetAlign(vcl::TAlign::alRight);
    pnlBrowser = AddControl<TFormPanel>(this, this, QStringLiteral("pnlBrowser"), {0, 0, 422, 412});
    pnlBrowser->SetAlign(vcl::TAlign::alClient);

    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actOK = AddAction(this, ActionList1, QStringLiteral("actOK"), QString(), QStringLiteral("OK"));
    actOK->OnUpdate = [this](vcl::TObject*) { actOK->SetEnabled(FNoFrame || FrameBrowser->HasSelection()); };
    actOK->OnExecute = [this](vcl::TObject*) {
        if (FNoFrame || FrameBrowser->HasSelection())
            SetModalResult(vcl::mrOk);
    };
    btnOk = AddOkButton(this, pnlButtons, {8, 8, 88, 28});
    // With a modal result of its own the button would close the dialog by itself and bypass the
    // check in actOK.
    btnOk->SetModalResult(vcl::mrNone);
    vcl::SetBitBtnAction(btnOk, actOK);
    btnCancel = AddCancelButton(this, pnlButtons, {8, 42, 88, 28});
    btnNoFrame = AddCaptionedControl<vcl::TBitBtn>(this, pnlButtons, QStringLiteral("btnNoFrame"),
                                                   QStringLiteral("フレームなし"), {8, 84, 88, 28});
    // The flag must be set before Execute, because actOK accepts a missing selection only when it
    // is set. Nothing clears it again, so it overrides any selection in GetFileName and
    // CanSoftEdge.
    btnNoFrame->OnClick = [this](vcl::TObject*) {
        FNoFrame = true;
        actOK->Execute();
    };
    btnHelp = AddHelpButton(this, pnlButtons, {8, 126, 88, 28});

    FrameBrowser = new TfrmFrameBrowser(this);
    FrameBrowser->AfterConstruction();
    // Needs actOK, so the browser is set up after the actions.
    FrameBrowser->SetDoubleClickAction(actOK);
    pnlBrowser->EmbedForm(FrameBrowser);
    PrepareForm(this);
}

TfrmSelectFrame::~TfrmSelectFrame()
{
    // Detaches the browser while the panel still exists, before the base class destructor runs.
    pnlBrowser->EmbedForm(nullptr);
}

void TfrmSelectFrame::SelectFile(const QString& fileName)
{
    FrameBrowser->SelectFile(fileName);
}

void TfrmSelectFrame::GetFileName(QString& fileName) const
{
    fileName = FNoFrame ? QString() : FrameBrowser->GetSelectedFileName();
}

bool TfrmSelectFrame::CanSoftEdge() const
{
    // The file handed out is the soft-edged variant only while "フチをぼかす" is checked.
    return !FNoFrame && FrameBrowser->CanSoftEdge() && FrameBrowser->cbShade->Checked();
}
