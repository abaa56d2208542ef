#pragma once
// The Canon page of the printer settings dialog: cartridge, media type and print quality of
// the Canon extended driver interface. Changes run OnChanged, which the dialog binds to apply.

#include "printing/UCanonExtDDI.h"

#include "platform/ui/Frame.h"

#include <vector>

namespace vcl {
class TComboBox;
}

// What the page last showed.
struct TCanonData {
    QString QualityNames;
    QString CartridgeNames;
    QString MediaNames;
    std::vector<int> QualityValues;
    std::vector<int> CartridgeValues;
    std::vector<int> MediaValues;
    int QualityIndex = -1;
    int CartridgeIndex = -1;
    int MediaIndex = -1;

    bool operator==(const TCanonData&) const = default;
};

class TframeCanonPrinterSetting : public vcl::TFrame {
    VCL_CLASS(TframeCanonPrinterSetting, vcl::TFrame)

    explicit TframeCanonPrinterSetting(vcl::TComponent* owner);

    // The page's Canon interface for the configuration.
    void SetPrinterConfiguration(ImPrinterConfiguration* configuration);
    bool IsAvailable();
    // Shows the driver's current items (the combos change only where they differ).
    void Refresh();
    // Each chosen item goes to the driver, checked.
    void Apply();

    vcl::TComboBox* cmbCartridge = nullptr;
    vcl::TComboBox* cmbMediaType = nullptr;
    vcl::TComboBox* cmbQuality = nullptr;
    vcl::TNotifyEvent OnChanged;

private:
    TCanonData ReadData();

    vcl::TIntf<ImCanonExtDDI> FCanon;
    TCanonData FData;
};
