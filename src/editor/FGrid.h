#pragma once
// TfrmGrid: the grid dialog ("グリッド設定"): spacing, snapping, visibility and, for a
// visible grid, lines or dots. The caller repaints the site after OK.

#include "platform/ui/Form.h"

class TExSpinEdit;
class TGrid;

namespace vcl {
class TBitBtn;
class TCheckBox;
class TRadioGroup;
} // namespace vcl

class TfrmGrid : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmGrid, vcl::TForm)

    explicit TfrmGrid(vcl::TComponent* owner);

    void SetGrid(const TGrid& grid);
    // Writes the dialog's values into the grid's fields.
    void GetGrid(TGrid& grid) const;

    TExSpinEdit* esSize = nullptr;
    vcl::TCheckBox* chkEnabled = nullptr;
    vcl::TCheckBox* chkVisible = nullptr;
    vcl::TRadioGroup* rgShape = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void FormKeyPress(QChar& key);
};
