#pragma once
// What draw sites, layout objects and faces need while a benchmark runs: safety bitmaps,
// the canvas hooks, the text units, the ghost list and the designer list, made when the
// object is made and freed with it.

#include "document/UDesigner.h"
#include "document/UGhost.h"
#include "document/USimpleText.h"
#include "document/UTextUtil.h"

#include "imaging/UCanvas.h"
#include "imaging/USafetyBitmap.h"

namespace bench {

class TFaceUnits {
public:
    TFaceUnits()
    {
        InitializeSafetyBitmap();
        InstallCanvasHooks();
        InitializeTextUtil();
        InitializeSimpleText();
        InitializeGhostList();
        InitializeDesignerList();
    }
    ~TFaceUnits()
    {
        FinalizeDesignerList();
        FinalizeGhostList();
        FinalizeSimpleText();
        FinalizeTextUtil();
        FinalizeSafetyBitmap();
    }
    TFaceUnits(const TFaceUnits&) = delete;
    TFaceUnits& operator=(const TFaceUnits&) = delete;
};

} // namespace bench
