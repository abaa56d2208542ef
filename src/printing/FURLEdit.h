#pragma once
// TfrmURLEdit ("用紙情報アップデートファイルのURLの変更"): edits the address of the version-up
// file; every change of the edit is copied into URL, which OK keeps.

#include "platform/ui/Form.h"

namespace vcl {
class TBitBtn;
class TEdit;
} // namespace vcl

class TfrmURLEdit : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmURLEdit, vcl::TForm)

    explicit TfrmURLEdit(vcl::TComponent* owner);

    QString URL;
    vcl::TEdit* edtURL = nullptr;
    vcl::TBitBtn* btnOK = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
};
