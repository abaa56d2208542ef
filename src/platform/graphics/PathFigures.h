#pragma once
// The figures of a path (each a move-to and the elements up to the next) and exact
// copies of runs of them, for work that takes a long path a few figures at a time.

#include <QPainterPath>

#include <vector>

namespace vcl {

// Where each figure of Path starts, then its element count.
std::vector<int> FigureStarts(const QPainterPath& path);
// Appends the elements First .. End - 1 of Path, whole figures, to To element for element;
// figures of straight lines in one go.
void AppendFigures(QPainterPath& to, const QPainterPath& path, int first, int end);

} // namespace vcl
