/*
 * Gives every object on a draw site its common behaviour: streamed properties, selection and
 * change announcements, stacking within layer groups, and painting. Changes pass through the
 * change notifier, whose OnChange leads back to DoModify and so marks the site modified, while
 * selection and movability go out as broadcasts the site listens to. Screen painting enters at
 * PaintWindow, which maps the canvas itself, and copying enters at DrawTo, which expects a mapped
 * canvas. Both end in PaintBlended, and FDrawCanvas tells Paint which canvas is meant.
 */
#include "document/draw/UDrawObject.h"

#include "document/draw/UDrawSite.h"
#include "imaging/UCanvas.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Mapping.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"

#include <QDebug>
#include <QMetaObject>
#include <QScopeGuard>

const vcl::TClassInfo& TDrawObject::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TDrawObject>, QStringLiteral("TDrawObject"), [](auto& p) {
        // Each of the four bounds goes through SetBounds with the other three kept. They are not
        // stored, because the site derives them from the logical geometry in UpdateObjectBounds.
        p.Integer(QStringLiteral("Left"), &TDrawObject::Left,
                  [](TDrawObject& o, int v) { o.SetBounds(v, o.Top(), o.Width(), o.Height()); })
            .Stored(false);
        p.Integer(QStringLiteral("Top"), &TDrawObject::Top,
                  [](TDrawObject& o, int v) { o.SetBounds(o.Left(), v, o.Width(), o.Height()); })
            .Stored(false);
        p.Integer(QStringLiteral("Width"), &TDrawObject::Width,
                  [](TDrawObject& o, int v) { o.SetBounds(o.Left(), o.Top(), v, o.Height()); })
            .Stored(false);
        p.Integer(QStringLiteral("Height"), &TDrawObject::Height,
                  [](TDrawObject& o, int v) { o.SetBounds(o.Left(), o.Top(), o.Width(), v); })
            .Stored(false);
        p.Boolean(QStringLiteral("Border"), &TDrawObject::Border, &TDrawObject::SetBorder);
        p.template Component<vcl::TPopupMenu>(QStringLiteral("PopupMenu"), &TDrawObject::PopupMenu,
                                              &TDrawObject::SetPopupMenu);
        // The defaults of Movable and Selectable must agree with the field initialisers in the
        // class, which are both true.
        p.Boolean(QStringLiteral("Movable"), &TDrawObject::Movable, &TDrawObject::SetMovable).Default(1);
        p.Boolean(QStringLiteral("Selectable"), &TDrawObject::Selectable, &TDrawObject::SetSelectable).Default(1);
        p.Integer(QStringLiteral("LayerGroup"), &TDrawObject::LayerGroup, &TDrawObject::SetLayerGroup);
        p.Event(QStringLiteral("OnModify"), &TDrawObject::OnModify);
        p.template Object<vcl::TStrings>(QStringLiteral("Appendix"), &TDrawObject::GetAppendix,
                                         &TDrawObject::SetAppendix);
    });
    return info;
}

TDrawObject::TDrawObject(vcl::TComponent* owner)
    : vcl::TControl(owner),
      FListener(std::make_unique<TListener>(
          [this](vcl::TObject* sender, const vcl::TGUID& id) { HandleBroadcast(sender, id); })),
      FChangeNotify(std::make_unique<TChangeNotify>(this))
{
    FChangeNotify->OnChange = [this](vcl::TObject*) { DoModify(); };
    // A change of the list is a change of the object, announced like any other, so that
    // listeners (undo steps among them) see it and an assignment announces it once.
    FAppendix.OnChange = [this](vcl::TObject*) { NotifyChange(); };
}

// Leaving the site comes first because its RemoveControl still uses the change notifier, to detach
// from it, and Selected, to announce the lost selection.
TDrawObject::~TDrawObject()
{
    // The site forgets the object (and announces a lost selection) while it is whole.
    SetParent(nullptr);
    // FAppendix is destroyed only after this body, so its callback into NotifyChange has to go
    // before the notifier it would call.
    FAppendix.OnChange = nullptr;
    FListener.reset();
    FChangeNotify->OnChange = nullptr;
    FChangeNotify.reset();
}

