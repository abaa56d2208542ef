/*
 * Runs the dialog shown before a label sheet is printed and turns its choices into a print
 * specification. The choices live in one shared TPrintPaperValues object that outlasts the dialog;
 * part of them is also kept in the settings. FormActivate copies the shared values into the
 * controls, btnStartClick copies them back after confirmation, and GetPrintSpec reads only the
 * shared object, so it belongs after a successful start. Disc offsets and the offset switch are
 * the exception, being written as soon as they change. FLoading marks the times when code, not the
 * user, sets controls.
 */
#include "printing/FPrintPaper.h"

#include "printing/UCanonExtDDI.h"
#include "printing/UPrintSite.h"
#include "printing/UmPrinterConfiguration.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"

#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperSite.h"
#include "document/papers/UPaperCaptions.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UAppFrame.h"

#include "platform/core/OleError.h"
#include "platform/text/Format.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/RadioButton.h"

#include <QScopedValueRollback>

#include <algorithm>

VCL_DEFINE_CLASS(TfrmPrintPaper, "TfrmPrintPaper")

namespace {

const QString NoFaceMessage = QStringLiteral("印刷するラベルが一つもありません");
const QString StartWithCaption = QStringLiteral(
    "印刷を開始します。\r\n\r\n「%s」サイズの用紙、もしくはメディアをセットして [OK] をクリックしてください。");
const QString StartMessage = QStringLiteral("印刷を開始します。\r\n\r\n用紙をセットして [OK] をクリックしてください。");

// The disc limits: the printed face at most 119 mm wide, the hole at least 17 mm, the ring at
// least 5 mm, and neither moved by more than 10 mm.
constexpr int MaxFaceWidth = 1190;
constexpr int MinHoleWidth = 170;
constexpr int MinRingWidth = 50;
constexpr int MaxDiscOffset = 100;

// Sizes and offsets are in tenths of a millimetre. A face 1160 wide leaves 1190 - 1160 = 30, so it
// may grow by 3 mm; a face 1200 wide gives -10 and has to shrink.
int MaxOuterOffset(int faceWidth)
{
    return std::min(MaxDiscOffset, MaxFaceWidth - faceWidth);
}

// Keeps faceWidth plus outer offset at least MinRingWidth above holeWidth plus inner offset. With
// a hole of 1050, a face of 1160 and an inner offset of 40 the result is 40 + 1050 - 1160 + 50 =
// -20. For a small hole the sum falls far below -100, and the fixed limit applies.
int MinOuterOffset(int innerOffset, int holeWidth, int faceWidth)
{
    return std::max(-MaxDiscOffset, innerOffset + holeWidth - faceWidth + MinRingWidth);
}

// A hole of 230 may shrink by 60 to reach 170. A hole of 150 gives 20, so the offset must then
// enlarge it.
int MinInnerOffset(int holeWidth)
{
    return std::max(-MaxDiscOffset, MinHoleWidth - holeWidth);
}

// Solves the same ring condition as MinOuterOffset for the other offset, so the two must be
// changed together. The same disc with an outer offset of -20 allows -20 + 1160 - 1050 - 50 = 40.
int MaxInnerOffset(int outerOffset, int holeWidth, int faceWidth)
{
    return std::min(MaxDiscOffset, outerOffset + faceWidth - holeWidth - MinRingWidth);
}

// Value within Low..High; Low wins when the two cross.
int Limited(int value, int low, int high)
{
    // With low 20 and high 10, a value of 15 becomes 10 and then 20. std::clamp would not do here,
    // since it requires that low is not above high.
    return std::max(low, std::min(value, high));
}

// Canon disc media print without a question.
bool IsCanonDiscMedia(ImPrinterConfiguration* configuration)
{
    const vcl::TIntf<ImCanonExtDDI> canon = CreateCanonExtDDI(configuration);
    bool available = false;
    // No interface, a failed call or an unavailable extension all count as no disc media, so
    // ConfirmStart falls back to asking.
    if (!canon || !vcl::SUCCEEDED(canon->IsAvailable(available)) || !available)
        return false;
    int media = 0;
    return vcl::SUCCEEDED(canon->GetItemValue(4, media)) && (media == 31 || media == 32);
}

// The ratio relates the integer value to the number shown. With ratio 10 and one decimal, a value
// of 15 reads as 1.5, which lets the offsets stay integers in tenths of a millimetre.
TExSpinEdit* AddSpinEdit(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds,
                         int ratio, const QString& format)
{
    auto* spin = AddControl<TExSpinEdit>(owner, parent, name, bounds);
    spin->SetValueRatio(ratio);
    spin->SetDisplayFormat(format);
    return spin;
}

} // namespace

