#pragma once
// TfrmAddAlbum: where a new album goes (at the end, at the current position, at the top)
// and whether it copies the album being edited. The choices are remembered for the run
// as soon as they are clicked.

#include "platform/ui/Form.h"

namespace vcl {
class TBitBtn;
class TCheckBox;
class TRadioButton;
} // namespace vcl

class TfrmAddAlbum : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmAddAlbum, vcl::TForm)

    explicit TfrmAddAlbum(vcl::TComponent* owner);

    // 0 at the end, 1 at the current position, 2 at the top.
    int AddPlace() const;
    bool CopyCurrent() const;

    vcl::TRadioButton* rbPlace[3] = {};
    vcl::TCheckBox* cbCopy = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
};
