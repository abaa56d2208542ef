#pragma once
// The Epson direct-print interface for one printer configuration: the maker's settings
// library beside an Epson driver, for media type, quality, paper source and a user paper
// size. Without the library the interface stays closed and every item reports level -1.

#include "foundation/UPrinterInterfaces.h"

#include <vector>

// Item 70: mode (1 = preset), quality level, media type, 2.
struct TEpsonQualitySetting {
    uint16_t Mode = 0;
    uint16_t Quality = 0;
    uint16_t MediaType = 0;
    uint16_t Fourth = 0;
};
// Item 30: width and height (0.1 mm) and a value (256 when written).
struct TEpsonPaperSize {
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint32_t Value = 0;
};
// Items 204 and 205: 1, the record size 12, and the driver's value.
struct TEpsonItemRecord {
    int32_t Version = 1;
    int32_t Size = 12;
    int32_t Value = 0;
};

class ImEpsonEPDI : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{34802A54-1D05-4A2B-B74B-16CD8907F9C7}");

    virtual vcl::HRESULT GetPrinterConfiguration(vcl::TIntf<ImPrinterConfiguration>& configuration) = 0;
    virtual vcl::HRESULT GetDriverKind(int& kind) = 0;
    virtual vcl::HRESULT GetMediaName(int mediaType, QString& name) = 0;
    virtual vcl::HRESULT GetQualitySetting(TEpsonQualitySetting& setting) = 0;
    virtual vcl::HRESULT SetQualitySetting(const TEpsonQualitySetting& setting) = 0;
    virtual vcl::HRESULT GetPaperSource(int& source) = 0;
    virtual vcl::HRESULT SetPaperSource(int source) = 0;
    virtual vcl::HRESULT GetItem201Value(int& value) = 0;
    virtual vcl::HRESULT SetItem201Value(int value) = 0;
    virtual vcl::HRESULT GetPaperSize(TEpsonPaperSize& size) = 0;
    virtual vcl::HRESULT SetPaperSize(const TEpsonPaperSize& size) = 0;
    virtual vcl::HRESULT GetItem205Record(TEpsonItemRecord& record) = 0;
    virtual vcl::HRESULT SetItem205Record(const TEpsonItemRecord& record) = 0;
    virtual vcl::HRESULT GetItem204Record(TEpsonItemRecord& record) = 0;
    virtual vcl::HRESULT SetItem204Record(const TEpsonItemRecord& record) = 0;
    virtual vcl::HRESULT GetMaxQuality(int& level) = 0;
    virtual vcl::HRESULT GetMediaRange(std::vector<int>& values) = 0;
    virtual vcl::HRESULT GetSourceRange(std::vector<int>& values) = 0;
    virtual vcl::HRESULT GetItem201Range(std::vector<int>& values) = 0;
    virtual vcl::HRESULT IsOpen(bool& open) = 0;
    virtual vcl::HRESULT ReopenForDriverKind() = 0;
    virtual vcl::HRESULT IsAlternateSourceAvailable(bool& available) = 0;
    virtual vcl::HRESULT SetAlternateSource(bool alternate) = 0;
    virtual vcl::HRESULT IsAlternateSource(bool& alternate) = 0;
    virtual vcl::HRESULT ApplyDevMode() = 0;
    virtual vcl::HRESULT Reopen() = 0;
    virtual vcl::HRESULT GetCommandLevel(int item, int& level) = 0;
};

// Opened when the printer's driver is an Epson driver with the library beside it.
vcl::TIntf<ImEpsonEPDI> CreateEpsonEPDI(ImPrinterConfiguration* configuration);
