/*
 * Keeps draw objects as child controls, scales their logical geometry to pixels, and turns mouse
 * and key input into selection and drags. A change of scale or logical size runs Rescale, which
 * resizes the site and places the objects anew. A press on an object comes in through
 * ObjectMouseDown, which selects and creates ghosts; MouseDown starts the drag, MouseMove and the
 * keys carry it on, and MouseUp ends it. FPivotsDirty collects the reasons to rebuild the grab
 * handles until UpdatePivots can do so. GhostList serves more than one site, so its Site is
 * compared before a running drag is touched.
 */
#include "document/draw/UDrawSite.h"

#include "document/draw/UGhost.h"
#include "document/draw/UPivot.h"
#include "platform/core/ScopeExit.h"
#include "document/draw/USelectGhost.h"
#include "imaging/UCanvas.h"

#include "foundation/USupportUtil.h"

#include "platform/graphics/Mapping.h"
#include "platform/text/MathUtil.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>

using vcl::TShiftStateFlag;

const vcl::TClassInfo& TDrawSite::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TDrawSite>, QStringLiteral("TDrawSite"), [](auto& p) {
        p.Integer(QStringLiteral("LogWidth"), &TDrawSite::LogWidth, &TDrawSite::SetLogWidth);
        p.Integer(QStringLiteral("LogHeight"), &TDrawSite::LogHeight, &TDrawSite::SetLogHeight);
        p.template Object<TScaler>(QStringLiteral("Scaler"), &TDrawSite::GetScaler, &TDrawSite::SetScaler);
        p.Integer(QStringLiteral("MoveCursor"), &TDrawSite::MoveCursor, &TDrawSite::SetMoveCursor,
                  &vcl::CursorIdents())
            .Default(0);
        p.Boolean(QStringLiteral("Border"), &TDrawSite::Border, &TDrawSite::SetBorder).Default(1);
        p.Integer(QStringLiteral("Color"), &TDrawSite::Color, &TDrawSite::SetColor, &vcl::ColorIdents())
            .Default(vcl::clWindow);
        p.Boolean(QStringLiteral("DoubleBuffered"), &TDrawSite::DoubleBuffered, &TDrawSite::SetDoubleBuffered)
            .Default(0);
        p.Event(QStringLiteral("OnPaintAfter"), &TDrawSite::OnPaintAfter);
        p.Event(QStringLiteral("OnPaint"), &TDrawSite::OnPaint);
        p.Event(QStringLiteral("OnScalerChanged"), &TDrawSite::OnScalerChanged);
        p.Event(QStringLiteral("OnClearGhost"), &TDrawSite::OnClearGhost);
        p.Event(QStringLiteral("OnModifyChanged"), &TDrawSite::OnModifyChanged);
        p.Event(QStringLiteral("OnDrawToProgress"), &TDrawSite::OnDrawToProgress);
        p.Event(QStringLiteral("OnClick"), &TDrawSite::OnClick);
        p.Event(QStringLiteral("OnDblClick"), &TDrawSite::OnDblClick);
        p.Event(QStringLiteral("OnEnter"), &TDrawSite::OnEnter);
        p.Event(QStringLiteral("OnExit"), &TDrawSite::OnExit);
        p.Event(QStringLiteral("OnKeyDown"), &TDrawSite::OnKeyDown);
        p.Event(QStringLiteral("OnKeyUp"), &TDrawSite::OnKeyUp);
        p.Event(QStringLiteral("OnMouseDown"), &TDrawSite::OnMouseDown);
        p.Event(QStringLiteral("OnMouseMove"), &TDrawSite::OnMouseMove);
        p.Event(QStringLiteral("OnMouseUp"), &TDrawSite::OnMouseUp);
    });
    return info;
}

