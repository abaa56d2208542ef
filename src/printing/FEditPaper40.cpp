/*
 * Runs the dialog step in which faces are laid out freely on a sheet. Init copies the paper and
 * puts its faces on the site as objects, and from then on those objects hold the edits: ShowFace
 * copies the current one into the controls, ApplyToFace writes the controls back, and mouse drags
 * come in through DragEnded. FCurrent numbers the face that both directions work on, and FUpdating
 * keeps a load from triggering a write. The paper copy gets the faces back in StoreFaces, which
 * FinishClick runs before checking them, so Init has to come before editing.
 */
#include "printing/FEditPaper40.h"

#include "document/draw/UAction.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/UGhost.h"
#include "document/faces/UPurpose.h"
#include "document/label/ULOFace.h"
#include "document/label/UPaperImages.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Panel.h"

#include <algorithm>

namespace {

constexpr int FormWidth = 640;
constexpr int FormHeight = 480;
constexpr int EditLeft = 136;
constexpr int RowHeight = 28;

// The global history may not exist, hence the test. The constructor switches recording off and the
// destructor switches it on, so the two calls must stay paired.
void SetRecording(bool value)
{
    if (ActionHistory)
        ActionHistory->SetEnabled(value);
}

} // namespace

VCL_DEFINE_CLASS(TfrmEditPaper40, "TfrmEditPaper40")

