#pragma once
// What the application frame asks of facilities that other units provide: the
// bitmap-canvas protector and the printer selection. Each slot stays empty, and the frame
// goes without it, until its unit installs it.

#include "platform/core/Interface.h"

#include <functional>

struct TAppFrameHooks {
    // Reclaims the device contexts of idle bitmap canvases.
    std::function<void()> FreeMemoryContexts;
    // A guard that keeps bitmap canvases from being reclaimed while it is held.
    std::function<vcl::TIntf<vcl::IUnknown>()> ProtectBitmapCanvases;
    // Selects a printer that can be opened; answers whether one was selected.
    std::function<bool()> TrySelectUsablePrinter;
};

TAppFrameHooks& AppFrameHooks();