TDrawSite::TDrawSite(vcl::TComponent* owner)
    : vcl::TCustomControl(owner),
      FBroadcaster(std::make_unique<TBroadcaster>(this)),
      FListener(std::make_unique<TListener>(
          [this](vcl::TObject* sender, const vcl::TGUID& id) { HandleBroadcast(sender, id); }))
{
    // Every change of the scaler lands in Rescale, including the temporary scale DrawTo sets,
    // which is why Rescale checks for a running copy.
    FScaler.OnChange = [this](vcl::TObject*) { Rescale(); };
    SetColor(vcl::clWindow);
}

TDrawSite::~TDrawSite()
{
    // A drag still running on this site is dropped, with the hook removed first so that
    // GhostsCleared is not called on a site being destroyed.
    if (GhostList && GhostList->Site() == this) {
        GhostList->OnClear = nullptr;
        GhostList->Clear();
    }
    FScaler.OnChange = nullptr;
    DestroyComponents();
    // Children still present here have other owners, so they are detached and not freed.
    // RemoveControl uses the listener and the broadcaster, which therefore go last.
    while (ControlCount() > 0)
        Controls(ControlCount() - 1)->SetParent(nullptr);
    FListener.reset();
    FBroadcaster.reset();
}

bool TDrawSite::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IBroadcaster>(FBroadcaster.get(), iid, out) || inherited::GetInterface(iid, out);
}

void TDrawSite::SetLogSize(int width, int height)
{
    if (width == FLogWidth && height == FLogHeight)
        return;
    FLogWidth = width;
    FLogHeight = height;
    Rescale();
}

void TDrawSite::SetScaler(TScaler* value)
{
    // The values are copied into the site's own scaler; the caller keeps its object, and null
    // changes nothing.
    if (value)
        FScaler.Assign(value);
}

void TDrawSite::SetBorder(bool value)
{
    if (value == FBorder)
        return;
    FBorder = value;
    update();
}

void TDrawSite::SetModified(bool value)
{
    // Set before the comparison, because a further change to an already modified site can also
    // move the handles.
    FPivotsDirty = true;
    if (value == FModified)
        return;
    FModified = value;
    if (OnModifyChanged)
        OnModifyChanged(this);
}

vcl::TCanvas* TDrawSite::GetDrawCanvas()
{
    // While DrawTo runs, the coordinate conversions thus follow the target canvas, a printer's for
    // example, and not the screen.
    return FDrawTarget ? FDrawTarget : Canvas();
}

vcl::TPoint TDrawSite::DevToLog(const vcl::TPoint& devPoint)
{
    return FScaler.DevToLog(*GetDrawCanvas(), devPoint);
}

vcl::TPoint TDrawSite::LogToDev(const vcl::TPoint& logPoint)
{
    return FScaler.LogToDev(*GetDrawCanvas(), logPoint);
}

vcl::TRect TDrawSite::LogRectToDev(const vcl::TRect& logRect)
{
    return FScaler.LogRectToDev(*GetDrawCanvas(), logRect);
}

vcl::TRect TDrawSite::GetLogClientRect()
{
    const vcl::TPoint size = DevToLog(vcl::TPoint{Width(), Height()});
    return vcl::TRect{0, 0, size.X, size.Y};
}

int TDrawSite::GetFitScale(vcl::TCanvas& canvas, const vcl::TRect& rect, bool byWidth, bool byHeight)
{
    if (!byWidth && !byHeight)
        return 100;
    // Works on a copy, so that trying a scale of 100 does not rescale the site through OnChange.
    TScaler scaler;
    scaler.Assign(&FScaler);
    scaler.SetScale(100);
    const vcl::TPoint d = scaler.LogToDev(canvas, vcl::TPoint{FLogWidth, FLogHeight});
    // The size at 100 percent is compared with the rectangle. A drawing of 800 by 600 pixels in a
    // space of 400 by 450 gives 50 by width and 75 by height; when both must fit, the smaller, 50,
    // is taken.
    const int bw = vcl::MulDiv(100, rect.Right - rect.Left, d.X);
    const int bh = vcl::MulDiv(100, rect.Bottom - rect.Top, d.Y);
    if (byWidth && byHeight)
        return std::min(bw, bh);
    return byWidth ? bw : bh;
}

