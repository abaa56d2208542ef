#pragma once
// File times in FILETIME form: the clock, and the times the file system gives.

#include "platform/storage/CompoundFileInterfaces.h"

#include <ctime>

namespace vcl {

// Now, in FILETIME form.
FILETIME CurrentFileTime();
// A POSIX time (seconds and nanoseconds since 1970) in FILETIME form; times before 1601 give 0.
FILETIME TimespecToFileTime(const timespec& time);

} // namespace vcl