TfrmEditPaper40::TfrmEditPaper40(vcl::TComponent* owner)
    : vcl::TForm(owner), FPaper(std::make_unique<TFreePaperInfo>(nullptr)),
      FImages(std::make_unique<TImagePaperInfo>(nullptr))
{
    SetName(QStringLiteral("frmEditPaper40"));
    SetCaption(QStringLiteral("用紙の編集・登録-3/3-ラベル情報の登録(フリーラベル)"));
    SetHelpContext(5045);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(FormWidth, FormHeight);
    SetDialogFont(this);
    BuildControls();
    SetRecording(false);
    // Setting a spin edit can fire its OnChange; with FUpdating raised, the two defaults stay out
    // of ApplyToFace, which needs the faces and the database that Init supplies.
    FUpdating = true;
    esCenterSize->SetValue(DefaultCutCenter);
    esRoundSize->SetValue(DefaultRoundSize);
    FUpdating = false;
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { CancelDrag(); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmEditPaper40::~TfrmEditPaper40()
{
    // Ends a drag on this site while dsFaces still exists. OnClose does the same, but a form can
    // be destroyed without having been closed.
    CancelDrag();
    SetRecording(true);
}

// Creates one millimetre entry and registers it in FSpinEdits, the list ApplyToFace scans for
// invalid input. The top is relative to the parent, which is why the two entries inside panels
// pass 2 and not the running row position.
TExSpinEdit* TfrmEditPaper40::AddSpin(QWidget* parent, const QString& name, const QString& caption,
                                      const QString& hint, int top, int minValue, int maxValue)
{
    auto* edit = AddStepSpin(this, parent, name, caption, 12, QStringLiteral("mm"), hint, {EditLeft, top, 64, 22},
                             minValue, maxValue, 10);
    // Loads by ShowFace and invalid values are ignored here, so the face keeps its last good
    // values while the user is still typing.
    edit->OnChange = [this, edit](vcl::TObject*) {
        if (!FUpdating && !edit->IsInvalidValue())
            ApplyToFace();
    };
    FSpinEdits.push_back(edit);
    return edit;
}

// Lays out the left column by a running top, one RowHeight further per row: 92, 120, 148 and so
// on. The handlers reach other controls through members when they fire, so they may be set before
// those members are filled, as OnMouseDown is with cbNoMouseMove.
void TfrmEditPaper40::BuildControls()
{
    Frame.Build(this, FormWidth, FormHeight);
    AddLabel(this, this, QString(), QStringLiteral("ラベル面"), {12, 72});
    int top = 92;
    esLeftOffset = AddSpin(this, QStringLiteral("esLeftOffset"), QStringLiteral("用紙の左端から(&L)"),
                           QStringLiteral("ラベルの左端の位置を入力して下さい"), top, 0, 10000);
    esTopOffset = AddSpin(this, QStringLiteral("esTopOffset"), QStringLiteral("用紙の上端から(&S)"),
                          QStringLiteral("ラベルの上端の位置を入力して下さい"), top += RowHeight, 0, 10000);
    esFaceWidth = AddSpin(this, QStringLiteral("esFaceWidth"), QStringLiteral("ラベルの幅(&I)"),
                          QStringLiteral("ラベルの横幅を入力して下さい"), top += RowHeight, 30, 10000);
    esFaceHeight = AddSpin(this, QStringLiteral("esFaceHeight"), QStringLiteral("ラベルの高さ(&E)"),
                           QStringLiteral("ラベルの高さを入力して下さい"), top += RowHeight, 30, 10000);
    esFaceMargin = AddSpin(this, QStringLiteral("esFaceMargin"), QStringLiteral("塗足し(&Y)"),
                           QStringLiteral("実際のラベルよりひと回り大きいラベルを印刷したいときに指定します"),
                           top += RowHeight, 0, 10000);
    top += RowHeight;
    cmbFacePurpose = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbFacePurpose"), {EditLeft, top, 170, 22});
    cmbFacePurpose->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbFacePurpose->setToolTip(QStringLiteral("ラベルの用途を選んで下さい"));
    AddLabel(this, this, QString(), QStringLiteral("用途(&U)"), {12, top + 4}, cmbFacePurpose);
    top += RowHeight;
    cmbFaceShape = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbFaceShape"), {EditLeft, top, 170, 22});
    cmbFaceShape->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbFaceShape->setToolTip(QStringLiteral("ラベルの形状を選んで下さい"));
    AddLabel(this, this, QString(), QStringLiteral("形状(&T)"), {12, top + 4}, cmbFaceShape);
    // The shapes on offer depend on the purpose, so the shape box is refilled before ApplyToFace
    // reads it. In the reverse order the face would get a shape picked from the old purpose's
    // list.
    cmbFacePurpose->OnChange = [this](vcl::TObject*) {
        const TPurposeList& purposes = *FDatabase->PurposeList();
        const QString id = ChosenPurposeID(cmbFacePurpose, purposes, CurrentFaceObject()->FaceInfo().FacePurpose);
        FillShapesForPurpose(cmbFaceShape, purposes, id, cmbFaceShape->Text());
        if (!FUpdating)
            ApplyToFace();
    };
    cmbFaceShape->OnChange = [this](vcl::TObject*) {
        if (!FUpdating)
            ApplyToFace();
    };
    top += RowHeight;
    // The entry sits in its own panel so that ShowShapePanels can hide it as a unit for shapes
    // without a hole.
    pnlCenterSize = AddPlainPanel(this, this, QStringLiteral("pnlCenterSize"), {0, top, 300, 26});
    esCenterSize = AddSpin(pnlCenterSize, QStringLiteral("esCenterSize"), QStringLiteral("内円のサイズ(&C)"),
                           QStringLiteral("CDラベルの内円の直径サイズ入力して下さい"), 2, 100, 1000);
    top += RowHeight;
    pnlRoundSize = AddPlainPanel(this, this, QStringLiteral("pnlRoundSize"), {0, top, 300, 26});
    esRoundSize = AddSpin(pnlRoundSize, QStringLiteral("esRoundSize"), QStringLiteral("角丸のサイズ(&F)"),
                          QStringLiteral("角丸の直径サイズを入力して下さい"), 2, 0, 1000);

    AddLabel(this, this, QString(), QStringLiteral("ラベルの選択・移動"), {320, 10});
    pnlFaces = AddPlainPanel(this, this, QStringLiteral("pnlFaces"), {320, 28, 308, 360});
    pnlFaces->SetColor(vcl::clBtnShadow);
    dsFaces = new TDrawSite(this);
    dsFaces->SetName(QStringLiteral("dsFaces"));
    dsFaces->setParent(pnlFaces);
    // 254 units to the inch make one unit 0.1 mm, so a coordinate of 2100 is 210 mm.
    dsFaces->Scaler()->SetUnitDPI(254);
    dsFaces->SetColor(vcl::clWhite);
    dsFaces->OnClearGhost = [this](vcl::TObject*) { DragEnded(); };
    dsFaces->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
        if (cbNoMouseMove->Checked())
            CancelDrag();
    };
    cbNoMouseMove = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("cbNoMouseMove"),
                                                        QStringLiteral("マウス移動禁止"), {320, 396, 120, 20});
    btnAddFace = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnAddFace"),
                                                   QStringLiteral("ラベル追加(&A)"), {448, 392, 88, 26});
    btnAddFace->OnClick = [this](vcl::TObject*) { AddFace(); };
    btnDeleteFace = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnDeleteFace"),
                                                      QStringLiteral("ラベル削除(&D)"), {540, 392, 88, 26});
    btnDeleteFace->OnClick = [this](vcl::TObject*) { DeleteFace(); };

    Frame.btnFinish->OnClick = [this](vcl::TObject*) { FinishClick(); };
    Frame.btnAddImage->OnClick = [this](vcl::TObject*) {
        if (LoadPaperImagesFromUser(this, *FImages)) {
            PlacePaperImages(dsFaces, *FPaper, *FImages);
            dsFaces->update();
        }
    };
    Frame.btnDeleteImage->OnClick = [this](vcl::TObject*) { FImages->ClearImages(); };
    // Puts FAdvanced and the frame into the same state from the start.
    SetAdvanced(false);
}

