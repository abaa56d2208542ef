#pragma once
// TfrmBackGround2002 ("背景柄の設定"): chooses a face's background: a picture of the
// background collection, an image file, a single colour, a gradation or the clipboard's
// picture; whether it applies to the whole background, the fill or the frame band; the
// frame's width; and how a picture is laid (tiled, offset, flipped, turned). It edits the
// designer's working copy in place and shows it in a preview. TWAIN and image plug-ins
// are not offered on this platform yet: their choices stay disabled.
//
// FBackGround2002.cpp builds the dialog; FBackGround2002Apply.cpp holds the choices.

#include "platform/ui/Form.h"

#include <vector>

class TColGrid;
class TColorSpec;
class TExSpinEdit;
class TFormPanel;
class TImagePanel;
class TLOBackImage2004;
class TBackImagePicture;
class TfrmBackImageBrowser;
class TfrmGradationSelector;
class TfrmImageFileBrowser2004;
class TfrmPluginImprt;
class TfrmPreviewBackImage;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TNotebook;
class TPanel;
class TPicture;
class TRadioButton;
class TSpeedButton;
} // namespace vcl

// What the dialog keeps for the run, stored when a dialog goes: the selection method and
// the apply-to button (0 全体, 1 塗り色, 2 枠線).
struct TBackGroundDialogValues {
    int Method = 0;
    int ApplyTo = 0;
};
TBackGroundDialogValues& BackGroundDialogValues();

class TfrmBackGround2002 : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmBackGround2002, vcl::TForm)

    // 0 背景集, 1 画像 全面に画像, 2 画像 複数画像を配置, 3 単色, 4 グラデーション,
    // 5 TWAIN, 6 クリップボード, 7 プラグイン.
    enum TMethod { bmCollection, bmImage, bmArranged, bmSolid, bmGradation, bmTwain, bmClipboard, bmPlugin };
    // 0 cancelled, 1 OK or cleared, 2 to the image editor.
    enum TResultCode { rcCancel, rcOk, rcImageEditor };

    explicit TfrmBackGround2002(vcl::TComponent* owner);
    ~TfrmBackGround2002() override;

    // The working object, changed in place; the dialog keeps a reference.
    void SetBackImage(TLOBackImage2004* image);
    int GetResultCode() const { return FResultCode; }
    void SetNotOnSite(bool value) { FNotOnSite = value; }
    int GetMethod() const;
    // The fill is edited unless "枠線" is down.
    bool IsFillTarget() const;
    // The chosen picture of the current method into the target.
    void ApplySelection();
    // The enabled states that follow the method and the options (after every change of them).
    void UpdateControls();
    // "作成": false, after the message, while fewer than two files are selected.
    bool CheckMultiSelection() const;
    // The pictures laid into one picture of the object's size at 180 pixels per inch, in
    // rows ("並べる") or at random ("ランダム"), which becomes the target's picture.
    void MakeArrangedPicture(const std::vector<vcl::TPicture*>& pictures);

    vcl::TSpeedButton* btnApplyAll = nullptr;
    vcl::TSpeedButton* btnApplyFill = nullptr;
    vcl::TSpeedButton* btnApplyFrame = nullptr;
    vcl::TLabel* lblFrameWidth = nullptr;
    TExSpinEdit* seFrameWidth = nullptr;
    vcl::TLabel* lblMillimetre = nullptr;
    TFormPanel* pnlPreview = nullptr;
    TfrmPreviewBackImage* Preview = nullptr;
    vcl::TGroupBox* grpOptions = nullptr;
    vcl::TPanel* pnlSingleOptions = nullptr;
    vcl::TPanel* pnlArrangedOptions = nullptr;
    vcl::TRadioButton* rbArrangeTile = nullptr;
    vcl::TRadioButton* rbArrangeRandom = nullptr;
    vcl::TCheckBox* cbTile = nullptr;
    vcl::TCheckBox* cbTileShift = nullptr;
    vcl::TCheckBox* cbReverseHorz = nullptr;
    vcl::TCheckBox* cbReverseVert = nullptr;
    vcl::TComboBox* cmbRotate = nullptr;
    vcl::TSpeedButton* btnSourceCollection = nullptr;
    vcl::TSpeedButton* btnSourceImage = nullptr;
    vcl::TSpeedButton* btnSourceColor = nullptr;
    vcl::TSpeedButton* btnSourceCapture = nullptr;
    vcl::TSpeedButton* btnSourcePlugin = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    TfrmBackImageBrowser* BackBrowser = nullptr;
    vcl::TRadioButton* rbWhole = nullptr;
    vcl::TRadioButton* rbArranged = nullptr;
    vcl::TBitBtn* btnMake = nullptr;
    TfrmImageFileBrowser2004* FileBrowser = nullptr;
    vcl::TRadioButton* rbSolid = nullptr;
    vcl::TRadioButton* rbGradation = nullptr;
    TColGrid* ColorGrid = nullptr;
    TfrmGradationSelector* GradationSelector = nullptr;
    vcl::TRadioButton* rbTwain = nullptr;
    vcl::TRadioButton* rbClipboard = nullptr;
    vcl::TBitBtn* btnTwain = nullptr;
    TImagePanel* pnlTwain = nullptr;
    TImagePanel* pnlClipboard = nullptr;
    TfrmPluginImprt* PluginImprt = nullptr;
    vcl::TBitBtn* btnClear = nullptr;
    vcl::TBitBtn* btnImageEditor = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actOK = nullptr;
    vcl::TAction* actSingleClick = nullptr;
    vcl::TAction* actDoubleClick = nullptr;

    // Takes the clipboard's picture, when it holds one, as the clipboard choice's.
    void ClipboardChanged();

private:
    void BuildApplyTo();
    void BuildOptions();
    void BuildSources();
    void BuildPages();
    void BuildButtons();
    void PressMethod(int method);
    QWidget* Page(int index) const;
    void FormKeyDown(int& key);

    TColorSpec* Target() const;
    TBackImagePicture* TargetPicture() const;
    // The page of the pressed source and the target's kind for the method.
    void PageChanged();
    void ApplyToClicked();
    void FrameWidthChanged();
    void LoadPictureOptions();
    void TilingClicked();
    void TransformClicked();
    void ColorChosen(unsigned color);
    // "全面に画像" or "複数画像を配置" chosen.
    void ArrangeModeClicked();
    void MakeClicked();
    void AcquireFromTwain();
    void LocateCurrentPicture();
    bool CanOk() const;
    void Clear();
    void RefreshPreview();
    int ApplyToIndex() const;

    TLOBackImage2004* FImage = nullptr;
    vcl::TPicture* FClipboardPicture = nullptr;
    int FResultCode = rcCancel;
    bool FNotOnSite = false;
    int FLastFrameWidth = 100;
    bool FLoading = false;
};

// Registers the background designer, which edits every background object with this dialog
// and the background image editor by turns ("画質調整 >>", "<< 再選択") on a working copy;
// OK writes the copy into the object. It records no undo step of its own.
void RegisterBackgroundEditor();
