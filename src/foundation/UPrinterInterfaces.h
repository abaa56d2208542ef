#pragma once
// The interfaces of the printing subsystem that lower layers call: a printer's
// configuration, its device mode and its list of paper forms. The printing subsystem
// implements them. Each method is listed with its slot in the interface's method table
// (slots 0 to 2 are IUnknown's). Sizes are in 0.1 mm.

#include "foundation/UInterfaceArray.h"
#include "platform/core/GlobalMemory.h"
#include "platform/core/Interface.h"
#include "platform/printing/DeviceModes.h"
#include "platform/printing/Spooler.h"
#include "platform/text/Format.h"

#include <QString>

#include <cstdint>

// The identifier of the user-defined paper form.
inline constexpr int32_t UserDefinedFormID = 256;

// "W x Hmm" of a size in 0.1 mm, as captions of paper forms show it.
inline QString PaperSizeCaption(int32_t width, int32_t height)
{
    return vcl::Format(QStringLiteral("%g x %gmm"), {width / 10.0, height / 10.0});
}

// One paper form of a printer.
class ImFormInfo : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{F24EFB8F-A7EA-4E0B-8C6F-0E2AC3F595E6}");

    // Slot 3: at most 64 characters.
    virtual vcl::HRESULT GetName(QString& name) = 0;
    // Slot 4.
    virtual vcl::HRESULT GetSize(int32_t& width, int32_t& height) = 0;
    // Slot 5: UserDefinedFormID for the user-defined form.
    virtual vcl::HRESULT GetPaperID(int32_t& id) = 0;
};

// The paper forms of one printer, in the driver's order. Searches answer the first match,
// -1 when none.
class ImPrinterForm : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{B53A97F9-54B7-4691-8DAA-A1A3B52EED06}");

    // Slot 3: E_INVALIDARG for an index outside the list.
    virtual vcl::HRESULT GetForm(int index, vcl::TIntf<ImFormInfo>& form) = 0;
    // Slot 4: the list itself, of ImFormInfo items.
    virtual vcl::HRESULT GetForms(vcl::TIntf<ImInterfaceArray>& forms) = 0;
    // Slot 5: the name compared without regard to case.
    virtual vcl::HRESULT IndexOfName(const QString& name, int& index) = 0;
    // Slot 6: width and height equal the size exactly.
    virtual vcl::HRESULT IndexOfSize(int32_t width, int32_t height, int& index) = 0;
    // Slot 7: exactly, else within 20 in each direction.
    virtual vcl::HRESULT IndexOfNearSize(int32_t width, int32_t height, int& index) = 0;
    // Slot 8.
    virtual vcl::HRESULT IndexOfPaperID(int32_t id, int& index) = 0;
    // Slot 9: every form name, each line ended by CR LF.
    virtual vcl::HRESULT GetNames(QString& names) = 0;
};

// A printer's device mode, held in the ANSI or the wide layout.
class ImDeviceMode : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{2D9C58D6-9441-4AAE-A138-F33C6F8BB434}");

    // Slot 3: converted to the ANSI layout when needed; valid until the next change.
    virtual vcl::HRESULT GetDevModeA(vcl::DEVMODEA*& mode) = 0;
    // Slot 4: converted to the wide layout when needed.
    virtual vcl::HRESULT GetDevModeW(vcl::DEVMODEW*& mode) = 0;
    // Slot 5: the block's bytes as ANSI (dmSize 0 taken as 156); null resets to 156 zero
    // bytes. E_INVALIDARG, changing nothing, for a block shorter than its dmSize and
    // dmDriverExtra say, or a dmSize other than 0 and 156.
    virtual vcl::HRESULT SetFromHandle(vcl::HGLOBAL handle) = 0;
    // Slot 6: dmSize + dmDriverExtra bytes, ANSI; E_INVALIDARG for a dmSize other than 0 and 156.
    virtual vcl::HRESULT SetDevMode(const vcl::DEVMODEA* mode) = 0;
    // Slot 7.
    virtual vcl::HRESULT Assign(ImDeviceMode* source) = 0;
    // Slot 8: the ANSI bytes in a new block the caller owns.
    virtual vcl::HRESULT GetGlobalHandle(vcl::HGLOBAL& handle) = 0;
    // Slot 9: as GetDevModeA.
    virtual vcl::HRESULT GetDevMode(vcl::DEVMODEA*& mode) = 0;
};

// One opened printer with a working device mode.
class ImPrinterConfiguration : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{D9B8E0EB-2891-4E31-96F1-E93802234D24}");

    // Slot 3.
    virtual vcl::HRESULT GetDeviceName(QString& name) = 0;
    // Slot 4.
    virtual vcl::HRESULT GetPortName(QString& name) = 0;
    // Slot 5.
    virtual vcl::HRESULT GetPrinterHandle(vcl::HANDLE& printer) = 0;
    // Slot 6: the working device mode itself.
    virtual vcl::HRESULT GetDeviceMode(vcl::TIntf<ImDeviceMode>& deviceMode) = 0;
    // Slot 7: made on the first request for the printer, kept until invalidated.
    virtual vcl::HRESULT GetPrinterForm(vcl::TIntf<ImPrinterForm>& forms) = 0;
    // Slot 8: the working device mode becomes a copy of the driver's defaults.
    virtual vcl::HRESULT RevertDeviceMode() = 0;
    // Slot 9: the driver's property sheet on the working device mode; OK when it was accepted.
    virtual vcl::HRESULT EditDeviceMode(vcl::HWND parent, bool& ok) = 0;
    // Slot 10: the application's printer becomes this printer with the working device mode.
    virtual vcl::HRESULT ApplyToPrinter() = 0;
    // Slot 11: the driver merges and corrects the working device mode.
    virtual vcl::HRESULT ValidateDeviceMode() = 0;
    // Slot 12: adds a user form of the size; Added when the printer took it.
    virtual vcl::HRESULT AddUserForm(const QString& name, int32_t width, int32_t height, bool& added) = 0;
    // Slot 13.
    virtual vcl::HRESULT InvalidatePrinterForm() = 0;
};
