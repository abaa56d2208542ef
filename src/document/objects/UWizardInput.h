#pragma once
// TWizardInput: the design wizard's input settings that the wizard text and the wizard
// image carry: whether the wizard offers the object for input, and the caption that
// labels the input. The wizard offers an object whose input is enabled and whose caption
// is not empty.

#include "document/draw/UDOInterfaces.h"

#include "platform/core/TypeInfo.h"

class TWizardInput : public IDOWizardInput {
public:
    // Plain accessors: no change is notified.
    bool GetwizInputEnable() override { return FwizInputEnable; }
    void SetwizInputEnable(bool value) override { FwizInputEnable = value; }
    QString GetwizInputCaption() override { return FwizInputCaption; }
    void SetwizInputCaption(const QString& value) override { FwizInputCaption = value; }

protected:
    void AssignWizardInput(const TWizardInput& source)
    {
        FwizInputEnable = source.FwizInputEnable;
        FwizInputCaption = source.FwizInputCaption;
    }

    // Publishes wizInputEnable (always stored) and wizInputCaption (stored when not
    // empty) in the table of class T.
    template <class T>
    static void PublishWizardInput(vcl::TPropertyBuilder<T>& p)
    {
        p.Boolean(
             QStringLiteral("wizInputEnable"),
             [](const T& o) { return static_cast<const TWizardInput&>(o).FwizInputEnable; }, &T::SetwizInputEnable)
            .Stored(true);
        p.String(
            QStringLiteral("wizInputCaption"),
            [](const T& o) { return static_cast<const TWizardInput&>(o).FwizInputCaption; }, &T::SetwizInputCaption);
    }

private:
    bool FwizInputEnable = false;
    QString FwizInputCaption;
};
