#pragma once
// The form of the paper database's line editors (groups, makers, paper order): a memo of
// lines under an optional label, with OK and cancel buttons. The editors only move lines in
// and out.

#include "platform/ui/Form.h"

namespace vcl {
class TBitBtn;
class TLabel;
class TMemo;
class TStrings;
} // namespace vcl

class TLinesEditorForm : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TLinesEditorForm, vcl::TForm)

    // Without a label the memo fills the form above the buttons.
    TLinesEditorForm(vcl::TComponent* owner, const QString& name, const QString& caption, const QString& label,
                     const QString& cancelCaption);

    vcl::TLabel* Label1 = nullptr;
    vcl::TMemo* Memo1 = nullptr;
    vcl::TBitBtn* btnOK = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

protected:
    void SetLines(const vcl::TStrings& lines);
    void GetLines(vcl::TStrings& lines);
};
