#pragma once
// TfrmStringsEditor ("文字列の編集"): edits lines of text in a memo filling the form,
// centred on the screen.

#include "printing/LinesEditorForm.h"

class TfrmStringsEditor : public TLinesEditorForm {
    Q_OBJECT
    VCL_CLASS(TfrmStringsEditor, TLinesEditorForm)

    explicit TfrmStringsEditor(vcl::TComponent* owner);

    using TLinesEditorForm::GetLines;
    using TLinesEditorForm::SetLines;
};
