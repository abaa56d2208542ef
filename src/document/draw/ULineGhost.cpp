/*
 * Drags one end of a line and supplies the handles and ghosts for doing so. The designer chooses
 * the ghost by pivot index. During a drag the original points are read from the target and the
 * moved point is written to the work copy alone, so each step starts again from the unchanged
 * line. Starting a new line differs: at the press, both ends of target and copy are set to one
 * point, from which the inherited drag pulls the end point.
 */
#include "document/draw/ULineGhost.h"

#include "document/draw/UDrawSite.h"
#include "document/draw/ULabelObject.h"
#include "document/draw/UMoveGhost.h"

#include "platform/ui/Cursor.h"

#include <cstdlib>

using vcl::TShiftStateFlag;

namespace {

// The two end points of a line seen from the one that moves.
struct TLineEnds {
    // Only a reference, so the interface pointer it came from must outlive this struct.
    IDOLine& Line;
    bool MovesStart;

    vcl::TPoint Moving() const
    {
        vcl::TPoint p;
        MovesStart ? Line.GetStartPoint(p) : Line.GetEndPoint(p);
        return p;
    }
    vcl::TPoint Fixed() const
    {
        vcl::TPoint p;
        MovesStart ? Line.GetEndPoint(p) : Line.GetStartPoint(p);
        return p;
    }
    void SetMoving(const vcl::TPoint& p) const { MovesStart ? Line.SetStartPoint(p) : Line.SetEndPoint(p); }
};

void SetBothEnds(IDOLine& line, const vcl::TPoint& p)
{
    line.SetStartPoint(p);
    line.SetEndPoint(p);
}

} // namespace

TLineGhost::TLineGhost(TDrawObject* obj, int pivotIndex)
    : TUniversalGhost(obj, pivotIndex)
{
    SetCaption(QStringLiteral("移動・サイズ変更"));
}

void TLineGhost::DragBy(vcl::TShiftState shift, const vcl::TPoint& offset)
{
    const vcl::TIntf<IDOLine> line = GetCapability<IDOLine>(Target());
    const vcl::TIntf<IDOLine> copyLine = GetCapability<IDOLine>(WorkCopy());
    if (!line || !copyLine)
        return;
    const TLineEnds object{*line, PivotIndex() == 0};
    const TLineEnds copy{*copyLine, PivotIndex() == 0};
    vcl::TPoint p = object.Moving();
    p.X += offset.X;
    p.Y += offset.Y;
    // A press without movement does not snap, so an end point that lies off the grid stays where
    // it is.
    if (offset != vcl::TPoint{0, 0})
        SnapPoint(p, p);
    copy.SetMoving(p);
    if (!shift.Contains(TShiftStateFlag::ssShift))
        return;
    const vcl::TPoint fixed = object.Fixed();
    const int dx = copy.Fixed().X - p.X;
    const int dy = copy.Fixed().Y - p.Y;
    // Integer division makes the quotient 0 just when dy is smaller in size than dx: 40 and -30
    // give a horizontal line, 40 and 40 a vertical one. The test for 0 comes first to avoid
    // dividing by it.
    if (dx != 0 && std::abs(dy / dx) < 1)
        p.Y = fixed.Y;
    else
        p.X = fixed.X;
    copy.SetMoving(p);
}

void TLineCreateGhost::BeginDrag(const vcl::TPoint& startPoint)
{
    TLineGhost::BeginDrag(startPoint);
    SetPivotIndex(1);
    Site()->SelectAll(false);
    vcl::TPoint p;
    SnapPoint(startPoint, p);
    // DragBy adds the offset to the target's end point and takes the fixed end from both objects,
    // so target and copy must start from the same point.
    if (const vcl::TIntf<IDOLine> line = GetCapability<IDOLine>(Target()))
        SetBothEnds(*line, p);
    if (const vcl::TIntf<IDOLine> copyLine = GetCapability<IDOLine>(WorkCopy()))
        SetBothEnds(*copyLine, p);
    SetCaption(QString());
}

bool TDOLineGhostDesigner::CreatePivots(TDrawObject* obj)
{
    const vcl::TIntf<IDOLine> line = GetCapability<IDOLine>(obj);
    if (!line)
        return false;
    // An object without a site gets no handles but still counts as handled; false means only that
    // it is not a line.
    if (TDrawSite* site = obj->Site()) {
        vcl::TPoint start;
        vcl::TPoint end;
        line->GetStartPoint(start);
        line->GetEndPoint(end);
        site->PlacePivot(new TLabelPivot(obj, vcl::crSizeWE, 0), start);
        site->PlacePivot(new TLabelPivot(obj, vcl::crSizeWE, 1), end);
    }
    return true;
}

bool TDOLineGhostDesigner::CreateGhost(TDrawObject* obj, int pivotIndex)
{
    if (!GetCapability<IDOLine>(obj))
        return false;
    switch (pivotIndex) {
    case -2:
        (new TLineCreateGhost(obj, pivotIndex))->AddToList();
        break;
    case -1:
        (new TMoveGhost(obj, pivotIndex))->AddToList();
        break;
    case 0:
    case 1:
        (new TLineGhost(obj, pivotIndex))->AddToList();
        break;
    default:
        break;
    }
    return true;
}

void RegisterLineGhostDesigner()
{
    // DesignerList must already exist when this is called.
    DesignerList->RegisterDesigner(new TDOLineGhostDesigner());
}
