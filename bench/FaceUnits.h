#pragma once
// What draw sites, layout objects and faces need while a benchmark runs: safety bitmaps,
// the canvas hooks, the text units, the ghost list and the designer list, made when the
// object is made and freed with it.

#include "document/draw/UDesigner.h"
#include "document/draw/UGhost.h"
#include "document/text/USimpleText.h"
#include "document/text/UTextUtil.h"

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
