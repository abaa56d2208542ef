#pragma once
// TfrmPhotoCD ("PhotoCDイメージの設定"): the Photo CD file the caller names, shown at the
// size, colours, turn and flips the user chooses; on OK Picture holds the image shown.
// The file's own orientation preselects the turn and flips; the size and colours last
// chosen are kept for the next dialog (PhotoCDChoices). OK stays disabled while there is
// no image to take.

#include "materials/UPhotoCD.h"

#include "platform/ui/Form.h"

#include <memory>

namespace vcl {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TPaintBox;
class TPicture;
class TRadioGroup;
} // namespace vcl

// The items of "色数(&C)" and "サイズ(&S)" that the next dialog starts with.
struct TPhotoCDChoices {
    int ColourItem = 2;
    int SizeItem = 2;
};
TPhotoCDChoices& PhotoCDChoices();

class TfrmPhotoCD : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPhotoCD, vcl::TForm)

    explicit TfrmPhotoCD(vcl::TComponent* owner);
    ~TfrmPhotoCD() override;

    QString FileName;
    std::unique_ptr<vcl::TPicture> Picture;

    vcl::TRadioGroup* rgSize = nullptr;
    vcl::TRadioGroup* rgColor = nullptr;
    vcl::TGroupBox* gbOption = nullptr;
    vcl::TLabel* lblRotate = nullptr;
    vcl::TComboBox* cbRotate = nullptr;
    vcl::TCheckBox* chkFlipVertical = nullptr;
    vcl::TCheckBox* chkFlipHorizontal = nullptr;
    vcl::TGroupBox* gbSample = nullptr;
    vcl::TPaintBox* pbSample = nullptr;
    vcl::TBitBtn* btnOK = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

    // The image shown (null before one is loaded).
    const vcl::TBitmap* Preview() const { return FPreview.get(); }

private:
    void FormShow();
    void ApplySettings();
    void OkClick();
    void PaintSample();

    TPCDAccess FAccess;
    std::unique_ptr<vcl::TBitmap> FPreview;
    bool FPreselecting = false;
};