vcl::HRESULT TDrawObject::QueryInterface(const vcl::TGUID& iid, void** out)
{
    if (out == nullptr)
        return vcl::E_POINTER;
    if (GetInterface(iid, out))
        return vcl::S_OK;
    *out = nullptr;
    return vcl::E_NOINTERFACE;
}

bool TDrawObject::GetInterface(const vcl::TGUID& iid, void** out)
{
    // The object answers IUnknown itself, before the notifier is asked, so a query for identity
    // yields the object and not its notifier.
    return vcl::AnswerInterfaces<vcl::IUnknown>(this, iid, out)
        || vcl::AnswerInterfaces<IBroadcaster>(FChangeNotify.get(), iid, out)
        || inherited::GetInterface(iid, out);
}

void TDrawObject::Assign(const vcl::TPersistent* source)
{
    FChangeNotify->BeginUpdate();
    // Ends the update on an exception as well; otherwise the notifier would stay in its update
    // state.
    const vcl::TScopeExit endUpdate([this] { FChangeNotify->EndUpdate(); });
    inherited::Assign(source);
}

// Movable, Selectable and LayerGroup are not copied. The selection goes through the target's
// SetSelected, so a target that is not selectable refuses it and a target on a site has it
// announced.
void TDrawObject::AssignTo(vcl::TPersistent* dest) const
{
    auto* target = dynamic_cast<TDrawObject*>(dest);
    if (!target) {
        inherited::AssignTo(dest);
        return;
    }
    target->SetBorder(FBorder);
    target->SetSelected(FSelected);
    target->SetAppendix(&FAppendix);
}

void TDrawObject::SetBorder(bool value)
{
    if (value == FBorder)
        return;
    FBorder = value;
    // Only a repaint is requested here: the border does not go through the change notifier, so
    // setting it does not mark the site modified.
    Invalidate();
}

void TDrawObject::SetMovable(bool value)
{
    if (value == FMovable)
        return;
    FMovable = value;
    FChangeNotify->Broadcast(this, NID_MovableChanged);
}

void TDrawObject::SetSelectable(bool value)
{
    if (value == FSelectable)
        return;
    FSelectable = value;
    // SetSelected refuses only true on an unselectable object, so this call passes although
    // FSelectable is already false, and listeners hear of the lost selection.
    if (!value && FSelected)
        SetSelected(false);
}

void TDrawObject::SetSelected(bool value)
{
    if (value && !FSelectable)
        return;
    FSelected = value;
    // The site marks its pivots dirty on this broadcast, so even a repeated call with the same
    // value has the handles rebuilt at the next UpdatePivots.
    FChangeNotify->Broadcast(this, NID_SelectionChanged);
}

void TDrawObject::SetAppendix(const vcl::TStrings* value)
{
    // Null leaves the list as it is rather than emptying it. Skipping equal lists keeps OnChange,
    // and with it a change notification, from firing for nothing.
    if (value == nullptr || FAppendix.Equals(*value))
        return;
    FAppendix.Assign(value);
}

TDrawSite* TDrawObject::Site() const
{
    return dynamic_cast<TDrawSite*>(Parent());
}

void TDrawObject::UpdateBounds()
{
    if (TDrawSite* site = Site())
        site->UpdateObjectBounds(this);
}

vcl::TCanvas* TDrawObject::GetDrawCanvas()
{
    return FDrawCanvas ? FDrawCanvas : Canvas();
}

void TDrawObject::SetupMapping(vcl::TCanvas& canvas, int dpi)
{
    // Left and Top are pixels and the offset is taken in the units of the mapping in force, so it
    // comes before the scaler changes them. With Left at 40, site pixel 40 falls on pixel 0 of the
    // control. Off a site only the offset is applied.
    vcl::OffsetWindowOrgEx(canvas.Handle(), Left(), Top(), nullptr);
    if (TDrawSite* site = Site())
        site->Scaler()->ApplyTo(canvas, dpi);
}

namespace {

// The positions of the draw objects among the children of Site, bottom first.
std::vector<int> DrawObjectIndexes(const vcl::TCustomControl& site)
{
    std::vector<int> indexes;
    for (int i = 0; i < site.ControlCount(); ++i)
        if (dynamic_cast<TDrawObject*>(site.Controls(i)))
            indexes.push_back(i);
    return indexes;
}

} // namespace

