/*
 * Edits a private copy of a purpose list through a list box and a group of fields. Row n of
 * lbPurpose stands for item n of FPurposes, so adding, deleting and moving change both alike and
 * then call Select. ShowSelected fills the fields from the selected item, and the fields' change
 * handlers write straight back to it, with FShowing holding them off during a fill. The caller
 * loads the copy with SetPurposes and reads it through Purposes().
 */
#include "printing/FEditPurpose.h"

#include "printing/FCheckPurpose.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"

#include "platform/core/StringList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

#include <QScopedValueRollback>

namespace {

constexpr int ShapeCount = 6;
// The six lowest bits set, which is 63.
constexpr uint32_t AllShapes = (1u << ShapeCount) - 1;
constexpr int MaxNewPurposes = 999;

} // namespace

// Shapes 0 and 2 give 1 + 4 = 5. All six would give 63 and become 0, the empty mask that
// ShowSelected expands to all shapes again.
TFaceShapes ShapeMaskOf(const bool (&checked)[6])
{
    uint32_t bits = 0;
    for (int n = 0; n < ShapeCount; ++n)
        if (checked[n])
            bits |= 1u << n;
    return TFaceShapes::FromBits(bits == AllShapes ? 0 : bits);
}

VCL_DEFINE_CLASS(TfrmEditPurpose, "TfrmEditPurpose")

TfrmEditPurpose::TfrmEditPurpose(vcl::TComponent* owner)
    : vcl::TForm(owner), FPurposes(std::make_unique<TPurposeList>())
{
    SetName(QStringLiteral("frmEditPurpose"));
    SetCaption(QStringLiteral("用途IDの編集"));
    resize(470, 330);
    setFixedSize(size());
    SetDialogFont(this);
    lbPurpose = AddControl<vcl::TListBox>(this, this, QStringLiteral("lbPurpose"), {8, 28, 180, 250});
    AddLabel(this, this, QStringLiteral("Label1"), QStringLiteral("表示順"), {8, 8}, lbPurpose);
    lbPurpose->OnClick = [this](vcl::TObject*) { ShowSelected(); };
    btnUp = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnUp"), QStringLiteral("↑"), {194, 28, 30, 26});
    btnUp->OnClick = [this](vcl::TObject*) { MovePurpose(-1); };
    btnDown = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnDown"), QStringLiteral("↓"), {194, 58, 30, 26});
    btnDown->OnClick = [this](vcl::TObject*) { MovePurpose(1); };
    btnAdd = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnAdd"), QStringLiteral("追加"), {8, 284, 86, 26});
    btnAdd->OnClick = [this](vcl::TObject*) { AddPurpose(); };
    btnDelete = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnDelete"), QStringLiteral("削除"),
                                                  {102, 284, 86, 26});
    btnDelete->OnClick = [this](vcl::TObject*) { DeletePurpose(); };

    edtID = AddControl<vcl::TEdit>(this, this, QStringLiteral("edtID"), {236, 28, 226, 22});
    AddLabel(this, this, QStringLiteral("Label2"), QStringLiteral("用途ＩＤ"), {236, 8}, edtID);
    // ShowSelected sets this text too; FShowing keeps that from being taken for typing.
    edtID->OnChange = [this](vcl::TObject*) {
        if (TPurposeInfo* purpose = Selected(); purpose && !FShowing)
            purpose->SetID(edtID->Text());
    };
    edtDisplayName = AddControl<vcl::TEdit>(this, this, QStringLiteral("edtDisplayName"), {236, 76, 226, 22});
    AddLabel(this, this, QStringLiteral("Label3"), QStringLiteral("表示名"), {236, 56}, edtDisplayName);
    edtDisplayName->OnChange = [this](vcl::TObject*) {
        TPurposeInfo* purpose = Selected();
        if (!purpose || FShowing)
            return;
        purpose->SetDisplayName(edtDisplayName->Text());
        // The rows show display names, so the selected one follows the typing.
        lbPurpose->Items()->Put(lbPurpose->ItemIndex(), edtDisplayName->Text());
    };
    clbShape = AddControl<vcl::TCheckListBox>(this, this, QStringLiteral("clbShape"), {236, 124, 226, 110});
    AddLabel(this, this, QStringLiteral("Label4"), QStringLiteral("選択可能な形状"), {236, 104}, clbShape);
    clbShape->OnClickCheck = [this](vcl::TObject*) { ShapeChecked(); };
    btnCheck = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCheck"), QStringLiteral("用途IDチェック"),
                                                 {236, 246, 120, 26});
    btnCheck->OnClick = [this](vcl::TObject*) { CheckPurposes(); };
    btnOK = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOK"), QStringLiteral("OK"), {282, 294, 86, 28});
    // Both buttons just end the dialog with a result. The edits are already in FPurposes, and
    // cancelling does not restore it, so the caller has to go by the modal result.
    btnOK->SetModalResult(vcl::mrOk);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {376, 294, 86, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
    // The list is still empty here, so the form starts with its fields disabled.
    ShowSelected();
}

