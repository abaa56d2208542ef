#pragma once
// TfrmEditPurpose ("用途IDの編集"): edits a copy of the paper database's purposes: IDs,
// display names, allowed face shapes and order; edits apply at once to the selected
// purpose. With no purpose the fields are disabled. "用途IDチェック" checks the papers
// against the purposes stored in the database, not against these edits.

#include "document/faces/UPurpose.h"

#include "platform/ui/Form.h"

#include <memory>

class TPapersV2;

namespace vcl {
class TBitBtn;
class TCheckListBox;
class TEdit;
class TListBox;
} // namespace vcl

class TfrmEditPurpose : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmEditPurpose, vcl::TForm)

    explicit TfrmEditPurpose(vcl::TComponent* owner);
    ~TfrmEditPurpose() override;

    // Copies List into Purposes, lists them and selects the first.
    void SetPurposes(const TPurposeList& list);
    // The database the check reads; not owned.
    void SetDatabase(TPapersV2* papers) { FPapers = papers; }
    TPurposeList& Purposes() { return *FPurposes; }

    // "追加", "削除", "↑" and "↓".
    void AddPurpose();
    void DeletePurpose();
    void MovePurpose(int delta);

    vcl::TListBox* lbPurpose = nullptr;
    vcl::TBitBtn* btnUp = nullptr;
    vcl::TBitBtn* btnDown = nullptr;
    vcl::TBitBtn* btnAdd = nullptr;
    vcl::TBitBtn* btnDelete = nullptr;
    vcl::TEdit* edtID = nullptr;
    vcl::TEdit* edtDisplayName = nullptr;
    vcl::TCheckListBox* clbShape = nullptr;
    vcl::TBitBtn* btnCheck = nullptr;
    vcl::TBitBtn* btnOK = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    TPurposeInfo* Selected() const;
    void Select(int index);
    void ShowSelected();
    void ShapeChecked();
    void CheckPurposes();

    std::unique_ptr<TPurposeList> FPurposes;
    TPapersV2* FPapers = nullptr;
    bool FShowing = false;
};

// The shape mask of the checked shapes: bit n for shape n, all six stored as 0.
TFaceShapes ShapeMaskOf(const bool (&checked)[6]);