// The object is created on the first call and lives until the program ends. All callers get the
// same one by reference, so a change made through it shows in the next dialog too.
TPrintPaperValues& PrintPaperValues()
{
    static TPrintPaperValues values;
    return values;
}

// The level is shifted by 3 to index the table: level -3 reads entry 0 and gives -0.3, level 2
// reads entry 5 and gives 0.3. Steps are 0.1 downwards and 0.15 upwards. Levels outside -3 to 3
// give 0, the same as the neutral level.
long double ToneFactorOfLevel(int level)
{
    static constexpr long double factors[] = {-0.3L, -0.2L, -0.1L, 0, 0.15L, 0.3L, 0.45L};
    return level >= -3 && level <= 3 ? factors[level + 3] : 0;
}

TfrmPrintPaper::TfrmPrintPaper(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmPrintPaper"));
    SetCaption(QStringLiteral("ラベルシートの印刷"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(540, 364);
    SetHelpContext(5014);
    SetDialogFont(this);

    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actPrintOffset = new vcl::TAction(this);
    actPrintOffset->SetName(QStringLiteral("actPrintOffset"));
    actPrintOffset->SetCaption(QStringLiteral("印刷位置微調整"));
    actPrintOffset->SetActionList(ActionList1);
    // Executing the action flips the shared switch, whatever the check box shows. Code that only
    // wants to display the state must call UpdateOffsetControls instead.
    actPrintOffset->OnExecute = [this](vcl::TObject*) {
        PrintPaperValues().OffsetEnabled = !PrintPaperValues().OffsetEnabled;
        UpdateOffsetControls();
    };
    actPrintOffset->OnUpdate = [this](vcl::TObject*) { UpdateOffsetControls(); };

    // The action has to exist by now, because BuildOffsets takes the check box text from it.
    BuildFaceChoice();
    BuildOptions();
    BuildOffsets();

    btnHelp = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnHelp"), QStringLiteral("ヘルプ"),
                                                {8, 326, 92, 28});
    btnHelp->setToolTip(QStringLiteral("この項目のヘルプを呼び出します"));
    btnSetup = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnSetup"), QStringLiteral("プリンタ設定"),
                                                 {108, 326, 112, 28});
    // The setup action comes from outside and may be absent; the button then does nothing.
    btnSetup->OnClick = [this](vcl::TObject*) {
        if (FPrinterSetupAction)
            FPrinterSetupAction->Execute();
    };
    btnStart = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnStart"), QStringLiteral("印刷開始"),
                                                 {340, 326, 92, 28});
    btnStart->SetDefault(true);
    btnStart->OnClick = [this](vcl::TObject* sender) { btnStartClick(sender); };
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {440, 326, 92, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);

    OnActivate = [this](vcl::TObject* sender) { FormActivate(sender); };

    PrepareForm(this);
    TPrintPaperValues& values = PrintPaperValues();
    // Offsets, switch and tone level are read from the settings for each new dialog. This matters
    // after a print with the adjustment switched off: btnStartClick has zeroed the shared top and
    // left offsets by then, and only the settings still hold the typed ones. Copies, line options
    // and face flags are not read here and keep their values from earlier in the run.
    values.TopOffset = ReadSettingInteger(QStringLiteral("PrintTopOffset"), 0);
    values.LeftOffset = ReadSettingInteger(QStringLiteral("PrintLeftOffset"), 0);
    values.OffsetEnabled = ReadSettingBool(QStringLiteral("PrintOffsetEnabled"), true);
    values.InnerOffset = ReadSettingInteger(QStringLiteral("PrintInnerOffset"), 0);
    values.OuterOffset = ReadSettingInteger(QStringLiteral("PrintOuterOffset"), 0);
    values.ToneLevel = ReadSettingInteger(QStringLiteral("PrintThicknessLevel"), 0);
    rbAllLabel->SetChecked(!values.SelectedMode);
    rbSelLabel->SetChecked(values.SelectedMode);
}