TfrmEditPurpose::~TfrmEditPurpose() = default;

void TfrmEditPurpose::SetPurposes(const TPurposeList& list)
{
    FPurposes->Assign(&list);
    lbPurpose->Items()->Clear();
    FPurposes->GetDisplayNames(*lbPurpose->Items());
    Select(0);
}

// Returns null when no row is selected or the row has no item behind it; the editing methods test
// for that before they touch a purpose.
TPurposeInfo* TfrmEditPurpose::Selected() const
{
    const int index = lbPurpose->ItemIndex();
    return index >= 0 && index < FPurposes->Count() ? FPurposes->GetItem(index) : nullptr;
}

// An index past the end falls back to the last row, and on an empty list to 0 - 1 = -1, which is
// no selection. The fields are refreshed here directly, without relying on OnClick.
void TfrmEditPurpose::Select(int index)
{
    lbPurpose->SetItemIndex(index < lbPurpose->Count() ? index : lbPurpose->Count() - 1);
    ShowSelected();
}

void TfrmEditPurpose::ShowSelected()
{
    // Puts back the earlier value on leaving the method, so the change handlers work again after
    // the fill.
    const QScopedValueRollback showing(FShowing, true);
    const TPurposeInfo* purpose = Selected();
    for (QWidget* field : std::initializer_list<QWidget*>{edtID, edtDisplayName, clbShape, btnDelete, btnUp, btnDown})
        field->setEnabled(purpose != nullptr);
    clbShape->Items()->SetCommaText(TFaceInfo::GetShapeNames());
    edtID->SetText(purpose ? purpose->ID() : QString());
    edtDisplayName->SetText(purpose ? purpose->DisplayName() : QString());
    // An empty mask means no restriction and shows every shape checked. Without a purpose the
    // boxes are all cleared.
    const uint32_t mask = purpose && !purpose->ShapeMask().Empty() ? purpose->ShapeMask().Bits() : AllShapes;
    for (int n = 0; n < ShapeCount && n < clbShape->Count(); ++n)
        clbShape->SetChecked(n, purpose && (mask & (1u << n)) != 0);
}

void TfrmEditPurpose::ShapeChecked()
{
    TPurposeInfo* purpose = Selected();
    if (!purpose || FShowing)
        return;
    bool checked[ShapeCount] = {};
    for (int n = 0; n < ShapeCount && n < clbShape->Count(); ++n)
        checked[n] = clbShape->Checked(n);
    purpose->SetShapeMask(ShapeMaskOf(checked));
}

// Takes the first free number: with NewID1 and NewID3 present, the new purpose is NewID2. If all
// 999 are taken, nothing is added.
void TfrmEditPurpose::AddPurpose()
{
    for (int j = 1; j <= MaxNewPurposes; ++j) {
        const QString id = QStringLiteral("NewID%1").arg(j);
        if (FPurposes->IndexOfID(id) >= 0)
            continue;
        // The item is completed in a temporary list, so FPurposes receives it with its ID and name
        // already set.
        TPurposeList scratch;
        auto* purpose = static_cast<TPurposeInfo*>(scratch.Add());
        purpose->SetID(id);
        purpose->SetDisplayName(QStringLiteral("新規用途%1").arg(j));
        FPurposes->AddPurpose(*purpose);
        lbPurpose->Items()->Add(purpose->DisplayName());
        Select(lbPurpose->Count() - 1);
        return;
    }
}

// Selecting the same index again moves on to the following purpose. After deleting row 2 of 3,
// Select finds only 2 rows and falls back to row 1.
void TfrmEditPurpose::DeletePurpose()
{
    const int index = lbPurpose->ItemIndex();
    if (!Selected())
        return;
    FPurposes->Delete(index);
    lbPurpose->Items()->Delete(index);
    Select(index);
}

// Steps that would leave the list, such as -1 from row 0, are ignored. The selection follows the
// moved purpose, so repeated clicks carry the same one on.
void TfrmEditPurpose::MovePurpose(int delta)
{
    const int index = lbPurpose->ItemIndex();
    const int target = index + delta;
    if (!Selected() || target < 0 || target >= FPurposes->Count())
        return;
    FPurposes->GetItem(index)->SetIndex(target);
    lbPurpose->Items()->Move(index, target);
    Select(target);
}

// Does nothing until SetDatabase has supplied the papers. The dialog is a local object and is gone
// once ShowModal has returned.
void TfrmEditPurpose::CheckPurposes()
{
    if (!FPapers)
        return;
    TfrmCheckPurpose check(this);
    check.AfterConstruction();
    check.SetDatabase(FPapers);
    check.ShowModal();
}
