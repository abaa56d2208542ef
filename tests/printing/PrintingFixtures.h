#pragma once
// What the printing subsystem's tests read of a configuration.

#include "foundation/UPrinterInterfaces.h"
#include "platform/core/OleError.h"

// The configuration's working device mode in the ANSI layout.
inline vcl::DEVMODEA* WorkingDevMode(ImPrinterConfiguration& configuration)
{
    vcl::TIntf<ImDeviceMode> deviceMode;
    vcl::OleCheck(configuration.GetDeviceMode(deviceMode));
    vcl::DEVMODEA* mode = nullptr;
    vcl::OleCheck(deviceMode->GetDevModeA(mode));
    return mode;
}
