#pragma once
// TfrmEditPaper30 ("用紙の編集・登録-3/3-ラベル情報の登録(繰り返しラベル)"): the paper
// editor's step for a paper whose faces form a grid: counts, face size, bleed, purpose,
// shape, grid position and gaps, centre hole and corner rounding, with a live preview of
// every face. Finishing refuses faces off the sheet and asks before overlapping ones.

#include "printing/PaperStepParts.h"

#include "platform/ui/Form.h"

#include <functional>
#include <memory>
#include <vector>

class TDrawSite;
class TExSpinEdit;
class TImagePaperInfo;
class TMatrixPaperInfo;
class TPapersV2;

namespace vcl {
class TComboBox;
class TPanel;
} // namespace vcl

class TfrmEditPaper30 : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmEditPaper30, vcl::TForm)

    explicit TfrmEditPaper30(vcl::TComponent* owner);
    ~TfrmEditPaper30() override;

    // Shows the paper images and their buttons and the purpose label.
    void SetAdvanced(bool advanced);
    // The working paper becomes a copy of Paper (portrait), with a default grid when it
    // has no faces; Database (not owned) gives the purposes.
    void Init(const TMatrixPaperInfo& paper, TPapersV2* database);
    // A copy of Record, shown on the preview in advanced mode.
    void SetPaperImages(const TImagePaperInfo& record);
    void SetInfoTexts(const QString& paperName, const QString& paperFormText, const QString& purposeText);
    const TMatrixPaperInfo& GetPaper() const { return *FPaper; }
    const TImagePaperInfo& GetPaperImages() const { return *FImages; }

    TExSpinEdit* esFaceCountX = nullptr;
    TExSpinEdit* esFaceCountY = nullptr;
    TExSpinEdit* esFaceWidth = nullptr;
    TExSpinEdit* esFaceHeight = nullptr;
    TExSpinEdit* esFaceMargin = nullptr;
    vcl::TComboBox* cmbFacePurpose = nullptr;
    vcl::TComboBox* cmbFaceShape = nullptr;
    TExSpinEdit* esLeftOffset = nullptr;
    TExSpinEdit* esTopOffset = nullptr;
    TExSpinEdit* esRightMargin = nullptr;
    TExSpinEdit* esBottomMargin = nullptr;
    vcl::TPanel* pnlCenterSize = nullptr;
    TExSpinEdit* esCenterSize = nullptr;
    vcl::TPanel* pnlRoundSize = nullptr;
    TExSpinEdit* esRoundSize = nullptr;
    vcl::TPanel* pnlPreview = nullptr;
    TDrawSite* dsPreview = nullptr;
    TStepFrame Frame;

private:
    struct TSpinField {
        TExSpinEdit* Edit;
        std::function<int(const TMatrixPaperInfo&)> Get;
        std::function<void(TMatrixPaperInfo&, int)> Set;
    };
    void BuildControls();
    TExSpinEdit* AddSpin(QWidget* parent, const QString& name, const QString& caption, int labelLeft,
                         const QString& unit,
                         const QString& hint, const QRect& bounds, int minValue, int maxValue, int ratio,
                         std::function<int(const TMatrixPaperInfo&)> get,
                         std::function<void(TMatrixPaperInfo&, int)> set);
    void ApplyDefaults();
    void SelectShape(const QString& name);
    void ShapeChanged();
    void PurposeChanged();
    void FitPreview();
    void PaintPreview();
    void ShowPaperImages();
    void FinishClick();

    std::unique_ptr<TMatrixPaperInfo> FPaper;
    std::unique_ptr<TImagePaperInfo> FImages;
    TPapersV2* FDatabase = nullptr;
    bool FAdvanced = false;
    std::vector<TSpinField> FSpinFields;
};
