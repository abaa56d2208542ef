#pragma once
// TfrmJANCodeProperty: the property dialog of JAN bar codes ("JANコードの編集・設定";
// "JANｺｰﾄﾞの追加" for a new one): the code of 8 or 13 digits (7 or 12 take their check
// digit), the digits' font, size and colour, whether digits and frame show, and the
// position. OK refuses a code that is not valid; the preview hides while it is not.

#include "editor/properties/PropertyDesigner.h"
#include "editor/properties/PropertyDialog.h"

#include <vector>

class TFormPanel;
class TLOJANCode;
class TfrmColorSpec;
class TfrmPosition;

namespace vcl {
class TComboBox;
class TEdit;
class TGroupBox;
} // namespace vcl

class TfrmJANCodeProperty : public TPropertyDialog {
    Q_OBJECT
    VCL_CLASS(TfrmJANCodeProperty, TPropertyDialog)

    enum TPage { pgCode, pgColor, pgPosition };

    explicit TfrmJANCodeProperty(vcl::TComponent* owner);
    ~TfrmJANCodeProperty() override;

    vcl::TGroupBox* gbCode = nullptr;
    vcl::TEdit* edtJANCode = nullptr;
    vcl::TGroupBox* gbOption = nullptr;
    vcl::TComboBox* cmbFontName = nullptr;
    vcl::TComboBox* cmbFontSize = nullptr;
    vcl::TCheckBox* cbShowNumber = nullptr;
    vcl::TCheckBox* cbShowFrame = nullptr;
    TfrmColorSpec* frmFontColor = nullptr;
    TfrmPosition* frmPosition = nullptr;

    void LoadObject(TLOJANCode* code);
    void StoreObject(TLOJANCode* code);
    // Digits only, and 7 or 12 of them or a valid code of 8 or 13.
    bool IsValidEntry() const;
    TLOJANCode* Preview() const { return FPreview; }

protected:
    void CheckOk() override;
    void ActualSizeClicked() override { RefreshPreview(); }

private:
    void CodeChanged();
    void RefreshPreview();

    TLOJANCode* FPreview = nullptr;
    bool FLoaded = false;
};

class TDOJANCodeEditor : public TPropertyDesigner<TLOJANCode, TfrmJANCodeProperty> {
    VCL_CLASS(TDOJANCodeEditor, TDODesigner)
};

void RegisterJANCodeEditor();
