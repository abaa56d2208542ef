#pragma once
// TLOWizardText: a text object that carries the design wizard's input settings. The
// wizard offers the text for input when input is enabled and the caption is not empty,
// and labels the input with the caption.

#include "document/ULOText.h"

class TLOWizardText : public TLOText, public IDOWizardInput {
    VCL_CLASS(TLOWizardText, TLOText)

    // The text's creation; input disabled, no caption.
    using TLOText::TLOText;

    // The wizard-input capability, then the text object's.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    // Plain accessors: no change is notified.
    bool GetwizInputEnable() override { return FwizInputEnable; }
    void SetwizInputEnable(bool value) override { FwizInputEnable = value; }
    QString GetwizInputCaption() override { return FwizInputCaption; }
    void SetwizInputCaption(const QString& value) override { FwizInputCaption = value; }

protected:
    // The text's copy, then the two wizard settings.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    bool FwizInputEnable = false;
    QString FwizInputCaption;
};
