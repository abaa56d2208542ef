/*
 * Keeps a slider and a spin edit on the same blend ratio and carries that ratio to and from the
 * selection of a draw site. User changes run through the spin edit's handler, the one place that
 * writes to objects; the slider only passes its position on to it. In the other direction the
 * catcher's events call ShowSelection, which loads the controls from one object.
 */
#include "editor/properties/FBlendTool.h"

#include "controls/FormParts.h"
#include "controls/USpinEdit.h"
#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDSNotifyCatcher.h"
#include "document/draw/UDrawSite.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/TrackBar.h"

VCL_DEFINE_CLASS(TframeBlendTool, "TframeBlendTool")

TframeBlendTool::TframeBlendTool(vcl::TComponent* owner) : vcl::TFrame(owner)
{
    SetName(QStringLiteral("frameBlendTool"));
    resize(180, 56);
    TrackBar1 = AddControl<vcl::TTrackBar>(this, this, QStringLiteral("TrackBar1"), {4, 4, 112, 40});
    TrackBar1->SetMax(100);
    TrackBar1->SetPosition(100);
    TrackBar1->SetLineSize(5);
    TrackBar1->SetPageSize(10);
    TrackBar1->SetFrequency(10);
    TrackBar1->SetTickMarks(vcl::TTickMark::tmTopLeft);
    TrackBar1->OnChange = [this](vcl::TObject* sender) { TrackBar1Change(sender); };
    seBlend = AddControl<TExSpinEdit>(this, this, QStringLiteral("seBlend"), {118, 12, 46, 22});
    seBlend->SetMinValue(0);
    seBlend->SetMaxValue(100);
    seBlend->SetValue(100);
    seBlend->OnChange = [this](vcl::TObject* sender) { seBlendChange(sender); };
    lblPercent = AddLabel(this, this, QStringLiteral("lblPercent"), QStringLiteral("%"), {166, 16});
    chkShade = AddControl<vcl::TCheckBox>(this, this, QStringLiteral("chkShade"), {4, 40, 100, 16});
    chkShade->setVisible(false);
    DSNotifyCatcher1 = new TDSNotifyCatcher(this);
    DSNotifyCatcher1->SetName(QStringLiteral("DSNotifyCatcher1"));
    DSNotifyCatcher1->OnSelectChanged = [this](vcl::TObject*) { ShowSelection(); };
    DSNotifyCatcher1->OnDrawSiteAttached = [this](vcl::TObject*) { ShowSelection(); };
    DSNotifyCatcher1->OnDrawSiteDetached = [this](vcl::TObject*) { EnableControls(false); };
    EnableControls(false);
}

TframeBlendTool::~TframeBlendTool()
{
    // The handler is cleared first because dropping the site could otherwise call EnableControls
    // during teardown.
    DSNotifyCatcher1->OnDrawSiteDetached = nullptr;
    DSNotifyCatcher1->SetDrawSite(nullptr);
}

void TframeBlendTool::TrackBar1Change(vcl::TObject*)
{
    // The comparison ends the round trip between the two controls. A slide from 100 to 40 sets the
    // spin edit to 40, seBlendChange sets the slider to 40 again, and here both are equal.
    if (seBlend->Value() != TrackBar1->Position())
        seBlend->SetValue(TrackBar1->Position());
}

void TframeBlendTool::seBlendChange(vcl::TObject*)
{
    TDrawSite* site = DSNotifyCatcher1->DrawSite();
    if (site && !seBlend->IsInvalidValue()) {
        TDOList selected;
        site->GetObjects(selected, true);
        for (TDrawObject* obj : selected)
            if (const auto blend = vcl::Supports<IDOBlend>(obj))
                blend->SetBlendRatio(seBlend->Value());
    }
    TrackBar1->SetPosition(seBlend->Value());
}

void TframeBlendTool::ShowSelection()
{
    TDrawSite* site = DSNotifyCatcher1->DrawSite();
    vcl::TIntf<IDOBlend> first;
    if (site) {
        TDOList selected;
        site->GetObjects(selected, true);
        // The list runs topmost first; the site's order is bottom first.
        for (int i = selected.Count() - 1; i >= 0 && !first; --i)
            first = vcl::Supports<IDOBlend>(selected.Items(i));
    }
    EnableControls(bool(first));
    // Without a blendable object the controls keep their last values and are merely disabled.
    if (!first)
        return;
    // The handler is held aside while loading, since seBlendChange would write this one object's
    // ratio to the whole selection. The spin edit is set before the slider, whose handler stays on
    // and then finds equal values.
    const vcl::TNotifyEvent change = std::move(seBlend->OnChange);
    seBlend->SetValue(first->GetBlendRatio());
    TrackBar1->SetPosition(first->GetBlendRatio());
    chkShade->SetChecked(first->GetBlendShade());
    seBlend->OnChange = change;
}

void TframeBlendTool::EnableControls(bool enabled)
{
    TrackBar1->setEnabled(enabled);
    seBlend->setEnabled(enabled);
    chkShade->setEnabled(enabled);
}
