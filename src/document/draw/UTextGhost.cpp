/*
 * Gives an unbent rectangular object its handles, adding one for bending where the object answers
 * IDOCurve.
 */
#include "document/draw/UTextGhost.h"

#include "document/draw/UCurveGhost.h"
#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/URectGhost.h"

#include "foundation/UGeometry.h"

#include "imaging/UCurveUtil.h"

#include "platform/ui/Cursor.h"

bool IsBulged(TDrawObject* obj)
{
    const vcl::TIntf<IDOCurve> curve = GetCapability<IDOCurve>(obj);
    if (!curve)
        return false;
    vcl::TPoint start;
    vcl::TPoint bulge;
    vcl::TPoint end;
    curve->GetStartPoint(start);
    curve->GetBulgePoint(bulge);
    curve->GetEndPoint(end);
    return CalcBulge(start, bulge, end) != 0;
}

bool TDOTextGhostDesigner::CreatePivots(TDrawObject* obj)
{
    const vcl::TIntf<IDOBounds> bounds = GetCapability<IDOBounds>(obj);
    TDrawSite* site = obj->Site();
    // Refuses before placing anything, so a bent object gets no handles from here. Unlike the
    // rectangle designer, this one also refuses an object without a site.
    if (!bounds || !site || IsBulged(obj))
        return false;
    TRectPivots pivots(obj, *bounds);
    pivots.PlaceCornerPivots();
    // The centre stays put when the rectangle is turned about it, so this position needs no
    // turning.
    if (GetCapability<IDOCurve>(obj))
        site->PlacePivot(new TBulgePivot(obj, vcl::crSizeNS, BulgePivotIndex), RectCenter(pivots.Rect()));
    pivots.PlaceSizePivots();
    return true;
}

void RegisterTextGhostDesigner()
{
    DesignerList->RegisterDesigner(new TDOTextGhostDesigner());
}
