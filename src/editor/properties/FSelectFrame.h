#pragma once
// TfrmSelectFrame ("フレームの選択"): the modal picker of the illustration frames of the
// image clip page, around the frame browser. OK takes the selected frame; "フレームなし"
// closes with OK and no frame (an empty file name).

#include "platform/ui/Form.h"

class TFormPanel;
class TFramedSpeedButton;
class TfrmFrameBrowser;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TStatusBar;
} // namespace vcl

class TfrmSelectFrame : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmSelectFrame, vcl::TForm)

    explicit TfrmSelectFrame(vcl::TComponent* owner);
    ~TfrmSelectFrame() override;

    TFormPanel* pnlBrowser = nullptr;
    TfrmFrameBrowser* FrameBrowser = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnNoFrame = nullptr;
    TFramedSpeedButton* btnHelp = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actOK = nullptr;

    // Shows the frame's genre and selects it.
    void SelectFile(const QString& fileName);
    // Empty after "フレームなし", else the selected frame's file.
    void GetFileName(QString& fileName) const;
    // Whether the chosen file is a frame's soft-edged variant.
    bool CanSoftEdge() const;

private:
    bool FNoFrame = false;
};
