#pragma once
// TfrmGradationSelector: a page that edits only the gradation of a fill, for hosts that
// embed it in a form panel: the colour page's gradation controls without the kind bar,
// the picture page and the history. It works on a fill of its own (ColorSpec), which the
// host reads back; the kind of the fill is never changed here.

#include "platform/core/Events.h"
#include "platform/ui/Form.h"

#include <memory>

class TColorSpec;
class TGradationControls;

namespace vcl {
class TPanel;
}

class TfrmGradationSelector : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmGradationSelector, vcl::TForm)

    explicit TfrmGradationSelector(vcl::TComponent* owner);
    ~TfrmGradationSelector() override;

    vcl::TPanel* pnlBase = nullptr;
    std::unique_ptr<TGradationControls> Gradation;

    // Takes Spec, its kinds towards the centre shown as their partners (colours reversed).
    void SetColorSpec(const TColorSpec* spec);
    TColorSpec* ColorSpec() const { return FColorSpec.get(); }

    // Called with ColorSpec as Sender after each of its changes.
    vcl::TNotifyEvent OnChange;

private:
    std::unique_ptr<TColorSpec> FColorSpec;
};
