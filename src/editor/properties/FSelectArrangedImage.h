#pragma once
// TfrmSelectArrangedImage ("複数イメージファイルの選択"): builds the picture of an arranged
// image from several image files chosen in a folder browser, laid out in a style (a ring, a
// doughnut, a circle, rows, a random grid or a fixed style of "Data\Arranged\Arranged.dat").
// "作成" builds on a working copy, which the preview shows; OK hands it to the source object.

#include "document/arranged/ULOArrangedImage.h"

#include "platform/ui/Form.h"

#include <memory>
#include <vector>

class TAOFixedStyles;
class TFormPanel;
class TMatrixImagePack;
class TPictureEx;
class TPhasedProgressBase;
class TShadowPanel;
class TfrmImageFileBrowser2004;

namespace vcl {
class TAction;
class TBitBtn;
class TCheckBox;
class TGroupBox;
class TListBox;
class TNotebook;
class TPaintBox;
class TRadioGroup;
class TSpeedButton;
class TStatusBar;
} // namespace vcl

// A style of the list: its arrangement, the picture counts it takes, and whether the
// pictures are first brought to one aspect.
struct TArrangeStyleInfo {
    enum TNormalize { nmNone, nmFirstPicture, nmFirstLandscape };
    TArrangeStyle Style;
    int Min;
    int Max;
    TNormalize Normalize;
};
// The built-in style of list item Index (0 to 5).
const TArrangeStyleInfo& BuiltInArrangeStyle(int index);

// Brings the pictures to the aspect W:H: a picture of exactly the inverse aspect is turned
// by 270 degrees, any other cropped about its centre; then all are scaled to the narrowest
// one's size, fitted into ImageWidth x ImageHeight when that is smaller.
void NormalizeArrangedPictures(const TArrangePictures& pictures, int w, int h, int imageWidth, int imageHeight);

// The full pictures of the browser's selected files in list order, Max at most; Progress
// (or null) takes one step per item examined.
std::vector<std::unique_ptr<TPictureEx>> LoadSelectedPictures(TfrmImageFileBrowser2004& browser, int max,
                                                              TPhasedProgressBase* progress);
// The pictures of Owned, for the arranging calls.
TArrangePictures ArrangePicturesOf(const std::vector<std::unique_ptr<TPictureEx>>& owned);

class TfrmSelectArrangedImage : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmSelectArrangedImage, vcl::TForm)

    static constexpr int BuiltInCount = 6;

    explicit TfrmSelectArrangedImage(vcl::TComponent* owner);
    ~TfrmSelectArrangedImage() override;

    // Remembers Obj; an arranged image is copied into the working copy and the browser opens
    // the folder of its picture's file.
    void SetSourceObject(vcl::TObject* obj);
    TLOArrangedImage* WorkingCopy() const { return FWorking.get(); }
    // False (after the message) when Count is outside Min..Max and the user does not take
    // the first Max.
    static bool CheckPictureCount(int min, int max, int count);
    // Builds the selected style from the selected files.
    void Make();
    // The style of list item Index: built-in or fixed.
    TArrangeStyleInfo StyleOf(int index) const;

    TShadowPanel* ShadowPanel1 = nullptr;
    vcl::TListBox* lbStyle = nullptr;
    vcl::TGroupBox* gbOption = nullptr;
    vcl::TNotebook* nbOption = nullptr;
    vcl::TRadioGroup* rgCircum = nullptr;
    vcl::TRadioGroup* rgContinue = nullptr;
    vcl::TRadioGroup* rgDoughnut = nullptr;
    vcl::TCheckBox* cbDoughnutTransform = nullptr;
    vcl::TRadioGroup* rgCircle = nullptr;
    vcl::TCheckBox* cbCircleTransform = nullptr;
    vcl::TBitBtn* btnMake = nullptr;
    vcl::TGroupBox* gbPreview = nullptr;
    vcl::TPaintBox* pbPreview = nullptr;
    TFormPanel* pnlBrowser = nullptr;
    TfrmImageFileBrowser2004* FileBrowser = nullptr;
    vcl::TAction* actOK = nullptr;
    vcl::TAction* actMake = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TSpeedButton* btnHelp = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;

private:
    void BuildControls();
    void BuildOptions();
    void DrawStyle(int index, const vcl::TRect& rect, bool selected);
    void StyleClick();
    // Rotate, Reverse and Transform of the working copy's style from its options.
    void SetStyleOptions();
    bool HasPicture() const;

    std::unique_ptr<TLOArrangedImage> FWorking;
    std::unique_ptr<TAOFixedStyles> FFixedStyles;
    TMatrixImagePack* FStylePictures = nullptr;
    vcl::TObject* FSource = nullptr;
};
