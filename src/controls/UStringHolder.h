#pragma once
// A component that only holds lines of text (multi-line messages of a form, which may
// hold macros).

#include "platform/core/Component.h"
#include "platform/core/StringList.h"

class TStringHolder : public vcl::TComponent {
    VCL_CLASS(TStringHolder, vcl::TComponent)

    explicit TStringHolder(vcl::TComponent* owner);

    vcl::TStrings* Text() const { return const_cast<vcl::TStringList*>(&FText); }
    // Assigns the lines.
    void SetText(const vcl::TStrings* text) { FText.Assign(text); }

private:
    vcl::TStringList FText;
};
