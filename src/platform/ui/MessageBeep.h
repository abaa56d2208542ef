#pragma once
// The warning sound of refused input. Tests replace the sound to count it.

#include <cstdint>
#include <functional>

namespace vcl {

// Plays the sound of Type (0: the default sound); the desktop's beep unless replaced.
void MessageBeep(uint32_t type);
// What MessageBeep plays; tests set their own and reset it to null (the desktop's beep).
std::function<void(uint32_t type)>& MessageBeepSound();

} // namespace vcl
