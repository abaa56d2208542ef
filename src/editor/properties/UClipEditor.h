#pragma once
// TClipEditor: the draw site on which the user moves and resizes a picture's clip
// rectangle. Its logical units are picture pixels: the picture lies stretched inside an
// empty border of Margin percent of its width (left and right) and height (top and
// bottom), and one clip object, always selected, stands for the clip rectangle.
//
// TClipObject: the clip rectangle on the site. It lets its page paint the rectangle's
// content (OnDrawFrame), then draws its frame dotted in XOR. Its drags record no undo step.
//
// TClipResizeGhost: the resize ghost of the clip object; in fixed-aspect mode the Shift key
// no longer inverts the kept aspect.

#include "document/draw/UDrawSite.h"
#include "document/draw/URectGhost.h"
#include "document/objects/ULORectBase.h"

#include <functional>
#include <memory>

namespace vcl {
class TPicture;
}

using TDrawFrameEvent = std::function<void(vcl::TCanvas& canvas, const vcl::TRect& rect)>;

class TClipObject : public TLORectBase {
    VCL_CLASS(TClipObject, TLORectBase)

    explicit TClipObject(vcl::TComponent* owner);

    bool KeepAspect() override { return FKeepAspect; }
    void SetKeepAspect(bool value) { FKeepAspect = value; }
    bool FixedAspectMode() const { return FFixedAspectMode; }
    void SetFixedAspectMode(bool value) { FFixedAspectMode = value; }
    void DrawOutline(vcl::TCanvas& canvas) override;
    // A plain move ghost for the body, a clip resize ghost for the eight handles.
    void CreateGhost(int pivotIndex) override;
    void SetEncloseSize(int width, int height) override;

    TDrawFrameEvent OnDrawFrame;

protected:
    void Paint() override;

private:
    bool FKeepAspect = false;
    bool FFixedAspectMode = false;
};

class TClipResizeGhost : public TRectGhost {
public:
    using TRectGhost::TRectGhost;
    void DragBy(vcl::TShiftState shift, const vcl::TPoint& offset) override;
};

class TClipEditor : public TDrawSite {
    Q_OBJECT
    VCL_CLASS(TClipEditor, TDrawSite)

    // No border; Margin 10.
    explicit TClipEditor(vcl::TComponent* owner);
    ~TClipEditor() override;

    vcl::TPicture* Picture() const { return FPicture.get(); }
    // Assigned with its transparency off; the layout follows.
    void SetPicture(const vcl::TPicture* picture);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int MarginX() const { return FMarginX; }
    int MarginY() const { return FMarginY; }
    // The picture's own size (a JPEG's whatever scale it is decoded at).
    int PictureWidth() const { return FPictureWidth; }
    int PictureHeight() const { return FPictureHeight; }
    TClipObject* ClipObject() const { return FClipObject; }
    // The clip object's rectangle in picture coordinates.
    void GetClipRect(vcl::TRect& rect) const;
    void SetClipRect(const vcl::TRect& rect);
    void SetKeepAspect(bool value) { FClipObject->SetKeepAspect(value); }
    void SetFixedAspectMode(bool value) { FClipObject->SetFixedAspectMode(value); }
    void SetOnDrawFrame(TDrawFrameEvent handler) { FClipObject->OnDrawFrame = std::move(handler); }
    // Scaled to fit the parent's client (a painted panel's inner) rectangle and centred in it.
    void FitToParent();
    // Margins and logical size from the picture, then FitToParent; nothing for an empty picture.
    void UpdateLayout();

protected:
    void Paint() override;

private:
    std::unique_ptr<vcl::TPicture> FPicture;
    TClipObject* FClipObject = nullptr;
    int FPictureWidth = 0;
    int FPictureHeight = 0;
    int FMargin = 10;
    int FMarginX = 0;
    int FMarginY = 0;
};
