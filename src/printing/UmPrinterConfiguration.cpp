/*
 * Keeps one printer open together with two device modes, the driver's defaults and the working one
 * that callers see and change. Editing and validating go through RunDriver, which replaces the
 * working device mode only when the driver answers IDOK, while reverting copies the defaults over
 * it. The form list is built from the working device mode on first request and then kept. The two
 * factory functions open the printer first and fill the working device mode afterwards.
 */
#include "printing/UmPrinterConfiguration.h"

#include "foundation/UInterfacedObject.h"
#include "platform/core/OleError.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrinterErrors.h"
#include "printing/GuardedResults.h"
#include "printing/UmPrinterForm.h"

#include <QByteArray>

#include <cstring>

namespace UmPrinterConfiguration {

namespace {

using vcl::DEVMODEA;

// The driver's defaults, or the new state when the driver gives none.
void ReadDefaultDeviceMode(vcl::HANDLE printer, const QString& device, ImDeviceMode& target)
{
    // Called without buffers, DocumentProperties returns the bytes the driver needs, its private
    // ones included; a negative failure also ends at the check below.
    const int size = vcl::DocumentProperties(0, printer, device, nullptr, nullptr, 0);
    if (size < vcl::DevModeASize)
        return;
    QByteArray buffer(size, '\0');
    auto* mode = reinterpret_cast<DEVMODEA*>(buffer.data());
    if (vcl::DocumentProperties(0, printer, device, mode, nullptr, vcl::DM_OUT_BUFFER) != vcl::IDOK)
        return;
    if (mode->dmSize == 0) {
        mode->dmSize = static_cast<uint16_t>(size);
        if (vcl::DocumentProperties(0, printer, device, mode, nullptr, vcl::DM_OUT_BUFFER) != vcl::IDOK)
            return;
    }
    // The result is not looked at: a device mode that SetDevMode refuses leaves target in its new
    // state.
    target.SetDevMode(mode);
}

class TPrinterConfiguration : public TInterfacedObjectEx, public ImPrinterConfiguration {
    VCL_CLASS(TPrinterConfiguration, TInterfacedObjectEx)

    // Opens the printer (EOSError when it does not open) and reads the driver's defaults.
    TPrinterConfiguration(const QString& device, const QString& port)
        : FWorking(CreateDeviceMode()), FDefault(CreateDeviceMode()), FDeviceName(device), FPortName(port)
    {
        SetAutoFree(true);
        if (!vcl::OpenPrinter(device, &FPrinter))
            vcl::RaiseLastOSError();
        ReadDefaultDeviceMode(FPrinter, device, *FDefault);
    }
    ~TPrinterConfiguration() override
    {
        if (FPrinter)
            vcl::ClosePrinter(FPrinter);
    }

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<ImPrinterConfiguration>(this, iid, out) || inherited::GetInterface(iid, out);
    }

    ImDeviceMode& Working() { return *FWorking; }
    ImDeviceMode& Default() { return *FDefault; }

