/*
 * Turns packed short cut values into Qt key sequences and manages one-key shortcuts of a window.
 * The low byte picks the Qt key, first by range and then by table, and the high bits add the
 * modifiers. A byte without a Qt key gives an empty sequence, whatever modifiers came with it.
 */
#include "platform/ui/ShortCut.h"

#include <QShortcut>
#include <QWidget>

namespace vcl {

namespace {

constexpr uint8_t VK_NUMPAD0 = 0x60;
constexpr uint8_t VK_NUMPAD9 = 0x69;
constexpr uint8_t VK_MULTIPLY = 0x6A;
constexpr uint8_t VK_DIVIDE = 0x6F;
constexpr uint8_t VK_F1 = 0x70;
constexpr uint8_t VK_F24 = 0x87;

// Whether a virtual-key code is a key of the number pad.
bool IsKeypadKey(uint8_t virtualKey)
{
    // The range runs through the operator keys too, so 0x6B (plus) counts as well as the digits.
    return virtualKey >= VK_NUMPAD0 && virtualKey <= VK_DIVIDE;
}

// The Qt key of a virtual-key code, Qt::Key_unknown for keys without one here.
Qt::Key QtKeyOf(uint8_t virtualKey)
{
    // Qt's codes of digits and capital letters are their characters, as the virtual keys' are.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return static_cast<Qt::Key>(virtualKey);
    // 0x65 becomes Key_0 + 5, the same key as the digit 5 of the main row; only the keypad
    // modifier added later tells them apart.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return static_cast<Qt::Key>(Qt::Key_0 + (virtualKey - VK_NUMPAD0));
    // Qt numbers its function keys consecutively: 0x74 is Key_F1 + 4, which is Key_F5.
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24)
        return static_cast<Qt::Key>(Qt::Key_F1 + (virtualKey - VK_F1));
    switch (virtualKey) {
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case 0x6B: return Qt::Key_Plus;
    case 0x6D: return Qt::Key_Minus;
    case 0x6E: return Qt::Key_Period;
    case VK_DIVIDE: return Qt::Key_Slash;
    default: return Qt::Key_unknown;
    }
}

} // namespace

QKeySequence ShortCutToKeySequence(TShortCut shortCut)
{
    // 0x4043 splits into 0x43, the letter C, and scCtrl, giving Ctrl+C. For scNone the byte is 0,
    // which has no key, so the result is empty.
    const auto virtualKey = static_cast<uint8_t>(shortCut & 0xFF);
    const Qt::Key key = QtKeyOf(virtualKey);
    if (key == Qt::Key_unknown)
        return QKeySequence();
    Qt::KeyboardModifiers modifiers;
    if (shortCut & scShift)
        modifiers |= Qt::ShiftModifier;
    if (shortCut & scCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortCut & scAlt)
        modifiers |= Qt::AltModifier;
    if (IsKeypadKey(virtualKey))
        modifiers |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, key));
}

void SetWindowKey(QShortcut*& shortcut, QWidget* owner, bool wanted, Qt::Key key, std::function<void()> action)
{
    // The pointer must be null or a live shortcut on entry. The old shortcut goes first, since two
    // for the same key in one window would be ambiguous to Qt and neither would run normally.
    delete shortcut;
    shortcut = nullptr;
    if (!wanted)
        return;
    shortcut = new QShortcut(QKeySequence(key), owner, std::move(action));
    shortcut->setContext(Qt::WindowShortcut);
}

} // namespace vcl