TfrmPrintPaper::~TfrmPrintPaper() = default;

void TfrmPrintPaper::BuildFaceChoice()
{
    GroupBox3 = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("GroupBox3"),
                                                    QStringLiteral("印刷ラベル面"), {8, 8, 264, 308});
    // Both radio buttons have the same parent, which makes them exclude each other.
    rbAllLabel = AddCaptionedControl<vcl::TRadioButton>(this, GroupBox3, QStringLiteral("rbAllLabel"),
                                                        QStringLiteral("全ラベル(&A)"), {12, 20, 110, 20});
    rbAllLabel->setToolTip(QStringLiteral("シート上のすべてのラベル面を印刷します"));
    rbAllLabel->OnClick = [this](vcl::TObject* sender) { rbAllLabelClick(sender); };
    rbSelLabel = AddCaptionedControl<vcl::TRadioButton>(this, GroupBox3, QStringLiteral("rbSelLabel"),
                                                        QStringLiteral("指定ラベル(&S)"), {130, 20, 120, 20});
    rbSelLabel->setToolTip(QStringLiteral("印刷するラベル面を選択してください"));
    rbSelLabel->OnClick = [this](vcl::TObject* sender) { rbSelLabelClick(sender); };
    pnlPaper = AddPlainPanel(this, GroupBox3, QStringLiteral("pnlPaper"), {12, 46, 240, 250});
    // The form owns the site as a component, while the panel is its widget parent and decides
    // where it appears.
    PaperSite1 = new TPaperSite(this);
    PaperSite1->SetName(QStringLiteral("PaperSite1"));
    PaperSite1->setParent(pnlPaper);
    PaperSite1->setToolTip(QStringLiteral("青色の枠で表示されているラベルを印刷します"));
    PaperSite1->SetMultiSelect(true);
    PaperSite1->SetDrawInfo(false);
    PaperSite1->SetFaceColor(static_cast<vcl::TColor>(11197695));
}

void TfrmPrintPaper::BuildOptions()
{
    GroupBox1 = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("GroupBox1"), QStringLiteral("オプション"),
                                                    {280, 8, 252, 92});
    cbFrame = AddCaptionedControl<vcl::TCheckBox>(this, GroupBox1, QStringLiteral("cbFrame"),
                                                  QStringLiteral("ラベル枠線を印刷(&F)"), {12, 20, 228, 20});
    cbCutline = AddCaptionedControl<vcl::TCheckBox>(this, GroupBox1, QStringLiteral("cbCutline"),
                                                    QStringLiteral("切り取り線を印刷(&C)"), {12, 42, 228, 20});
    cbPaperImage = AddCaptionedControl<vcl::TCheckBox>(this, GroupBox1, QStringLiteral("cbPaperImage"),
                                                       QStringLiteral("用紙柄を印刷(&I)"), {12, 64, 228, 20});

    GroupBox4 = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("GroupBox4"), QStringLiteral("印刷設定"),
                                                    {280, 266, 252, 50});
    // Ratio 1 makes the value the plain number of copies.
    spnCount = AddSpinEdit(this, GroupBox4, QStringLiteral("spnCount"), {100, 18, 56, 22}, 1, QStringLiteral("%g"));
    spnCount->SetMinValue(1);
    spnCount->SetMaxValue(99);
    AddLabel(this, GroupBox4, QStringLiteral("lblCount"), QStringLiteral("印刷部数(&C)"), {12, 22}, spnCount);
    AddLabel(this, GroupBox4, QStringLiteral("lblCountUnit"), QStringLiteral("部(1～99)"), {162, 22});
}

