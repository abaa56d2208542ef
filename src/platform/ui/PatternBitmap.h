#pragma once
// The shared 8 x 8 dither pattern that down buttons of a group are filled with: pixels of
// two colours alternating like a chessboard, the background colour at the top left.

#include "platform/graphics/Color.h"

namespace vcl {

class TBitmap;

// The process-wide pattern bitmap of that colour pair, made on first use and freed when
// the application object goes. Callers may change its pixels for a moment (a button
// drawing its own picture as the pattern), but must put them back.
TBitmap* AllocPatternBitmap(TColor bkColor, TColor fgColor);

} // namespace vcl
