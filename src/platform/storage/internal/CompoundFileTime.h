#pragma once
// File times of compound-file elements: the clock, and file-system times in FILETIME form.

#include "platform/storage/CompoundFileInterfaces.h"

#include <ctime>

namespace vcl {

// Now, in FILETIME form.
FILETIME CurrentFileTime();
// A POSIX time (seconds and nanoseconds since 1970) in FILETIME form; times before 1601 give 0.
FILETIME TimespecToFileTime(const timespec& time);

} // namespace vcl
