#pragma once
// The paper forms of one printer as an ImPrinterForm: the driver's forms in its order, with
// look-ups by name, size, near size and paper identifier.

#include "foundation/UPrinterInterfaces.h"

namespace UmPrinterForm {

// Reads the forms of the printer with the device mode (ANSI layout).
vcl::TIntf<ImPrinterForm> CreatePrinterForm(const QString& deviceName, const QString& portName,
                                            ImDeviceMode* deviceMode);

} // namespace UmPrinterForm
