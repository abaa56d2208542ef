#pragma once
// Prepares a printer's working device mode for a sheet's paper: orientation and paper size (a
// driver form near the paper's size, else a user form), and on Epson and Canon printers with
// their interfaces the paper source, the media type and the print quality, chosen from the
// paper database's "PrinterSetting" text.

#include "foundation/UPrinterInterfaces.h"

#include <QString>

#include <cstdint>

namespace vcl {
class TStrings;
}
class TPaperInfo;

struct TPrintSettingData {
    int32_t Width = 0;  // as stored, independent of orientation (0.1 mm)
    int32_t Height = 0;
    bool Landscape = false;
    QString PaperName;
    QString DefaultKeyPart; // between "@@" and "default" for a paper's own fallback key
    bool AlternateSource = false;
    bool Source256 = false;
    bool IsDirectPrint = false;
    bool Media337 = false;
};

// The paper's stored size, orientation and name; the rest cleared.
void InitPrintSettingData(TPrintSettingData& data, const TPaperInfo& paper);

class ImPaperPrintSetting : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{734E6C44-5ACB-498C-B614-5E8254112CCD}");

    virtual vcl::HRESULT ApplyPaperPrintSetting(ImPrinterConfiguration* configuration, const TPaperInfo& paper,
                                                const QString& defaultKeyPart) = 0;
    virtual vcl::HRESULT ApplyPrintSetting(ImPrinterConfiguration* configuration, const TPrintSettingData& data) = 0;
};

// Maker mask bits that leave a maker's steps out.
inline constexpr uint8_t LeaveOutCanon = 1;
inline constexpr uint8_t LeaveOutEpson = 2;

vcl::TIntf<ImPaperPrintSetting> CreatePaperPrintSetting(const vcl::TStrings& lines, uint8_t makerMask);
