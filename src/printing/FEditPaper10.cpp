#include "printing/FEditPaper10.h"

#include "printing/AdvancedPaperMode.h"
#include "printing/FEditPaper20.h"
#include "printing/FEditPaper30.h"
#include "printing/FEditPaper40.h"
#include "printing/PaperStepParts.h"
#include "printing/UPrinterForm.h"

#include "document/label/UPaperImages.h"
#include "document/label/UPaperSite.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"

#include "foundation/UAppFrame.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"

namespace {

constexpr int FormWidth = 560;
constexpr int FormHeight = 360;
const QString ExtraInfos = QStringLiteral("ExtraInfos");
const QString PaperImages = QStringLiteral("PaperImages");
const QString OtherForm = QStringLiteral("その他");
const QString Unset = QStringLiteral("未設定");

enum TStep { stPaper, stLayout, stMatrix, stFree };

} // namespace

VCL_DEFINE_CLASS(TfrmEditPaper10, "TfrmEditPaper10")

TfrmEditPaper10::TfrmEditPaper10(vcl::TComponent* owner)
    : vcl::TForm(owner), FMatrixPaper(std::make_unique<TMatrixPaperInfo>(nullptr)),
      FFreePaper(std::make_unique<TFreePaperInfo>(nullptr)), FExtraInfo(std::make_unique<TExPaperInfo>(nullptr)),
      FPaperImages(std::make_unique<TImagePaperInfo>(nullptr)), FAdvancedMode(AdvancedPaperMode)
{
    SetName(QStringLiteral("frmEditPaper10"));
    SetCaption(QStringLiteral("用紙の編集・登録-1/3-用紙名の登録"));
    SetHelpContext(5042);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(FormWidth, FormHeight);
    SetDialogFont(this);
    try {
        FPrinterForms = std::make_unique<UPrinterForm::TPrinterForm>();
    } catch (const vcl::Exception&) {
        FPrinterForms.reset(); // no printer: only "その他"
    }
    BuildControls();
    for (QWidget* advanced : std::initializer_list<QWidget*>{cbReadOnly, lblPurpose, cmbPurpose})
        advanced->setVisible(FAdvancedMode);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmEditPaper10::~TfrmEditPaper10()
{
    PaperSite1->SetPaper(nullptr);
}

void TfrmEditPaper10::BuildControls()
{
    int top = 44;
    const auto row = [this, &top](QWidget* control, const QString& caption) {
        control->setGeometry(104, top, 200, 22);
        AddLabel(this, this, QString(), caption, {12, top + 4}, dynamic_cast<vcl::TComponent*>(control));
        top += 30;
    };
    lblOrgPaperGuid = AddLabel(this, this, QStringLiteral("lblOrgPaperGuid"), QString(), {12, 12});
    lblOrgPaper = AddLabel(this, this, QStringLiteral("lblOrgPaper"), QString(), {104, 12});
    edtPaperName = AddControl<vcl::TEdit>(this, this, QStringLiteral("edtPaperName"), {});
    edtPaperName->setToolTip(QStringLiteral("登録する用紙名を入力して下さい"));
    row(edtPaperName, QStringLiteral("用紙名(&N)"));
    cmbMaker = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbMaker"), {});
    static_cast<vcl::TStringList*>(cmbMaker->Items())->SetSorted(true);
    row(cmbMaker, QStringLiteral("メーカー名(&M)"));
    cmbPaperGroup = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbPaperGroup"), {});
    cmbPaperGroup->SetDropDownCount(20);
    cmbPaperGroup->setToolTip(QStringLiteral("新しいｸﾞﾙｰﾌﾟ名を入力すると追加します"));
    row(cmbPaperGroup, QStringLiteral("用途(&U)"));
    cmbPaper = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbPaper"), {});
    cmbPaper->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbPaper->setToolTip(QStringLiteral("ラベルシートの台紙のサイズを指定します"));
    cmbPaper->OnChange = [this](vcl::TObject*) { PaperFormChosen(); };
    row(cmbPaper, QStringLiteral("台紙(&P)"));

    const auto sizeEdit = [this, top](const QString& name, int left) {
        auto* edit = AddControl<TExSpinEdit>(this, this, name, {left, top, 60, 22});
        edit->SetValueRatio(10);
        edit->SetIncrement(10);
        edit->SetMinValue(500);
        edit->SetMaxValue(10000);
        edit->SetMaxLength(5);
        return edit;
    };
    esPaperWidth = sizeEdit(QStringLiteral("esPaperWidth"), 104);
    esPaperHeight = sizeEdit(QStringLiteral("esPaperHeight"), 236);
    AddLabel(this, this, QString(), QStringLiteral("横(&W)"), {12, top + 4}, esPaperWidth);
    AddLabel(this, this, QString(), QStringLiteral("mm    縦(&H)"), {168, top + 4}, esPaperHeight);
    AddLabel(this, this, QString(), QStringLiteral("mm"), {300, top + 4});
    esPaperWidth->OnChange = [this](vcl::TObject*) { SizeChanged(esPaperWidth, true); };
    esPaperHeight->OnChange = [this](vcl::TObject*) { SizeChanged(esPaperHeight, false); };
    top += 30;
    cbReadOnly = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("cbReadOnly"), QStringLiteral("ReadOnly"),
                                                     {104, top, 120, 20});
    top += 26;
    cmbPurpose = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbPurpose"), {104, top, 200, 22});
    static_cast<vcl::TStringList*>(cmbPurpose->Items())->SetSorted(true);
    lblPurpose = AddLabel(this, this, QStringLiteral("lblPurpose"), QStringLiteral("用途(&U)"), {12, top + 4}, cmbPurpose);

    auto* preview = AddPlainPanel(this, this, QStringLiteral("pnlPaperImage"), {320, 12, 228, 290});
    preview->SetColor(vcl::clWhite);
    PaperSite1 = AddControl<TPaperSite>(this, preview, QStringLiteral("PaperSite1"), {0, 0, 228, 290});
    PaperSite1->SetEnabled(false);

    constexpr int buttonTop = FormHeight - 40;
    const auto button = [this](const QString& name, const QString& caption, int left) {
        return AddCaptionedControl<vcl::TBitBtn>(this, this, name, caption, {left, buttonTop, 86, 28});
    };
    btnCancel = button(QStringLiteral("btnCancel"), QStringLiteral("キャンセル"), FormWidth - 376);
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    btnPrev = button(QStringLiteral("btnPrev"), QStringLiteral("< 戻る(&B)"), FormWidth - 284);
    btnPrev->setEnabled(false);
    btnNext = button(QStringLiteral("btnNext"), QStringLiteral("次へ >"), FormWidth - 196);
    btnNext->SetDefault(true);
    btnNext->OnClick = [this](vcl::TObject*) { NextClick(); };
    btnFinish = button(QStringLiteral("btnFinish"), QStringLiteral("完了(&F)"), FormWidth - 98);
    btnFinish->OnClick = [this](vcl::TObject*) { FinishClick(); };
}