void TfrmEditPaper40::SetAdvanced(bool advanced)
{
    FAdvanced = advanced;
    Frame.SetAdvanced(advanced);
}

// Centres a face of half the paper's width and a quarter of its height, in whole units. A 2100 x
// 2970 paper gives width 1050 and height 742, so left is 1050 - 525 = 525, top is 1485 - 371 =
// 1114, and the rectangle ends at 1575 and 1856.
vcl::TRect TfrmEditPaper40::DefaultFaceRect() const
{
    const int32_t width = FPaper->GetWidth() / 2;
    const int32_t height = FPaper->GetHeight() / 4;
    const int32_t left = FPaper->GetWidth() / 2 - width / 2;
    const int32_t top = FPaper->GetHeight() / 2 - height / 2;
    return vcl::TRect{left, top, left + width, top + height};
}

// The database is kept as a plain pointer and read again whenever purposes are shown or chosen, so
// it must outlive the use of this form.
void TfrmEditPaper40::Init(const TFreePaperInfo& paper, TPapersV2* database)
{
    FDatabase = database;
    FPaper->Assign(&paper);
    // Portrait is set before DefaultFaceRect measures the paper.
    FPaper->SetLandscape(false);
    FillPurposeBox(cmbFacePurpose, cmbFaceShape, *database->PurposeList());
    // The controls edit the current face, so an empty paper needs one to start with; DeleteFace
    // keeps the same minimum.
    if (FPaper->GetFaceCount() == 0) {
        TFaceInfo face;
        face.FaceRect = DefaultFaceRect();
        FPaper->Faces()->Add()->AssignFaceInfo(face);
    }
    // The site must hold the faces before one can be selected, and ShowFace reads the object
    // FCurrent refers to, so these steps keep this order.
    CreateFacesOnSite(dsFaces, *FPaper, true, nullptr, true);
    FCurrent = 0;
    SelectFaceOnSite(dsFaces, 0);
    ShowFace();
    FitPreview();
}

// The record is stored in either mode, since GetPaperImages returns it, but it goes on the site
// only in the advanced one. SetAdvanced therefore has to come first if the images are to appear.
void TfrmEditPaper40::SetPaperImages(const TImagePaperInfo& record)
{
    FImages->Assign(&record);
    if (!FAdvanced)
        return;
    PlacePaperImages(dsFaces, *FPaper, *FImages);
    dsFaces->update();
}

void TfrmEditPaper40::SetInfoTexts(const QString& paperName, const QString& paperFormText, const QString& purposeText)
{
    Frame.SetInfoTexts(paperName, paperFormText, purposeText);
}

// Looks the object up by number on each call, so no pointer is left behind when a face is deleted.
// ShowFace and ApplyToFace take null as nothing to do.
TLOFace* TfrmEditPaper40::CurrentFaceObject() const
{
    return GetFaceOnSite(dsFaces, FCurrent);
}

// Loads the controls from the current face, turning the rectangle's edges into offset and size:
// Left 100 and Right 600 show as offset 100 and width 500.
void TfrmEditPaper40::ShowFace()
{
    const TLOFace* object = CurrentFaceObject();
    if (!object)
        return;
    const TFaceInfo& face = object->FaceInfo();
    const TPurposeList& purposes = *FDatabase->PurposeList();
    // The controls are set one by one. Without the flag the first change would run ApplyToFace and
    // write values still left from the previous face into this one.
    FUpdating = true;
    esFaceMargin->SetValue(face.FaceMargin);
    esTopOffset->SetValue(face.FaceRect.Top);
    esLeftOffset->SetValue(face.FaceRect.Left);
    esFaceWidth->SetValue(face.FaceRect.Right - face.FaceRect.Left);
    esFaceHeight->SetValue(face.FaceRect.Bottom - face.FaceRect.Top);
    SelectPurpose(cmbFacePurpose, purposes, face.FacePurpose);
    FillShapesForPurpose(cmbFaceShape, purposes, face.FacePurpose,
                         FaceShapeNames().value(static_cast<int>(face.FaceShape)));
    esCenterSize->SetValue(face.CutCenterWidth);
    esRoundSize->SetValue(face.RoundSize);
    ShowShapePanels(face);
    FUpdating = false;
}

void TfrmEditPaper40::ShowShapePanels(const TFaceInfo& face)
{
    pnlCenterSize->SetVisible(face.HasHole());
    pnlRoundSize->SetVisible(face.HasRoundCorners());
}

