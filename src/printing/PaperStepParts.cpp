/*
 * Builds and drives the controls that the layout steps have in common. Build has to run before the
 * other frame methods, since they use the labels and buttons it creates. Purposes are matched by
 * their position in the list, so the purpose box must be filled from the same list that later
 * selects and reads it. Shapes are matched by name, because the shape box may hold only some of
 * them. The image loading and the face check talk to the user and report the outcome as a bool.
 */
#include "printing/PaperStepParts.h"

#include "document/draw/UDrawSite.h"
#include "document/faces/UPurpose.h"
#include "document/label/UPaperImages.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"

#include "controls/FormParts.h"
#include "controls/USpinEdit.h"

#include "foundation/UAppFrame.h"

#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Panel.h"

#include <algorithm>

QStringList FaceShapeNames()
{
    // The names come as one comma-separated string; its order has to be that of TFaceShape,
    // because a position in the list is cast to the enum.
    return TFaceInfo::GetShapeNames().split(QLatin1Char(','));
}

TFaceShape ShapeOfName(const QString& name)
{
    // indexOf answers -1 for an unknown name, which max lifts to 0.
    return static_cast<TFaceShape>(std::max<qsizetype>(0, FaceShapeNames().indexOf(name)));
}

void FillPurposeBox(vcl::TComboBox* purposes, vcl::TComboBox* shapes, const TPurposeList& list)
{
    purposes->Items()->Clear();
    list.GetDisplayNames(*purposes->Items());
    const bool any = list.Count() > 0;
    purposes->SetEnabled(any);
    shapes->SetEnabled(any);
}

void SelectPurpose(vcl::TComboBox* purposes, const TPurposeList& list, const QString& id)
{
    // An empty ID means no selection and is not looked up in the list.
    purposes->SetItemIndex(id.isEmpty() ? -1 : list.IndexOfID(id));
}

QString ChosenPurposeID(const vcl::TComboBox* purposes, const TPurposeList& list, const QString& fallback)
{
    const int index = purposes->ItemIndex();
    // The upper bound guards against a box that holds more items than the list passed in.
    return index >= 0 && index < list.Count() ? list.GetItem(index)->ID() : fallback;
}

void FillShapesForPurpose(vcl::TComboBox* shapes, const TPurposeList& list, const QString& id, const QString& name)
{
    const int index = id.isEmpty() ? -1 : list.IndexOfID(id);
    // An unknown purpose gets an empty mask, which the loop below reads as no restriction, not as
    // nothing allowed.
    const TFaceShapes mask = index >= 0 ? list.GetItem(index)->ShapeMask() : TFaceShapes();
    const QStringList names = FaceShapeNames();
    shapes->Items()->Clear();
    // The mask is tested with the position among all names, but the box counts only what was
    // added: with shapes 0 and 3 allowed, shape 3 becomes item 1. A box index therefore must not
    // be cast to TFaceShape; ShapeOfName works from the text instead.
    for (int shape = 0; shape < names.size(); ++shape)
        if (mask.Empty() || mask.Contains(static_cast<TFaceShape>(shape)))
            shapes->Items()->Add(names[shape]);
    shapes->SetItemIndex(std::max(0, shapes->Items()->IndexOf(name)));
}

TExSpinEdit* AddStepSpin(vcl::TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                         int labelLeft, const QString& unit, const QString& hint, const QRect& bounds, int minValue,
                         int maxValue, int ratio)
{
    auto* edit = AddControl<TExSpinEdit>(owner, parent, name, bounds);
    edit->SetMinValue(minValue);
    edit->SetMaxValue(maxValue);
    // With a ratio of 10, a stored 125 stands for 12.5 and one step adds 10, giving 13.5. The
    // limits are in stored units too.
    edit->SetValueRatio(ratio);
    edit->SetIncrement(ratio);
    edit->SetMaxLength(5);
    edit->setToolTip(hint);
    AddLabel(owner, parent, QString(), caption, {labelLeft, bounds.top() + 4}, edit);
    if (!unit.isEmpty())
        AddLabel(owner, parent, QString(), unit, {bounds.right() + 6, bounds.top() + 4});
    return edit;
}