// Moves the object just below the first draw object of a higher layer group. This relies on the
// groups lying in ascending order from bottom to top. An object already in place is left alone and
// announces nothing.
void TDrawObject::BringToFrontInLayer()
{
    vcl::TCustomControl* parent = Parent();
    if (!parent) {
        BringToFront();
        return;
    }
    const int current = parent->IndexOfControl(this);
    const std::vector<int> objects = DrawObjectIndexes(*parent);
    // The list holds at least this object, so back() is valid. With no higher group above, the
    // place of the topmost draw object is taken, which leaves other controls such as pivots above
    // it.
    int target = objects.back();
    for (int index : objects) {
        if (static_cast<TDrawObject*>(parent->Controls(index))->LayerGroup() > FLayerGroup) {
            // The object leaves its old place before it is inserted, so an index above it drops by
            // one. With groups 0, 0, 1 the object at 0 goes to 2 - 1 = 1; an object of group 0
            // standing at 3 goes to 2 itself.
            target = current < index ? index - 1 : index;
            break;
        }
    }
    if (target == current)
        return;
    parent->SetChildOrder(this, target);
    NotifyChange();
}

void TDrawObject::SendToBackInLayer()
{
    vcl::TCustomControl* parent = Parent();
    if (!parent) {
        SendToBack();
        return;
    }
    const int current = parent->IndexOfControl(this);
    const std::vector<int> objects = DrawObjectIndexes(*parent);
    // Stays 0, below every other child, when no draw object of a lower group exists.
    int target = 0;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (static_cast<TDrawObject*>(parent->Controls(*it))->LayerGroup() < FLayerGroup) {
            // The mirror case: the object goes right above the topmost lower group. With groups 0,
            // 1, 1 the object at 2 goes to 0 + 1 = 1. Were it below the found one, that one would
            // slip down by its removal, so the found index itself is the place above.
            target = current < *it ? *it : *it + 1;
            break;
        }
    }
    if (target == current)
        return;
    parent->SetChildOrder(this, target);
    NotifyChange();
}

void TDrawObject::DoModify()
{
    // The site is flagged first, so a handler of OnModify already finds it modified.
    if (TDrawSite* site = Site())
        site->SetModified(true);
    if (OnModify)
        OnModify(this);
}

bool TDrawObject::NeedsBlend()
{
    const vcl::TIntf<IDOBlend> blend = GetCapability<IDOBlend>(this);
    // A ratio of 100 without shade is ordinary painting; a ratio of 100 with shade still needs the
    // blend pass.
    return blend && (blend->GetBlendRatio() != 100 || blend->GetBlendShade());
}

void TDrawObject::HandleBroadcast(vcl::TObject*, const vcl::TGUID&) {}

void TDrawObject::NotifyChange()
{
    FChangeNotify->Changed();
}

void TDrawObject::DrawTo(vcl::TCanvas& canvas)
{
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    vcl::HDC dc = canvas.Handle();
    // RectVisible takes logical units, which the canvas is already mapped to. An object wholly
    // outside the clip region, for instance off the current print band, costs nothing more.
    if (!vcl::RectVisible(dc, bounds))
        return;
    // Held for the whole call, since the attributes and the clip region of the caller's canvas are
    // changed below.
    const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, true);
    FDrawCanvas = &canvas;
    CopyCanvasAttributes(canvas, *Canvas());
    SetControlState(ControlState() + vcl::TControlState{vcl::TControlStateFlag::csPaintCopy});
    const auto restore = qScopeGuard([this] {
        SetControlState(ControlState() - vcl::TControlState{vcl::TControlStateFlag::csPaintCopy});
        FDrawCanvas = nullptr;
    });
    vcl::IntersectClipRect(dc, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
    PaintBlended();
}

