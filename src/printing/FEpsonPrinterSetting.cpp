/*
 * Shows and changes the media type and print quality through the Epson driver interface.
 * SetPrinterConfiguration obtains the interface, Refresh reads the driver and updates the controls
 * where the result differs from FData, and Apply writes the controls back. FData links them:
 * ShowPanels picks the panel from it and Apply uses it to turn the chosen row into a driver value,
 * so Refresh has to run before Apply.
 */
#include "printing/FEpsonPrinterSetting.h"

#include "controls/FormParts.h"

#include "platform/core/OleError.h"
#include "platform/core/Strings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TrackBar.h"

VCL_DEFINE_CLASS(TframeEpsonPrinterSetting, "TframeEpsonPrinterSetting")

namespace {

constexpr int QualityItem = 70;
constexpr uint16_t PresetMode = 1;

} // namespace

TframeEpsonPrinterSetting::TframeEpsonPrinterSetting(vcl::TComponent* owner) : vcl::TFrame(owner)
{
    SetName(QStringLiteral("frameEpsonPrinterSetting"));
    resize(300, 100);
    cmbMedia = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbMedia"), {96, 8, 196, 22});
    cmbMedia->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbMedia->OnChange = [this](vcl::TObject* sender) {
        if (OnChanged)
            OnChanged(sender);
    };
    AddLabel(this, this, QStringLiteral("lblMediaCaption"), QStringLiteral("用紙種類:"), {8, 12}, cmbMedia);

    // Lies where the two panels go and is created before them, so a visible panel covers it and it
    // shows while both are hidden.
    lblNoSelection = AddLabel(this, this, QStringLiteral("lblNoSelection"),
                              QStringLiteral("この用紙種類には選択できる推奨設定がありません"), {8, 50});
    pnlQuality = AddPlainPanel(this, this, QStringLiteral("pnlQuality"), {0, 36, 300, 56});
    AddLabel(this, pnlQuality, QString(), QStringLiteral("印字品質:"), {8, 8});
    AddLabel(this, pnlQuality, QString(), QStringLiteral("きれい"), {90, 30});
    tbarQuality = AddControl<vcl::TTrackBar>(this, pnlQuality, QStringLiteral("tbarQuality"), {126, 20, 120, 32});
    tbarQuality->SetTickMarks(vcl::TTickMark::tmTopLeft);
    tbarQuality->SetFrequency(1);
    // A position equal to the one in FData came from the driver, so it is not reported as a
    // change.
    tbarQuality->OnChange = [this](vcl::TObject* sender) {
        if (tbarQuality->Position() != FData.QualityPosition && OnChanged)
            OnChanged(sender);
    };
    AddLabel(this, pnlQuality, QString(), QStringLiteral("はやい"), {252, 30});
    pnlCustomSetting = AddPlainPanel(this, this, QStringLiteral("pnlCustomSetting"), {0, 36, 300, 56});
    AddLabel(this, pnlCustomSetting, QString(),
             QStringLiteral("詳細設定されています。プロパティボタンを押して設定変更してください。"), {8, 6});
    lblMedia = AddLabel(this, pnlCustomSetting, QStringLiteral("lblMedia"), QString(), {8, 28});
    pnlQuality->SetVisible(false);
    pnlCustomSetting->SetVisible(false);
}

void TframeEpsonPrinterSetting::SetPrinterConfiguration(ImPrinterConfiguration* configuration)
{
    FEpson = CreateEpsonEPDI(configuration);
}

// A missing interface, a failed query and a level of 0 all count as unavailable. Refresh and Apply
// ask this first because ReadSetting and ReadData use FEpson without a test.
bool TframeEpsonPrinterSetting::IsAvailable()
{
    int level = 0;
    return FEpson && vcl::SUCCEEDED(FEpson->GetCommandLevel(QualityItem, level)) && level > 0;
}

TEpsonQualitySetting TframeEpsonPrinterSetting::ReadSetting()
{
    FEpson->Reopen();
    TEpsonQualitySetting setting;
    FEpson->GetQualitySetting(setting);
    return setting;
}

// Names and values are collected in the same order, so a combo box row is also an index into
// MediaValues. MediaIndex keeps its -1 when the driver's media type is not in the range.
TEpsonData TframeEpsonPrinterSetting::ReadData(const TEpsonQualitySetting& setting)
{
    TEpsonData data;
    FEpson->GetMediaRange(data.MediaValues);
    QStringList names;
    for (size_t i = 0; i < data.MediaValues.size(); ++i) {
        QString name;
        FEpson->GetMediaName(data.MediaValues[i], name);
        names << name;
        if (data.MediaValues[i] == setting.MediaType)
            data.MediaIndex = static_cast<int>(i);
    }
    data.MediaNames = names.join(QStringLiteral("\r\n"));
    FEpson->GetMaxQuality(data.MaxQuality);
    data.QualityPosition = setting.Mode == PresetMode ? setting.Quality : 0;
    return data;
}

void TframeEpsonPrinterSetting::Refresh()
{
    if (!IsAvailable())
        return;
    const TEpsonData data = ReadData(ReadSetting());
    // Controls are left alone while the driver still reports what is shown.
    if (!(data == FData)) {
        if (data.MediaNames != FData.MediaNames)
            cmbMedia->Items()->SetText(data.MediaNames);
        cmbMedia->SetItemIndex(data.MediaIndex);
        // Keeps the old maximum for the comparison below, since FData is overwritten first.
        const TEpsonData shown = FData;
        FData = data; // the track bar's change below is no user's
        if (data.MaxQuality != shown.MaxQuality) {
            tbarQuality->SetMin(1);
            tbarQuality->SetMax(data.MaxQuality);
        }
        if (tbarQuality->Position() != data.QualityPosition)
            tbarQuality->SetPosition(data.QualityPosition);
    }
    ShowPanels();
}

// Chooses between three displays. Maximum 5 with position 3 shows the track bar; maximum 1 with
// position 1 leaves nothing to choose, so both panels are hidden; position 0, the custom mode,
// shows the custom panel with the media name.
void TframeEpsonPrinterSetting::ShowPanels()
{
    if (FData.MaxQuality != 1 && FData.QualityPosition != 0) {
        pnlQuality->SetVisible(true);
        pnlCustomSetting->SetVisible(false);
        return;
    }
    pnlQuality->SetVisible(false);
    if (FData.QualityPosition != 0) {
        pnlCustomSetting->SetVisible(false); // the note shows
        return;
    }
    lblMedia->SetCaption(FData.MediaIndex >= 0 ? cmbMedia->Items()->Strings(FData.MediaIndex) : QString());
    pnlCustomSetting->SetVisible(true);
}

void TframeEpsonPrinterSetting::Apply()
{
    if (!IsAvailable())
        return;
    // Starting from the driver's present setting keeps the fields this page does not edit. Outside
    // the preset mode nothing is written, so custom settings survive.
    TEpsonQualitySetting setting = ReadSetting();
    if (setting.Mode != PresetMode)
        return;
    const int index = cmbMedia->ItemIndex();
    // With no row chosen, the driver's media type is left as it is.
    if (index >= 0 && index < static_cast<int>(FData.MediaValues.size()))
        setting.MediaType = static_cast<uint16_t>(FData.MediaValues[static_cast<size_t>(index)]);
    setting.Quality = static_cast<uint16_t>(tbarQuality->Position());
    // OleCheck raises an exception on a failure code, so ApplyDevMode runs only after the setting
    // was accepted.
    vcl::OleCheck(FEpson->SetQualitySetting(setting));
    vcl::OleCheck(FEpson->ApplyDevMode());
}
