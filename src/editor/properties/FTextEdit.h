#pragma once
// TfrmTextEdit: the "文字" page of the text dialog: the text typed, or taken from an item
// of the document's product or creator information, and in the advanced mode the wizard
// input settings of wizard texts. It edits the dialog's working copy.

#include "platform/ui/Form.h"

#include <QStringList>

class TLOText;

namespace vcl {
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TNotebook;
class TRadioButton;
class TRadioGroup;
class TSpeedButton;
} // namespace vcl

class TfrmTextEdit : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmTextEdit, vcl::TForm)

    explicit TfrmTextEdit(vcl::TComponent* owner);

    vcl::TRadioButton* rbInputNormal = nullptr;
    vcl::TRadioButton* rbInputField = nullptr;
    vcl::TNotebook* nbInput = nullptr;
    vcl::TMemo* memText = nullptr;
    vcl::TSpeedButton* btnAlbumInfo = nullptr;
    vcl::TSpeedButton* btnCDImport = nullptr;
    vcl::TSpeedButton* btnFolder = nullptr;
    vcl::TSpeedButton* btnIkkatsu = nullptr;
    vcl::TRadioGroup* rgFieldType = nullptr;
    vcl::TComboBox* cmbFieldName = nullptr;
    vcl::TMemo* memField = nullptr;
    vcl::TGroupBox* gbWizard = nullptr;
    vcl::TCheckBox* cbWizard = nullptr;
    vcl::TLabel* lblWizard = nullptr;
    vcl::TEdit* edWizard = nullptr;

    void LoadText(TLOText* copy);
    void StoreText(TLOText* target);
    // False only for typed input with an empty memo.
    bool HasText() const;
    void FocusInput();
    // Enables the album, disc, folder and bulk-edit buttons (on the text page) or
    // disables them; the bulk editor only while the memo has lines.
    void EnableSources(bool onTextPage);

private:
    // The album sources (FTextEditSources.cpp); each replaces the memo's lines.
    void AlbumInfoClick();
    void CDImportClick();
    void FolderClick();
    void IkkatsuClick();
    void SetMemoLines(const QStringList& lines);

    void FieldTypeClick();
    void FieldNameChange();
    void InputClick(int tag);
    void UpdateCopy();
    void WizardClick();

    TLOText* FCopy = nullptr;
    bool FLoaded = false;
    bool FAdvanced = false;
};
