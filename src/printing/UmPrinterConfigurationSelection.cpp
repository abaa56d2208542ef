// The printer choice of UmPrinterConfiguration: the default printer, installed printers and
// the selection of a usable one.
#include "printing/UmPrinterConfiguration.h"

#include "platform/printing/Printer.h"
#include "platform/core/OleError.h"
#include "platform/printing/PrinterErrors.h"

#include <QDebug>

namespace UmPrinterConfiguration {

QString GetDefaultPrinterName()
{
    const QStringList defaults = vcl::EnumDefaultPrinters();
    // The system keeps no profile with a "device" line to fall back on.
    return defaults.isEmpty() ? QString() : defaults.front();
}

bool IsPrinterInstalled(const QString& name)
{
    return vcl::Printer()->Printers().contains(name);
}

// Being listed does not prove that a printer opens, so it is opened and closed again at once.
bool CanOpenPrinter(const QString& name)
{
    vcl::HANDLE printer = nullptr;
    if (!vcl::OpenPrinter(name, &printer))
        return false;
    vcl::ClosePrinter(printer);
    return true;
}

// The name must match exactly; without a match the current printer simply stays.
void SelectPrinterByName(const QString& name)
{
    for (const vcl::TPrinterEntry& entry : vcl::InstalledPrinters())
        if (entry.Device == name) {
            // No device mode is passed, so the former printer's settings do not carry over.
            vcl::Printer()->SetPrinter(entry.Device, entry.Driver, entry.Port, nullptr);
            return;
        }
}

bool SelectUsablePrinter()
{
    const QString defaultName = GetDefaultPrinterName();
    if (!defaultName.isEmpty() && IsPrinterInstalled(defaultName) && CanOpenPrinter(defaultName)) {
        SelectPrinterByName(defaultName);
        return true;
    }
    for (const QString& name : vcl::Printer()->Printers())
        if (CanOpenPrinter(name)) {
            SelectPrinterByName(name);
            return true;
        }
    return false;
}

bool TrySelectUsablePrinter()
{
    try {
        return SelectUsablePrinter();
    } catch (const std::exception& e) {
        qWarning() << "no printer could be selected:" << e.what();
        return false;
    }
}

bool CheckCurrentPrinter()
{
    QString device, driver, port;
    vcl::HGLOBAL handle = nullptr;
    vcl::Printer()->GetPrinter(device, driver, port, handle);
    // The device mode is copied before SetPrinter(nullptr) drops the printer object that the
    // handle came from; the checks after it then work on a newly read printer list.
    const vcl::TIntf<ImDeviceMode> copy = CreateDeviceMode();
    copy->SetFromHandle(handle);
    vcl::SetPrinter(nullptr);
    if (IsPrinterInstalled(device) && CanOpenPrinter(device)) {
        // Puts the former printer back with its device mode, as the new printer object knows
        // neither.
        vcl::HGLOBAL kept = nullptr;
        vcl::OleCheck(copy->GetGlobalHandle(kept));
        vcl::Printer()->SetPrinter(device, driver, port, kept);
        return false;
    }
    // True says that the former printer was not kept; whether another one was found is not passed
    // on.
    SelectUsablePrinter();
    return true;
}

namespace {

// The printer's level-2 information (empty when it cannot be read); EOSError when it does not open.
vcl::PRINTER_INFO_2 ReadPrinterInfo(const QString& name)
{
    vcl::HANDLE printer = nullptr;
    if (!vcl::OpenPrinter(name, &printer))
        vcl::RaiseLastOSError();
    vcl::PRINTER_INFO_2 info;
    // A failed read may leave some members filled, so they are all reset and callers get empty
    // names; the handle is still closed.
    if (!vcl::GetPrinter(printer, info))
        info = vcl::PRINTER_INFO_2();
    vcl::ClosePrinter(printer);
    return info;
}

} // namespace

QString GetPrinterDriverName(const QString& name)
{
    return ReadPrinterInfo(name).DriverName;
}

QString GetPrinterPortName(const QString& name)
{
    return ReadPrinterInfo(name).PortName;
}

bool IsEpsonPrinter(const QString& name)
{
    // The driver's name is tested because users can rename a printer; upper case makes the test
    // ignore case.
    return GetPrinterDriverName(name).toUpper().contains(QStringLiteral("EPSON"));
}

} // namespace UmPrinterConfiguration
