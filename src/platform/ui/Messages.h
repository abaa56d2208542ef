#pragma once
// The window-message record that message hooks pass on.

#include "platform/core/Types.h"

#include <cstdint>

namespace vcl {

using HWND = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;

struct tagMSG {
    HWND hwnd = 0;
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0;
    TPoint pt;
};

} // namespace vcl
