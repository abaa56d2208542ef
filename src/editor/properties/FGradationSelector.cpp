/*
 * Embeds a set of gradation controls in a child form and binds them to one fill that the form
 * owns. Changes of that fill are passed on to the host's OnChange, and SetColorSpec replaces its
 * contents and reloads the controls.
 */
#include "editor/properties/FGradationSelector.h"

#include "editor/properties/GradationControls.h"

#include "controls/FormParts.h"
#include "controls/UPaintPanel.h"
#include "imaging/UColorFill.h"

VCL_DEFINE_CLASS(TfrmGradationSelector, "TfrmGradationSelector")

TfrmGradationSelector::TfrmGradationSelector(vcl::TComponent* owner)
    : vcl::TForm(owner), FColorSpec(std::make_unique<TColorSpec>())
{
    SetName(QStringLiteral("frmGradationSelector"));
    setWindowFlags(Qt::Widget);
    SetDialogFont(this);
    resize(360, 240);
    pnlBase = AddPlainPanel(this, this, QStringLiteral("pnlBase"), {0, 0, 360, 240});
    pnlBase->SetAlign(vcl::TAlign::alClient);
    FColorSpec->OnChange = [this](vcl::TObject*) {
        if (OnChange)
            OnChange(FColorSpec.get());
    };
    Gradation = std::make_unique<TGradationControls>(this, pnlBase, *FColorSpec, 48);
    for (TPaintPanel* panel : Gradation->pnlKinds)
        panel->SetHint(QStringLiteral("グラデーションの種類を選択します"));
}

TfrmGradationSelector::~TfrmGradationSelector()
{
    // Cuts the link first, so a change during destruction cannot call back into a form that is
    // half gone.
    FColorSpec->OnChange = nullptr;
}

void TfrmGradationSelector::SetColorSpec(const TColorSpec* spec)
{
    FColorSpec->Assign(spec);
    // Must come before Load, which fills the controls from the fill as it then stands.
    NormalizeGradKind(*FColorSpec);
    Gradation->Load();
    Gradation->RepaintKinds();
}
