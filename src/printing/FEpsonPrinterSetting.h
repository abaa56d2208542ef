#pragma once
// The Epson page of the printer settings dialog: the media type and the preset quality
// (item 70) of the Epson direct-print interface; a driver in a custom mode shows a note
// instead. Changes run OnChanged, which the dialog binds to apply.

#include "printing/UEpsonEPDI.h"

#include "platform/ui/Frame.h"

#include <vector>

namespace vcl {
class TComboBox;
class TLabel;
class TPanel;
class TTrackBar;
} // namespace vcl

// What the page last showed.
struct TEpsonData {
    QString MediaNames;
    std::vector<int> MediaValues;
    int MediaIndex = -1;
    int MaxQuality = 0;
    int QualityPosition = 0; // 0 while the driver is in a custom mode

    bool operator==(const TEpsonData&) const = default;
};

class TframeEpsonPrinterSetting : public vcl::TFrame {
    VCL_CLASS(TframeEpsonPrinterSetting, vcl::TFrame)

    explicit TframeEpsonPrinterSetting(vcl::TComponent* owner);

    void SetPrinterConfiguration(ImPrinterConfiguration* configuration);
    bool IsAvailable();
    void Refresh();
    // In the preset mode: the chosen media and quality go to the driver and its device mode
    // is fetched back.
    void Apply();

    vcl::TComboBox* cmbMedia = nullptr;
    vcl::TPanel* pnlQuality = nullptr;
    vcl::TTrackBar* tbarQuality = nullptr;
    vcl::TLabel* lblNoSelection = nullptr;
    vcl::TPanel* pnlCustomSetting = nullptr;
    vcl::TLabel* lblMedia = nullptr;
    vcl::TNotifyEvent OnChanged;

private:
    // The driver's item 70, read afresh.
    TEpsonQualitySetting ReadSetting();
    TEpsonData ReadData(const TEpsonQualitySetting& setting);
    void ShowPanels();

    vcl::TIntf<ImEpsonEPDI> FEpson;
    TEpsonData FData;
};
