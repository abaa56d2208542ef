#pragma once
// TfrmPreviewImageObject: the small preview of the image dialogs. It shows how an image
// object will look (clip, filters, transparency, frame picture) by drawing an image object
// of its own, lying unrotated on a hidden draw site fitted to the picture panel, into
// that panel. The page draws when it is marked and visible: a preview loaded while hidden
// is drawn when it is first shown or painted.

#include "platform/ui/Form.h"

#include <memory>

class TDrawSite;
class TImageData;
class TImagePanel;
class TLOArrangedImage;
class TLOImage;

namespace vcl {
class TPanel;
}

class TfrmPreviewImageObject : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPreviewImageObject, vcl::TForm)

    static constexpr vcl::TColor PreviewColor = 0xE6E6E6;

    explicit TfrmPreviewImageObject(vcl::TComponent* owner);
    ~TfrmPreviewImageObject() override;

    vcl::TPanel* pnlBase = nullptr;
    TImagePanel* ipEffect = nullptr;
    TDrawSite* dsPreview = nullptr;

    // The picture with its filters, at its natural size.
    void SetImageData(const TImageData* imageData);
    // An arranged image's picture with its frame picture.
    void SetArrangedImage(const TLOArrangedImage* image);
    // A copy of the image object, unrotated.
    void SetImageObject(const TLOImage* image);

    // The object drawn.
    TLOImage* PreviewObject() const { return FImage.get(); }
    bool Marked() const { return FMarked; }

protected:
    // Its picture panel covers the page, so the page also draws when it is shown.
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Relayout();
    void FitPreview();
    void Render();
    void MarkAndRender();

    std::unique_ptr<TLOImage> FImage;
    bool FMarked = true;
};
