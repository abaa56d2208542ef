/*
 * Builds a fixed-size dialog in code and carries a grid's settings through its controls. The
 * caller passes the grid to SetGrid before showing the dialog and to GetGrid after OK; the
 * controls alone hold the values in between, so nothing reaches the grid until GetGrid runs.
 * Whether the shape can be chosen follows the visibility box, both on loading and on each click.
 */
#include "editor/FGrid.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"
#include "platform/core/StringList.h"
#include "document/draw/UGrid.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/RadioGroup.h"

VCL_DEFINE_CLASS(TfrmGrid, "TfrmGrid")

TfrmGrid::TfrmGrid(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmGrid"));
    SetCaption(QStringLiteral("グリッド設定"));
    resize(280, 176);
    setFixedSize(size());
    SetDialogFont(this);
    SetKeyPreview(true);

    esSize = AddControl<TExSpinEdit>(this, this, QStringLiteral("esSize"), {112, 12, 64, 22});
    // SetGrid and GetGrid pass the value on without scaling it, so these limits and the step are
    // in the units of TGrid's size.
    esSize->SetMinValue(10);
    esSize->SetMaxValue(1000);
    esSize->SetIncrement(10);
    esSize->SetValueRatio(10);
    esSize->SetDisplayFormat(QStringLiteral("%g"));
    AddLabel(this, this, QStringLiteral("Label1"), QStringLiteral("グリッド間隔(&G)"), {12, 16}, esSize);
    AddLabel(this, this, QStringLiteral("Label2"), QStringLiteral("mm"), {182, 16});
    chkEnabled = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("chkEnabled"),
                                                     QStringLiteral("吸着する(&F)"), {12, 44, 120, 20});
    chkVisible = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("chkVisible"),
                                                     QStringLiteral("表示する(&V)"), {12, 68, 120, 20});
    rgShape = AddCaptionedControl<vcl::TRadioGroup>(this, this, QStringLiteral("rgShape"),
                                                    QStringLiteral("表示方法(&D)"), {140, 44, 128, 76});
    rgShape->Items()->Add(QStringLiteral("点"));
    rgShape->Items()->Add(QStringLiteral("線"));
    rgShape->setEnabled(false);
    chkVisible->OnClick = [this](vcl::TObject*) { rgShape->setEnabled(chkVisible->Checked()); };

    btnOk = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOk"), {92, 136, 84, 28});
    btnOk->SetKind(vcl::TBitBtnKind::bkOK);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {184, 136, 84, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    OnKeyPress = [this](vcl::TObject*, QChar& key) { FormKeyPress(key); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

void TfrmGrid::SetGrid(const TGrid& grid)
{
    chkVisible->SetChecked(grid.Visible());
    chkEnabled->SetChecked(grid.Enabled());
    esSize->SetValue(grid.Size());
    rgShape->SetItemIndex(grid.LineShape() ? 1 : 0);
    // Set directly, so that the group's state is right whether or not SetChecked fires OnClick.
    rgShape->setEnabled(chkVisible->Checked());
}

void TfrmGrid::GetGrid(TGrid& grid) const
{
    grid.SetVisible(chkVisible->Checked());
    grid.SetEnabled(chkEnabled->Checked());
    grid.SetSize(esSize->Value());
    // The shape is stored even when the group is disabled, so an invisible grid keeps its choice;
    // an index of -1, nothing chosen, gives dots.
    grid.SetLineShape(rgShape->ItemIndex() == 1);
}

void TfrmGrid::FormKeyPress(QChar& key)
{
    // Key preview lets the form see Enter and Esc before the focused control, and zeroing the key
    // keeps that control from handling it as well.
    if (key == QChar(0x0D)) {
        key = QChar(0);
        btnOk->click();
    } else if (key == QChar(0x1B)) {
        key = QChar(0);
        btnCancel->click();
    }
}
