/*
 * Configures the shared lines form with its own name and captions; the empty label argument leaves
 * Label1 out.
 */
#include "printing/FStringsEditor.h"

VCL_DEFINE_CLASS(TfrmStringsEditor, "TfrmStringsEditor")

TfrmStringsEditor::TfrmStringsEditor(vcl::TComponent* owner)
    : TLinesEditorForm(owner, QStringLiteral("frmStringsEditor"), QStringLiteral("文字列の編集"), QString(),
                       QStringLiteral("キャンセル"))
{
    SetPosition(vcl::TPosition::poScreenCenter);
}
