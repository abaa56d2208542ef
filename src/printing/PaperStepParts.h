#pragma once
// What the layout steps of the paper editor share: the face shape names, the purpose and
// shape boxes, the information labels, the step buttons, the paper images' buttons and
// the fitted preview site.
//
// A purpose the database does not list leaves the purpose box without selection and
// offers all six shapes; the face keeps its purpose. Without any purpose both boxes are
// disabled.

#include "document/faces/UFaceInfo.h"

#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDrawSite;
class TExSpinEdit;
class TImagePaperInfo;
class TPaperInfo;
class TPurposeList;

namespace vcl {
class TBitBtn;
class TComboBox;
class TLabel;
class TPanel;
} // namespace vcl

// The modal results of the later steps.
inline constexpr vcl::TModalResult StepNext = vcl::mrOk;
inline constexpr vcl::TModalResult StepBack = vcl::mrNo;
inline constexpr vcl::TModalResult StepFinish = 10;
inline constexpr vcl::TModalResult StepCancel = vcl::mrCancel;

// "角ラベル", "CDラベル", ... in shape order.
QStringList FaceShapeNames();
// The shape of a name among the six (the first for another name).
TFaceShape ShapeOfName(const QString& name);
// Fills Purposes with the display names of the list; both boxes are disabled when it is empty.
void FillPurposeBox(vcl::TComboBox* purposes, vcl::TComboBox* shapes, const TPurposeList& list);
// Selects the purpose of ID in the box, none when the list lacks it.
void SelectPurpose(vcl::TComboBox* purposes, const TPurposeList& list, const QString& id);
// The ID of the chosen purpose, Fallback when none is chosen.
QString ChosenPurposeID(const vcl::TComboBox* purposes, const TPurposeList& list, const QString& fallback);
// Refills Shapes with the names the purpose of ID allows (all six for a mask of 0 or an
// unknown purpose) and selects Name, or item 0 when it is not offered.
void FillShapesForPurpose(vcl::TComboBox* shapes, const TPurposeList& list, const QString& id, const QString& name);

// A spin edit of the steps on Parent: Min to Max in units of 1 / Ratio, stepping by 1 shown
// unit, at most 5 characters; its focus label Caption at LabelLeft and Unit right of it.
TExSpinEdit* AddStepSpin(vcl::TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                         int labelLeft, const QString& unit, const QString& hint, const QRect& bounds, int minValue,
                         int maxValue, int ratio);

// The step's frame: the three information labels ("用紙名：%s", "台紙：%s", "用途：%s"),
// "キャンセル", "< 戻る(&B)", "完了(&F)" and, in advanced mode, "用紙柄の追加" and
// "用紙柄の削除". Finish leaves the modal result to its handler.
struct TStepFrame {
    vcl::TLabel* lblPaperName = nullptr;
    vcl::TLabel* lblPaperForm = nullptr;
    vcl::TLabel* lblPurpose = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnPrev = nullptr;
    vcl::TBitBtn* btnFinish = nullptr;
    vcl::TBitBtn* btnNext = nullptr;
    vcl::TBitBtn* btnAddImage = nullptr;
    vcl::TBitBtn* btnDeleteImage = nullptr;

    void Build(vcl::TForm* form, int width, int height);
    void SetAdvanced(bool advanced);
    void SetInfoTexts(const QString& paperName, const QString& paperFormText, const QString& purposeText);
};

// Fits Site, whose logical size becomes the paper's size, into Panel's client area less 2
// pixels on each side, centred; then a repaint.
void FitPaperPreview(TDrawSite* site, vcl::TPanel* panel, const TPaperInfo& paper);
// Asks for a label document ("$(OpenDataFilter)" of the application title and "vxf") and
// reads its designs into Record as paper images; false when none was chosen.
bool LoadPaperImagesFromUser(vcl::TComponent* owner, TImagePaperInfo& record);
// The finish checks of the layout steps: a face off the sheet is refused with a message,
// overlapping faces are accepted only on Yes. Before the message or the question,
// ShowFace gets the face concerned.
bool CheckPaperFaces(const TPaperInfo& paper, const std::function<void(int face)>& showFace);
