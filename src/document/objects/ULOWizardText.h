#pragma once
// TLOWizardText: a text object that carries the design wizard's input settings. The
// wizard offers the text for input when input is enabled and the caption is not empty,
// and labels the input with the caption.

#include "document/objects/ULOText.h"
#include "document/objects/UWizardInput.h"

class TLOWizardText : public TLOText, public TWizardInput {
    VCL_CLASS(TLOWizardText, TLOText)

    // The text's creation; input disabled, no caption.
    using TLOText::TLOText;

    // The wizard-input capability, then the text object's.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

protected:
    // The text's copy, then the two wizard settings.
    void AssignTo(vcl::TPersistent* dest) const override;
};
