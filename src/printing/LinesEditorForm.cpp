/*
 * Lays out a memo above OK and cancel buttons and passes lines between the memo and the caller's
 * string list. Both buttons only set the modal result, so the caller fetches the lines itself.
 */
#include "printing/LinesEditorForm.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/Memo.h"

VCL_DEFINE_CLASS(TLinesEditorForm, "TLinesEditorForm")

TLinesEditorForm::TLinesEditorForm(vcl::TComponent* owner, const QString& name, const QString& caption,
                                   const QString& label, const QString& cancelCaption)
    : vcl::TForm(owner)
{
    SetName(name);
    SetCaption(caption);
    resize(320, 360);
    SetDialogFont(this);
    // The memo's lower edge stays at 316: without a label it starts at 8 and is 308 high, with one
    // at 28 and 288 high.
    const int top = label.isEmpty() ? 8 : 28;
    Memo1 = AddControl<vcl::TMemo>(this, this, QStringLiteral("Memo1"), {8, top, 304, 316 - top});
    Memo1->SetScrollBars(vcl::TScrollStyle::ssBoth);
    Memo1->SetWordWrap(false);
    // Label1 stays null when the text is empty.
    if (!label.isEmpty())
        Label1 = AddLabel(this, this, QStringLiteral("Label1"), label, {8, 8}, Memo1);
    btnOK = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOK"), QStringLiteral("OK"), {132, 326, 86, 28});
    btnOK->SetModalResult(vcl::mrOk);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), cancelCaption,
                                                  {226, 326, 86, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

void TLinesEditorForm::SetLines(const vcl::TStrings& lines)
{
    Memo1->SetLines(&lines);
}

void TLinesEditorForm::GetLines(vcl::TStrings& lines)
{
    // Assign replaces what the caller's list held before.
    lines.Assign(Memo1->Lines());
}