void TDrawObject::ExcludeOpaqueAbove(vcl::HDC dc)
{
    vcl::TCustomControl* parent = Parent();
    // Draw objects are seldom opaque: most paints end here without a walk of the siblings.
    if (!parent || parent->OpaqueControlCount() == 0)
        return;
    const vcl::TRect own = BoundsRect();
    const int self = parent->IndexOfControl(this);
    // A higher index lies further up, so only the siblings after this object can cover it.
    for (int i = parent->ControlCount() - 1; i > self; --i) {
        const vcl::TControl* above = parent->Controls(i);
        if (!above->IsOpaque() || !above->Visible())
            continue;
        // The clip is already confined to this object, so a rectangle off it changes nothing.
        vcl::TRect r;
        if (!vcl::IntersectRect(r, above->BoundsRect(), own))
            continue;
        // The overlap is in parent coordinates and the DC starts at the object's corner. For an
        // object at Left 100, an overlap from 120 to 150 is cut out as 20 to 50. This needs pixel
        // units, so it must run before SetupMapping.
        vcl::ExcludeClipRect(dc, r.Left - Left(), r.Top - Top(), r.Right - Left(), r.Bottom - Top());
    }
}

// Draws in pixels, since PaintWindow takes this branch without SetupMapping. Pen, brush and font
// are all set anew because a broken-off paint may have left them in any state.
void TDrawObject::PaintFailurePattern(vcl::TCanvas& canvas)
{
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    canvas.Pen()->SetColor(vcl::clRed);
    canvas.Brush()->SetColor(vcl::clRed);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsDiagCross);
    canvas.Rectangle(0, 0, Width(), Height());
    canvas.Font()->SetName(QStringLiteral("System"));
    canvas.Font()->SetSize(12);
    canvas.TextOut(1, 1, PaintFailedText);
}

void TDrawObject::PaintWindow(vcl::HDC dc)
{
    if (dc == nullptr)
        return;
    ExcludeOpaqueAbove(dc);
    vcl::TControlCanvas& canvas = static_cast<vcl::TControlCanvas&>(*Canvas());
    try {
        // Taken back before the failure is handled.
        const vcl::TLentCanvasHandle lent(canvas, dc);
        if (FPaintFailed) {
            PaintFailurePattern(canvas);
        } else {
            // Set before painting and cleared only after it succeeds, so an exception anywhere
            // between leaves it true. The next paint then shows the pattern instead of running the
            // failing code again.
            FPaintFailed = true;
            if (FBorder) {
                canvas.Pen()->SetWidth(1);
                canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
                canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
                canvas.Pen()->SetColor(vcl::clBlue);
                canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
                // The border is drawn before the mapping is set up, so that its rectangle is the
                // control's size in pixels.
                canvas.Rectangle(0, 0, Width(), Height());
            }
            SetupMapping(canvas);
            PaintBlended();
            FPaintFailed = false;
        }
    } catch (...) {
        // Requests the paint that will show the failure pattern.
        Invalidate();
        ReportPaintFailure(std::current_exception());
    }
}

void TDrawObject::ReportPaintFailure(std::exception_ptr failure)
{
    // The report may show a modal message, which must not run inside the paint event:
    // it goes to the application's report once the event loop is back, with this
    // object as sender while it still lies on the site.
    vcl::TCustomControl* site = Parent();
    // The site is the context object, so Qt drops the queued call if the site is destroyed first.
    // The object may be gone by then too; its pointer is only compared with the site's children,
    // and used as sender when found.
    QMetaObject::invokeMethod(
        site,
        [failure, site, self = this] {
            try {
                // Rethrown to make it the current exception again while HandleException runs, as
                // that call receives only the sender.
                std::rethrow_exception(failure);
            } catch (...) {
                vcl::TObject* sender = site->IndexOfControl(self) >= 0 ? self : nullptr;
                if (vcl::Application)
                    vcl::Application->HandleException(sender);
                else
                    qCritical("painting a draw object failed");
            }
        },
        Qt::QueuedConnection);
}

bool TDrawObject::HitTestClient(const vcl::TPoint& clientPoint)
{
    TDrawSite* site = Site();
    if (!site)
        return false;
    // Two steps: the client point becomes a pixel of the site, then a logical point, which is what
    // HitTest expects.
    return HitTest(site->DevToLog(ClientToParent(clientPoint)));
}

void TDrawObject::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    TDrawSite* site = Site();
    if (!site || shift.Contains(vcl::TShiftStateFlag::ssDouble))
        return;
    // The site continues the press as its own, with the mouse captured, so it needs the point in
    // its own client pixels.
    const vcl::TPoint p = ClientToParent(vcl::TPoint{x, y});
    site->ObjectMouseDown(this, button, shift, p.X, p.Y, -1);
}
