#pragma once
// TfrmClipEditor: the clip page of the image dialogs. The clip rectangle is drawn as the
// image object's frame picture, whose proportions it keeps (Shift inverting), and the
// frame can be chosen here ("フレーム選択") unless the host disables that.

#include "editor/properties/ClipPage.h"

#include "platform/core/Events.h"

#include <memory>

class TPictureEx;

namespace vcl {
class TPicture;
}

class TfrmClipEditor : public TClipPage {
    Q_OBJECT
    VCL_CLASS(TfrmClipEditor, TClipPage)

    // The key colours of the two kinds of frame.
    static constexpr vcl::TColor SoftFrameKey = 0xFFFFFF;
    static constexpr vcl::TColor PlainFrameKey = 0xF0F0F0;

    explicit TfrmClipEditor(vcl::TComponent* owner);
    ~TfrmClipEditor() override;

    vcl::TSpeedButton* btnFrame = nullptr;

    // Shows "フレーム選択" (unless disabled) and takes P as the frame, transparent on the
    // key colour of AlphaFrame; the aspect is kept exactly while there is a frame.
    void SetFramePicture(const vcl::TPicture* picture);
    TPictureEx* GetFramePicture() const { return FFramePicture.get(); }
    // A soft-edged frame keyed on white, else a frame keyed on $F0F0F0; set before
    // SetFramePicture.
    bool AlphaFrame = false;
    void DisableFrameSelection();

    vcl::TNotifyEvent OnChange;

protected:
    // The frame stretched into the rectangle, or without one a black outline.
    void DrawFrame(vcl::TCanvas& canvas, const vcl::TRect& rect) override;
    // The whole picture, or with a frame the largest rectangle of its proportions.
    void ResetClip() override;

private:
    void ChooseFrame();
    void TakeFrameFile(const QString& fileName, bool soft);
    void KeyFrame(vcl::TColor key);

    std::unique_ptr<TPictureEx> FFramePicture;
    bool FFrameSelectionDisabled = false;
};