void TfrmPrintPaper::BuildOffsets()
{
    CheckBox1 = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("CheckBox1"), actPrintOffset->Caption(),
                                                    {284, 106, 200, 20});
    // The action toggles, so it may run only when the box and the shared switch differ. If the
    // switch is on and the user clears the box, false differs from true and the action turns the
    // switch off. Setting the box from code to the state it mirrors must not flip anything.
    CheckBox1->OnClick = [this](vcl::TObject*) {
        if (!FLoading && CheckBox1->Checked() != PrintPaperValues().OffsetEnabled)
            actPrintOffset->Execute();
    };
    pnlOffset = AddPlainPanel(this, this, QStringLiteral("pnlOffset"), {280, 126, 252, 60});
    // Builds one row of field, caption and unit. The range of -999 to 999 stands for 99.9 mm
    // either way.
    const auto addOffset = [this](const QString& name, const QString& caption, const QString& hint, int top) {
        auto* spin = AddSpinEdit(this, pnlOffset, name, {100, top, 64, 22}, 10, QStringLiteral("%.1f"));
        spin->SetMinValue(-999);
        spin->SetMaxValue(999);
        spin->setToolTip(hint);
        AddLabel(this, pnlOffset, QString(), caption, {24, top + 4}, spin);
        AddLabel(this, pnlOffset, QString(), QStringLiteral("mm"), {170, top + 4});
        return spin;
    };
    spnTopMargin = addOffset(QStringLiteral("spnTopMargin"), QStringLiteral("上から(&T)"),
                             QStringLiteral("プラスの指定で全体の印刷位置を下にずらします"), 4);
    spnLeftMargin = addOffset(QStringLiteral("spnLeftMargin"), QStringLiteral("左から(&L)"),
                              QStringLiteral("プラスの指定で全体の印刷位置を右にずらします"), 32);

    gbCDDirect = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbCDDirect"),
                                                     QStringLiteral("CDダイレクトプリント"), {280, 190, 252, 72});
    // Unlike the rows above, these get no range here, because their limits depend on the disc and
    // on each other. SetDiscLimits supplies them.
    const auto addDisc = [this](const QString& name, const QString& caption, const QString& hint, int top) {
        auto* spin = AddSpinEdit(this, gbCDDirect, name, {100, top, 64, 22}, 10, QStringLiteral("%.1f"));
        spin->SetMaxLength(6);
        spin->setToolTip(hint);
        AddLabel(this, gbCDDirect, QString(), caption, {24, top + 4}, spin);
        AddLabel(this, gbCDDirect, QString(), QStringLiteral("mm"), {170, top + 4});
        return spin;
    };
    esOuterSize = addDisc(QStringLiteral("esOuterSize"), QStringLiteral("外円(&O)"),
                          QStringLiteral("プラスの指定でCDラベルの外円を広げて印刷します"), 18);
    esInnerSize = addDisc(QStringLiteral("esInnerSize"), QStringLiteral("内円(&S)"),
                          QStringLiteral("プラスの指定でCDラベルの内円を広げて印刷します"), 44);
    // The handlers are attached once both fields exist, since each one adjusts a limit of the
    // other.
    esOuterSize->OnChange = [this](vcl::TObject* sender) { esOuterSizeChange(sender); };
    esInnerSize->OnChange = [this](vcl::TObject* sender) { esInnerSizeChange(sender); };
}

// Without a document or a paper the answer is false, so callers need no test of their own.
bool TfrmPrintPaper::IsDirectPrint() const
{
    return FDocument && FDocument->GetPaperInfo() && IsDirectPrintPaper(*FDocument->GetPaperInfo());
}

// Shows a paper and keeps the remembered face choice if the number of faces is unchanged, even
// when it is another paper. A null paper empties the flags.
void TfrmPrintPaper::SetPaper(TPaperInfo* paper)
{
    std::vector<uint8_t>& flags = PrintPaperValues().FaceFlags;
    const size_t previous = flags.size();
    const size_t count = paper ? static_cast<size_t>(paper->GetFaceCount()) : 0;
    flags.resize(count, 0);
    PaperSite1->SetFaceClass(&TLOFaceForPrintPaper::StaticClassInfo());
    PaperSite1->SetPaper(paper);
    // With another face count the old flags no longer fit. Going from 10 faces to 12 first adds
    // two zeros, then this call overwrites all 12 with the selection the site has for the new
    // paper.
    if (count != previous)
        CaptureFaceFlags();
    if (rbAllLabel->Checked())
        ShowAllFaces();
    else
        ShowFaceFlags();
}

