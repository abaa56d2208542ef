#pragma once
// TfrmEditPaperGroup: edits the paper database's group names, one per line.

#include "printing/LinesEditorForm.h"

class TfrmEditPaperGroup : public TLinesEditorForm {
    Q_OBJECT
    VCL_CLASS(TfrmEditPaperGroup, TLinesEditorForm)

    explicit TfrmEditPaperGroup(vcl::TComponent* owner);

    void SetGroups(const vcl::TStrings& groups) { SetLines(groups); }
    void GetGroups(vcl::TStrings& groups) { GetLines(groups); }
};
