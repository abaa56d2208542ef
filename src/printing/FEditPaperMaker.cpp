/*
 * Gives the shared lines editor its maker-name caption and form name; TLinesEditorForm does the
 * rest.
 */
#include "printing/FEditPaperMaker.h"

VCL_DEFINE_CLASS(TfrmEditPaperMaker, "TfrmEditPaperMaker")

TfrmEditPaperMaker::TfrmEditPaperMaker(vcl::TComponent* owner)
    : TLinesEditorForm(owner, QStringLiteral("frmEditPaperMaker"), QStringLiteral("frmEditPaperMaker"),
                       QStringLiteral("メーカー名"), QStringLiteral("キャンセル"))
{
}
