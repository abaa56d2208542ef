#pragma once
// The paper forms of the application's current printer, or null when no printer opens
// (the paper lists then show sizes in millimetres).

#include "foundation/UPrinterInterfaces.h"

vcl::TIntf<ImPrinterForm> CurrentPrinterForms();
