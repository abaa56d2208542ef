/*
 * Runs a drag on a private clone of the object and copies the result back to the target on
 * release. Derived ghosts change the clone in DragBy, with SnapPoints and SnapPoint to pull
 * positions onto snap targets. The target is checked before use because it can disappear during
 * the drag.
 */
#include "document/draw/UUniversalGhost.h"

#include "document/draw/UAction.h"
#include "document/draw/UDOAction.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDrawSite.h"

#include <QScopeGuard>

#include <cstdlib>

TUniversalGhost::TUniversalGhost(TDrawObject* obj, int pivotIndex)
    : FWorkCopy(CloneDrawObject(*obj)),
      FTarget(obj),
      FPivotIndex(pivotIndex)
{
}

void TUniversalGhost::BeginDrag(const vcl::TPoint& startPoint)
{
    FStartPoint = startPoint;
}

void TUniversalGhost::Draw()
{
    if (const vcl::TIntf<IDOOutline> outline = GetCapability<IDOOutline>(FWorkCopy.get()))
        outline->DrawOutline(*Site()->GetDrawCanvas());
}

void TUniversalGhost::EndDrag(vcl::TShiftState)
{
    if (!FTarget)
        return;
    std::unique_ptr<TDOChangeAction> action;
    // Without a caption or a history the change is still applied, only with no undo step. The
    // action is created before Assign and committed after it, so that it spans the change.
    if (!FCaption.isEmpty() && ActionHistory) {
        action = std::make_unique<TDOChangeAction>(FTarget.Get());
        action->SetCaption(FCaption);
    }
    {
        FTarget->SetApplyingGhost(true);
        // The target may go while it takes the copy.
        const auto applied = qScopeGuard([this] {
            if (FTarget)
                FTarget->SetApplyingGhost(false);
        });
        FTarget->Assign(FWorkCopy.get());
    }
    if (action)
        TDOChangeAction::Commit(std::move(action), *ActionHistory);
}

void TUniversalGhost::SnapPoints(const vcl::TPoint* points, int n, vcl::TPoint& delta)
{
    delta = vcl::TPoint{NoSnap, NoSnap};
    if (!SnapCallback || n < 0)
        return;
    // N is the index of the last point, not a count, so 0 means one point. Each axis keeps its own
    // nearest snap, so X and Y may come from different points; on a tie the earlier point wins.
    for (int i = 0; i <= n; ++i) {
        vcl::TPoint d{NoSnap, NoSnap};
        SnapCallback(this, points[i], d);
        // Widened to 64 bits because the absolute value of the smallest int does not fit in an
        // int.
        if (std::abs(static_cast<int64_t>(d.X)) < std::abs(static_cast<int64_t>(delta.X)))
            delta.X = d.X;
        if (std::abs(static_cast<int64_t>(d.Y)) < std::abs(static_cast<int64_t>(delta.Y)))
            delta.Y = d.Y;
    }
}

void TUniversalGhost::SnapPoint(const vcl::TPoint& p, vcl::TPoint& q)
{
    vcl::TPoint delta;
    SnapPoints(&p, 0, delta);
    // An axis without a snap keeps the original coordinate, as do both when no callback is set.
    q = p;
    if (delta.X != NoSnap)
        q.X += delta.X;
    if (delta.Y != NoSnap)
        q.Y += delta.Y;
}

void PlaceDrawnObject(TDrawObject* obj)
{
    obj->SetSelected(true);
    obj->SetVisible(true);
    if (ActionHistory) {
        auto action = std::make_unique<TDOAddAction>(obj);
        action->SetCaption(QStringLiteral("追加"));
        ActionHistory->Add(std::move(action));
    }
}
