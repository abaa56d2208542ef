#pragma once
// TfrmWizardStart ("ジャンルの選択"): the wizard's first page. Each genre button stores its
// genre name for the paper page (selection "PaperGenre", key "No") and goes on; the other
// two leave the wizard to open a saved file or to end the program.

#include "materials/FWizardBase.h"

#include "platform/ui/Form.h"

#include <vector>

namespace vcl {
class TAction;
} // namespace vcl

class TfrmWizardStart : public vcl::TForm, public ImWizPage {
    Q_OBJECT
    VCL_CLASS(TfrmWizardStart, vcl::TForm)

    explicit TfrmWizardStart(vcl::TComponent* owner);
    ~TfrmWizardStart() override;

    // Registers both actions (the next one does nothing) and pushes the paper page.
    void Attach(ImWizService& service) override;

    // The genre buttons in the order of the paper page's genres 1 to 11.
    std::vector<TBitmapButton*> GenreButtons;
    TBitmapButton* btnOpen = nullptr;
    TBitmapButton* btnExit = nullptr;
    vcl::TAction* actNextPage = nullptr;
    vcl::TAction* actFinishPage = nullptr;

private:
    ImWizService* FService = nullptr;
};
