#include "app/ProgramUnits.h"

#include "document/draw/UAction.h"
#include "document/draw/UDesigner.h"
#include "document/draw/UDSAStandardSet.h"
#include "document/draw/UGhost.h"
#include "document/text/UImageFont.h"
#include "document/draw/UCurveGhost.h"
#include "document/draw/ULineGhost.h"
#include "document/creator/ULOCreator.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UProductDB.h"
#include "document/text/USimpleText.h"
#include "document/draw/URectGhost.h"
#include "document/draw/UTextGhost.h"
#include "document/text/UTextUtil.h"
#include "editor/properties/FAlphaMaskProperty.h"
#include "editor/properties/FBackGround2002.h"
#include "editor/properties/FDateProperty.h"
#include "editor/properties/FDecoLineProperty.h"
#include "editor/properties/FDecoString.h"
#include "editor/properties/FIllustProperty.h"
#include "editor/properties/FJANCodeProperty.h"
#include "editor/properties/FLineProperty.h"
#include "editor/properties/FOLEProperty.h"
#include "editor/properties/FRectProperty.h"
#include "editor/properties/FTextProperty.h"
#include "imaging/UCanvas.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/USafetyJPEGImage.h"
#include "materials/UTwain.h"
#include "printing/PrinterHooks.h"

#include <QDebug>

#include <exception>

TProgramUnits::TProgramUnits()
{
    InitializeSafetyBitmap();
    InitializeSafetyJPEGImage();
    InstallCanvasHooks();
    InstallPrinterHooks();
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
    RegisterLineEditor();
    RegisterRectEditor();
    RegisterTextEditor();
    RegisterJANCodeEditor();
    RegisterDateEditor();
    RegisterImageEditor();
    RegisterDecoLineEditor();
    RegisterDecoStringEditor();
    RegisterAlphaMaskEditor();
    RegisterOLEEditor();
    RegisterBackgroundEditor();
    RegisterDrawSiteActionClasses();
    RegisterLabelDataClasses();
    InitializeProductDB();
    InitializeTwainManager();
}

TProgramUnits::~TProgramUnits()
{
    FinalizeTwainManager();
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