void TStepFrame::Build(vcl::TForm* form, int width, int height)
{
    lblPaperName = AddLabel(form, form, QStringLiteral("lblPaperName"), QString(), {12, 10});
    lblPaperForm = AddLabel(form, form, QStringLiteral("lblPaperForm"), QString(), {12, 28});
    lblPurpose = AddLabel(form, form, QStringLiteral("lblPurpose"), QString(), {12, 46});
    // The image buttons are placed from the left edge and the other four from the right, so a
    // wider form only opens the gap between them. At a width of 566 the two groups touch; a
    // narrower form makes them overlap.
    const int top = height - 38;
    const auto button = [form, top](const QString& name, const QString& caption, int left) {
        return AddCaptionedControl<vcl::TBitBtn>(form, form, name, caption, {left, top, 86, 28});
    };
    btnAddImage = button(QStringLiteral("btnAddImage"), QStringLiteral("用紙柄の追加"), 12);
    btnDeleteImage = button(QStringLiteral("btnDeleteImage"), QStringLiteral("用紙柄の削除"), 104);
    btnCancel = button(QStringLiteral("btnCancel"), QStringLiteral("キャンセル"), width - 376);
    btnCancel->SetModalResult(StepCancel);
    // Cancel ties this button to Esc, as Default ties Finish to Enter.
    btnCancel->SetCancel(true);
    btnPrev = button(QStringLiteral("btnPrev"), QStringLiteral("< 戻る(&B)"), width - 284);
    btnPrev->SetModalResult(StepBack);
    btnNext = button(QStringLiteral("btnNext"), QStringLiteral("次へ >"), width - 196);
    // Next starts both hidden and disabled, so a step that leads on to another has to switch on
    // both.
    btnNext->SetVisible(false);
    btnNext->setEnabled(false);
    btnFinish = button(QStringLiteral("btnFinish"), QStringLiteral("完了(&F)"), width - 98);
    btnFinish->SetDefault(true);
}

// Touches visibility only, so it may be called before or after SetInfoTexts.
void TStepFrame::SetAdvanced(bool advanced)
{
    lblPurpose->SetVisible(advanced);
    btnAddImage->SetVisible(advanced);
    btnDeleteImage->SetVisible(advanced);
}

void TStepFrame::SetInfoTexts(const QString& paperName, const QString& paperFormText, const QString& purposeText)
{
    lblPaperName->SetCaption(QStringLiteral("用紙名：%1").arg(paperName));
    lblPaperForm->SetCaption(QStringLiteral("台紙：%1").arg(paperFormText));
    lblPurpose->SetCaption(QStringLiteral("用途：%1").arg(purposeText));
}

void FitPaperPreview(TDrawSite* site, vcl::TPanel* panel, const TPaperInfo& paper)
{
    // The order matters: the logical size, then the scale fitted to it, then the position, which
    // is worked out from the width and height the site has at that scale.
    site->SetLogSize(paper.GetWidth(), paper.GetHeight());
    vcl::TRect area{0, 0, panel->width(), panel->height()};
    InflateRect(area, -2, -2);
    site->Scaler()->SetScale(site->GetFitScale(*site->Canvas(), area, true, true));
    // A panel 200 wide gives an area from 2 to 198; a site 150 wide then starts at (200 - 150) / 2
    // = 25.
    site->move((area.Left + area.Right - site->width()) / 2, (area.Top + area.Bottom - site->height()) / 2);
    site->update();
}

bool LoadPaperImagesFromUser(vcl::TComponent* owner, TImagePaperInfo& record)
{
    vcl::TOpenDialog dialog(owner);
    const QString title = vcl::Application ? vcl::Application->Title() : QString();
    dialog.SetFilter(vcl::Format(ExpandMacroString(QStringLiteral("$(OpenDataFilter)")),
                                 {title, QStringLiteral("vxf"), QStringLiteral("vxf")}));
    dialog.SetOptions({vcl::TOpenOption::ofHideReadOnly, vcl::TOpenOption::ofFileMustExist});
    // Cancelling returns before the record is touched.
    if (!dialog.Execute())
        return false;
    LoadPaperImages(dialog.FileName(), record);
    return true;
}

bool CheckPaperFaces(const TPaperInfo& paper, const std::function<void(int face)>& showFace)
{
    // Both searches answer a face index, negative when they find none. The sheet's edge is checked
    // first because that result cannot be accepted, so the user is not asked about an overlap in a
    // layout that is refused anyway.
    const int outside = paper.FindFaceOutsidePaper();
    if (outside >= 0) {
        showFace(outside);
        AppMessageBox(QStringLiteral("ラベルが用紙からはみ出しています"), {vcl::TBitBtnKind::bkOK}, 0, 0);
        return false;
    }
    const int overlapping = paper.FindOverlappingFace();
    if (overlapping < 0)
        return true;
    showFace(overlapping);
    return AppMessageBox(QStringLiteral("ラベルが重なっています。よろしいですか？"),
                         {vcl::TBitBtnKind::bkYes, vcl::TBitBtnKind::bkNo}, 0, 1) == vcl::mrYes;
}
