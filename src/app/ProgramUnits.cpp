#include "app/ProgramUnits.h"

#include "document/UAction.h"
#include "document/UDesigner.h"
#include "document/UGhost.h"
#include "document/ULineGhost.h"
#include "imaging/UCanvas.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/USafetyJPEGImage.h"

TProgramUnits::TProgramUnits()
{
    InitializeSafetyBitmap();
    InitializeSafetyJPEGImage();
    InstallCanvasHooks();
    InitializeGhostList();
    InitializeDesignerList();
    RegisterLineGhostDesigner();
    InitializeActionHistory();
}

TProgramUnits::~TProgramUnits()
{
    FinalizeActionHistory();
    FinalizeDesignerList();
    FinalizeGhostList();
    FinalizeSafetyJPEGImage();
    FinalizeSafetyBitmap();
}
