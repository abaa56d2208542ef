/*
 * Edits a printer configuration through a dialog, with the configuration's device mode as the
 * single state behind the controls. UpdateControls reads that mode into the controls;
 * ApplyControls writes the controls into it, validates it and reads it back, so the user sees what
 * was accepted. Choosing another printer replaces the whole configuration, while the driver's
 * property sheet edits the present one. FBusy marks changes the code itself makes to the controls,
 * so that their handlers do not write them back.
 */
#include "printing/FPrinterSetting.h"

#include "printing/FCanonPrinterSetting.h"
#include "printing/FEpsonPrinterSetting.h"
#include "printing/UPaperPrintSetting.h"
#include "printing/UPrintSite.h"
#include "printing/UmPrinterConfiguration.h"

#include "controls/FormParts.h"
#include "controls/UImageEx.h"
#include "controls/UMiscUtils.h"

#include "imaging/UImagePack.h"
#include "imaging/UResourceImageLoader.h"

#include "document/papers/UPaperInfo.h"

#include "platform/core/OleError.h"
#include "platform/printing/DeviceModes.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrinterListChanges.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/RadioButton.h"

#include <QScopedValueRollback>

VCL_DEFINE_CLASS(TfrmPrinterSetting, "TfrmPrinterSetting")

namespace {

// These are the Win32 values of dmOrientation, written to the device mode as they stand, so they
// must not be renumbered.
constexpr int16_t Portrait = 1;
constexpr int16_t Landscape = 2;

QString DeviceNameOf(ImPrinterConfiguration& configuration)
{
    QString name;
    vcl::OleCheck(configuration.GetDeviceName(name));
    return name;
}

QString CurrentPrinterName()
{
    vcl::TPrinter* printer = vcl::Printer();
    const int index = printer->PrinterIndex();
    // A negative index means that no printer is current; the name is then empty and no lookup is
    // made.
    return index >= 0 ? printer->Printers().value(index) : QString();
}

// An orientation picture of the program's images.
TImageEx* AddOrientationImage(vcl::TComponent* owner, QWidget* parent, const QString& name,
                              const QString& resource, const QRect& bounds)
{
    // Each picture gets a pack of its own, owned by the component passed in, so the caller has
    // nothing to free. The resource must be named before LoadImage, and index 0 is the picture
    // shown.
    auto* pack = new TMatrixImagePack(owner);
    pack->ImageLoader()->SetResFile(QStringLiteral("Images.res"));
    pack->ImageLoader()->SetResType(QStringLiteral("RT_BITMAP"));
    pack->ImageLoader()->SetResName(resource);
    pack->ImageLoader()->LoadImage();
    auto* image = AddControl<TImageEx>(owner, parent, name, bounds);
    image->SetImagePack(pack);
    image->SetImageIndex(0);
    return image;
}

} // namespace

TfrmPrinterSetting::TfrmPrinterSetting(vcl::TComponent* owner) : vcl::TForm(owner)
{
    const auto cursor = CreateWatchCursor();
    SetName(QStringLiteral("frmPrinterSetting"));
    SetCaption(QStringLiteral("プリンタの設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(420, 396);
    SetHelpContext(5065);
    SetPosition(vcl::TPosition::poOwnerFormCenter);
    SetDialogFont(this);
    // Sorting happens in this list and the combo receives a copy in the same order, which is why
    // SelectListed can use an index found here as the combo's item index.
    FPrinterNames.SetSorted(true);

    BuildPrinterGroup();
    BuildPaperGroups();
    btnOK = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOK"), QStringLiteral("OK"),
                                              {220, 358, 92, 28});
    btnOK->SetDefault(true);
    btnOK->SetModalResult(vcl::mrOk);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {320, 358, 92, 28});
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(vcl::mrCancel);
    // The one place where the choices reach the application's printer. Any result other than mrOk
    // skips it, and the edited configuration is simply dropped with the form.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) {
        if (ModalResult() == vcl::mrOk)
            vcl::OleCheck(FConfiguration->ApplyToPrinter());
    };
    PrepareForm(this);

    // The controls and both maker frames must exist by now, because SetConfiguration hands the
    // configuration to the frames. The names are listed before one is selected, and UpdateControls
    // comes last because it reads the selected printer for the port.
    SetConfiguration(UmPrinterConfiguration::CreatePrinterConfiguration());
    ListPrinters();
    SelectListed(DeviceNameOf(*FConfiguration));
    UpdateControls();
    // Registered last, so a notification finds the configuration and the controls in place.
    FPrinterListListener = vcl::AddPrinterListListener([this] { PrinterListChanged(); });
}

