#pragma once
// TfrmEditPaper20 ("用紙の編集・登録-2/3-ラベルのレイアウト"): the paper editor's choice
// between a grid of equal labels and freely placed labels, by radio buttons or the
// picture buttons beside them; a double click on either goes on to the next step.

#include "platform/ui/Form.h"

class TMatrixImagePack;

namespace vcl {
class TBitBtn;
class TLabel;
class TRadioButton;
class TSpeedButton;
} // namespace vcl

class TfrmEditPaper20 : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmEditPaper20, vcl::TForm)

    explicit TfrmEditPaper20(vcl::TComponent* owner);
    ~TfrmEditPaper20() override;

    void SetMatrix(bool value);
    bool IsMatrix() const;

    vcl::TRadioButton* rbMatrix = nullptr;
    vcl::TRadioButton* rbFree = nullptr;
    vcl::TSpeedButton* btnMatrix = nullptr;
    vcl::TSpeedButton* btnFree = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnPrev = nullptr;
    vcl::TBitBtn* btnNext = nullptr;
    vcl::TBitBtn* btnFinish = nullptr;
    TMatrixImagePack* mipMatrixPaper = nullptr;
    TMatrixImagePack* mipFreePaper = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
