#pragma once
// The window messages that message hooks pass on: the message record, the messages the
// program's input becomes, and window handles. A window's handle is its widget's address;
// it is only ever compared, and turned back into a widget only among the live ones.

#include "platform/core/Types.h"

#include <QApplication>
#include <QWidget>

#include <cstdint>

namespace vcl {

using HWND = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

struct tagMSG {
    HWND hwnd = 0;
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0;
    TPoint pt;
};

// A message as a component's own handlers receive it.
struct TMessage {
    uint32_t Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

constexpr uint32_t WM_HELP = 0x0053;
// The first message a program defines for its own windows.
constexpr uint32_t WM_APP = 0x8000;
constexpr uint32_t WM_MOUSEFIRST = 0x0200;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_MOUSELAST = 0x020A;

// The key and button flags of a mouse message's wParam.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Two 16-bit halves in one double word, the low one first: mouse coordinates in lParam,
// the wheel's keys and delta in wParam.
constexpr uint32_t MAKELONG(int32_t low, int32_t high)
{
    return (static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu);
}

// What WM_HELP's lParam points to while the message is delivered: help asked for a window.
constexpr int32_t HELPINFO_WINDOW = 1;
struct HELPINFO {
    int32_t iContextType = HELPINFO_WINDOW;
    HWND hItemHandle = 0; // the widget that holds the focus
    TPoint MousePos;      // in screen coordinates
};

inline HWND WindowHandle(const QWidget* widget)
{
    return reinterpret_cast<HWND>(widget);
}

// The live widget whose handle this is; null for 0 and for a widget that no longer exists.
inline QWidget* FindWidget(HWND handle)
{
    if (handle == 0)
        return nullptr;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets)
        if (WindowHandle(widget) == handle)
            return widget;
    return nullptr;
}

} // namespace vcl