TPaperInfo* TfrmEditPaper10::GetPaper() const
{
    return FIsMatrix ? static_cast<TPaperInfo*>(FMatrixPaper.get()) : FFreePaper.get();
}

bool TfrmEditPaper10::NameTaken(const QString& name) const
{
    for (int i = 0; i < FDatabase->GetCount(); ++i)
        if (FDatabase->GetPaper(i)->PaperName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TfrmEditPaper10::NewPaperName() const
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("ユーザー用紙%1").arg(n);
        if (!NameTaken(name))
            return name;
    }
}

int TfrmEditPaper10::PrinterFormCount() const
{
    return FPrinterForms ? FPrinterForms->Count() : 0;
}

void TfrmEditPaper10::Init(const TPaperInfo& paper, TPapersV2* database, bool isNew)
{
    FIsNew = isNew;
    FDatabase = database;
    cmbPaperGroup->Items()->Clear();
    database->GetGroupNames(*cmbPaperGroup->Items());
    FIsMatrix = dynamic_cast<const TMatrixPaperInfo*>(&paper) != nullptr;
    GetPaper()->Assign(&paper);
    cmbPaper->Items()->Clear();
    for (int i = 0; i < PrinterFormCount(); ++i)
        cmbPaper->Items()->Add(FPrinterForms->Items(i).Name);
    cmbPaper->Items()->Add(OtherForm);
    TPaperInfo& working = *GetPaper();
    working.SetReadOnly(FAdvancedMode);
    working.SetLandscape(false);
    if (isNew) {
        edtPaperName->SetText(NewPaperName());
    } else {
        edtPaperName->SetText(working.PaperName());
        edtPaperName->SetReadOnly(true);
        edtPaperName->SetColor(vcl::clBtnFace);
    }
    cmbPaperGroup->SetText(working.GroupName());
    FUpdating = true;
    esPaperWidth->SetValue(working.GetWidth());
    esPaperHeight->SetValue(working.GetHeight());
    FUpdating = false;
    SelectPaperForm();
    cbReadOnly->SetChecked(working.ReadOnly());
    LoadExtraRecords(paper);
    FillMakerAndPurposeLists();
    cmbPurpose->SetText(FExtraInfo->Purpose());
    cmbMaker->SetText(FExtraInfo->Company().isEmpty() ? Unset : FExtraInfo->Company());
    lblOrgPaperGuid->SetCaption(QStringLiteral("%1用紙").arg(isNew ? QStringLiteral("元にする") : QStringLiteral("編集する")));
    lblOrgPaper->SetCaption(QStringLiteral("[%1]").arg(paper.PaperName()));
    PaperSite1->SetPaper(&working);
    if (FAdvancedMode)
        PlacePaperImages(PaperSite1, working, *FPaperImages);
    BringPaperImagesToFront(PaperSite1);
}