TfrmPrinterSetting::~TfrmPrinterSetting()
{
    // The callback captures this form, so it must be gone before the members it uses are
    // destroyed.
    vcl::RemovePrinterListListener(FPrinterListListener);
}

void TfrmPrinterSetting::BuildPrinterGroup()
{
    GroupBox1 = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("GroupBox1"), QStringLiteral("プリンタ"),
                                                    {8, 8, 404, 84});
    cmbPrinter = AddControl<vcl::TComboBox>(this, GroupBox1, QStringLiteral("cmbPrinter"), {84, 20, 220, 22});
    cmbPrinter->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbPrinter->OnChange = [this](vcl::TObject* sender) { cmbPrinterChange(sender); };
    AddLabel(this, GroupBox1, QStringLiteral("Label1"), QStringLiteral("プリンタ名:"), {12, 24}, cmbPrinter);
    AddLabel(this, GroupBox1, QStringLiteral("Label2"), QStringLiteral("場所:"), {12, 54});
    lblPort = AddLabel(this, GroupBox1, QStringLiteral("lblPort"), QString(), {84, 54});
    btnProperty = AddCaptionedControl<vcl::TBitBtn>(this, GroupBox1, QStringLiteral("btnProperty"),
                                                    QStringLiteral("プロパティ..."), {312, 18, 84, 26});
    btnProperty->OnClick = [this](vcl::TObject* sender) { btnPropertyClick(sender); };
}

void TfrmPrinterSetting::BuildPaperGroups()
{
    GroupBox2 = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("GroupBox2"), QStringLiteral("用紙"),
                                                    {8, 100, 240, 100});
    cmbPaper = AddControl<vcl::TComboBox>(this, GroupBox2, QStringLiteral("cmbPaper"), {12, 24, 216, 22});
    cmbPaper->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbPaper->OnChange = [this](vcl::TObject*) { ApplyControls(); };

    GroupBox3 = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("GroupBox3"),
                                                    QStringLiteral("印刷の向き"), {256, 100, 156, 100});
    imgPortrait = AddOrientationImage(this, GroupBox3, QStringLiteral("imgPortrait"), QStringLiteral("PORTRAIT"),
                                      {12, 26, 48, 48});
    imgLandscape = AddOrientationImage(this, GroupBox3, QStringLiteral("imgLandscape"), QStringLiteral("LANDSCAPE"),
                                       {12, 26, 48, 48});
    const auto addOrientation = [this](const QString& name, const QString& caption, int top) {
        auto* button = AddCaptionedControl<vcl::TRadioButton>(this, GroupBox3, name, caption, {76, top, 60, 20});
        // The radio buttons are read when the click comes, by which time both members are
        // assigned. The picture is repainted at once, because ApplyControls may keep the thread
        // busy before a normal paint gets its turn.
        button->OnClick = [this](vcl::TObject*) {
            imgPortrait->SetVisible(rbPortrait->Checked());
            imgLandscape->SetVisible(!rbPortrait->Checked());
            (rbPortrait->Checked() ? imgPortrait : imgLandscape)->repaint();
            ApplyControls();
        };
        return button;
    };
    rbPortrait = addOrientation(QStringLiteral("rbPortrait"), QStringLiteral("縦"), 30);
    rbLandscape = addOrientation(QStringLiteral("rbLandscape"), QStringLiteral("横"), 58);

    gbCanonSetting = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbCanonSetting"),
                                                         QStringLiteral("ぴこりん印刷設定"), {8, 208, 404, 140});
    Notebook1 = AddControl<vcl::TNotebook>(this, gbCanonSetting, QStringLiteral("Notebook1"), {8, 20, 388, 112});
    // The order gives the page numbers used just below (0, 1, 2), while UpdateControls selects
    // pages by these names; a change here must be followed in both places.
    Notebook1->Pages()->SetCommaText(QStringLiteral("Canon,Epson,Other"));
    frameCanon = new TframeCanonPrinterSetting(this);
    frameCanon->setParent(Notebook1->Page(0));
    frameEpson = new TframeEpsonPrinterSetting(this);
    frameEpson->setParent(Notebook1->Page(1));
    const vcl::TNotifyEvent apply = [this](vcl::TObject*) { ApplyControls(); };
    frameCanon->OnChanged = apply;
    frameEpson->OnChanged = apply;
    auto* other = AddLabel(this, Notebook1->Page(2), QStringLiteral("lblOther"),
                           QStringLiteral("このプリンタではぴこりん印刷設定をご使用になれません。プロパティボタンを押して"
                                          "設定変更をしてください。"),
                           {8, 8});
    other->SetWordWrap(true);
    // The label was created from a position alone; the fixed width gives the wrapping its right
    // edge.
    other->setGeometry(8, 8, 372, 48);
}

