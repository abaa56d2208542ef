#pragma once
// Button edges: the raised and sunken bevels that flat buttons show round their face.

#include "platform/core/Types.h"

#include <cstdint>

namespace vcl {

class TCanvas;

inline constexpr uint32_t BDR_RAISEDOUTER = 0x0001;
inline constexpr uint32_t BDR_SUNKENOUTER = 0x0002;
inline constexpr uint32_t BDR_RAISEDINNER = 0x0004;
inline constexpr uint32_t BDR_SUNKENINNER = 0x0008;

// Draws the outer and then the inner bevel of Edge on all four sides of Rect, one pixel
// each, in the system's 3-D colours.
void DrawEdge(TCanvas& canvas, const TRect& rect, uint32_t edge);

} // namespace vcl
