#pragma once
// Free routines on draw objects and their geometry, in logical units.

#include "platform/core/Types.h"

// The offset D that moves R so that its centre lies at least 10 units inside Limit:
// on each axis where the centre is closer to an edge (or beyond it), the centre moves
// to exactly 10 units inside; elsewhere 0.
void GetKeepInsideOffset(const vcl::TRect& r, const vcl::TRect& limit, vcl::TPoint& d);
