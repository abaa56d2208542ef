#pragma once
// The texts the paper lists show of a paper in their columns.

#include "foundation/UPrinterInterfaces.h"

#include <QString>

class TPaperInfo;

// "across x down" for a matrix paper ("2x5"), else the number of faces.
QString FaceCountText(const TPaperInfo& paper);
// The name of the printer form of the paper's size, else the size in millimetres
// ("128 x 182mm"); always the latter without forms.
QString PaperSizeCaption(ImPrinterForm* forms, const TPaperInfo& paper);
