#pragma once
// TfrmTransparentEditor: the first page of the image dialogs. It shows the picture of the
// host's working image data and lets the user make one colour of it transparent by
// clicking (or dragging over) that colour with the eyedropper, and offers "再選択..." to
// replace the picture. Pictures that are not raster pictures, and arranged images, have no
// transparent colour here.

#include "document/objects/ULOImage.h"

#include "platform/ui/Form.h"

#include <memory>

class TImageData;
class TImagePanel;
class TListener;
class TLOArrangedImage;

namespace vcl {
class TBitBtn;
class TBitmap;
class TCheckBox;
class TPanel;
class TShape;
} // namespace vcl

// The screen-cursor slot of the eyedropper cursor "SPUIT", installed on first use (again
// after the screen was replaced).
vcl::TCursor SpuitCursor();

class TfrmTransparentEditor : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmTransparentEditor, vcl::TForm)

    // The selection modes of "再選択...".
    static constexpr uint8_t ModeUserImage = 0;
    static constexpr uint8_t ModeMultiSource = 2;
    static constexpr uint8_t ModeNoReselect = 3;
    static constexpr uint8_t ModeArranged = 4;

    explicit TfrmTransparentEditor(vcl::TComponent* owner);
    ~TfrmTransparentEditor() override;

    vcl::TPanel* pnlImage = nullptr;
    TImagePanel* ipImage = nullptr;
    vcl::TBitBtn* btnReselect = nullptr;
    vcl::TCheckBox* cbTransparent = nullptr;
    vcl::TShape* shpColor = nullptr;

    // Not owned; the page follows its changes.
    void SetImageData(TImageData* imageData);
    // Switches the transparency controls off for good.
    void DisableTransparency();
    // "再選択..." is visible exactly when Mode is not ModeNoReselect.
    void SetSelectMode(uint8_t mode);
    uint8_t SelectMode() const { return FSelectMode; }

    TImageSource ImageSource = TImageSource::isFile;
    // The arranged image handed to the arranged-image selection; not owned.
    TLOArrangedImage* SourceObject = nullptr;

    // The colour under the panel point (client coordinates) becomes the transparent
    // colour; a point beside the drawn picture changes nothing.
    void PickColor(int x, int y);

    // "再選択...": the arranged-image selection on SourceObject (mode 4), the multi-source
    // picker (mode 2) or the user image selector replaces the picture; the source follows
    // the choice.
    void Reselect();

private:
    void ReselectArranged();
    void PictureChanged();
    void ImageDataChanged();
    void TransparentClick();
    // The bitmap the colours are read from: the panel's picture, or a rendering of the
    // source picture kept until the picture changes.
    vcl::TBitmap* PickBitmap();

    TImageData* FImageData = nullptr;
    std::unique_ptr<TListener> FListener;
    std::unique_ptr<vcl::TBitmap> FPickBitmap;
    uint8_t FSelectMode = ModeUserImage;
    bool FTransparencyDisabled = false;
    bool FUpdating = false;
};