    vcl::HRESULT GetDeviceName(QString& name) override
    {
        name = FDeviceName;
        return vcl::S_OK;
    }
    vcl::HRESULT GetPortName(QString& name) override
    {
        name = FPortName;
        return vcl::S_OK;
    }
    // The handle stays the configuration's, which closes it in the destructor, so callers must not
    // close it or use it after the release.
    vcl::HRESULT GetPrinterHandle(vcl::HANDLE& printer) override
    {
        printer = FPrinter;
        return vcl::S_OK;
    }
    vcl::HRESULT GetDeviceMode(vcl::TIntf<ImDeviceMode>& deviceMode) override
    {
        // This is the working object itself, not a copy, so a caller's changes show in the next
        // edit, validation or ApplyToPrinter.
        deviceMode = FWorking;
        return vcl::S_OK;
    }
    vcl::HRESULT GetPrinterForm(vcl::TIntf<ImPrinterForm>& forms) override
    {
        forms = nullptr;
        return GuardedResult([&] {
            // Reading the forms anew on each call is avoided: the list is kept until
            // ValidateDeviceMode, a successful AddUserForm or InvalidatePrinterForm drops it.
            if (!FForms)
                FForms = UmPrinterForm::CreatePrinterForm(FDeviceName, FPortName, FWorking.Get());
            forms = FForms;
        });
    }
    vcl::HRESULT RevertDeviceMode() override { return FWorking->Assign(FDefault.Get()); }
    vcl::HRESULT EditDeviceMode(vcl::HWND parent, bool& ok) override
    {
        ok = false;
        return GuardedResult([&] {
            ok = RunDriver(parent, vcl::DM_IN_BUFFER | vcl::DM_IN_PROMPT | vcl::DM_OUT_BUFFER, nullptr) == vcl::IDOK;
        });
    }
    vcl::HRESULT ApplyToPrinter() override
    {
        return GuardedResult([&] {
            vcl::HGLOBAL handle = nullptr;
            // GetGlobalHandle allocates a new block on each call, so the printer gets a copy that
            // later changes of FWorking do not reach.
            vcl::OleCheck(FWorking->GetGlobalHandle(handle));
            vcl::Printer()->SetPrinter(FDeviceName, QString(), FPortName, handle);
        });
    }
    vcl::HRESULT ValidateDeviceMode() override
    {
        return GuardedResult([&] {
            DEVMODEA* working = nullptr;
            DEVMODEA* defaults = nullptr;
            vcl::OleCheck(FWorking->GetDevModeA(working));
            vcl::OleCheck(FDefault->GetDevModeA(defaults));
            // The fields are narrowed in a copy, so the working device mode stays as it was if the
            // driver then fails.
            QByteArray copy(reinterpret_cast<const char*>(working), working->dmSize + working->dmDriverExtra);
            auto* input = reinterpret_cast<DEVMODEA*>(copy.data());
            // Of the fields set in the working device mode, only those the driver's defaults also
            // set are kept, plus the custom length and width. With defaults 0x3 and working 0x10E
            // this gives 0xF & 0x10E = 0xE: bit 0x100 drops out while the length 0x4 and the width
            // 0x8 stay.
            input->dmFields = (defaults->dmFields | vcl::DM_PAPERLENGTH | vcl::DM_PAPERWIDTH) & working->dmFields;
            RunDriver(0, vcl::DM_IN_BUFFER | vcl::DM_OUT_BUFFER, input);
            FForms = nullptr;
        });
    }
    vcl::HRESULT AddUserForm(const QString& name, int32_t width, int32_t height, bool& added) override
    {
        vcl::FORM_INFO_1 form;
        form.Name = name;
        // Sizes come in 0.1 mm and FORM_INFO_1 takes thousandths of a millimetre: 2100 becomes
        // 210000, which is 210 mm.
        form.Width = width * 100;
        form.Height = height * 100;
        form.ImageableRight = form.Width;
        form.ImageableBottom = form.Height;
        // A refusal shows in added alone, since the method returns S_OK either way; the kept list
        // is dropped because it lacks the new form.
        added = vcl::AddForm(FPrinter, 1, form);
        if (added)
            FForms = nullptr;
        return vcl::S_OK;
    }
    vcl::HRESULT InvalidatePrinterForm() override
    {
        FForms = nullptr;
        return vcl::S_OK;
    }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    // DocumentProperties on the working device mode (or Input) into a buffer of the driver's
    // size, which becomes the working device mode when the driver answers IDOK: the driver's
    // bytes may be more than the working device mode holds.
    int RunDriver(vcl::HWND parent, uint32_t mode, const DEVMODEA* input)
    {
        DEVMODEA* working = nullptr;
        vcl::OleCheck(FWorking->GetDevModeA(working));
        const int size = vcl::DocumentProperties(parent, FPrinter, FDeviceName, nullptr, nullptr, 0);
        if (size < vcl::DevModeASize)
            vcl::RaiseLastOSError();
        QByteArray buffer(size, '\0');
        auto* output = reinterpret_cast<DEVMODEA*>(buffer.data());
        const int result = vcl::DocumentProperties(parent, FPrinter, FDeviceName, output, input ? input : working, mode);
        if (result < 0)
            vcl::RaiseLastOSError();
        if (result == vcl::IDOK)
            vcl::OleCheck(FWorking->SetDevMode(output));
        return result;
    }

    vcl::TIntf<ImDeviceMode> FWorking;
    vcl::TIntf<ImDeviceMode> FDefault;
    vcl::HANDLE FPrinter = nullptr;
    QString FDeviceName;
    QString FPortName;
    vcl::TIntf<ImPrinterForm> FForms;
};

VCL_DEFINE_CLASS(TPrinterConfiguration, "TPrinterConfiguration")

} // namespace

vcl::TIntf<ImPrinterConfiguration> CreatePrinterConfiguration()
{
    QString device, driver, port;
    vcl::HGLOBAL handle = nullptr;
    vcl::Printer()->GetPrinter(device, driver, port, handle);
    auto* configuration = new TPrinterConfiguration(device, port);
    const vcl::TIntf<ImPrinterConfiguration> result(configuration);
    // result already holds the object here, so an exception from OleCheck does not leave it
    // without an owner.
    vcl::OleCheck(configuration->Working().SetFromHandle(handle));
    return result;
}

vcl::TIntf<ImPrinterConfiguration> CreatePrinterConfigurationFor(const QString& deviceName, const QString&)
{
    // The port is kept only on the 9x family; here the configuration has none.
    auto* configuration = new TPrinterConfiguration(deviceName, QString());
    const vcl::TIntf<ImPrinterConfiguration> result(configuration);
    vcl::OleCheck(configuration->Working().Assign(&configuration->Default()));
    return result;
}

} // namespace UmPrinterConfiguration
