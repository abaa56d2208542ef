#pragma once
// Glyphs cut from a bitmap resource that holds equal cells in one row.

#include <QString>

namespace vcl {
class TSpeedButton;
} // namespace vcl

// Cell Index (CellWidth pixels wide, the resource's height high) of the RT_BITMAP resource
// ResName becomes Button's glyph; a missing resource leaves the glyph as it is.
void SetResourceCellGlyph(vcl::TSpeedButton* button, const QString& resName, int index, int cellWidth);