void TDrawSite::AddObject(TDrawObject* obj)
{
    // The parent is set first, as BringToFrontInLayer can place the object among its siblings only
    // once it is one of them.
    obj->SetParent(this);
    UpdateObjectBounds(obj);
    obj->BringToFrontInLayer();
    SetModified(true);
}

void TDrawSite::UpdateObjectBounds(TDrawObject* obj)
{
    vcl::TRect bounds;
    obj->GetEncloseBounds(bounds);
    vcl::TRect dev = LogRectToDev(bounds);
    // A control's right and bottom edges lie outside it. Bounds reaching from pixel 10 to 50
    // become 10 to 51, so that what is painted on pixel 50 is not cut off.
    dev.Right += 1;
    dev.Bottom += 1;
    obj->SetBoundsRect(dev);
}

// The list is cached in stacking order, bottom first, and refilled in place after a child is
// inserted, removed or reordered. Code that may change the children while looping should work on a
// copy, as SelectAll does through GetObjects.
const std::vector<TDrawObject*>& TDrawSite::DrawObjects()
{
    if (!FDrawObjectsValid) {
        FDrawObjects.clear();
        for (int i = 0; i < ControlCount(); ++i)
            if (auto* obj = dynamic_cast<TDrawObject*>(Controls(i)))
                FDrawObjects.push_back(obj);
        FDrawObjectsValid = true;
    }
    return FDrawObjects;
}

void TDrawSite::GetObjects(TDOList& list, bool selectedOnly)
{
    const std::vector<TDrawObject*>& objects = DrawObjects();
    // Fills the list from the top down, so callers that want stacking order from the bottom walk
    // it backwards.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (!selectedOnly || (*it)->Selected())
            list.Add(*it);
}

TDrawObject* TDrawSite::FindObjectAt(const vcl::TPoint& logPoint)
{
    const std::vector<TDrawObject*>& objects = DrawObjects();
    // Searches from the top, so the uppermost of overlapping objects is found.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->HitTest(logPoint))
            return *it;
    return nullptr;
}

void TDrawSite::SelectAll(bool value)
{
    TDOList objects;
    // To deselect, only the selected objects are fetched, which spares the others a needless
    // broadcast. To select, all are fetched, and unselectable ones refuse by themselves.
    GetObjects(objects, !value);
    for (int i = objects.Count() - 1; i >= 0; --i)
        objects.GetItem(i)->SetSelected(value);
}

void TDrawSite::SelectInRect(const vcl::TRect& devRect)
{
    TDOList objects;
    GetObjects(objects, false);
    for (int i = objects.Count() - 1; i >= 0; --i) {
        TDrawObject* obj = objects.GetItem(i);
        const vcl::TRect r = obj->BoundsRect();
        // Only objects lying wholly inside, shared edges included, are added, and nothing is
        // deselected. With a rectangle from 10 to 50, an object from 10 to 50 is taken and one
        // from 10 to 51 is not.
        if (r.Left >= devRect.Left && r.Top >= devRect.Top && r.Right <= devRect.Right && r.Bottom <= devRect.Bottom)
            obj->SetSelected(true);
    }
}

void TDrawSite::UpdatePivots()
{
    // While the mouse is captured nothing is rebuilt and the flag stays set, so a later call does
    // the work.
    if (!FPivotsDirty || MouseCapture() || CaptureControl())
        return;
    FreePivots();
    TDOList selected;
    GetObjects(selected, true);
    for (int i = selected.Count() - 1; i >= 0; --i)
        selected.GetItem(i)->CreatePivots();
    // With several objects selected a drag on a handle moves them all, as ObjectMouseDown passes
    // -1 then, so the handles lose their own cursors.
    if (selected.Count() > 1) {
        for (int i = 0; i < ControlCount(); ++i)
            if (auto* pivot = dynamic_cast<TPivot*>(Controls(i)))
                pivot->SetCursor(vcl::crDefault);
    }
    // Cleared last, because FreePivots sets it again whenever it has freed something.
    FPivotsDirty = false;
}

