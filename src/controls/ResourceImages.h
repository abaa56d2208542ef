#pragma once
// Image lists and image packs over the program's bitmap resources ("Images.res"), for the
// forms built in code.

#include <QString>

class TMatrixImagePack;

namespace vcl {
class TComponent;
class TImageList;
} // namespace vcl

// An image list of cells Width x Height filled from the bitmap resource ResName, the colour
// of its top-left pixel transparent; empty when the resource is missing.
vcl::TImageList* AddResourceImageList(vcl::TComponent* owner, const QString& name, const QString& resName, int width,
                                      int height);
// A pack of Columns x Rows cells over the bitmap resource ResName.
TMatrixImagePack* AddResourceImagePack(vcl::TComponent* owner, const QString& name, const QString& resName,
                                       int columns = 1, int rows = 1);
