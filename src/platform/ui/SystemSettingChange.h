#pragma once
// A change of the system's settings as a control hears of it: the platform's theme
// changed (icon theme, colours; QEvent::ThemeChange) or the application's style was
// replaced (QEvent::StyleChange, which a theme change also brings). The control acts on
// it once the events of the change have all been handled, and once however many of them
// reached it.

#include <QWidget>

#include <functional>

namespace vcl {

// For a control's events, each of them: when Event tells Control that the system's
// settings changed, Action runs on a later turn of the event loop, unless one is still
// waiting for Control; never after Control is gone. From the first call on, Control hears
// of the platform's theme changes, which Qt tells only the windows, from its window.
void PostOnSystemSettingChange(QWidget& control, const QEvent& event, std::function<void()> action);

} // namespace vcl
