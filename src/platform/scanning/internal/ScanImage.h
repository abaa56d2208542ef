#pragma once
// A scanned frame as a packed DIB in a global memory block: grey as 8 bits with a grey
// palette, line art (depth 1) as 1 bit whose palette keeps SANE's 1 black, colour as
// 24 bits; 16-bit samples keep their high byte. The rows go bottom up, each padded to
// four bytes; the resolution goes into the header as pixels per metre.

#include "platform/core/GlobalMemory.h"

#include <QByteArray>

#include <sane/sane.h>

namespace vcl::scanning {

// Null for a frame of one colour channel or an unknown depth, and when memory runs out.
HGLOBAL PackedDibOfScan(const SANE_Parameters& parameters, const QByteArray& data, int dotsPerInch);

} // namespace vcl::scanning
