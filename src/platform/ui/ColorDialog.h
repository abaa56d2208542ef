#pragma once
// TColorDialog: the colour dialog, with the sixteen custom colours kept as the class
// library keeps them: "ColorA=BBGGRR" .. "ColorP=BBGGRR", hexadecimal colour values.

#include "platform/core/Component.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Color.h"

#include <memory>

namespace vcl {

class TColorDialog : public TComponent {
    VCL_CLASS(TColorDialog, TComponent)

    explicit TColorDialog(TComponent* owner);
    ~TColorDialog() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    TStrings* CustomColors() const { return FCustomColors.get(); }
    void SetCustomColors(TStrings* value) { FCustomColors->Assign(value); }

    // Shows the dialog (Qt's own, not the desktop's) modally with Color and the custom
    // colours (white where the list names none). OK answers True and takes the chosen
    // colour and all sixteen custom colours back; Cancel changes nothing.
    bool Execute();

private:
    TColor FColor = clBlack;
    std::unique_ptr<TStringList> FCustomColors;
};

} // namespace vcl
