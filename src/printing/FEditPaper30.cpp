/*
 * Edits a paper whose faces form a grid, working on a private copy that the caller fetches
 * afterwards. Init fills the copy and the controls; from then on each valid spin value, purpose or
 * shape goes straight into the copy, and the preview is drawn from it. The spin edits share one
 * table that pairs each edit with a getter and a setter of the paper, used by Init for loading and
 * by the change handler for storing. Paper images are kept in a second copy and appear only in
 * advanced mode, so SetAdvanced has to come before SetPaperImages.
 */
#include "printing/FEditPaper30.h"

#include "document/draw/UDrawSite.h"
#include "document/faces/UPurpose.h"
#include "document/label/UPaperImages.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Panel.h"

namespace {

constexpr int FormWidth = 640;
constexpr int FormHeight = 480;
constexpr int EditLeft = 136;
constexpr int EditWidth = 64;
constexpr int RowHeight = 28;

} // namespace

VCL_DEFINE_CLASS(TfrmEditPaper30, "TfrmEditPaper30")

TfrmEditPaper30::TfrmEditPaper30(vcl::TComponent* owner)
    : vcl::TForm(owner), FPaper(std::make_unique<TMatrixPaperInfo>(nullptr)),
      FImages(std::make_unique<TImagePaperInfo>(nullptr))
{
    SetName(QStringLiteral("frmEditPaper30"));
    SetCaption(QStringLiteral("用紙の編集・登録-3/3-ラベル情報の登録(繰り返しラベル)"));
    SetHelpContext(5044);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(FormWidth, FormHeight);
    SetDialogFont(this);
    BuildControls();
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmEditPaper30::~TfrmEditPaper30() = default;

// Creates a spin edit and ties it to one property of the paper. A new property needs only another
// call here: Init loads it and the change handler stores it through the table.
TExSpinEdit* TfrmEditPaper30::AddSpin(QWidget* parent, const QString& name, const QString& caption,
                                      int labelLeft, const QString& unit, const QString& hint, const QRect& bounds, int minValue,
                                      int maxValue, int ratio, std::function<int(const TMatrixPaperInfo&)> get,
                                      std::function<void(TMatrixPaperInfo&, int)> set)
{
    auto* edit = AddStepSpin(this, parent, name, caption, labelLeft, unit, hint, bounds, minValue, maxValue, ratio);
    // Connected only after AddStepSpin has set up the edit, so nothing done there can reach the
    // preview, which is built later than the spins.
    edit->OnChange = [this, edit](vcl::TObject*) {
        // An invalid entry, such as one still being typed, leaves the paper and the preview at the
        // last valid value.
        if (edit->IsInvalidValue())
            return;
        for (const TSpinField& field : FSpinFields)
            if (field.Edit == edit)
                field.Set(*FPaper, edit->Value());
        FitPreview();
    };
    FSpinFields.push_back({edit, std::move(get), std::move(set)});
    return edit;
}

void TfrmEditPaper30::BuildControls()
{
    // Has to run first, because the handlers at the end of this method are attached to the frame's
    // buttons.
    Frame.Build(this, FormWidth, FormHeight);
    const QString mm = QStringLiteral("mm");
    AddLabel(this, this, QString(), QStringLiteral("ラベル面"), {12, 72});
    int top = 92;
    using P = TMatrixPaperInfo;
    // The minimum of 1 in both directions means the spins cannot empty the grid; ShapeChanged
    // relies on face 0 being there.
    esFaceCountX = AddSpin(this, QStringLiteral("esFaceCountX"), QStringLiteral("横(&Z)"), 12, QString(),
                           QStringLiteral("ラベルの数を入力して下さい"), {62, top, 44, 22}, 1, 99, 1,
                           &P::FaceCountX, &P::SetFaceCountX);
    esFaceCountY = AddSpin(this, QStringLiteral("esFaceCountY"), QStringLiteral("面     縦(&V)"), 112, QStringLiteral("面"),
                           QStringLiteral("ラベルの数を入力して下さい"), {186, top, 44, 22}, 1, 99, 1,
                           &P::FaceCountY, &P::SetFaceCountY);
    top += RowHeight;
    // Lengths are held in tenths of a millimetre, matching the preview's 254 units per inch, so
    // the range 30 to 10000 stands for 3 mm to 1000 mm.
    esFaceWidth = AddSpin(this, QStringLiteral("esFaceWidth"), QStringLiteral("幅(&D)"), 12, QString(),
                          QStringLiteral("ラベルの横幅を入力して下さい"), {62, top, 56, 22}, 30, 10000, 10,
                          &P::FaceWidth, &P::SetFaceWidth);
    esFaceHeight = AddSpin(this, QStringLiteral("esFaceHeight"), QStringLiteral("mm    高(&E)"), 124, mm,
                           QStringLiteral("ラベルの高さを入力して下さい"), {196, top, 56, 22}, 30, 10000, 10,
                           &P::FaceHeight, &P::SetFaceHeight);
    top += RowHeight;
    esFaceMargin = AddSpin(this, QStringLiteral("esFaceMargin"), QStringLiteral("塗足し(&Y)"), 12, mm,
                           QStringLiteral("実際のラベルよりひと回り大きいラベルを印刷したいときに指定します"),
                           {EditLeft, top, EditWidth, 22}, 0, 10000, 10, &P::FaceMargin, &P::SetFaceMargin);
    top += RowHeight;
    cmbFacePurpose = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbFacePurpose"), {EditLeft, top, 170, 22});
    cmbFacePurpose->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbFacePurpose->setToolTip(QStringLiteral("ラベル面の用途を選んで下さい"));
    cmbFacePurpose->OnChange = [this](vcl::TObject*) { PurposeChanged(); };
    AddLabel(this, this, QString(), QStringLiteral("用途(&U)"), {12, top + 4}, cmbFacePurpose);
    top += RowHeight;
    cmbFaceShape = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbFaceShape"), {EditLeft, top, 170, 22});
    cmbFaceShape->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbFaceShape->setToolTip(QStringLiteral("ラベル面の形状を指定してください"));
    cmbFaceShape->OnChange = [this](vcl::TObject*) { ShapeChanged(); };
    AddLabel(this, this, QString(), QStringLiteral("形状(&T)"), {12, top + 4}, cmbFaceShape);
    top += RowHeight + 6;
    AddLabel(this, this, QString(), QStringLiteral(" ラベル位置 "), {12, top});
    top += 20;
    esLeftOffset = AddSpin(this, QStringLiteral("esLeftOffset"), QStringLiteral("用紙の左端から(&L)"), 12, mm,
                           QStringLiteral("ラベルが位置される左端の値を入力して下さい"), {EditLeft, top, EditWidth, 22},
                           0, 10000, 10, &P::LeftOffset, &P::SetLeftOffset);
    top += RowHeight;
    esTopOffset = AddSpin(this, QStringLiteral("esTopOffset"), QStringLiteral("用紙の上端から(&S)"), 12, mm,
                          QStringLiteral("ラベルが位置される上端の値を入力して下さい"), {EditLeft, top, EditWidth, 22},
                          0, 10000, 10, &P::TopOffset, &P::SetTopOffset);
    top += RowHeight;
    esRightMargin = AddSpin(this, QStringLiteral("esRightMargin"), QStringLiteral("ラベルの左右間隔(&R)"), 12, mm,
                            QStringLiteral("ラベル同士の左右間隔を入力して下さい"), {EditLeft, top, EditWidth, 22}, 0,
                            10000, 10, &P::RightMargin, &P::SetRightMargin);
    top += RowHeight;
    esBottomMargin = AddSpin(this, QStringLiteral("esBottomMargin"), QStringLiteral("ラベルの上下間隔(&M)"), 12, mm,
                             QStringLiteral("ラベル同士の上下間隔を入力して下さい"), {EditLeft, top, EditWidth, 22}, 0,
                             10000, 10, &P::BottomMargin, &P::SetBottomMargin);
    top += RowHeight;
    // The spin sits on a panel of its own, together with its caption and unit, so that
    // ShapeChanged can show or hide the whole row at once. The corner rounding below works the
    // same way.
    pnlCenterSize = AddPlainPanel(this, this, QStringLiteral("pnlCenterSize"), {0, top, 300, 26});
    esCenterSize = AddSpin(pnlCenterSize, QStringLiteral("esCenterSize"), QStringLiteral("内円のサイズ(&C)"), 12, mm,
                           QStringLiteral("CDラベルの内円の直径サイズ入力して下さい"), {EditLeft, 2, EditWidth, 22}, 100,
                           1000, 10, &P::CutCenterWidth, &P::SetCutCenter);
    top += RowHeight;
    pnlRoundSize = AddPlainPanel(this, this, QStringLiteral("pnlRoundSize"), {0, top, 300, 26});
    esRoundSize = AddSpin(pnlRoundSize, QStringLiteral("esRoundSize"), QStringLiteral("角丸のサイズ(&F)"), 12, mm,
                          QStringLiteral("角丸の直径サイズを入力して下さい"), {EditLeft, 2, EditWidth, 22}, 0, 1000, 10,
                          &P::RoundSize, &P::SetRoundSize);

    AddLabel(this, this, QString(), QStringLiteral("用紙イメージ"), {320, 10});
    pnlPreview = AddPlainPanel(this, this, QStringLiteral("pnlPreview"), {320, 28, 308, 398});
    pnlPreview->SetColor(vcl::clBtnShadow);
    dsPreview = new TDrawSite(this);
    dsPreview->SetName(QStringLiteral("dsPreview"));
    dsPreview->setParent(pnlPreview);
    // An inch is 25.4 mm, so 254 units per inch make one unit 0.1 mm, and the paper's values can
    // be drawn without conversion.
    dsPreview->Scaler()->SetUnitDPI(254);
    dsPreview->SetColor(vcl::clWhite);
    // The preview is for looking only; disabled, it takes no mouse or keyboard input.
    dsPreview->SetEnabled(false);
    dsPreview->OnPaint = [this](vcl::TObject*) { PaintPreview(); };

    Frame.btnFinish->OnClick = [this](vcl::TObject*) { FinishClick(); };
    Frame.btnAddImage->OnClick = [this](vcl::TObject*) {
        if (LoadPaperImagesFromUser(this, *FImages))
            ShowPaperImages();
    };
    Frame.btnDeleteImage->OnClick = [this](vcl::TObject*) { FImages->ClearImages(); };
    SetAdvanced(false);
}

void TfrmEditPaper30::SetAdvanced(bool advanced)
{
    FAdvanced = advanced;
    Frame.SetAdvanced(advanced);
}

// The order matters: the paper must be complete before the controls are loaded from it, and the
// purpose must be known before the shape list can be filled. Call this before the user can touch
// the form, as PurposeChanged uses the database without a null check.
void TfrmEditPaper30::Init(const TMatrixPaperInfo& paper, TPapersV2* database)
{
    FDatabase = database;
    FPaper->Assign(&paper);
    // Done before ApplyDefaults, which derives the grid from the sheet's width and height.
    FPaper->SetLandscape(false);
    if (FPaper->GetFaceCount() == 0)
        ApplyDefaults();
    const TPurposeList& purposes = *database->PurposeList();
    FillPurposeBox(cmbFacePurpose, cmbFaceShape, purposes);
    // Each value is read just before it is set, so a change event raised by SetValue calls the
    // setter of that same field only.
    for (const TSpinField& field : FSpinFields)
        field.Edit->SetValue(field.Get(*FPaper));
    SelectPurpose(cmbFacePurpose, purposes, FPaper->FacePurpose());
    const QStringList names = FaceShapeNames();
    FillShapesForPurpose(cmbFaceShape, purposes, FPaper->FacePurpose(), QString());
    // The shape's number serves as an index into the names; value() returns a default string for
    // an index outside the list instead of failing.
    SelectShape(names.value(static_cast<int>(FPaper->FaceShape())));
    FitPreview();
}

// Lays out two columns and three rows that fit any sheet. For 2100 x 2970 units a face is 700 x
// 742, the left offset and column gap are 233, the top offset and row gap 148. Across, 233 + 700 +
// 233 + 700 = 1866 of 2100 are used; down, 148 + 3 x 742 + 2 x 148 = 2670 of 2970. Integer
// division only rounds down, so it cannot push a face off the sheet.
void TfrmEditPaper30::ApplyDefaults()
{
    const int32_t width = FPaper->GetWidth() / 3;
    const int32_t height = FPaper->GetHeight() / 4;
    FPaper->SetFaceCountX(2);
    FPaper->SetFaceCountY(3);
    FPaper->SetFaceWidth(width);
    FPaper->SetFaceHeight(height);
    FPaper->SetTopOffset(height / 5);
    FPaper->SetLeftOffset(width / 3);
    FPaper->SetBottomMargin(height / 5);
    FPaper->SetRightMargin(width / 3);
    // Set whatever the shape is, so the centre size has a starting value if a shape with a hole is
    // chosen later.
    FPaper->SetCutCenter(DefaultCutCenter);
}

void TfrmEditPaper30::SetPaperImages(const TImagePaperInfo& record)
{
    // The record is copied even outside advanced mode, so GetPaperImages hands it back although
    // nothing is shown.
    FImages->Assign(&record);
    ShowPaperImages();
}

void TfrmEditPaper30::ShowPaperImages()
{
    if (!FAdvanced)
        return;
    PlacePaperImages(dsPreview, *FPaper, *FImages);
    dsPreview->update();
}

void TfrmEditPaper30::SetInfoTexts(const QString& paperName, const QString& paperFormText, const QString& purposeText)
{
    Frame.SetInfoTexts(paperName, paperFormText, purposeText);
}

void TfrmEditPaper30::SelectShape(const QString& name)
{
    // A name the list lacks gives -1, which is raised to 0 and selects the first shape.
    // ShapeChanged then writes that shape to the paper, so a shape not offered for the purpose is
    // replaced.
    cmbFaceShape->SetItemIndex(std::max(0, cmbFaceShape->Items()->IndexOf(name)));
    ShapeChanged();
}

void TfrmEditPaper30::ShapeChanged()
{
    FPaper->SetFaceShape(ShapeOfName(cmbFaceShape->Text()));
    dsPreview->update();
    TFaceInfo face;
    // All faces of the grid share one shape, so face 0 answers for all of them. It is fetched
    // after SetFaceShape so that the rows shown match the new shape.
    FPaper->GetFaceInfo(0, face);
    pnlCenterSize->SetVisible(face.HasHole());
    pnlRoundSize->SetVisible(face.HasRoundCorners());
}

void TfrmEditPaper30::PurposeChanged()
{
    const TPurposeList& purposes = *FDatabase->PurposeList();
    FPaper->SetFacePurpose(ChosenPurposeID(cmbFacePurpose, purposes, FPaper->FacePurpose()));
    // Remembered before the list is refilled, since refilling can change the box's text.
    // SelectShape then restores the shape if the new purpose offers it, or takes the first one.
    const QString shape = cmbFaceShape->Text();
    FillShapesForPurpose(cmbFaceShape, purposes, FPaper->FacePurpose(), shape);
    SelectShape(shape);
}

void TfrmEditPaper30::FitPreview()
{
    FitPaperPreview(dsPreview, pnlPreview, *FPaper);
}

void TfrmEditPaper30::PaintPreview()
{
    vcl::TCanvas& canvas = *dsPreview->GetDrawCanvas();
    // A clear brush leaves the insides of the faces unfilled, so what lies beneath the outlines
    // stays visible.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    vcl::TPen& pen = *canvas.Pen();
    pen.SetMode(vcl::TPenMode::pmCopy);
    pen.SetColor(vcl::clBlack);
    // Width 0 gives a line one pixel wide at any preview scale.
    pen.SetWidth(0);
    TFaceInfo face;
    for (int n = 0; n < FPaper->GetFaceCount(); ++n) {
        FPaper->GetFaceInfo(n, face);
        // Set anew for each face, because the pen is still dotted from the previous face's cut
        // line.
        pen.SetStyle(vcl::TPenStyle::psSolid);
        face.DrawFace(canvas, false, false);
        pen.SetStyle(vcl::TPenStyle::psDot);
        face.DrawCutLine(canvas, false);
    }
}

void TfrmEditPaper30::FinishClick()
{
    // The form closes only when the check passes; otherwise no modal result is set here and the
    // user can correct the values. The callback has nothing to do in this step.
    if (CheckPaperFaces(*FPaper, [](int) {}))
        SetModalResult(StepFinish);
}
