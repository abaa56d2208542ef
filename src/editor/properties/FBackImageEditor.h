#pragma once
// TfrmBackImageEditor ("背景イメージの調整"): adjusts the picture of a background after it
// was chosen, on a copy of its own: the picture ("イメージ"), the clip to the face
// ("切り抜き", only in the print-area mode), the image quality ("画質調整") and the frame
// picture blended over the background ("フレーム", only while the fill is edited). Every
// page edits one working image data, a copy of the edited fill's (or frame's); each change
// goes into the working copy and its preview. "<< 再選択" (mrYes) leads back to the
// background dialog.
//
// The print-area mode ("背景の印刷範囲指定") shows the clip page alone, without tabs and
// "<< 再選択".

#include "platform/ui/Form.h"

#include <memory>

class TColorSpec;
class TFormPanel;
class TFramedSpeedButton;
class TImageData;
class TListener;
class TLOBackImage;
class TLOBackImage2004;
class TTabbedPanel;
class TfrmBackClipEditor;
class TfrmBackEffectEditor;
class TfrmBackFrameEditor;
class TfrmBackTilingEditor;
class TfrmPreviewBackImage;

namespace vcl {
class TBitBtn;
class TGroupBox;
class TNotebook;
class TStatusBar;
} // namespace vcl

// What the editor keeps for the run: the tab last confirmed with OK outside the print-area mode.
struct TBackImageEditorValues {
    int Tab = 0;
};
TBackImageEditorValues& BackImageEditorValues();

class TfrmBackImageEditor : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmBackImageEditor, vcl::TForm)

    enum TPage { pgImage, pgClip, pgEffect, pgFrame };

    explicit TfrmBackImageEditor(vcl::TComponent* owner);
    ~TfrmBackImageEditor() override;

    // Whether the fill (FillColor, FillBackImage) is edited, else the frame; set before loading.
    bool EditFill = true;

    // Loads a copy of Image with its face.
    void SetBackImage(TLOBackImage* image);
    // The working copy with the working image data in its edited fill or frame.
    TLOBackImage2004* GetBackImage();
    void SetPrintAreaMode(bool on);
    bool PrintAreaMode() const { return FPrintAreaMode; }

    TTabbedPanel* TabbedPanel1 = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    TfrmBackTilingEditor* ImagePage = nullptr;
    TfrmBackClipEditor* ClipPage = nullptr;
    TfrmBackEffectEditor* EffectPage = nullptr;
    TfrmBackFrameEditor* FramePage = nullptr;
    vcl::TGroupBox* grpPreview = nullptr;
    TfrmPreviewBackImage* Preview = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnReselect = nullptr;
    TFramedSpeedButton* btnHelp = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;

    void ChoosePage(int page);
    int PageIndex() const;

private:
    void BuildControls();
    TFormPanel* Embed(int page, vcl::TCustomForm* form);
    TColorSpec* Target() const;
    void ImageDataChanged();
    void UpdateTabs();

    std::unique_ptr<TLOBackImage2004> FImage;
    std::unique_ptr<TImageData> FImageData;
    std::unique_ptr<TListener> FListener;
    TFormPanel* FPanels[4] = {};
    TFormPanel* FPreviewPanel = nullptr;
    bool FPrintAreaMode = false;
    bool FNotified = false;
};
