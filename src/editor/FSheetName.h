#pragma once
// TfrmSheetName: renames the document's current sheet ("ラベルシート名の設定"). A name that
// any sheet already has, compared without regard to case, is refused and the dialog stays.

#include "platform/ui/Form.h"

class TLabelData;

namespace vcl {
class TBitBtn;
class TEdit;
class TLabel;
} // namespace vcl

class TfrmSheetName : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmSheetName, vcl::TForm)

    explicit TfrmSheetName(vcl::TComponent* owner);

    // Remembers Document (not owned) and shows its current sheet's name.
    void SetDocument(TLabelData* document);

    vcl::TLabel* Label1 = nullptr;
    vcl::TEdit* edtSheetName = nullptr;
    vcl::TBitBtn* btnOK = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void OkClick();

    TLabelData* FDocument = nullptr;
};