void TfrmEditPaper10::LoadExtraRecords(const TPaperInfo& paper)
{
    const auto extra = FDatabase->GetExtraPaperInfo(ExtraInfos, paper.PaperName());
    if (const auto* info = dynamic_cast<const TExPaperInfo*>(extra.get()))
        FExtraInfo->Assign(info);
    const auto images = FDatabase->GetExtraPaperInfo(PaperImages, paper.PaperName());
    if (const auto* info = dynamic_cast<const TImagePaperInfo*>(images.get()))
        FPaperImages->Assign(info);
    FExtraInfo->SetPaperName(paper.PaperName());
    FPaperImages->SetPaperName(paper.PaperName());
}

void TfrmEditPaper10::FillMakerAndPurposeLists()
{
    vcl::TStringList makers;
    vcl::TStringList purposes;
    CollectCompaniesAndPurposes(*FDatabase, makers, purposes);
    cmbMaker->Items()->Assign(&makers);
    cmbPurpose->Items()->Assign(&purposes);
}

void TfrmEditPaper10::SelectPaperForm()
{
    const int index = FPrinterForms ? FPrinterForms->IndexOfSize(GetPaper()->GetWidth(), GetPaper()->GetHeight()) : -1;
    cmbPaper->SetItemIndex(index >= 0 ? index : cmbPaper->Items()->Count() - 1);
}

void TfrmEditPaper10::PaperFormChosen()
{
    const int index = cmbPaper->ItemIndex();
    if (index < 0 || index >= PrinterFormCount())
        return;
    const TPrinterFormRecord& form = FPrinterForms->Items(index);
    FUpdating = true;
    esPaperWidth->SetValue(form.Width);
    GetPaper()->SetWidth(esPaperWidth->Value());
    esPaperHeight->SetValue(form.Height);
    GetPaper()->SetHeight(esPaperHeight->Value());
    FUpdating = false;
}

void TfrmEditPaper10::SizeChanged(TExSpinEdit* edit, bool width)
{
    if (FUpdating || edit->IsInvalidValue())
        return;
    if (width)
        GetPaper()->SetWidth(edit->Value());
    else
        GetPaper()->SetHeight(edit->Value());
    SelectPaperForm();
}