// The loop runs over the flags, not over the paper's faces, so it relies on SetPaper having sized
// them.
void TfrmPrintPaper::CaptureFaceFlags()
{
    std::vector<uint8_t>& flags = PrintPaperValues().FaceFlags;
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = PaperSite1->IsFaceSelected(static_cast<int>(i)) ? 1 : 0;
}

// Marks every face and locks the site against clicks. The flags are left alone, so the user's own
// choice can come back through ShowFaceFlags.
void TfrmPrintPaper::ShowAllFaces()
{
    PaperSite1->SetEnabled(false);
    const std::vector<uint8_t>& flags = PrintPaperValues().FaceFlags;
    for (size_t i = 0; i < flags.size(); ++i)
        PaperSite1->SetFaceSelected(static_cast<int>(i), true);
}

void TfrmPrintPaper::ShowFaceFlags()
{
    PaperSite1->SetEnabled(true);
    const std::vector<uint8_t>& flags = PrintPaperValues().FaceFlags;
    for (size_t i = 0; i < flags.size(); ++i)
        PaperSite1->SetFaceSelected(static_cast<int>(i), flags[i] != 0);
}

void TfrmPrintPaper::FormActivate(vcl::TObject*)
{
    // Held until the function returns, so that the change handlers below do not take the values
    // being shown for input. The disc fields need it most, as their handlers write to the shared
    // object.
    const QScopedValueRollback loading(FLoading, true);
    const TPrintPaperValues& values = PrintPaperValues();
    spnCount->SetValue(values.Copies);
    cbFrame->SetChecked(values.Frame);
    cbCutline->SetChecked(values.CutLine);
    cbPaperImage->SetChecked(values.PaperImage);
    spnTopMargin->SetValue(values.TopOffset);
    spnLeftMargin->SetValue(values.LeftOffset);

    const bool direct = IsDirectPrint();
    // This must come before UpdateOffsetControls, which looks at the group to decide whether it
    // may enable the disc fields.
    gbCDDirect->setEnabled(direct);
    esOuterSize->setEnabled(direct);
    esInnerSize->setEnabled(direct);
    cbPaperImage->setEnabled(!direct);
    cbCutline->setEnabled(!direct);
    cbFrame->setEnabled(!direct);

    SetDiscLimits();

    // A sheet with a single face leaves nothing to choose, so the dialog shows "all" and locks
    // both buttons. The remembered mode is not changed until printing starts.
    const TPaperInfo* paper = FDocument ? FDocument->GetPaperInfo() : nullptr;
    if (paper && paper->GetFaceCount() > 1) {
        rbAllLabel->setEnabled(true);
        rbSelLabel->setEnabled(true);
        rbAllLabel->SetChecked(!values.SelectedMode);
        rbSelLabel->SetChecked(values.SelectedMode);
    } else {
        rbAllLabel->SetChecked(true);
        rbAllLabel->setEnabled(false);
        rbSelLabel->setEnabled(false);
    }
    CheckBox1->SetChecked(values.OffsetEnabled);
    UpdateOffsetControls();
}

// Measures face 0 and takes it for the whole sheet. Both results are zero when there is no paper
// or it has no faces, so callers never see leftover numbers.
void TfrmPrintPaper::GetDiscSizes(int& holeWidth, int& faceWidth) const
{
    holeWidth = 0;
    faceWidth = 0;
    const TPaperInfo* paper = FDocument ? FDocument->GetPaperInfo() : nullptr;
    if (!paper || paper->GetFaceCount() == 0)
        return;
    TFaceInfo face;
    paper->GetFaceInfo(0, face);
    vcl::TRect hole;
    face.GetHoleRect(hole);
    holeWidth = hole.Right - hole.Left;
    faceWidth = face.FaceRect.Right - face.FaceRect.Left;
}

void TfrmPrintPaper::SetDiscLimits()
{
    // The limits go first: a value shown before its limits would pass unchecked.
    const TPrintPaperValues& values = PrintPaperValues();
    int holeWidth = 0;
    int faceWidth = 0;
    GetDiscSizes(holeWidth, faceWidth);
    // The limits come from the remembered offsets, as the fields do not show them yet. A face of
    // 1160 with a hole of 410 and both offsets 0 gives -100 to 30 for the outer field and -100 to
    // 100 for the inner one.
    esOuterSize->SetMaxValue(MaxOuterOffset(faceWidth));
    esOuterSize->SetMinValue(MinOuterOffset(values.InnerOffset, holeWidth, faceWidth));
    esInnerSize->SetMinValue(MinInnerOffset(holeWidth));
    esInnerSize->SetMaxValue(MaxInnerOffset(values.OuterOffset, holeWidth, faceWidth));
    esOuterSize->SetValue(values.OuterOffset);
    esInnerSize->SetValue(values.InnerOffset);
}

