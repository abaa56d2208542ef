#pragma once
// TfrmEditPaper10 ("用紙の編集・登録-1/3-用紙名の登録"): the first step of the paper editor,
// which creates a paper from a model paper or edits one. It takes the name, maker, group,
// sheet size and, in the advanced paper mode, the read-only flag and the purpose; it owns
// the working copies (a matrix and a free paper, the "ExtraInfos" and "PaperImages"
// records) and drives the later steps: the layout choice and the matrix or the free
// layout step. The caller shows it modally and, on OK, stores what it hands out.

#include "platform/ui/Form.h"

#include <memory>

class TExPaperInfo;
class TExSpinEdit;
class TFreePaperInfo;
class TImagePaperInfo;
class TMatrixPaperInfo;
class TPaperInfo;
class TPaperSite;
class TPapersV2;

namespace UPrinterForm {
class TPrinterForm;
}

namespace vcl {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
} // namespace vcl

class TfrmEditPaper10 : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmEditPaper10, vcl::TForm)

    // Reads the current printer's paper forms and the advanced paper mode.
    explicit TfrmEditPaper10(vcl::TComponent* owner);
    ~TfrmEditPaper10() override;

    // Fills the step from Paper (a new paper modelled on it when IsNew); Database (not
    // owned) is the paper database the paper belongs to.
    void Init(const TPaperInfo& paper, TPapersV2* database, bool isNew);
    // The working paper of the chosen layout and the working records.
    TPaperInfo* GetPaper() const;
    const TExPaperInfo& GetExtraInfo() const { return *FExtraInfo; }
    const TImagePaperInfo& GetPaperImages() const { return *FPaperImages; }
    bool AdvancedMode() const { return FAdvancedMode; }
    bool IsMatrix() const { return FIsMatrix; }
    // The first "ユーザー用紙%d" that no paper of the database bears.
    QString NewPaperName() const;

    vcl::TEdit* edtPaperName = nullptr;
    vcl::TComboBox* cmbMaker = nullptr;
    vcl::TComboBox* cmbPaperGroup = nullptr;
    vcl::TComboBox* cmbPaper = nullptr;
    TExSpinEdit* esPaperWidth = nullptr;
    TExSpinEdit* esPaperHeight = nullptr;
    vcl::TCheckBox* cbReadOnly = nullptr;
    vcl::TLabel* lblPurpose = nullptr;
    vcl::TComboBox* cmbPurpose = nullptr;
    vcl::TLabel* lblOrgPaperGuid = nullptr;
    vcl::TLabel* lblOrgPaper = nullptr;
    TPaperSite* PaperSite1 = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnPrev = nullptr;
    vcl::TBitBtn* btnNext = nullptr;
    vcl::TBitBtn* btnFinish = nullptr;

private:
    void BuildControls();
    // Whether a database paper bears Name, letter case aside.
    bool NameTaken(const QString& name) const;
    int PrinterFormCount() const;
    void SelectPaperForm();
    void PaperFormChosen();
    void SizeChanged(TExSpinEdit* edit, bool width);
    void LoadExtraRecords(const TPaperInfo& paper);
    void FillMakerAndPurposeLists();
    void Collect();
    bool Validate();
    void NextClick();
    void FinishClick();
    void RunSteps();
    vcl::TModalResult RunLayoutChoice();
    vcl::TModalResult RunMatrixStep();
    vcl::TModalResult RunFreeStep();
    // A layout step on Paper, which takes the step's paper, as the images do, on finishing.
    template <class TStep, class TPaper>
    vcl::TModalResult RunLayoutStep(TPaper& paper);

    std::unique_ptr<TMatrixPaperInfo> FMatrixPaper;
    std::unique_ptr<TFreePaperInfo> FFreePaper;
    std::unique_ptr<TExPaperInfo> FExtraInfo;
    std::unique_ptr<TImagePaperInfo> FPaperImages;
    std::unique_ptr<UPrinterForm::TPrinterForm> FPrinterForms;
    TPapersV2* FDatabase = nullptr;
    bool FIsMatrix = true;
    bool FIsNew = false;
    bool FAdvancedMode = false;
    bool FUpdating = false;
};
