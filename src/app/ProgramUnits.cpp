#include "app/ProgramUnits.h"

#include "document/UAction.h"
#include "document/UDesigner.h"
#include "document/UDSAStandardSet.h"
#include "document/UGhost.h"
#include "document/UImageFont.h"
#include "document/UCurveGhost.h"
#include "document/ULineGhost.h"
#include "document/ULOCreator.h"
#include "document/ULabelData.h"
#include "document/UPaperInfo.h"
#include "document/UProductDB.h"
#include "document/USimpleText.h"
#include "document/URectGhost.h"
#include "document/UTextGhost.h"
#include "document/UTextUtil.h"
#include "imaging/UCanvas.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/USafetyJPEGImage.h"

#include <QDebug>

#include <exception>

TProgramUnits::TProgramUnits()
{
    InitializeSafetyBitmap();
    InitializeSafetyJPEGImage();
    InstallCanvasHooks();
    InitializeTextUtil();
    InitializeSimpleText();
    InitializeGhostList();
    InitializeDesignerList();
    RegisterLineGhostDesigner();
    RegisterRectGhostDesigner();
    RegisterCurveGhostDesigner();
    RegisterTextGhostDesigner();
    InitializeActionHistory();
    RegisterPaperClasses();
    RegisterLOCreator();
    RegisterDrawSiteActionClasses();
    RegisterLabelDataClasses();
    InitializeProductDB();
}

TProgramUnits::~TProgramUnits()
{
    try {
        FinalizeProductDB();
    } catch (const std::exception& e) {
        // The program is ending: the failed save can only be reported.
        qCritical("The product database could not be saved: %s", e.what());
    }
    FinalizeImageFont();
    FinalizeActionHistory();
    FinalizeDesignerList();
    FinalizeGhostList();
    FinalizeSimpleText();
    FinalizeTextUtil();
    FinalizeSafetyJPEGImage();
    FinalizeSafetyBitmap();
}
