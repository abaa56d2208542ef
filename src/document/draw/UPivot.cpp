/*
 * Shows a grab point and turns a press on it into a press on the object it belongs to. The parent
 * site receives the object together with the pivot index, which tells it which handle was taken; a
 * handle without an object, or outside a draw site, ignores the press.
 */
#include "document/draw/UPivot.h"

#include "document/draw/UDrawObject.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/UGhost.h"

#include "platform/graphics/Drawing.h"

VCL_DEFINE_CLASS(TPivot, "TPivot")

TPivot::TPivot(vcl::TComponent* owner) : vcl::TControl(owner) {}

TPivot::TPivot(TDrawObject* obj, vcl::TCursor cursor, int pivotIndex)
    : vcl::TControl(obj), FObj(obj), FPivotIndex(pivotIndex)
{
    SetCursor(obj && !obj->Movable() ? vcl::crDefault : cursor);
}

bool TPivot::CanDrag()
{
    return FObj == nullptr || FObj->Movable();
}

void TPivot::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    if (!CanDrag()) {
        canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
        canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Pen()->SetColor(vcl::clBlack);
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.Rectangle(0, 0, Width(), Height());
        return;
    }
    // Inverting the same pixels a second time restores them, so the handle can be erased without
    // repainting what lies under it.
    vcl::InvertRect(canvas.Handle(), ClientRect());
}

bool TPivot::HitTestClient(const vcl::TPoint& clientPoint)
{
    if (GhostList && GhostList->Count() > 0)
        return false;
    return inherited::HitTestClient(clientPoint);
}

void TPivot::MouseDown(vcl::TMouseButton button, vcl::TShiftState, int x, int y)
{
    auto* site = dynamic_cast<TDrawSite*>(Parent());
    if (!site || !FObj)
        return;
    // The site expects its own coordinates, so the point is converted from the handle's client
    // area first.
    const vcl::TPoint p = ClientToParent(vcl::TPoint{x, y});
    site->ObjectMouseDown(FObj, button, vcl::TShiftState(), p.X, p.Y, FPivotIndex);
}
