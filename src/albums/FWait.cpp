/*
 * Shows progress while other code works and records whether the user has asked to stop. A plug-in
 * reports through TmStatusHost, which passes its text to SetStatus; that call also processes
 * waiting events, so a click on the cancel button is handled there. The window does not close
 * itself: the code doing the work has to look at Cancelled.
 */
#include "albums/FWait.h"

#include "albums/AlbumFormParts.h"

#include "foundation/UVarnockComponentClient.h"

#include "controls/UMiscUtils.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ProgressBar.h"

#include <QCoreApplication>

VCL_DEFINE_CLASS(TfrmWait, "TfrmWait")

TfrmWait::TfrmWait(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmWait"));
    SetCaption(QStringLiteral("検索中です"));
    // These flags leave a title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(360, 128);
    SetDialogFont(this);
    lblStatus = AddLabel(this, this, QStringLiteral("lblStatus"), QString(), {12, 12});
    lblStatus->resize(336, 16);
    lblPlugin = AddLabel(this, this, QStringLiteral("lblPlugin"), QString(), {12, 36});
    lblPlugin->resize(336, 16);
    pbProgress = AddControl<vcl::TProgressBar>(this, this, QStringLiteral("pbProgress"), {12, 60, 336, 18});
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {136, 90, 88, 28});
    btnCancel->OnClick = [this](vcl::TObject*) { CancelClick(); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

void TfrmWait::SetStatus(const QString& text)
{
    FLastStatus = text;
    lblStatus->SetCaption(text);
    lblStatus->repaint();
    // CancelClick and other handlers can run inside this call, so a caller must expect Cancelled
    // to have changed when SetStatus returns.
    QCoreApplication::processEvents();
}

void TfrmWait::SetPlugin(const QString& text)
{
    lblPlugin->SetCaption(text);
    lblPlugin->repaint();
}

void TfrmWait::CancelClick()
{
    // During OnCancel, Cancelled still answers false on the first click. Each further click calls
    // OnCancel again.
    if (OnCancel)
        OnCancel();
    FCancelled = true;
}

vq::HRESULT TmStatusHost::SetStatus(const char16_t* text)
{
    return GuardBoundaryCall(vq::E_UNEXPECTED, [&] {
        // A status sent after the window has gone is dropped and still answered with S_OK; a null
        // text clears the line.
        if (FWait)
            FWait->SetStatus(text ? QString::fromUtf16(text) : QString());
        return vq::S_OK;
    });
}