void TDrawSite::FreePivots()
{
    bool freed = false;
    for (int i = ControlCount() - 1; i >= 0; --i) {
        // Deleting one pivot may take other children along, so the index is checked against the
        // current count.
        if (i >= ControlCount())
            continue;
        if (auto* pivot = dynamic_cast<TPivot*>(Controls(i))) {
            delete pivot;
            freed = true;
        }
    }
    if (freed) {
        Repaint();
        FPivotsDirty = true;
    }
}

bool TDrawSite::HidePivots()
{
    bool hid = false;
    // The handles are only hidden and remain children until FreePivots. The result lets callers
    // repaint only when something has disappeared.
    for (int i = 0; i < ControlCount(); ++i) {
        auto* pivot = dynamic_cast<TPivot*>(Controls(i));
        if (pivot && pivot->Visible()) {
            pivot->SetVisible(false);
            hid = true;
        }
    }
    if (hid)
        FPivotsDirty = true;
    return hid;
}

void TDrawSite::PlacePivot(TPivot* pivot, const vcl::TPoint& logPoint)
{
    const vcl::TPoint p = LogToDev(logPoint);
    // Centres the handle on the point: at size 7 and x 100 it starts at 97 and its middle pixel is
    // 100.
    const int half = pivot->Size() / 2;
    pivot->SetBounds(p.X - half, p.Y - half, pivot->Size(), pivot->Size());
    pivot->SetParent(this);
}

void TDrawSite::Rescale()
{
    // During loading the size and scale arrive piece by piece, and Loaded rescales once at the
    // end. During a copy the scale is only borrowed, so the site must keep its size.
    if (ComponentState().Contains(vcl::TComponentStateFlag::csLoading) || PaintingCopy())
        return;
    const vcl::TRect r = LogRectToDev(vcl::TRect{0, 0, FLogWidth, FLogHeight});
    resize(std::max(r.Right, 0), std::max(r.Bottom, 0));
    const bool hidden = HidePivots();
    for (TDrawObject* obj : DrawObjects())
        UpdateObjectBounds(obj);
    InvalidateContent();
    // Handles are rebuilt at the new scale only if some were showing before.
    if (hidden)
        UpdatePivots();
    if (OnScalerChanged)
        OnScalerChanged(this);
}

void TDrawSite::Loaded()
{
    // Has to come first: it ends the loading state, in which Rescale would return at once.
    inherited::Loaded();
    if (FLogWidth != 0 || FLogHeight != 0) {
        Rescale();
    } else {
        // Without any stored logical size, it is derived from the control's present size. The
        // fields are written directly, so no rescale follows.
        const vcl::TPoint size = DevToLog(vcl::TPoint{Width(), Height()});
        FLogWidth = size.X;
        FLogHeight = size.Y;
    }
    // Set directly, so that loading does not fire OnModifyChanged.
    FModified = false;
}

void TDrawSite::GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent*)
{
    for (int i = 0; i < ControlCount(); ++i) {
        vcl::TControl* control = Controls(i);
        // Children with another owner are left to that owner and not reported here.
        if (control->Owner() == this)
            proc(control);
    }
}

void TDrawSite::SetChildOrder(vcl::TControl* control, int index)
{
    inherited::SetChildOrder(control, index);
    FDrawObjectsValid = false;
}

void TDrawSite::InsertControl(vcl::TControl* control)
{
    FDrawObjectsValid = false;
    inherited::InsertControl(control);
    if (auto* obj = dynamic_cast<TDrawObject*>(control)) {
        // From here on the object's broadcasts reach HandleBroadcast, which passes them to the
        // site's own listeners.
        FListener->Attach(&obj->ChangeNotify());
        FPivotsDirty = true;
    }
}

void TDrawSite::RemoveControl(vcl::TControl* control)
{
    FDrawObjectsValid = false;
    inherited::RemoveControl(control);
    auto* obj = dynamic_cast<TDrawObject*>(control);
    if (!obj)
        return;
    FListener->Detach(&obj->ChangeNotify());
    FPivotsDirty = true;
    // A handler may delete the object between press and release; Click must not find a dangling
    // pointer then.
    if (FClickedObject == obj)
        FClickedObject = nullptr;
    // The object still counts itself as selected and the site no longer listens to it, so the site
    // announces the lost selection in its name.
    if (obj->Selected())
        FBroadcaster->Broadcast(obj, NID_SelectionChanged);
}

