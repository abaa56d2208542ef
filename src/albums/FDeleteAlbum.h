#pragma once
// TfrmDeleteAlbum: delete the current album or all of them; all only after a question.

#include "platform/ui/Form.h"

namespace vcl {
class TBitBtn;
class TRadioButton;
} // namespace vcl

class TfrmDeleteAlbum : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmDeleteAlbum, vcl::TForm)

    explicit TfrmDeleteAlbum(vcl::TComponent* owner);

    bool DeleteAll() const;

    vcl::TRadioButton* rbCurrent = nullptr;
    vcl::TRadioButton* rbAll = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
};