void TfrmPrintPaper::esOuterSizeChange(vcl::TObject*)
{
    // Showing the remembered value is no edit: a paper whose limits clamp it keeps it.
    if (FLoading || esOuterSize->IsInvalidValue())
        return;
    int holeWidth = 0;
    int faceWidth = 0;
    GetDiscSizes(holeWidth, faceWidth);
    // The new offset is stored first and then limits the other field. With a face of 1160 and a
    // hole of 1050, entering -20 lowers the inner maximum to 40. Invalid input has returned above,
    // so the last valid offset stays in force.
    PrintPaperValues().OuterOffset = esOuterSize->Value();
    esInnerSize->SetMaxValue(MaxInnerOffset(PrintPaperValues().OuterOffset, holeWidth, faceWidth));
}

void TfrmPrintPaper::esInnerSizeChange(vcl::TObject*)
{
    if (FLoading || esInnerSize->IsInvalidValue())
        return;
    int holeWidth = 0;
    int faceWidth = 0;
    GetDiscSizes(holeWidth, faceWidth);
    PrintPaperValues().InnerOffset = esInnerSize->Value();
    // The mirror of the outer handler: on the same disc an inner offset of 40 raises the outer
    // minimum to -20.
    esOuterSize->SetMinValue(MinOuterOffset(PrintPaperValues().InnerOffset, holeWidth, faceWidth));
}

// Brings the action, the check box and the fields in line with the shared switch. It writes
// nothing back, so it can run at each action update.
void TfrmPrintPaper::UpdateOffsetControls()
{
    const bool enabled = PrintPaperValues().OffsetEnabled;
    actPrintOffset->SetChecked(enabled);
    {
        // Restores the former value rather than false. FormActivate calls this function with
        // FLoading already true and needs it to stay true afterwards.
        const QScopedValueRollback loading(FLoading, true);
        CheckBox1->SetChecked(enabled);
    }
    spnTopMargin->setEnabled(enabled);
    spnLeftMargin->setEnabled(enabled);
    // The disc fields need both a direct print paper and the switch. For other papers they stay as
    // FormActivate disabled them.
    if (gbCDDirect->isEnabled()) {
        esOuterSize->setEnabled(enabled);
        esInnerSize->setEnabled(enabled);
    }
}

void TfrmPrintPaper::rbAllLabelClick(vcl::TObject*)
{
    if (FLoading)
        return;
    // The selection must be saved before ShowAllFaces marks everything; the other way round every
    // flag would become 1 and the user's choice would be lost.
    CaptureFaceFlags();
    ShowAllFaces();
}

void TfrmPrintPaper::rbSelLabelClick(vcl::TObject*)
{
    if (FLoading)
        return;
    ShowFaceFlags();
    // A negative number means that no face is selected. The first face is then marked, so that the
    // mode starts with something to print.
    if (PaperSite1->GetSelectedFaceNo() < 0)
        PaperSite1->SetFaceSelected(0, true);
}

// Returns whether printing may go on. The message names the sheet size if the printer
// configuration yields a caption for the paper, and otherwise uses the general text.
bool TfrmPrintPaper::ConfirmStart()
{
    const vcl::TIntf<ImPrinterConfiguration> configuration = UmPrinterConfiguration::CreatePrinterConfiguration();
    if (IsCanonDiscMedia(configuration.Get()))
        return true;
    const QString caption = FDocument && FDocument->GetPaperInfo()
                                ? GetPrinterPaperCaption(*configuration, *FDocument->GetPaperInfo())
                                : QString();
    return ConfirmMessage(caption.isEmpty() ? StartMessage : vcl::Format(StartWithCaption, {caption}));
}

