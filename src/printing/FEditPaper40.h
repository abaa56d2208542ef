#pragma once
// TfrmEditPaper40 ("用紙の編集・登録-3/3-ラベル情報の登録(フリーラベル)"): the paper editor's
// step for a paper whose faces are placed one by one. The faces are face objects on an
// editable site: picked and dragged with the mouse (unless "マウス移動禁止"), or typed in;
// faces are added and deleted, one always remaining. Finishing writes them into the
// paper, refuses faces off the sheet and asks before overlapping ones. The undo history
// records nothing while the step exists.

#include "printing/PaperStepParts.h"

#include "platform/ui/Form.h"

#include <memory>
#include <vector>

class TDrawSite;
class TExSpinEdit;
class TFreePaperInfo;
class TImagePaperInfo;
class TLOFace;
class TPapersV2;

namespace vcl {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TPanel;
} // namespace vcl

class TfrmEditPaper40 : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmEditPaper40, vcl::TForm)

    explicit TfrmEditPaper40(vcl::TComponent* owner);
    ~TfrmEditPaper40() override;

    void SetAdvanced(bool advanced);
    // The working paper becomes a copy of Paper (portrait) with one default face when it
    // has none; every face goes on the site and face 0 becomes current.
    void Init(const TFreePaperInfo& paper, TPapersV2* database);
    void SetPaperImages(const TImagePaperInfo& record);
    void SetInfoTexts(const QString& paperName, const QString& paperFormText, const QString& purposeText);
    const TFreePaperInfo& GetPaper() const { return *FPaper; }
    const TImagePaperInfo& GetPaperImages() const { return *FImages; }
    int CurrentFace() const { return FCurrent; }
    // The face object of the current face.
    TLOFace* CurrentFaceObject() const;

    TExSpinEdit* esLeftOffset = nullptr;
    TExSpinEdit* esTopOffset = nullptr;
    TExSpinEdit* esFaceWidth = nullptr;
    TExSpinEdit* esFaceHeight = nullptr;
    TExSpinEdit* esFaceMargin = nullptr;
    vcl::TComboBox* cmbFacePurpose = nullptr;
    vcl::TComboBox* cmbFaceShape = nullptr;
    vcl::TPanel* pnlCenterSize = nullptr;
    TExSpinEdit* esCenterSize = nullptr;
    vcl::TPanel* pnlRoundSize = nullptr;
    TExSpinEdit* esRoundSize = nullptr;
    vcl::TCheckBox* cbNoMouseMove = nullptr;
    vcl::TBitBtn* btnAddFace = nullptr;
    vcl::TBitBtn* btnDeleteFace = nullptr;
    vcl::TPanel* pnlFaces = nullptr;
    TDrawSite* dsFaces = nullptr;
    TStepFrame Frame;

private:
    void BuildControls();
    TExSpinEdit* AddSpin(QWidget* parent, const QString& name, const QString& caption, const QString& hint, int top,
                         int minValue, int maxValue);
    vcl::TRect DefaultFaceRect() const;
    void ShowFace();
    void ShowShapePanels(const TFaceInfo& face);
    void ApplyToFace();
    void MakeCurrent(int face);
    void AddFace();
    void DeleteFace();
    void DragEnded();
    void StoreFaces();
    void FinishClick();
    void CancelDrag();
    void FitPreview();

    std::unique_ptr<TFreePaperInfo> FPaper;
    std::unique_ptr<TImagePaperInfo> FImages;
    TPapersV2* FDatabase = nullptr;
    bool FAdvanced = false;
    int FCurrent = 0;
    bool FUpdating = false;
    std::vector<TExSpinEdit*> FSpinEdits;
};