void TDrawSite::HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    if (id == NID_SelectionChanged || id == NID_MovableChanged)
        FPivotsDirty = true;
    // Passed on with the original sender, so that a listener of the site learns which object it
    // was.
    FBroadcaster->Broadcast(sender, id);
}

void TDrawSite::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    canvas.SetPen(&FPen);
    canvas.Brush()->SetColor(Color());
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    // A copy gets no background, and neither does a site coloured clNone.
    if (!PaintingCopy() && Color() != vcl::clNone)
        canvas.FillRect(ClientRect());
    if (OnPaint) {
        const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, true);
        FScaler.ApplyTo(canvas);
        OnPaint(this);
    }
}

void TDrawSite::PaintOverlay()
{
    {
        // The block confines what DoPaintAfter does to the canvas, so the ghosts are painted after
        // the saved state is given up.
        const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(*Canvas(), true);
        DoPaintAfter();
    }
    if (GhostList)
        GhostList->PaintGhosts(this);
}

void TDrawSite::DoPaintAfter()
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    if (OnPaintAfter) {
        FScaler.ApplyTo(canvas);
        OnPaintAfter(this);
    }
    if (FBorder) {
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        // A GDI pen of width 0 is one pixel wide under any mapping.
        canvas.Pen()->SetWidth(0);
        canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
        canvas.Pen()->SetColor(vcl::clBlack);
        canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
        // The scaler's mapping may still be in force from OnPaintAfter, while the frame is given
        // in pixels.
        vcl::SetMapMode(canvas.Handle(), vcl::MM_TEXT);
        canvas.Rectangle(0, 0, Width(), Height());
    }
}

void TDrawSite::DoDrawToProgress(int index)
{
    if (OnDrawToProgress)
        OnDrawToProgress(this, index);
}

void TDrawSite::DrawObjectTo(TDrawObject* obj)
{
    obj->DrawTo(*FDrawTarget);
}

void TDrawSite::DrawTo(vcl::TCanvas& canvas, const vcl::TPoint& origin, int scale)
{
    const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, true);
    std::unique_ptr<vcl::TCanvas> printerCanvas;
    vcl::TCanvas* target = &canvas;
    if (IsPrinterCanvas(canvas)) {
        printerCanvas = std::make_unique<vcl::TCanvas>();
        // A second canvas over the same DC; it only borrows the handle, which the guard below
        // takes back before this canvas is destroyed.
        printerCanvas->SetHandle(canvas.Handle());
        target = printerCanvas.get();
    }
    FDrawTarget = target;
    CopyCanvasAttributes(*target, *Canvas());
    SetControlState(ControlState() + vcl::TControlState{vcl::TControlStateFlag::csPaintCopy});
    // The scale goes back while the site still paints a copy, so that it rescales nothing.
    const vcl::TScopeExit restore([this, &printerCanvas, savedScale = FScaler.Scale()] {
        FDrawTarget = nullptr;
        FScaler.SetScale(savedScale);
        SetControlState(ControlState() - vcl::TControlState{vcl::TControlStateFlag::csPaintCopy});
        if (printerCanvas)
            printerCanvas->SetHandle(nullptr);
    });
    // A window origin moved by -30 shifts the output by +30, so the site's corner lands on the
    // given origin. Done before the scaler changes the units.
    vcl::OffsetWindowOrgEx(target->Handle(), -origin.X, -origin.Y, nullptr);
    FScaler.SetScale(scale);
    FScaler.ApplyTo(*target);
    if (OnPaint)
        OnPaint(this);
    // The list may change while objects draw (a progress handler may remove one).
    std::vector<vcl::TControl*> children;
    for (int i = 0; i < ControlCount(); ++i)
        children.push_back(Controls(i));
    for (size_t i = 0; i < children.size(); ++i) {
        // The stored pointer is only compared until it is known to be a child still; a child
        // removed meanwhile is skipped and reports no progress.
        if (IndexOfControl(children[i]) < 0)
            continue;
        auto* obj = dynamic_cast<TDrawObject*>(children[i]);
        if (obj && obj->Visible())
            DrawObjectTo(obj);
        // The index counts all children, not just the draw objects, so it also advances for pivots
        // and hidden objects.
        DoDrawToProgress(static_cast<int>(i));
    }
    DoPaintAfter();
}

