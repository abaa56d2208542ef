#pragma once
// TfrmPreviewBackImage: the preview page of the background dialogs. It shows a copy of the
// edited background, fitted into the page with the face's proportions, with the face's
// outline drawn over it (white in XOR) and its cut line dotted grey.

#include "platform/ui/Form.h"

#include <memory>

class TDrawSite;
class TImagePanel;
class TLOBackImage;
class TLOBackImage2004;

class TfrmPreviewBackImage : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPreviewBackImage, vcl::TForm)

    explicit TfrmPreviewBackImage(vcl::TComponent* owner);
    ~TfrmPreviewBackImage() override;

    TImagePanel* pnlPreview = nullptr;

    // Takes the background's look and its face shape, and fits the face into the page.
    void SetBackImage(TLOBackImage* image);
    // Takes the background's fill, frame and blend settings and renders them.
    void UpdateBackImage(TLOBackImage* image);
    // The preview's own background, for the tests' eyes.
    TLOBackImage2004* PreviewObject() const { return FImage; }
    // The hidden site's current scale in percent.
    int Scale() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitPreview();
    void Render();
    void DrawFaceOutline();

    std::unique_ptr<TDrawSite> FSite;
    TLOBackImage2004* FImage = nullptr;
};
