/*
 * Configures the shared lines editor for group names; the editing itself comes from
 * TLinesEditorForm.
 */
#include "printing/FEditPaperGroup.h"

VCL_DEFINE_CLASS(TfrmEditPaperGroup, "TfrmEditPaperGroup")

TfrmEditPaperGroup::TfrmEditPaperGroup(vcl::TComponent* owner)
    : TLinesEditorForm(owner, QStringLiteral("frmEditPaperGroup"), QStringLiteral("frmEditPaperGroup"),
                       QStringLiteral("グループ名"), QStringLiteral("キャンセル"))
{
}
