#pragma once
// TLabelEx: a label whose text is edited as lines. Lines and the caption follow each
// other: changing the lines sets the caption to their text without the last line break,
// and setting the caption splits it into the lines. Forms store the text as Lines only:
// the caption is not stored.

#include "platform/core/StringList.h"
#include "platform/ui/Label.h"

class TLabelEx : public vcl::TCustomLabel {
    Q_OBJECT
    VCL_CLASS(TLabelEx, vcl::TCustomLabel)

    // Without AutoSize.
    explicit TLabelEx(vcl::TComponent* owner);

    vcl::TStrings* Lines() const { return const_cast<vcl::TStringList*>(&FLines); }
    // Assigns the lines.
    void SetLines(const vcl::TStrings* lines) { FLines.Assign(lines); }
protected:
    // The lines take the caption (without reporting back to it).
    void CaptionChanged() override;

private:
    void LinesChanged();

    vcl::TStringList FLines;
};
