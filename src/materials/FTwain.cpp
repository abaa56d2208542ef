/*
 * Takes one picture from a TWAIN source while a modal dialog waits. AcquireTwainPicture lets the
 * user choose the source and shows the dialog; FReady then calls Ready, which starts the transfer.
 * The stream received fills Picture, and when the source is disabled the dialog closes with a
 * result read from whether Picture holds an image.
 */
#include "materials/FTwain.h"

#include "controls/FormParts.h"
#include "controls/Rdynotfy.h"
#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"
#include "imaging/UPictureEx.h"
#include "materials/UTwain.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

VCL_DEFINE_CLASS(TfrmTwain, "TfrmTwain")

TfrmTwain::TfrmTwain(vcl::TComponent* owner) : vcl::TForm(owner), Picture(std::make_unique<TPictureEx>())
{
    SetName(QStringLiteral("frmTwain"));
    SetCaption(QStringLiteral("TWAINからの取込み"));
    resize(360, 120);
    setFixedSize(size());
    SetDialogFont(this);
    lblMessage = AddLabel(this, this, QStringLiteral("lblMessage"),
                          QStringLiteral("TWAINソースから画像を取込中です。\r\nTWAIN機器のドライバ画面で画像を選択してください。"),
                          {16, 16});
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("中止"),
                                                  {138, 80, 84, 28});
    // Enter and Esc both press this button, so either key aborts the transfer.
    btnCancel->SetDefault(true);
    btnCancel->SetCancel(true);
    btnCancel->OnClick = [this](vcl::TObject*) { CancelClick(); };
    Twain = new TTwain(this);
    Twain->SetName(QStringLiteral("Twain"));
    Twain->MultipleTransfer = false;
    Twain->AutoClose = true;
    Twain->OnTransferFromStream = [this](vcl::TStream* stream, bool canceled) { TransferFromStream(stream, canceled); };
    Twain->OnDisableSource = [this](vcl::TObject*) { SourceDisabled(); };
    // Acquiring starts from this notifier and not from the constructor, so the dialog is up when a
    // callback sets its modal result.
    FReady = new TReadyNotifier(this);
    FReady->OnReady = [this](vcl::TObject*) { Ready(); };
    // Saved before the change; the destructor puts it back however the dialog ends.
    FSavedCursor = vcl::Screen->Cursor();
    vcl::Screen->SetCursor(vcl::crAppStart);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmTwain::~TfrmTwain()
{
    vcl::Screen->SetCursor(FSavedCursor);
    // The notifier is owned by the form and outlives this body, so it must not call Ready any
    // more.
    FReady->OnReady = nullptr;
    // The acquisition goes before the picture it fills.
    delete Twain;
    Twain = nullptr;
}

void TfrmTwain::Ready()
{
    // Paints at once, so the message is visible before Acquire starts.
    repaint();
    try {
        Twain->Acquire();
    } catch (...) {
        vcl::Application->HandleException(this);
        // A failed start may bring no OnDisableSource, and the dialog would then stay open.
        SetModalResult(vcl::mrCancel);
    }
}

void TfrmTwain::TransferFromStream(vcl::TStream* stream, bool canceled)
{
    // Picture stays empty, which SourceDisabled turns into a cancel.
    if (canceled || !stream)
        return;
    Picture->Bitmap()->LoadFromStream(*stream);
    // One side over the limit is enough; a picture exactly at the limit is kept as it is.
    if (Picture->Width() > ImageLimitSize || Picture->Height() > ImageLimitSize)
        ShrinkPicture(Picture.get());
}

void TfrmTwain::SourceDisabled()
{
    const vcl::TGraphic* graphic = Picture->Graphic();
    SetModalResult(graphic && !graphic->Empty() ? vcl::mrOk : vcl::mrCancel);
}

void TfrmTwain::CancelClick()
{
    try {
        TwainManager().CloseSource();
    } catch (const vcl::Exception&) {
        AppMessageBox(QStringLiteral("TWAINのクローズに失敗しました!!"), {vcl::TBitBtnKind::bkOK}, 0, 0);
    }
    // Set last and also after a failed close, so the cancel wins over an OK that SourceDisabled
    // may have set meanwhile.
    SetModalResult(vcl::mrCancel);
}

bool AcquireTwainPicture(vcl::TComponent* owner, vcl::TPicture& picture)
{
    TTWainSelectDialog select(owner);
    if (!select.Execute())
        return false;
    TfrmTwain acquisition(owner);
    // Fires OnCreate, and with it PrepareForm, which the constructor only assigns.
    acquisition.AfterConstruction();
    if (acquisition.ShowModal() != vcl::mrOk)
        return false;
    picture.Assign(acquisition.Picture.get());
    return true;
}