void TfrmEditPaper10::Collect()
{
    TPaperInfo& paper = *GetPaper();
    paper.SetPaperName(edtPaperName->Text());
    paper.SetGroupName(cmbPaperGroup->Text());
    paper.SetWidth(esPaperWidth->Value());
    paper.SetHeight(esPaperHeight->Value());
    paper.SetReadOnly(cbReadOnly->Checked());
    FExtraInfo->SetPaperName(paper.PaperName());
    FExtraInfo->SetCompany(cmbMaker->Text());
    // The purpose box shows (and edits) the record's purpose only in advanced mode.
    if (FAdvancedMode)
        FExtraInfo->SetPurpose(cmbPurpose->Text());
    FPaperImages->SetPaperName(paper.PaperName());
    TPaperInfo& other = FIsMatrix ? static_cast<TPaperInfo&>(*FFreePaper) : *FMatrixPaper;
    other.SetReadOnly(paper.ReadOnly());
    other.SetLandscape(paper.Landscape());
    other.SetPaperName(paper.PaperName());
    other.SetGroupName(paper.GroupName());
    other.SetWidth(paper.GetWidth());
    other.SetHeight(paper.GetHeight());
}

bool TfrmEditPaper10::Validate()
{
    const auto refuse = [](const QString& message) {
        AppMessageBox(message, {vcl::TBitBtnKind::bkOK}, 0, 0);
        return false;
    };
    const TPaperInfo& paper = *GetPaper();
    if (paper.PaperName().isEmpty())
        return refuse(QStringLiteral("用紙名を入力してください"));
    if (FExtraInfo->Company().isEmpty())
        return refuse(QStringLiteral("メーカー名を入力してください"));
    if (paper.GroupName().isEmpty())
        return refuse(QStringLiteral("用紙の用途を入力してください"));
    // The records of a paper are kept by name without regard to case.
    if (FIsNew && NameTaken(paper.PaperName()))
        return refuse(QStringLiteral("この用紙名は、すでに登録されています"));
    return true;
}

void TfrmEditPaper10::NextClick()
{
    Collect();
    if (!Validate())
        return;
    Hide();
    RunSteps();
}

void TfrmEditPaper10::FinishClick()
{
    Collect();
    if (Validate())
        SetModalResult(vcl::mrOk);
    else
        SetModalResult(vcl::mrNone);
}

void TfrmEditPaper10::RunSteps()
{
    int step = stPaper;
    vcl::TModalResult result = StepNext;
    for (;;) {
        if (result == StepNext)
            step += step == stLayout && !FIsMatrix ? 2 : 1;
        else if (result == StepBack)
            step -= step == stFree ? 2 : 1;
        else
            break;
        if (step == stPaper) {
            Show();
            return;
        }
        if (step == stLayout)
            result = RunLayoutChoice();
        else if (step == stMatrix)
            result = RunMatrixStep();
        else
            result = RunFreeStep();
    }
    if (result == StepFinish) {
        FinishClick();
        if (ModalResult() == vcl::mrNone)
            Show();
    } else {
        btnCancel->click();
    }
}

vcl::TModalResult TfrmEditPaper10::RunLayoutChoice()
{
    TfrmEditPaper20 step(this);
    step.AfterConstruction();
    step.SetMatrix(FIsMatrix);
    const vcl::TModalResult result = step.ShowModal();
    if (result == StepNext)
        FIsMatrix = step.IsMatrix();
    return result;
}

vcl::TModalResult TfrmEditPaper10::RunMatrixStep()
{
    return RunLayoutStep<TfrmEditPaper30>(*FMatrixPaper);
}

vcl::TModalResult TfrmEditPaper10::RunFreeStep()
{
    return RunLayoutStep<TfrmEditPaper40>(*FFreePaper);
}

template <class TStep, class TPaper>
vcl::TModalResult TfrmEditPaper10::RunLayoutStep(TPaper& paper)
{
    TStep step(this);
    step.AfterConstruction();
    step.SetAdvanced(FAdvancedMode);
    step.Init(paper, FDatabase);
    step.SetPaperImages(*FPaperImages);
    step.SetInfoTexts(paper.PaperName(), cmbPaper->Text(), cmbPurpose->Text());
    const vcl::TModalResult result = step.ShowModal();
    if (result == StepFinish) {
        paper.Assign(&step.GetPaper());
        FPaperImages->Assign(&step.GetPaperImages());
    }
    return result;
}