// Writes the controls into the current face object; the paper copy stays as it was until
// StoreFaces.
void TfrmEditPaper40::ApplyToFace()
{
    TLOFace* object = CurrentFaceObject();
    if (!object)
        return;
    // One invalid entry holds back the whole write, so the face is not changed in part. Entries in
    // a hidden panel do not count: a bad hole size must not block a face without a hole. Asking
    // for visibility relative to the form gives the same answer while the form itself is not
    // shown.
    for (const TExSpinEdit* edit : FSpinEdits)
        if (edit->IsInvalidValue() && edit->isVisibleTo(this))
            return;
    // Starts from the face's present data so that fields without a control here are carried over.
    TFaceInfo face;
    face.Assign(&object->FaceInfo());
    const int left = esLeftOffset->Value();
    const int top = esTopOffset->Value();
    face.FaceRect = vcl::TRect{left, top, left + esFaceWidth->Value(), top + esFaceHeight->Value()};
    face.FaceMargin = esFaceMargin->Value();
    face.FaceShape = ShapeOfName(cmbFaceShape->Text());
    face.FacePurpose = ChosenPurposeID(cmbFacePurpose, *FDatabase->PurposeList(), face.FacePurpose);
    face.SetHoleSize(esCenterSize->Value());
    face.RoundSize = esRoundSize->Value();
    object->SetFaceInfo(face);
    dsFaces->SetModified(true);
    dsFaces->UpdatePivots();
    // The new shape may have gained or lost its hole or its round corners.
    ShowShapePanels(face);
}

// CheckPaperFaces calls this during FinishClick with a face number. Everything is deselected
// first, so that the selection and FCurrent name the same face.
void TfrmEditPaper40::MakeCurrent(int face)
{
    FCurrent = face;
    dsFaces->SelectAll(false);
    SelectFaceOnSite(dsFaces, face);
    ShowFace();
}

// Adds a centred default face and makes it current. The object joins the site before its number is
// read, because that number is the index CurrentFaceObject looks up in ShowFace.
void TfrmEditPaper40::AddFace()
{
    dsFaces->SelectAll(false);
    dsFaces->FreePivots();
    auto* face = new TLOFace(dsFaces);
    face->SetSingleSelect(true);
    face->SetEditable(true);
    dsFaces->AddObject(face);
    TFaceInfo info;
    info.FaceRect = DefaultFaceRect();
    face->SetFaceInfo(info);
    face->SetFaceSelected(true);
    face->SetSelected(true);
    FCurrent = face->GetFaceNo();
    ShowFace();
    dsFaces->UpdatePivots();
    dsFaces->update();
}

// Removes the current face unless it is the last one left. The count is taken before the deletion,
// so count - 2 is the highest index afterwards: with 3 faces and face 2 current, FCurrent becomes
// 1, while deleting face 0 leaves it at 0, now the following face.
void TfrmEditPaper40::DeleteFace()
{
    const int count = GetFaceCountOnSite(dsFaces);
    if (count < 2)
        return;
    dsFaces->FreePivots();
    delete CurrentFaceObject();
    FCurrent = std::min(FCurrent, count - 2);
    SelectFaceOnSite(dsFaces, FCurrent);
    ShowFace();
    dsFaces->UpdatePivots();
    dsFaces->update();
}

// Takes over the result of mouse work: the selected face becomes current and its rectangle goes
// into the entries. With no face selected, FCurrent stays as it is.
void TfrmEditPaper40::DragEnded()
{
    if (const TLOFace* face = GetSelectedFaceOnSite(dsFaces))
        FCurrent = face->GetFaceNo();
    dsFaces->UpdatePivots();
    ShowFace();
}

// Rebuilds the paper's face list in site order, ending at the first number without a face.
// Clearing first keeps a second finish, after a refused check, from adding the faces twice.
void TfrmEditPaper40::StoreFaces()
{
    dsFaces->FreePivots();
    FPaper->Faces()->Clear();
    for (int n = 0; TLOFace* face = GetFaceOnSite(dsFaces, n); ++n)
        FPaper->Faces()->Add()->AssignFaceInfo(face->FaceInfo());
}

// The check reads the paper copy, so the faces are stored first. If it fails, no modal result is
// set and the dialog stays open for correction.
void TfrmEditPaper40::FinishClick()
{
    StoreFaces();
    if (CheckPaperFaces(*FPaper, [this](int face) { MakeCurrent(face); }))
        SetModalResult(StepFinish);
}

// GhostList is shared between sites, so its site is compared too; a drag on another site goes on
// undisturbed.
void TfrmEditPaper40::CancelDrag()
{
    if (GhostList && GhostList->Active() && GhostList->Site() == dsFaces)
        GhostList->CancelDrag();
}

void TfrmEditPaper40::FitPreview()
{
    FitPaperPreview(dsFaces, pnlFaces, *FPaper);
}
