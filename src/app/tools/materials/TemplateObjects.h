#pragma once
// The layout objects of a design layout on one face: a background, rectangles and
// ellipses, illustrations and wizard texts, placed from thousandths of the face.

#include "app/tools/materials/DesignSource.h"

#include <QDir>

#include <memory>
#include <vector>

class TDrawObject;
class TPaperInfo;

// Bottom-most first. Pictures are read below Program (the caller has seen that they exist).
std::vector<std::unique_ptr<TDrawObject>> MakeFaceObjects(const std::vector<TDesignItem>& layout,
                                                          const TPaperInfo& paper, const QDir& program);
