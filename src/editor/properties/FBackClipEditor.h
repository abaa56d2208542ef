#pragma once
// TfrmBackClipEditor: the clip page ("切り抜き") of the background image editor. The clip
// rectangle is drawn as the label face's shape, keeps the face's proportions whatever keys
// are held, and its place shows in millimetres above the editor.

#include "editor/properties/ClipPage.h"

#include <memory>

class TFaceInfo;

class TfrmBackClipEditor : public TClipPage {
    Q_OBJECT
    VCL_CLASS(TfrmBackClipEditor, TClipPage)

    explicit TfrmBackClipEditor(vcl::TComponent* owner);
    ~TfrmBackClipEditor() override;

    vcl::TLabel* lblGuide = nullptr;
    vcl::TLabel* lblPosition = nullptr;

    // Copies Face (its margin dropped): keep-aspect and fixed-aspect mode on.
    void SetFaceInfo(const TFaceInfo* face);

protected:
    // With a face: outside the face's shape and inside its hole white, the outline black.
    void DrawFrame(vcl::TCanvas& canvas, const vcl::TRect& rect) override;
    // With a face: the largest rectangle of its proportions centred in the picture.
    void ResetClip() override;
    // Through the position label.
    void ShowClip(const vcl::TRect& clip) override;

private:
    std::unique_ptr<TFaceInfo> FFace;
    vcl::TRect FShownRect;
    bool FShowing = false;
};
