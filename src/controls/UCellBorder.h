#pragma once
// The edges of a grid cell, each in its own colour: the owner-drawn grids paint their
// cell lines with it.

#include "platform/core/Types.h"
#include "platform/graphics/Color.h"

#include <cstdint>

namespace vcl {
class TCanvas;
}

enum TCellEdge : uint8_t { ceLeft = 1, ceTop = 2, ceRight = 4, ceBottom = 8 };

struct TCellBorder {
    uint8_t Flags = 0;
    vcl::TColor LeftColor = vcl::clBlack;
    vcl::TColor RightColor = vcl::clBlack;
    vcl::TColor TopColor = vcl::clBlack;
    vcl::TColor BottomColor = vcl::clBlack;
};

// Draws the chosen edges one pixel wide inside Rect (top, left, right, bottom, each
// without its end point); the pen keeps the last colour used.
void DrawCellBorder(vcl::TCanvas& canvas, const vcl::TRect& rect, const TCellBorder& border);
