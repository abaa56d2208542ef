#pragma once
// TfrmEditPaperMaker: edits the paper database's maker names, one per line.

#include "printing/LinesEditorForm.h"

class TfrmEditPaperMaker : public TLinesEditorForm {
    Q_OBJECT
    VCL_CLASS(TfrmEditPaperMaker, TLinesEditorForm)

    explicit TfrmEditPaperMaker(vcl::TComponent* owner);

    void SetMakers(const vcl::TStrings& makers) { SetLines(makers); }
    void GetMakers(vcl::TStrings& makers) { GetLines(makers); }
};
