#pragma once
// A decoded video frame converted into a top-down 24-bit DIB.

#include "platform/graphics/DibSection.h"

extern "C" {
struct AVFrame;
}

namespace vcl {

// Null when the frame's pixel format cannot be converted.
HBITMAP DibOfFrame(const AVFrame& frame);

} // namespace vcl
