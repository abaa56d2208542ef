/*
 * Builds the controls common to the dialogs derived from it and leaves the work to their OkClick
 * and SettingClick. The button handlers reach both through GuardEvent, while the timer keeps the
 * drive warning current. A derived dialog places its list at ListBounds, labels it with
 * AddListLabel and calls DriveReadyForRun before its run.
 */
#include "albums/FMusicDiscDialog.h"

#include "albums/AlbumFormParts.h"
#include "albums/MusicDiscFormParts.h"

#include "foundation/UAppFrame.h"

#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Timer.h"

VCL_DEFINE_CLASS(TfrmMusicDiscDialog, "TfrmMusicDiscDialog")

TfrmMusicDiscDialog::TfrmMusicDiscDialog(vcl::TComponent* owner, const QString& name, const QString& caption)
    : vcl::TForm(owner)
{
    SetName(name);
    SetCaption(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(420, 300);
    SetDialogFont(this);
    cmbDrive = AddDriveList(this, this, {96, 12, 312, 22});
    lblDrive = AddLabel(this, this, QStringLiteral("lblDrive"), QStringLiteral("CDドライブ"), {12, 16}, cmbDrive);
    lblWarning = AddLabel(this, this, QStringLiteral("lblWarning"), QString(), {96, 202});
    lblWarning->resize(312, 16);
    btnSetting = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnSetting"), QStringLiteral("設定"),
                                                   {12, 228, 92, 28});
    // The virtual call is made at the click, when the derived object is complete, so its override
    // runs although the handler is attached in the base constructor.
    btnSetting->OnClick = [this](vcl::TObject*) { vcl::Application->GuardEvent(this, [this] { SettingClick(); }); };
    AddHelpButton(this, this, {12, 262, 92, 28});
    btnOk = AddOkButton(this, this, {216, 262, 92, 28});
    // Cleared so that closing is left to OkClick, and a failed run can keep the form open.
    btnOk->SetModalResult(vcl::mrNone);
    btnOk->OnClick = [this](vcl::TObject*) { vcl::Application->GuardEvent(this, [this] { OkClick(); }); };
    btnCancel = AddCancelButton(this, this, {316, 262, 92, 28});
    Timer1 = new vcl::TTimer(this);
    Timer1->SetName(QStringLiteral("Timer1"));
    Timer1->SetInterval(500);
    Timer1->OnTimer = [this](vcl::TObject*) { ShowDriveState(*lblWarning, *cmbDrive); };
}

void TfrmMusicDiscDialog::AddListLabel(const QString& name, const QString& caption, vcl::TComponent* list)
{
    AddLabel(this, this, name, caption, {12, 48}, list);
}

bool TfrmMusicDiscDialog::DriveReadyForRun() const
{
    // Checked at the click itself, as the disc may have gone since the last timer tick.
    if (SelectedDriveReady(*cmbDrive))
        return true;
    InformMessage(DriveNotReadyMessage);
    return false;
}
