#pragma once
// The print dialog TfrmPrintPaper ("ラベルシートの印刷"): copies, outlines, cut lines, the
// paper's pictures, a shift of the whole page, for disc papers the growth of the printed ring
// and of the hole, and all faces or chosen ones on a picture of the sheet. Its values are
// remembered for the run (PrintPaperValues) and the offsets kept in the settings; GetPrintSpec
// turns them into a TPrintSpec. TfrmPrinting is the window shown while printing; closing it
// aborts the job.

#include "document/label/ULOFace.h"

#include "platform/ui/Form.h"

#include <cstdint>
#include <memory>
#include <vector>

class TExSpinEdit;
class TLabelData;
class TPaperInfo;
class TPaperSite;
class TPictureEx;
class TPrintSpec;
class TImageEx;
class TMatrixImagePack;

namespace vcl {
class TAction;
class TActionList;
class TBasicAction;
class TBitBtn;
class TCheckBox;
class TGroupBox;
class TLabel;
class TPanel;
class TProgressBar;
class TRadioButton;
} // namespace vcl

// What the print dialog remembers for the run (0.1 mm for the offsets).
struct TPrintPaperValues {
    int Copies = 1;
    bool Frame = false;
    bool CutLine = false;
    bool PaperImage = false;
    int TopOffset = 0;
    int LeftOffset = 0;
    bool OffsetEnabled = true;
    int InnerOffset = 0;
    int OuterOffset = 0;
    int ToneLevel = 0; // -3..3
    bool SelectedMode = false;
    std::vector<uint8_t> FaceFlags; // one per face of the paper shown last
};

TPrintPaperValues& PrintPaperValues();

// The tone factor of a tone level; 0 outside -3..3.
long double ToneFactorOfLevel(int level);

class TfrmPrintPaper : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPrintPaper, vcl::TForm)

public:
    // Reads the six stored settings into the remembered values.
    explicit TfrmPrintPaper(vcl::TComponent* owner);
    ~TfrmPrintPaper() override;

    // The document whose current sheet prints; the dialog does not own it.
    void SetLabelData(TLabelData* document) { FDocument = document; }
    TLabelData* LabelData() const { return FDocument; }
    // What btnSetup runs (the printer setup).
    void SetPrinterSetupAction(vcl::TBasicAction* action) { FPrinterSetupAction = action; }
    // Shows the paper on the sheet picture, with the remembered face choice.
    void SetPaper(TPaperInfo* paper);
    // The remembered values as a TPrintSpec; after the dialog ended with OK.
    void GetPrintSpec(TPrintSpec& printSpec) const;

    vcl::TBitBtn* btnStart = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnSetup = nullptr;
    vcl::TBitBtn* btnHelp = nullptr;
    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TCheckBox* cbFrame = nullptr;
    vcl::TCheckBox* cbCutline = nullptr;
    vcl::TCheckBox* cbPaperImage = nullptr;
    vcl::TCheckBox* CheckBox1 = nullptr;
    vcl::TPanel* pnlOffset = nullptr;
    TExSpinEdit* spnTopMargin = nullptr;
    TExSpinEdit* spnLeftMargin = nullptr;
    vcl::TGroupBox* gbCDDirect = nullptr;
    TExSpinEdit* esOuterSize = nullptr;
    TExSpinEdit* esInnerSize = nullptr;
    vcl::TGroupBox* GroupBox3 = nullptr;
    vcl::TRadioButton* rbAllLabel = nullptr;
    vcl::TRadioButton* rbSelLabel = nullptr;
    vcl::TPanel* pnlPaper = nullptr;
    TPaperSite* PaperSite1 = nullptr;
    vcl::TGroupBox* GroupBox4 = nullptr;
    TExSpinEdit* spnCount = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actPrintOffset = nullptr;

    // ---- handlers ----
    void FormActivate(vcl::TObject* sender);
    void rbAllLabelClick(vcl::TObject* sender);
    void rbSelLabelClick(vcl::TObject* sender);
    void btnStartClick(vcl::TObject* sender);
    void esOuterSizeChange(vcl::TObject* sender);
    void esInnerSizeChange(vcl::TObject* sender);

private:
    void BuildOptions();
    void BuildOffsets();
    void BuildFaceChoice();
    // The offset panel and the disc sizes enabled as the offsets are.
    void UpdateOffsetControls();
    // Hole and face width of face 0 of the document's paper (0.1 mm).
    void GetDiscSizes(int& holeWidth, int& faceWidth) const;
    void SetDiscLimits();
    void CaptureFaceFlags();
    void ShowAllFaces();
    void ShowFaceFlags();
    // True when printing may start: a Canon printer with disc media, or the user's OK.
    bool ConfirmStart();
    bool IsDirectPrint() const;

    TLabelData* FDocument = nullptr;
    vcl::TBasicAction* FPrinterSetupAction = nullptr;
    bool FLoading = false;
};

// The faces of the dialog's sheet picture: a chosen face shows its preview from the dialog's
// document.
class TLOFaceForPrintPaper : public TLOFace {
    VCL_CLASS(TLOFaceForPrintPaper, TLOFace)

    explicit TLOFaceForPrintPaper(vcl::TComponent* owner);
    ~TLOFaceForPrintPaper() override;

protected:
    void Paint() override;

private:
    void LoadPreview();

    std::unique_ptr<TPictureEx> FPreview;
    bool FPreviewLoaded = false;
};

class TfrmPrinting : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPrinting, vcl::TForm)

public:
    explicit TfrmPrinting(vcl::TComponent* owner);

    TMatrixImagePack* mipPrinting = nullptr;
    TImageEx* Image1 = nullptr;
    vcl::TProgressBar* ProgressBar1 = nullptr;

    // Cancel, and the job aborted while one prints; the window stays until its owner frees it.
    void FormCloseQuery(vcl::TObject* sender, bool& canClose);
};
