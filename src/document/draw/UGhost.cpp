/*
 * Runs one drag at a time through a counted global list: ghosts are added first, BeginDrag hands
 * them the site and limit, DragTo passes them offsets, and EndDrag or CancelDrag empties the list.
 * Mouse handling draws nothing directly. DrawAll flips FShown and requests an update, and the
 * site's later paint pass calls PaintGhosts, so the calls to DrawAll must stay paired.
 */
#include "document/draw/UGhost.h"

#include "document/draw/UDrawSite.h"
#include "platform/core/ScopeExit.h"
#include "document/draw/USelectGhost.h"
#include "imaging/UCanvas.h"

TGhostList* GhostList = nullptr;
TSnapCallback SnapCallback;

namespace {
int GhostListUsers = 0;
}

void InitializeGhostList()
{
    if (GhostListUsers++ == 0)
        GhostList = new TGhostList();
}

void FinalizeGhostList()
{
    // A surplus call is ignored, so the count never drops below zero; only the call that brings it
    // to zero goes on.
    if (GhostListUsers == 0 || --GhostListUsers > 0)
        return;
    SnapCallback = nullptr;
    delete GhostList;
    GhostList = nullptr;
}

vcl::TShiftState DragShift(vcl::TShiftState shift)
{
    return shift
        * vcl::TShiftState{vcl::TShiftStateFlag::ssShift, vcl::TShiftStateFlag::ssAlt, vcl::TShiftStateFlag::ssCtrl};
}

TGhost::~TGhost() = default;

void TGhost::AddToList()
{
    GhostList->Add(this);
}

void TGhost::BeginDrag(const vcl::TPoint&) {}

TGhostList::TGhostList()
{
    FBrush.SetStyle(vcl::TBrushStyle::bsClear);
    FPen.SetMode(vcl::TPenMode::pmXor);
    FPen.SetStyle(vcl::TPenStyle::psDot);
    FPen.SetWidth(0);
    FPen.SetColor(vcl::clWhite);
}

TGhostList::~TGhostList()
{
    // Dropped first so that Clear cannot call back into a listener during destruction.
    OnClear = nullptr;
    Clear();
}

void TGhostList::Add(TGhost* ghost)
{
    FGhosts.emplace_back(ghost);
}

void TGhostList::BeginDrag(TDrawSite* site, const vcl::TRect& limitRect, const vcl::TPoint& startPoint,
                           vcl::TShiftState shift)
{
    FSite = site;
    site->Repaint();
    FMoved = false;
    FStartPoint = startPoint;
    FLastPoint = startPoint;
    FLastShift = DragShift(shift);
    for (const auto& ghost : FGhosts) {
        ghost->FLimitRect = limitRect;
        ghost->FSite = site;
        ghost->BeginDrag(startPoint);
    }
    // DrawAll toggles, so starting from false is what makes the ghosts shown.
    FShown = false;
    DrawAll();
    FActive = true;
}

void TGhostList::DragTo(vcl::TShiftState shift, const vcl::TPoint& point)
{
    if (!FActive)
        return;
    const vcl::TShiftState kept = DragShift(shift);
    if (point == FLastPoint && kept == FLastShift)
        return;
    FMoved = true;
    FLastPoint = point;
    FLastShift = kept;
    DrawAll();
    // Measured from the start, not from the previous point: start (10, 10) and pointer (25, 5)
    // give (15, -5), however many moves came between.
    const vcl::TPoint offset{point.X - FStartPoint.X, point.Y - FStartPoint.Y};
    for (const auto& ghost : FGhosts)
        ghost->DragBy(kept, offset);
    DrawAll();
}

void TGhostList::EndDrag()
{
    const vcl::TScopeExit clear([this] { Clear(); });
    if (!FActive)
        return;
    // Hides the ghosts before they change any object and leaves FShown false, so Clear skips its
    // own toggle.
    DrawAll();
    if (FMoved) {
        for (const auto& ghost : FGhosts)
            ghost->EndDrag(FLastShift);
    }
}

void TGhostList::CancelDrag()
{
    if (FActive)
        DrawAll();
    Clear();
}

void TGhostList::Clear()
{
    const bool hadGhosts = !FGhosts.empty();
    // Must come before FSite is reset, because DrawAll needs the site to request the repaint that
    // removes the ghosts.
    if (FShown)
        DrawAll();
    // Ghosts are freed after they left the list, so that a ghost's destruction never
    // sees itself listed.
    std::vector<std::unique_ptr<TGhost>> ghosts = std::move(FGhosts);
    FGhosts.clear();
    ghosts.clear();
    FActive = false;
    FMoved = false;
    FSite = nullptr;
    // Fired last, so the handler finds the list empty and inactive.
    if (hadGhosts && OnClear)
        OnClear();
}

bool TGhostList::IsRubberBand() const
{
    return FGhosts.size() == 1 && dynamic_cast<TSelectGhost*>(FGhosts.front().get()) != nullptr;
}

void TGhostList::DrawAll()
{
    FShown = !FShown;
    if (FSite)
        FSite->update();
}

void TGhostList::DrawGhost(TGhost* ghost)
{
    TDrawSite* site = ghost->Site();
    if (!site)
        return;
    vcl::TCanvas& canvas = *site->GetDrawCanvas();
    const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, true);
    site->Scaler()->ApplyTo(canvas);
    canvas.SetBrush(&FBrush);
    canvas.SetPen(&FPen);
    ghost->Draw();
}

void TGhostList::PaintGhosts(TDrawSite* site)
{
    if (!FShown || FSite != site)
        return;
    for (const auto& ghost : FGhosts)
        DrawGhost(ghost.get());
}
