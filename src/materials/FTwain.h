#pragma once
// TfrmTwain ("TWAINからの取込み"): the modal dialog that takes one picture from the chosen
// source. Once shown it enables the source (one image, closed after the transfer) and
// closes with OK when the source brought a picture, else with cancel (the source's
// window closed, a cancelled scan). "中止" closes the source and the dialog.

#include "platform/ui/Form.h"

#include <memory>

namespace vcl {
class TBitBtn;
class TLabel;
class TPicture;
class TStream;
} // namespace vcl

class TPictureEx;
class TReadyNotifier;
class TTwain;

class TfrmTwain : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmTwain, vcl::TForm)

    explicit TfrmTwain(vcl::TComponent* owner);
    ~TfrmTwain() override;

    // The picture taken, shrunk to fit ImageLimitSize square; empty until one came.
    std::unique_ptr<TPictureEx> Picture;

    vcl::TLabel* lblMessage = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    TTwain* Twain = nullptr;

private:
    void Ready();
    void TransferFromStream(vcl::TStream* stream, bool canceled);
    void SourceDisabled();
    void CancelClick();

    TReadyNotifier* FReady = nullptr;
    vcl::TCursor FSavedCursor = 0;
};

// "取り込み" of the picture dialogs: the source selection, then the acquisition dialog
// owned by Owner; on its OK Picture takes the picture taken (true). A cancel of either
// keeps Picture (false).
bool AcquireTwainPicture(vcl::TComponent* owner, vcl::TPicture& picture);
