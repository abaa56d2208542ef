#pragma once
// TStaffRoll: a paint box whose text rolls up over what lies under it, entering at the
// bottom edge and leaving at the top, one pixel per Step, then starting again.

#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/PaintBox.h"

#include <memory>

class TStaffRoll : public vcl::TPaintBox {
    Q_OBJECT
    VCL_CLASS(TStaffRoll, vcl::TPaintBox)

    explicit TStaffRoll(vcl::TComponent* owner);
    ~TStaffRoll() override;

    vcl::TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(vcl::TAlignment value);
    vcl::TStrings* StaffText() const { return FStaffText.get(); }
    void SetStaffText(const vcl::TStrings* value) { FStaffText->Assign(value); }
    // Kept with the form; the roll starts again after its last line in any case.
    bool Repeating() const { return FRepeating; }
    void SetRepeating(bool value) { FRepeating = value; }
    // Pixels rolled since the text last entered at the bottom.
    int Offset() const { return FOffset; }

    // One pixel further; once the text has left the top, it enters at the bottom again
    // and OnRolled fires.
    void Step();

    vcl::TNotifyEvent OnRolled;

protected:
    // The first paint keeps what lies under the box and measures the text; every paint
    // draws the text over that at the roll's place.
    void Paint() override;

private:
    uint32_t TextFormat() const;
    void CaptureBackground();
    // The height of the text's lines in the box's width, measured once per text.
    int TextHeight();

    vcl::TAlignment FAlignment = vcl::TAlignment::taLeftJustify;
    std::unique_ptr<vcl::TStringList> FStaffText;
    bool FRepeating = true;
    vcl::TBitmap FBackground;
    vcl::TBitmap FBuffer;
    QString FTextData; // the text as its lines are saved, separated by CR LF
    int FTextHeight = -1; // not measured
    int FOffset = 0;
};
