#pragma once
// The interfaces of the printing subsystem that lower layers call: a printer's
// configuration, its device mode and its list of paper forms. The printing subsystem
// implements them. Each method is listed with its slot in the interface's method table
// (slots 0 to 2 are IUnknown's); slots no caller here uses are not declared. Sizes are
// in 0.1 mm.

#include "platform/core/Interface.h"
#include "platform/text/Format.h"

#include <QString>

#include <cstdint>

// The part of a printer's device-mode record that callers read.
struct TDeviceModeRecord {
    int16_t dmPaperSize = 0; // the current paper form's identifier
};

// The identifier of the user-defined paper form.
inline constexpr int32_t UserDefinedFormID = 256;

// "W x Hmm" of a size in 0.1 mm, as captions of paper forms show it.
inline QString PaperSizeCaption(int32_t width, int32_t height)
{
    return vcl::Format(QStringLiteral("%g x %gmm"), {width / 10.0, height / 10.0});
}

// One paper form of a printer.
class ImPrinterFormInfo : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{F24EFB8F-A7EA-4E0B-8C6F-0E2AC3F595E6}");

    // Slot 3.
    virtual vcl::HRESULT GetName(QString& name) = 0;
    // Slot 4.
    virtual vcl::HRESULT GetSize(int32_t& width, int32_t& height) = 0;
    // Slot 5: UserDefinedFormID for the user-defined form.
    virtual vcl::HRESULT GetFormID(int32_t& id) = 0;
};

// The paper forms of one printer.
class ImPrinterForm : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{B53A97F9-54B7-4691-8DAA-A1A3B52EED06}");

    // Slot 3.
    virtual vcl::HRESULT GetForm(int index, vcl::TIntf<ImPrinterFormInfo>& form) = 0;
    // Slot 6: the form whose width and height equal the size exactly; -1 when none.
    virtual vcl::HRESULT IndexOfSize(int32_t width, int32_t height, int& index) = 0;
    // Slot 8: the form with the identifier; -1 when none.
    virtual vcl::HRESULT IndexOfFormID(int32_t id, int& index) = 0;
    // Slot 9: every form name, each line ended by CR LF.
    virtual vcl::HRESULT GetFormNames(QString& names) = 0;
};

// A printer's device mode.
class ImDeviceMode : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{2D9C58D6-9441-4AAE-A138-F33C6F8BB434}");

    // Slot 9: the printer's device-mode record, which the device mode keeps.
    virtual vcl::HRESULT GetDevMode(TDeviceModeRecord*& record) = 0;
};

// A printer's configuration.
class ImPrinterConfiguration : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{D9B8E0EB-2891-4E31-96F1-E93802234D24}");

    // Slot 6.
    virtual vcl::HRESULT GetDeviceMode(vcl::TIntf<ImDeviceMode>& deviceMode) = 0;
    // Slot 7: made on the first request for the printer.
    virtual vcl::HRESULT GetPrinterForm(vcl::TIntf<ImPrinterForm>& forms) = 0;
};
