#pragma once
// TfrmPicViewer: shows one picture file at a chosen zoom (10 to 800 percent) in a window
// that sizes itself to the picture within the screen's work area; a picture larger than
// the work area shrinks the whole window, keeping its aspect ratio, and the scroll box
// scrolls. A double click on the picture closes it.

#include "platform/ui/Form.h"

class TFillImage;
class TImagePanel;
class TMatrixImagePack;

namespace vcl {
class TAction;
class TActionList;
class TComboBox;
class TPanel;
class TScrollBox;
class TSpeedButton;
class TStatusBar;
} // namespace vcl

class TfrmPicViewer : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPicViewer, vcl::TForm)

    explicit TfrmPicViewer(vcl::TComponent* owner);
    ~TfrmPicViewer() override;

    // Loads and shows the picture (a Photo CD file at 768 x 512), captions the window with
    // the file's name and the picture's size and fits the window; false, with nothing shown
    // or said, when the picture cannot be loaded. The caller then shows the viewer modally.
    bool LoadPicture(const QString& fileName);
    // The zoom in percent.
    int Zoom() const { return FZoom; }
    // The desktop area not covered by task bars, read at creation.
    const QRect& WorkArea() const { return FWorkArea; }

    TMatrixImagePack* ipTool02 = nullptr;
    vcl::TPanel* pnlTop = nullptr;
    TFillImage* FillImage1 = nullptr;
    vcl::TComboBox* cbSize = nullptr;
    vcl::TSpeedButton* btnClose = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;
    vcl::TScrollBox* scbBase = nullptr;
    TImagePanel* ipImage = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SizeChange();
    void FitWindow();
    void CenterImage();

    int FZoom = 100;
    QRect FWorkArea;
    int FExtraWidth = 0;
    int FExtraHeight = 0;
};
