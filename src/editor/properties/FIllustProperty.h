#pragma once
// TfrmIllustProperty ("イラストの設定", "複数イメージの設定"): the dialog of the image objects
// (plain, wizard and arranged images). Its pages edit a working image data: the
// transparent colour and re-selection ("イラスト"), the clip and frame ("切り抜き"), the image
// quality ("画質調整") and the position ("位置"); a working arranged image stands in for
// the object in the preview and in size computations. Only StoreObject writes the object.
// A change of the working picture's pixel size re-fits the size on "位置" to it; changes
// that keep the size (a transparent colour, the quality) keep what the user typed.
//
// FIllustProperty::TDOImageEditor is the designer of the image objects.

#include "editor/properties/PictureDialog.h"

#include "document/draw/UDesigner.h"

#include <QSize>

#include <memory>

class TImageData;
class TListener;
class TLOArrangedImage;
class TLOImage;
class TfrmPosition;
class TfrmPreviewImageObject;

namespace vcl {
class TCheckBox;
class TPanel;
class TPicture;
} // namespace vcl

// What the dialog keeps for the run; a test puts it back with `= {}`.
struct TIllustPropertyMemory {
    int Page = 0;
};
TIllustPropertyMemory& IllustPropertyMemory();

class TfrmIllustProperty : public TPictureDialog {
    Q_OBJECT
    VCL_CLASS(TfrmIllustProperty, TPictureDialog)

    enum TPage { pgIllust, pgClip, pgEffect, pgPosition };

    explicit TfrmIllustProperty(vcl::TComponent* owner);
    // Stores the page shown.
    ~TfrmIllustProperty() override;

    vcl::TPanel* pnlPosition = nullptr;
    TfrmPosition* frmPosition = nullptr;
    TfrmPreviewImageObject* frmPreview = nullptr;
    vcl::TCheckBox* cbWizard = nullptr;

    void LoadObject(TLOImage* image);
    void StoreObject(TLOImage* image);
    // An empty picture is chosen first ("再選択..."); still empty, Cancel without showing.
    vcl::TModalResult ShowModal() override;

    // The dialog offers no material of its own.
    bool MaterialFound() const { return true; }

    TImageData* WorkingImageData() const { return FImageData.get(); }
    TLOArrangedImage* WorkingCopy() const { return FCopy.get(); }

private:
    void ImageDataChanged();
    void FrameChanged();
    void UpdatePreview();
    // The size the working copy takes for Picture: placed objects fit it into the square
    // over their rectangle, new ones take its natural size.
    QSize FittedSize(const vcl::TPicture& picture);

    std::unique_ptr<TImageData> FImageData;
    std::unique_ptr<TLOArrangedImage> FCopy;
    std::unique_ptr<TListener> FListener;
    QSize FFittedPictureSize;
    bool FArranged = false;
    bool FAdvanced = false;
    bool FPlaced = false;
    bool FFirstUpdate = false;
};

namespace FIllustProperty {

// Edits every image object (arranged and wizard images too) with TfrmIllustProperty,
// owned by the main form, recording a change action "設定変更".
class TDOImageEditor : public TDODesigner {
    VCL_CLASS(TDOImageEditor, TDODesigner)

    bool EditObject(TDrawObject* obj, bool& canceled) override;
};

} // namespace FIllustProperty

void RegisterImageEditor();
