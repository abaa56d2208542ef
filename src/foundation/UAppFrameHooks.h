#pragma once
// What the application frame asks of facilities that other units provide: the
// message-hook lists, the font fix, the bitmap-canvas protector, the execution
// conditions. Each slot stays empty, and the frame skips it, until its unit installs it.

#include "platform/core/Interface.h"
#include "platform/ui/Messages.h"

#include <functional>

class TAppFrame;

using THookEvent = std::function<void(vcl::tagMSG& message)>;

struct TAppFrameHooks {
    // Joins (true) or leaves (false) the global send-message and post-message hook lists.
    std::function<void(TAppFrame& frame, const THookEvent& sendStep, const THookEvent& postStep)> AddMessageHooks;
    std::function<void(TAppFrame& frame)> RemoveMessageHooks;
    // Installs the font fix of the message-hook unit (it acts only where the platform needs it).
    std::function<void()> InstallFontLeakFix;
    // Reclaims the device contexts of idle bitmap canvases.
    std::function<void()> FreeMemoryContexts;
    // A guard that keeps bitmap canvases from being reclaimed while it is held.
    std::function<vcl::TIntf<vcl::IUnknown>()> ProtectBitmapCanvases;
    // Checks the start-up conditions; answers whether the program may start.
    std::function<bool(TAppFrame& frame)> CheckExecuteCondition;
};

TAppFrameHooks& AppFrameHooks();
