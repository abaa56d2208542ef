#pragma once
// Captions of papers as a printer's paper forms name them.

#include "foundation/UPrinterInterfaces.h"

#include <QString>

class TPaperInfo;

// The caption of the printer's current paper form for Paper: the paper's size in
// millimetres when the form's size differs from it by more than 2 mm or when the
// printer has no form of its paper identifier; else the form's size for the
// user-defined form; else the form's name. A failing printer call raises EOleSysError.
QString GetPrinterPaperCaption(ImPrinterConfiguration& configuration, const TPaperInfo& paper);
// The name of the form whose size equals the paper's exactly, unless it is the
// user-defined form; else the paper's size in millimetres.
QString GetPaperFormCaption(ImPrinterForm& forms, const TPaperInfo& paper);