bool TDrawSite::HasGhosts() const
{
    return GhostList && GhostList->Count() > 0;
}

void TDrawSite::ObjectMouseDown(TDrawObject* obj, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y,
                                int pivotIndex)
{
    if (shift.Contains(TShiftStateFlag::ssDouble))
        return;
    // An unselected object replaces the selection, or joins it with Shift. A selected one pressed
    // with Shift is deselected only in Click, since the press may turn out to be the start of a
    // drag of the whole selection.
    if (!obj->Selected()) {
        if (!shift.Contains(TShiftStateFlag::ssShift))
            SelectAll(false);
        obj->SetSelected(true);
    } else if (shift.Contains(TShiftStateFlag::ssShift)) {
        FToggleOnClick = true;
    }
    // Other buttons stop here after selecting. Going on to MouseDown would deselect everything.
    if (button != vcl::TMouseButton::mbLeft)
        return;
    FClickedObject = obj;
    // The press happened on a child; the capture brings the moves and the release to the site.
    SetMouseCapture(true);
    SetControlState(ControlState() + vcl::TControlState{vcl::TControlStateFlag::csClicked});
    if (GhostList && !GhostList->Active()) {
        TDOList selected;
        GetObjects(selected, true);
        // A handle index makes sense only for a single object. With three selected, a press on
        // handle 2 becomes -1 and each movable one gets a ghost for its body.
        const int index = selected.Count() == 1 ? pivotIndex : -1;
        for (int i = selected.Count() - 1; i >= 0; --i) {
            TDrawObject* each = selected.GetItem(i);
            if (each->Movable())
                each->CreateGhost(index);
        }
    }
    MouseDown(button, shift, x, y);
}

void TDrawSite::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    NoteInputShiftState(shift);
    setFocus();
    if (button != vcl::TMouseButton::mbLeft) {
        SelectAll(false);
    } else if (GhostList) {
        const vcl::TPoint p = DevToLog(vcl::TPoint{x, y});
        // Ghosts already present come from ObjectMouseDown. Without them the press hit the bare
        // site or an object that made none; bare ground or an unselectable object then starts a
        // selection frame, keeping the selection if Shift is held.
        if (!HasGhosts()) {
            TDrawObject* found = FindObjectAt(p);
            if (!found || !found->Selectable()) {
                if (!shift.Contains(TShiftStateFlag::ssShift))
                    SelectAll(false);
                GhostList->Add(new TSelectGhost());
            }
        }
        if (HasGhosts()) {
            // Repainted at once, so that the handles are off the screen before the drag begins.
            if (HidePivots())
                Repaint();
            GhostList->OnClear = [this] { GhostsCleared(); };
            GhostList->BeginDrag(this, GetLogClientRect(), p, shift);
        } else {
            UpdatePivots();
        }
    }
    inherited::MouseDown(button, shift, x, y);
}

void TDrawSite::MouseMove(vcl::TShiftState shift, int x, int y)
{
    NoteInputShiftState(shift);
    if (HasGhosts() && GhostList->Site() == this) {
        AutoScrollDuringDrag(x, y);
        GhostList->DragTo(shift, DevToLog(vcl::TPoint{x, y}));
    }
    inherited::MouseMove(shift, x, y);
}

