#pragma once
// A printer's device mode and configuration over the spooler, and the choice of a usable
// printer at start-up and after the system's printers change.

#include "foundation/UPrinterInterfaces.h"

namespace UmPrinterConfiguration {

// A new device mode: 156 zero bytes in the ANSI layout with dmSize 156.
vcl::TIntf<ImDeviceMode> CreateDeviceMode();

// The application printer's current printer with its current device mode; raises EOSError
// when it does not open.
vcl::TIntf<ImPrinterConfiguration> CreatePrinterConfiguration();
// That printer with the driver's default device mode; raises EOSError when it does not open.
vcl::TIntf<ImPrinterConfiguration> CreatePrinterConfigurationFor(const QString& deviceName, const QString& portName);

QString GetDefaultPrinterName();
bool IsPrinterInstalled(const QString& name);
bool CanOpenPrinter(const QString& name);
void SelectPrinterByName(const QString& name);
// The default printer when it is installed and opens, else the first that opens.
bool SelectUsablePrinter();
// SelectUsablePrinter with every failure giving False.
bool TrySelectUsablePrinter();
// Keeps the current printer while it is installed and opens, else selects a usable one;
// True when another printer had to be selected.
bool CheckCurrentPrinter();
// Raise EOSError when the printer does not open.
QString GetPrinterDriverName(const QString& name);
QString GetPrinterPortName(const QString& name);
bool IsEpsonPrinter(const QString& name);

} // namespace UmPrinterConfiguration
