/*
 * Draws the bevels chosen by the edge flags, outer before inner, on a copy of the rectangle;
 * raised wins where a pair has both flags set.
 */
#include "platform/ui/DrawEdge.h"

#include "platform/graphics/Color.h"
#include "platform/ui/Frame3D.h"

namespace vcl {

void DrawEdge(TCanvas& canvas, const TRect& rect, uint32_t edge)
{
    TRect r = rect;
    if (edge & BDR_RAISEDOUTER)
        Frame3D(canvas, r, cl3DLight, cl3DDkShadow, 1);
    else if (edge & BDR_SUNKENOUTER)
        Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    if (edge & BDR_RAISEDINNER)
        Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
    else if (edge & BDR_SUNKENINNER)
        Frame3D(canvas, r, cl3DDkShadow, cl3DLight, 1);
}

} // namespace vcl
