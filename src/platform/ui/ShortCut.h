#pragma once
// TShortCut: the class library's key combinations of menu items: a virtual-key code in
// the low byte and the modifier bits scShift, scCtrl and scAlt; 0 is none.

#include <QKeySequence>

#include <cstdint>
#include <functional>

class QShortcut;
class QWidget;

namespace vcl {

using TShortCut = uint16_t;

constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// The Qt key sequence of a short cut: letters, digits, function keys, the editing and
// cursor keys and the number pad; an empty sequence for none or another key.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);

// Replaces Shortcut with one that runs Action when Key (without modifiers) is pressed
// anywhere in Owner's window, or with null when not Wanted: the dialog keys of buttons.
void SetWindowKey(QShortcut*& shortcut, QWidget* owner, bool wanted, Qt::Key key, std::function<void()> action);

} // namespace vcl
