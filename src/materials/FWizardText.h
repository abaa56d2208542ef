#pragma once
// TfrmWizardTextInput ("文字の入力"): the label wizard's text page. It shows one input per
// wizard text of the current face and writes what the user types into the document as soon
// as an input is left; the album store fills title, artist and tracks. The matching-set
// wizard's text page (TfrmSheetWizardTextInput) is the same page over every face at once,
// without face selection.

#include "materials/FWizardBase.h"
#include "materials/UWizardTextSupport.h"
#include "materials/WizardSheetPreview.h"

#include "platform/ui/Form.h"

#include <memory>

class TBitmapButton;

namespace vcl {
class TAction;
class TBitBtn;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TScrollBox;
} // namespace vcl

class TfrmWizardTextInput : public vcl::TForm, public ImWizPage {
    Q_OBJECT
    VCL_CLASS(TfrmWizardTextInput, vcl::TForm)

    explicit TfrmWizardTextInput(vcl::TComponent* owner);
    ~TfrmWizardTextInput() override;

    void Attach(ImWizService& service) override;

    // The inputs' values into the document's texts.
    void Commit();
    TWizardTextSupport& Support() const { return *FSupport; }

    TWizardSheetPreview Preview;
    vcl::TGroupBox* grpInput = nullptr;
    vcl::TScrollBox* sbxBase = nullptr;
    vcl::TLabel* lblSkeleton = nullptr;
    vcl::TEdit* edtSkeleton = nullptr;
    vcl::TMemo* memoSkeleton = nullptr;
    vcl::TLabel* lblTextNotFound = nullptr;
    TBitmapButton* btnCDImport = nullptr;
    TBitmapButton* btnAlbum = nullptr;
    TBitmapButton* btnNext = nullptr;
    TBitmapButton* btnPrev = nullptr;
    TBitmapButton* btnDone = nullptr;
    vcl::TAction* actCDImport = nullptr;
    vcl::TAction* actAlbumInfo = nullptr;
    vcl::TAction* actGoNext = nullptr;
    vcl::TAction* actGoFinish = nullptr;
    vcl::TAction* actFinish = nullptr;
    vcl::TAction* actNext = nullptr;

protected:
    // The matching-set wizard's page: every face's inputs, the label view only, a commit on
    // leaving any input.
    TfrmWizardTextInput(vcl::TComponent* owner, bool sheetWizard);

private:
    void BuildControls();
    void BuildInputs();
    void RefreshLabelView();
    void CommitAndRefresh();
    void FaceClick();
    void CDImportClick();
    void AlbumInfoClick();
    void InputEnter(vcl::TObject* sender);
    void InputExit(vcl::TObject* sender);

    const bool FSheetWizard;
    ImWizService* FService = nullptr;
    std::unique_ptr<TWizardTextSupport> FSupport;
    // The value of the input being edited when it was entered.
    QString FEnteredText;
};
