#pragma once
// TLabelEx: a label whose text is edited as lines. Lines and the caption follow each
// other: changing the lines sets the caption to their text without the last line break,
// and setting the caption splits it into the lines. Forms store the text as Lines.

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
    // The platform's caption, then the lines take it (without reporting back to the caption).
    void SetCaption(const QString& caption);

private:
    void LinesChanged();

    vcl::TStringList FLines;
};
