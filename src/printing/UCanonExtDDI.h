#pragma once
// The Canon extended driver interface for one printer configuration: the BJDeviceMode entry
// point of the driver's configuration library, for cartridge, media type, quality and a few
// more items. Unavailable (every call answering 1) with the setting "EnableExtDDI" off, without
// the library or its entry point, or when the driver's interface version is not 1.

#include "foundation/UPrinterInterfaces.h"

#include <QRect>

#include <vector>

class ImCanonExtDDI : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{12830F12-A513-47E1-81D8-7BBFF0AB24B9}");

    virtual vcl::HRESULT GetPrinterConfiguration(vcl::TIntf<ImPrinterConfiguration>& configuration) = 0;
    virtual vcl::HRESULT CallDeviceMode(int function, int item, void* data, int& result) = 0;
    virtual vcl::HRESULT GetItemType(int item, int& kind) = 0;
    virtual vcl::HRESULT GetItemCount(int item, int& count) = 0;
    virtual vcl::HRESULT GetItemNames(int item, QString& names) = 0;
    virtual vcl::HRESULT GetItemValues(int item, std::vector<int>& values) = 0;
    virtual vcl::HRESULT GetQualityValues(std::vector<int>& values) = 0;
    virtual vcl::HRESULT GetQualityNames(QString& names) = 0;
    virtual vcl::HRESULT GetQualityDetail(int& value) = 0;
    virtual vcl::HRESULT GetItem22Rect(QRect& rect) = 0;
    virtual vcl::HRESULT GetItemValue(int item, int& value) = 0;
    virtual vcl::HRESULT SetItemValue(int item, int value, bool check, bool& done) = 0;
    virtual vcl::HRESULT GetValueIndex(int item, int& index) = 0;
    virtual vcl::HRESULT SetItemIndex(int item, int index, bool& done) = 0;
    virtual vcl::HRESULT IsAvailable(bool& available) = 0;
    virtual vcl::HRESULT UpdateDevMode() = 0;
};

vcl::TIntf<ImCanonExtDDI> CreateCanonExtDDI(ImPrinterConfiguration* configuration);
