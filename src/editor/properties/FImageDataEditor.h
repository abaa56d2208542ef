#pragma once
// TfrmImageDataEditor ("イメージの画質調整"): adjusts a picture used as a fill. It edits a
// working copy of the caller's image data with the transparent-colour, clip and effect
// pages and previews the filtered picture; the caller reads ImageData after OK. An empty
// picture is chosen first, and the dialog ends with Cancel, showing nothing, when none is.

#include "editor/properties/PictureDialog.h"

#include <memory>

class TImageData;
class TImagePanel;
class TListener;

// What the dialog keeps for the run; a test puts it back with `= {}`.
struct TImageDataEditorMemory {
    int Tab = 0;
};
TImageDataEditorMemory& ImageDataEditorMemory();

class TfrmImageDataEditor : public TPictureDialog {
    Q_OBJECT
    VCL_CLASS(TfrmImageDataEditor, TPictureDialog)

    enum TPage { pgImage, pgClip, pgEffect };

    explicit TfrmImageDataEditor(vcl::TComponent* owner);
    // Stores the tab shown.
    ~TfrmImageDataEditor() override;

    TImagePanel* ipPreview = nullptr;

    TImageData* ImageData() const { return FImageData.get(); }
    // The working image data takes ImageData's picture, filters and transparent colour.
    void SetImageData(const TImageData* imageData);
    // Opened from the colour page: "再選択..." is not offered.
    void SetColorPageMode();
    vcl::TModalResult ShowModal() override;

private:
    void ImageDataChanged();

    std::unique_ptr<TImageData> FImageData;
    std::unique_ptr<TListener> FListener;
    bool FColorPageMode = false;
    bool FNotified = false;
};