void TfrmPrinterSetting::SetPaperPrintSetting(ImPaperPrintSetting* setting, TPaperInfo* paper)
{
    // The setting is held by an interface reference, the paper by a plain pointer, so the paper
    // must outlive any change of printer made here. Nothing is applied at this point.
    FPaperPrintSetting = setting;
    FPaper = paper;
}

void TfrmPrinterSetting::SetConfiguration(vcl::TIntf<ImPrinterConfiguration> configuration)
{
    // Both frames must be handed the new configuration together with the form, or they would go on
    // editing the previous printer's.
    FConfiguration = std::move(configuration);
    frameCanon->SetPrinterConfiguration(FConfiguration.Get());
    frameEpson->SetPrinterConfiguration(FConfiguration.Get());
}

void TfrmPrinterSetting::ListPrinters()
{
    FPrinterNames.Clear();
    GetPrinterNames(FPrinterNames);
    // Refilling can disturb the combo's selection, so callers follow with SelectListed; FBusy
    // keeps an OnChange raised meanwhile from switching printers.
    const QScopedValueRollback busy(FBusy, true);
    cmbPrinter->Items()->Assign(&FPrinterNames);
}

void TfrmPrinterSetting::SelectListed(const QString& name)
{
    int index = FPrinterNames.IndexOf(name);
    if (index < 0)
        index = FPrinterNames.IndexOf(CurrentPrinterName());
    if (index < 0)
        index = 0;
    // Only the selection moves: with FBusy set, cmbPrinterChange returns early and the
    // configuration stays as it was. In an empty list index 0 fails the test against a count of 0,
    // and nothing is selected.
    const QScopedValueRollback busy(FBusy, true);
    if (index < cmbPrinter->Items()->Count())
        cmbPrinter->SetItemIndex(index);
}

// Returns the configuration's own device mode, not a copy, so ApplyControls changes the
// configuration by writing through it. The local interface is released on return, so the reference
// relies on FConfiguration and must not be kept across SetConfiguration.
vcl::DEVMODEA& TfrmPrinterSetting::WorkingDevMode() const
{
    vcl::TIntf<ImDeviceMode> deviceMode;
    vcl::OleCheck(FConfiguration->GetDeviceMode(deviceMode));
    vcl::DEVMODEA* mode = nullptr;
    vcl::OleCheck(deviceMode->GetDevModeA(mode));
    return *mode;
}

void TfrmPrinterSetting::UpdateControls()
{
    const QScopedValueRollback busy(FBusy, true);
    const int printer = cmbPrinter->ItemIndex();
    lblPort->SetCaption(printer >= 0 ? UmPrinterConfiguration::GetPrinterPortName(cmbPrinter->Items()->Strings(printer))
                                     : QString());
    vcl::TIntf<ImPrinterForm> forms;
    vcl::OleCheck(FConfiguration->GetPrinterForm(forms));
    const QString names = GetPrinterFormNames(*forms);
    // The list is replaced only when the forms differ, since setting the text would reset the
    // selection on every refresh.
    if (cmbPaper->Items()->Text() != names)
        cmbPaper->Items()->SetText(names);
    const vcl::DEVMODEA& mode = WorkingDevMode();
    // The combo counts positions while the mode stores a paper ID, so the ID is looked up: A4 has
    // ID 9, and if it is the third form, formIndex becomes 2.
    int formIndex = -1;
    if (vcl::SUCCEEDED(forms->IndexOfPaperID(mode.dmPaperSize, formIndex)) && formIndex >= 0)
        cmbPaper->SetItemIndex(formIndex);
    // Any value other than 1 is shown as landscape.
    const bool portrait = mode.dmOrientation == Portrait;
    (portrait ? rbPortrait : rbLandscape)->SetChecked(true);
    imgPortrait->SetVisible(portrait);
    imgLandscape->SetVisible(!portrait);
    if (frameCanon->IsAvailable()) {
        frameCanon->Refresh();
        Notebook1->SetActivePage(QStringLiteral("Canon"));
    } else if (frameEpson->IsAvailable()) {
        frameEpson->Refresh();
        Notebook1->SetActivePage(QStringLiteral("Epson"));
    } else {
        Notebook1->SetActivePage(QStringLiteral("Other"));
    }
}

