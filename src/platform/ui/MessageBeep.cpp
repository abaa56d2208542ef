/*
 * Plays a beep through a replaceable function held in one static, and falls back to QApplication's
 * beep while that function is empty.
 */
#include "platform/ui/MessageBeep.h"

#include <QApplication>

namespace vcl {

std::function<void(uint32_t type)>& MessageBeepSound()
{
    static std::function<void(uint32_t)> sound;
    return sound;
}

void MessageBeep(uint32_t type)
{
    if (MessageBeepSound())
        MessageBeepSound()(type);
    else
        QApplication::beep();
}

} // namespace vcl