void TDrawSite::Click()
{
    // Both values are taken before any handler runs, and the toggle is used up by this click. A
    // Shift click deselects the object only if no drag has moved.
    TDrawObject* clicked = FClickedObject;
    const bool toggle = FToggleOnClick;
    FToggleOnClick = false;
    if (clicked) {
        const bool moved = GhostList && GhostList->Moved();
        if (!moved && toggle)
            clicked->SetSelected(false);
        clicked->Click();
    } else {
        inherited::Click();
    }
}

void TDrawSite::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    NoteInputShiftState(shift);
    if (button != vcl::TMouseButton::mbLeft) {
        inherited::MouseUp(button, shift, x, y);
        return;
    }
    // Noted at the start, because the ghosts may be gone once EndDrag has run.
    const bool hadGhosts = HasGhosts() && GhostList->Site() == this;
    // Runs at the very end, also after an exception: the clicked object must stay known while the
    // release is handled, and the handles are rebuilt from the final geometry.
    const vcl::TScopeExit finish([this, hadGhosts] {
        if (hadGhosts)
            UpdatePivots();
        FClickedObject = nullptr;
    });
    if (hadGhosts) {
        // Brings the ghosts to the release point first, as the last move may have been elsewhere.
        GhostList->DragTo(shift, DevToLog(vcl::TPoint{x, y}));
        GhostList->EndDrag();
    }
    inherited::MouseUp(button, shift, x, y);
}

void TDrawSite::UpdateGhostsForKeys(vcl::TShiftState shift)
{
    if (!GhostList || !GhostList->Active() || GhostList->Site() != this)
        return;
    // A key event carries no mouse position, so the cursor is asked. Pressing or releasing Shift
    // can thus reshape a ghost while the mouse rests.
    const QPoint p = mapFromGlobal(QCursor::pos());
    GhostList->DragTo(shift, DevToLog(vcl::TPoint{p.x(), p.y()}));
}

void TDrawSite::KeyDown(int& key, vcl::TShiftState shift)
{
    NoteInputShiftState(shift);
    UpdateGhostsForKeys(shift);
    inherited::KeyDown(key, shift);
}

void TDrawSite::KeyUp(int& key, vcl::TShiftState shift)
{
    NoteInputShiftState(shift);
    UpdateGhostsForKeys(shift);
    inherited::KeyUp(key, shift);
}

void TDrawSite::CancelMode()
{
    if (GhostList && GhostList->Active() && GhostList->Site() == this)
        GhostList->CancelDrag();
}

void TDrawSite::GhostsCleared()
{
    // The hook belongs to one drag; once removed, a later clearing of the shared list no longer
    // calls this site.
    if (GhostList)
        GhostList->OnClear = nullptr;
    if (OnClearGhost)
        OnClearGhost(this);
}

void TDrawSite::AutoScrollDuringDrag(int x, int y)
{
    QWidget* viewport = parentWidget();
    auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    // Scrolling applies only when the site lies directly in the viewport of a scroll area.
    if (!area || area->viewport() != viewport)
        return;
    // Here pos is the site's offset in the viewport, negative once scrolled, and p the pointer in
    // site pixels. With pos -100, a viewport of 300 and a site of 1000, pixels 100 to 400 show: p
    // 90 steps back, p 410 steps on, p 250 stays. At pos -700 the end is reached and nothing steps
    // on.
    auto step = [](int pos, int p, int clientSize, int size, const QScrollBar* bar) {
        if (pos < 0 && p < -pos)
            return -bar->singleStep();
        if (clientSize < pos + p && clientSize < pos + size)
            return bar->singleStep();
        return 0;
    };
    QScrollBar* vertical = area->verticalScrollBar();
    QScrollBar* horizontal = area->horizontalScrollBar();
    const int dy = step(Top(), y, viewport->height(), Height(), vertical);
    const int dx = step(Left(), x, viewport->width(), Width(), horizontal);
    if (dx == 0 && dy == 0)
        return;
    // The scroll and the repaint lie between two DrawAll calls, which have to stay paired around
    // them.
    GhostList->DrawAll();
    vertical->setValue(vertical->value() + dy);
    horizontal->setValue(horizontal->value() + dx);
    Repaint();
    GhostList->DrawAll();
}