void TfrmPrinterSetting::ApplyControls()
{
    // UpdateControls sets the same controls whose handlers lead here; without this test a refresh
    // would write half-updated controls into the mode and start another refresh.
    if (FBusy)
        return;
    vcl::DEVMODEA& mode = WorkingDevMode();
    // The way back from position to ID: item 2 gives the third form, whose ID goes into the mode.
    // With no selection, or a form that cannot be read, the paper size stays unchanged and no
    // error is raised.
    if (cmbPaper->ItemIndex() >= 0) {
        vcl::TIntf<ImPrinterForm> forms;
        vcl::OleCheck(FConfiguration->GetPrinterForm(forms));
        vcl::TIntf<ImFormInfo> form;
        int32_t id = 0;
        if (vcl::SUCCEEDED(forms->GetForm(cmbPaper->ItemIndex(), form)) && vcl::SUCCEEDED(form->GetPaperID(id)))
            mode.dmPaperSize = static_cast<int16_t>(id);
    }
    mode.dmOrientation = rbPortrait->Checked() ? Portrait : Landscape;
    // Validated before the maker frames apply their presets, so these are added to a mode that
    // already holds the new paper and orientation.
    vcl::OleCheck(FConfiguration->ValidateDeviceMode());
    {
        const auto cursor = CreateWatchCursor();
        if (frameCanon->IsAvailable())
            frameCanon->Apply();
        else if (frameEpson->IsAvailable())
            frameEpson->Apply();
    }
    // Validation and the frames may have altered the mode, so the controls are read from it again.
    UpdateControls();
}

void TfrmPrinterSetting::cmbPrinterChange(vcl::TObject*)
{
    if (FBusy || cmbPrinter->ItemIndex() < 0)
        return;
    const auto cursor = CreateWatchCursor();
    const QString name = cmbPrinter->Items()->Strings(cmbPrinter->ItemIndex());
    const QString port = UmPrinterConfiguration::GetPrinterPortName(name);
    SetConfiguration(UmPrinterConfiguration::CreatePrinterConfigurationFor(name, port));
    // Both are needed, as the data is built from the paper. IsDirectPrint is set after
    // InitPrintSettingData, so the initialising cannot overwrite it.
    if (FPaperPrintSetting && FPaper) {
        TPrintSettingData data;
        InitPrintSettingData(data, *FPaper);
        data.IsDirectPrint = IsDirectPrintPaper(*FPaper);
        vcl::OleCheck(FPaperPrintSetting->ApplyPrintSetting(FConfiguration.Get(), data));
    }
    // Reads the new printer's mode into the controls. ApplyControls would be wrong here, because
    // the controls still show the previous printer's paper and orientation.
    UpdateControls();
}

void TfrmPrinterSetting::btnPropertyClick(vcl::TObject*)
{
    bool ok = false;
    vcl::OleCheck(FConfiguration->EditDeviceMode(static_cast<vcl::HWND>(winId()), ok));
    // Cancelling the property sheet leaves the controls untouched; after OK the mode is validated
    // before they are read from it.
    if (!ok)
        return;
    vcl::OleCheck(FConfiguration->ValidateDeviceMode());
    UpdateControls();
}

void TfrmPrinterSetting::PrinterListChanged()
{
    UmPrinterConfiguration::CheckCurrentPrinter();
    // The name comes from the configuration and not from the combo, whose items are about to be
    // replaced.
    const QString current = DeviceNameOf(*FConfiguration);
    ListPrinters();
    // While the printer is still installed its configuration is kept, and with it the choices not
    // yet confirmed; only the list and the selection are renewed.
    if (UmPrinterConfiguration::IsPrinterInstalled(current)) {
        SelectListed(current);
        return;
    }
    SelectListed(CurrentPrinterName());
    // Called by hand because SelectListed suppresses the combo's own handler; without it the combo
    // would name the new printer while the configuration still belonged to the one removed.
    cmbPrinterChange(cmbPrinter);
}
