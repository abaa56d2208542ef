#pragma once
// TfrmPaperUpdateInfo ("用紙の更新情報"): edits the paper database's edition number and last
// update by hand. A time text that gives no valid date and time, an empty one included,
// stores 0 ("未更新").

#include "platform/ui/Form.h"

class TExSpinEdit;
class TPapersV2;

namespace vcl {
class TBitBtn;
class TEdit;
} // namespace vcl

class TfrmPaperUpdateInfo : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPaperUpdateInfo, vcl::TForm)

    explicit TfrmPaperUpdateInfo(vcl::TComponent* owner);

    // Shows the database's version record; OK stores the edited one there. Not owned.
    void SetPapers(TPapersV2* papers);

    TExSpinEdit* spnPattern = nullptr;
    vcl::TEdit* edtLastUpdate = nullptr;
    vcl::TBitBtn* btnOK = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void OkClick();

    TPapersV2* FPapers = nullptr;
};