void TfrmPrintPaper::btnStartClick(vcl::TObject*)
{
    // Only the selected mode can end up with nothing to print, so only that mode is tested. The
    // dialog stays open.
    if (rbSelLabel->Checked() && PaperSite1->GetSelectedFaceNo() < 0) {
        InformMessage(NoFaceMessage);
        return;
    }
    if (!ConfirmStart())
        return;
    // Copies, line options, margins and face choice reach the shared object only from here on, so
    // declining the question leaves them as they were.
    TPrintPaperValues& values = PrintPaperValues();
    values.Copies = spnCount->Value();
    values.Frame = cbFrame->Checked();
    values.CutLine = cbCutline->Checked();
    values.PaperImage = cbPaperImage->Checked();
    values.ToneLevel = 0;
    values.TopOffset = spnTopMargin->Value();
    values.LeftOffset = spnLeftMargin->Value();
    values.SelectedMode = !rbAllLabel->Checked();
    // In the mode for all faces the site shows every face marked. Saving that would replace the
    // remembered choice, so the flags are kept as they are.
    if (values.SelectedMode)
        CaptureFaceFlags();
    // The settings have to be written before the offsets are zeroed below, or the typed figures
    // would be lost.
    WriteSettingInteger(QStringLiteral("PrintTopOffset"), values.TopOffset);
    WriteSettingInteger(QStringLiteral("PrintLeftOffset"), values.LeftOffset);
    WriteSettingBool(QStringLiteral("PrintOffsetEnabled"), values.OffsetEnabled);
    WriteSettingInteger(QStringLiteral("PrintInnerOffset"), values.InnerOffset);
    WriteSettingInteger(QStringLiteral("PrintOuterOffset"), values.OuterOffset);
    WriteSettingInteger(QStringLiteral("PrintThicknessLevel"), values.ToneLevel);
    // The stored offsets keep what the user typed; the print goes without them.
    if (!values.OffsetEnabled) {
        values.TopOffset = 0;
        values.LeftOffset = 0;
    }
    SetModalResult(vcl::mrOk);
}

// Fills the specification from the shared object, not from the controls, so it gives what the last
// start stored.
void TfrmPrintPaper::GetPrintSpec(TPrintSpec& printSpec) const
{
    const TPrintPaperValues& values = PrintPaperValues();
    printSpec.Copies = values.Copies;
    printSpec.PrintFrame = values.Frame;
    printSpec.PrintCutLine = values.CutLine;
    printSpec.PrintPaperImage = values.PaperImage;
    // Zero is the value for ordinary sheets; only a direct print paper replaces it below.
    printSpec.InnerOffset = 0;
    printSpec.OuterOffset = 0;
    if (IsDirectPrint()) {
        printSpec.PrintFrame = false;
        printSpec.PrintCutLine = false;
        printSpec.PrintPaperImage = false;
        // Offsets from the settings or an earlier paper may lie beyond this disc's limits.
        int holeWidth = 0;
        int faceWidth = 0;
        GetDiscSizes(holeWidth, faceWidth);
        // The outer offset is limited first and by itself, then the inner one gives way to it.
        // Take a face of 1160, a hole of 1050 and stored offsets of 80 and 100: outer becomes 30
        // and the inner maximum 30 + 1160 - 1050 - 50 = 90, so inner becomes 90. Using the stored
        // 80 would have let 100 through and left only 40 between the two widths.
        printSpec.OuterOffset = Limited(values.OuterOffset, -MaxDiscOffset, MaxOuterOffset(faceWidth));
        const int maxInner = MaxInnerOffset(printSpec.OuterOffset, holeWidth, faceWidth);
        printSpec.InnerOffset = Limited(values.InnerOffset, MinInnerOffset(holeWidth), maxInner);
    }
    // The left offset is the horizontal part and the top offset the vertical one.
    printSpec.Offset = vcl::TPoint{values.LeftOffset, values.TopOffset};
    printSpec.AllFaces = !values.SelectedMode;
    // The flags are passed on only in selected mode; otherwise AllFaces alone tells the printing
    // code what to print.
    if (values.SelectedMode)
        for (size_t i = 0; i < values.FaceFlags.size(); ++i)
            printSpec.SetFaceChosen(static_cast<int>(i), values.FaceFlags[i] != 0);
    printSpec.ToneFactor = ToneFactorOfLevel(values.ToneLevel);
}
