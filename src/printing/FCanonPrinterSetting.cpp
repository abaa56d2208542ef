#include "printing/FCanonPrinterSetting.h"

#include "controls/FormParts.h"

#include "platform/core/Strings.h"
#include "platform/ui/ComboBox.h"

VCL_DEFINE_CLASS(TframeCanonPrinterSetting, "TframeCanonPrinterSetting")

namespace {

constexpr int CartridgeItem = 3;
constexpr int MediaItem = 4;
constexpr int QualityItem = 5;

int IndexOf(const std::vector<int>& values, int value)
{
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value)
            return static_cast<int>(i);
    return -1;
}

// The combo takes the names when they changed, then selects Index.
void ShowItems(vcl::TComboBox& combo, const QString& names, const QString& shownNames, int index)
{
    if (names != shownNames)
        combo.Items()->SetText(names);
    combo.SetItemIndex(index);
}

} // namespace

TframeCanonPrinterSetting::TframeCanonPrinterSetting(vcl::TComponent* owner) : vcl::TFrame(owner)
{
    SetName(QStringLiteral("frameCanonPrinterSetting"));
    resize(300, 100);
    const auto addCombo = [this](const QString& name, const QString& caption, int top) {
        auto* combo = AddControl<vcl::TComboBox>(this, this, name, {96, top, 196, 22});
        combo->SetStyle(vcl::TComboBoxStyle::csDropDownList);
        combo->OnChange = [this](vcl::TObject* sender) {
            if (OnChanged)
                OnChanged(sender);
        };
        AddLabel(this, this, QString(), caption, {8, top + 4}, combo);
        return combo;
    };
    cmbCartridge = addCombo(QStringLiteral("cmbCartridge"), QStringLiteral("カートリッジ:"), 8);
    cmbMediaType = addCombo(QStringLiteral("cmbMediaType"), QStringLiteral("用紙種類:"), 38);
    cmbQuality = addCombo(QStringLiteral("cmbQuality"), QStringLiteral("印字品質:"), 68);
}

void TframeCanonPrinterSetting::SetPrinterConfiguration(ImPrinterConfiguration* configuration)
{
    FCanon = CreateCanonExtDDI(configuration);
}

bool TframeCanonPrinterSetting::IsAvailable()
{
    bool available = false;
    return FCanon && vcl::SUCCEEDED(FCanon->IsAvailable(available)) && available;
}

TCanonData TframeCanonPrinterSetting::ReadData()
{
    TCanonData data;
    FCanon->GetQualityValues(data.QualityValues);
    FCanon->GetQualityNames(data.QualityNames);
    FCanon->GetItemValues(CartridgeItem, data.CartridgeValues);
    FCanon->GetItemNames(CartridgeItem, data.CartridgeNames);
    FCanon->GetItemValues(MediaItem, data.MediaValues);
    FCanon->GetItemNames(MediaItem, data.MediaNames);
    int quality = 0;
    FCanon->GetItemValue(QualityItem, quality);
    data.QualityIndex = IndexOf(data.QualityValues, quality);
    FCanon->GetValueIndex(CartridgeItem, data.CartridgeIndex);
    FCanon->GetValueIndex(MediaItem, data.MediaIndex);
    return data;
}

void TframeCanonPrinterSetting::Refresh()
{
    if (!IsAvailable())
        return;
    const TCanonData data = ReadData();
    if (data == FData)
        return;
    ShowItems(*cmbCartridge, data.CartridgeNames, FData.CartridgeNames, data.CartridgeIndex);
    ShowItems(*cmbMediaType, data.MediaNames, FData.MediaNames, data.MediaIndex);
    ShowItems(*cmbQuality, data.QualityNames, FData.QualityNames, data.QualityIndex);
    FData = data;
}

void TframeCanonPrinterSetting::Apply()
{
    if (!IsAvailable())
        return;
    const struct {
        int Item;
        vcl::TComboBox* Combo;
        const std::vector<int>& Values;
    } items[] = {{CartridgeItem, cmbCartridge, FData.CartridgeValues},
                 {MediaItem, cmbMediaType, FData.MediaValues},
                 {QualityItem, cmbQuality, FData.QualityValues}};
    for (const auto& item : items) {
        const int index = item.Combo->ItemIndex();
        if (index < 0 || index >= static_cast<int>(item.Values.size()))
            continue;
        bool done = false;
        FCanon->SetItemValue(item.Item, item.Values[static_cast<size_t>(index)], true, done);
    }
}
