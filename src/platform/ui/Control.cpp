/*
 * Lets controls without a window live inside a Qt widget: TCustomControl is the QWidget, and it
 * paints the TControl children in its list, finds them under the mouse and passes mouse events on
 * to them. Painting runs from paintEvent to PaintContent, either directly, through a buffer filled
 * band by band, or into retained pixels of which only the damaged part is painted again; each
 * paint lends its device context to the canvas. The order of FControls is the stacking order, the
 * last on top. Drags are handed to TDragSession, and child widgets are laid out by Realign, which
 * can be held back.
 */
#include "platform/ui/Control.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/DibSection.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/PagePixels.h"
#include "platform/graphics/PixelFill.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/SavedDCState.h"
#include "platform/core/ScopeExit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RetainedContent.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/internal/DragSession.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cstdlib>

namespace vcl {

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier)
        shift.Include(TShiftStateFlag::ssShift);
    if (modifiers & Qt::AltModifier)
        shift.Include(TShiftStateFlag::ssAlt);
    if (modifiers & Qt::ControlModifier)
        shift.Include(TShiftStateFlag::ssCtrl);
    return shift;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift = ShiftStateOf(modifiers);
    if (buttons & Qt::LeftButton)
        shift.Include(TShiftStateFlag::ssLeft);
    if (buttons & Qt::RightButton)
        shift.Include(TShiftStateFlag::ssRight);
    if (buttons & Qt::MiddleButton)
        shift.Include(TShiftStateFlag::ssMiddle);
    return shift;
}

// Returns False and leaves Button unset for other buttons, so a caller must test the result before
// it reads Button.
bool MouseButtonOf(Qt::MouseButton qtButton, TMouseButton& button)
{
    switch (qtButton) {
    case Qt::LeftButton:
        button = TMouseButton::mbLeft;
        return true;
    case Qt::RightButton:
        button = TMouseButton::mbRight;
        return true;
    case Qt::MiddleButton:
        button = TMouseButton::mbMiddle;
        return true;
    default:
        return false;
    }
}

namespace {

// The bytes of a band of the double buffer's rows: well inside a core's second-level
// cache, and tall enough that most children lie in few bands.
int BandBytes = 512 * 1024;

// Sets the fourth byte of the 32-bit pixels in Rect. Drawing leaves it 0, which Qt
// would copy as transparency onto targets with an alpha channel.
void MakeRowsOpaque(TDibSection& pixels, const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        MakePixelsOpaque(reinterpret_cast<uint32_t*>(pixels.ScanLine(y)) + rect.left(), rect.width());
}

// Copies Area of Pixels to the image, Shift away, each pixel made opaque on the way.
void CopyOpaque(const TDibSection& pixels, const QRegion& area, QImage& image, const QPoint& shift)
{
    // Nothing is clipped here, so callers cut Area to the image first. With a shift of (30, 40),
    // pixel (0, 0) of the section lands at (30, 40) of the image.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* target = reinterpret_cast<uint32_t*>(bits + (y + shift.y()) * stride) + r.left() + shift.x();
            CopyPixelsOpaque(reinterpret_cast<const uint32_t*>(pixels.ScanLine(y)) + r.left(), target, r.width());
        }
    }
}


// The menu when it pops up by itself, else null.
TPopupMenu* AutoPopupMenu(TPopupMenu* menu)
{
    return menu && menu->AutoPopup() ? menu : nullptr;
}

// Makes Menu the pop-up menu that Field refers to, and Control hear of its end.
void ReferToPopupMenu(TComponent* control, TPopupMenu*& field, TPopupMenu* menu)
{
    field = menu;
    if (menu)
        menu->FreeNotification(control);
}

// Clears Field when the component removed is its menu.
void ForgetPopupMenu(TPopupMenu*& field, const TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove && component == field)
        field = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TControlCanvas, "TControlCanvas")

TControlCanvas::TControlCanvas() = default;

TControlCanvas::~TControlCanvas()
{
    // The handle may be FOwnDC's, and that member is destroyed before the base class, so the base
    // lets go of it now.
    SetHandle(nullptr);
}

void TControlCanvas::LendHandle(HDC dc)
{
    SetHandle(dc);
}

void TControlCanvas::CreateHandle()
{
    // The memory context is made on first use and kept for later calls.
    if (!FOwnDC)
        FOwnDC = TDeviceContext::CreateMemory(ScreenLogPixels(), ScreenLogPixels());
    SetHandle(FOwnDC.get());
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TControl, "TControl")

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl()
{
    // Leaving the parent takes this control out of its list and ends its mouse capture, so the
    // parent keeps no pointer to it.
    SetParent(nullptr);
}

void TControl::SetParent(TCustomControl* parent)
{
    if (parent == FParent)
        return;
    if (FParent) {
        // Has to come while FParent still names the old parent, or the area the control leaves
        // would not be painted again.
        Invalidate();
        TCustomControl* old = FParent;
        old->RemoveControl(this);
        // The parent counts its opaque children. The count moves with the control here, and
        // SetControlStyle corrects it when the style changes in place.
        if (IsOpaque())
            --old->FOpaqueControlCount;
        FParent = nullptr;
    }
    if (parent) {
        FParent = parent;
        parent->InsertControl(this);
        if (IsOpaque())
            ++parent->FOpaqueControlCount;
        Invalidate();
    }
    ParentChanged();
}

void TControl::SetControlStyle(TControlStyle style)
{
    const bool wasOpaque = IsOpaque();
    FControlStyle = style;
    // Only a real change counts: +1 when the control becomes opaque, -1 when it stops being so.
    if (FParent && wasOpaque != IsOpaque())
        FParent->FOpaqueControlCount += IsOpaque() ? 1 : -1;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    const TRect bounds{left, top, left + width, top + height};
    if (bounds == FBounds)
        return;
    // Both areas need painting: the old one to uncover what lay beneath, the new one to show the
    // control. Invalidate reads FBounds, hence one call on each side of the assignment.
    Invalidate();
    FBounds = bounds;
    Invalidate();
}

void TControl::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    VisibleChanging(visible);
    // Invalidate does nothing for a hidden control, so just one of the two calls takes effect:
    // this one when hiding, the one after the assignment when showing.
    Invalidate();
    FVisible = visible;
    Invalidate();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    Invalidate();
}

void TControl::SetCursor(TCursor cursor)
{
    // Only stored: the host reads it in UpdateCursorAt, so the pointer follows at the next mouse
    // move.
    FCursor = cursor;
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    ReferToPopupMenu(this, FPopupMenu, menu);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    inherited::Notification(component, operation);
    ForgetPopupMenu(FPopupMenu, component, operation);
}

bool TControl::MouseCapture() const
{
    return FParent && FParent->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool capture)
{
    // A control that does not hold the capture cannot release it, so a sibling's capture stays
    // untouched.
    if (!FParent || capture == MouseCapture())
        return;
    FParent->SetCaptureControl(capture ? this : nullptr);
}

void TControl::Invalidate()
{
    if (FParent && FVisible)
        FParent->InvalidateRect(FBounds);
}

void TControl::Repaint()
{
    // Only the control's own area: the rest of the parent paints when its turn comes.
    if (FParent && FVisible)
        FParent->RepaintRect(FBounds);
}

void TControl::BringToFront()
{
    // The last place in the list is painted last and asked first by ControlAtPos; place 0 is the
    // bottom.
    if (FParent)
        FParent->SetChildOrder(this, FParent->ControlCount() - 1);
}

void TControl::SendToBack()
{
    if (FParent)
        FParent->SetChildOrder(this, 0);
}

TComponent* TControl::GetParentComponent() const
{
    return FParent;
}

void TControl::SetParentComponent(TComponent* parent)
{
    // A parent that is no TCustomControl becomes null in the cast and leaves the control without a
    // parent.
    SetParent(dynamic_cast<TCustomControl*>(parent));
}

void TControl::PaintWindow(HDC dc)
{
    // PaintControl has already moved the origin to the control's top left and set the clip, so
    // Paint draws from (0, 0).
    const TLentCanvasHandle lent(FCanvas, dc);
    Paint();
}

// The whole rectangle counts as hit; an override that answers False lets the mouse through to what
// lies below.
bool TControl::HitTestClient(const TPoint&)
{
    return true;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TCustomControl, "TCustomControl")

TCustomControl::TCustomControl(TComponent* owner)
    : QWidget(nullptr), TComponent(owner), FConstraints(std::make_unique<TSizeConstraints>())
{
    FConstraints->OnChange = [this](TObject*) { FConstraints->ApplyTo(*this); };
    // Without tracking, Qt reports moves only while a button is down, and the cursor and MouseMove
    // would not follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not erase the background, so painting has to cover the whole update region
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
}

TCustomControl::~TCustomControl()
{
    // Owned components go first. The loop after this ends because each SetParent(nullptr) takes
    // its control off the list through RemoveControl.
    DestroyComponents();
    // Children owned elsewhere leave the host now.
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
}

int TCustomControl::IndexOfControl(const TControl* control) const
{
    // Compares addresses and never looks into the control, so callers can ask whether a child is
    // still there after a handler may have deleted it.
    const auto it = std::find(FControls.begin(), FControls.end(), control);
    return it == FControls.end() ? -1 : static_cast<int>(it - FControls.begin());
}

void TCustomControl::SetChildOrder(TControl* control, int index)
{
    const int current = IndexOfControl(control);
    if (current < 0)
        return;
    index = std::clamp(index, 0, ControlCount() - 1);
    if (index == current)
        return;
    // Index is the place after the move: in A, B, C, moving A to 2 first leaves B, C and then
    // gives B, C, A.
    FControls.erase(FControls.begin() + current);
    FControls.insert(FControls.begin() + index, control);
    control->Invalidate();
}

TControl* TCustomControl::ControlAtPos(const TPoint& p) const
{
    // Runs from the top of the stack down. A hidden or disabled control is passed over, so the one
    // below it, or the host, gets the mouse.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* control = *it;
        if (control->Visible() && control->Enabled() && PtInRect(control->BoundsRect(), p)
            && control->HitTestClient(control->ParentToClient(p)))
            return control;
    }
    return nullptr;
}

void TCustomControl::SetCaptureControl(TControl* control)
{
    // The capture of a child and that of the host exclude each other: taking one clears the other,
    // while giving one up leaves the other as it is.
    FCaptureControl = control;
    if (control)
        FMouseCapture = false;
}

void TCustomControl::SetMouseCapture(bool capture)
{
    FMouseCapture = capture;
    if (capture)
        FCaptureControl = nullptr;
}

void TCustomControl::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    // A plain update would copy retained pixels out again in the old colour.
    InvalidateContent();
}

void TCustomControl::SetCursor(TCursor cursor)
{
    FCursor = cursor;
    setCursor(ScreenCursor(cursor));
}

void TCustomControl::SetPopupMenu(TPopupMenu* menu)
{
    ReferToPopupMenu(this, FPopupMenu, menu);
}

void TCustomControl::Notification(TComponent* component, TOperation operation)
{
    inherited::Notification(component, operation);
    ForgetPopupMenu(FPopupMenu, component, operation);
}

void TCustomControl::InvalidateRect(const TRect& rect)
{
    if (IsRectEmpty(rect))
        return;
    // The retained pixels have to be marked as well, or the update would only show their old
    // content again.
    if (FRetained)
        FRetained->Damage(ToQRect(rect));
    update(ToQRect(rect));
}

void TCustomControl::Repaint()
{
    repaint();
}

void TCustomControl::RepaintRect(const TRect& rect)
{
    if (IsRectEmpty(rect))
        return;
    // The damage is recorded before repaint, which paints at once and would otherwise find nothing
    // to renew in the retained pixels.
    InvalidateRect(rect);
    repaint(ToQRect(rect));
}

void TCustomControl::SetName(const QString& name)
{
    TComponent::SetName(name);
    setObjectName(name);
}

void TCustomControl::InsertControl(TControl* control)
{
    FControls.push_back(control);
}

void TCustomControl::RemoveControl(TControl* control)
{
    // Otherwise MouseTarget would go on returning a control that has left the host.
    if (FCaptureControl == control)
        FCaptureControl = nullptr;
    std::erase(FControls, control);
}

void TCustomControl::PaintControl(HDC dc, TControl* control)
{
    // The origin moves before the clip is cut, so the clip is in the child's own coordinates: a
    // child of 50 by 30 at (20, 10) draws from (0, 0) and is cut at 50 by 30. The saved state
    // undoes both before the next child.
    const TSavedDCState saved(dc);
    OffsetViewportOrgEx(dc, control->Left(), control->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
    control->PaintWindow(dc);
}

void TCustomControl::PaintControls(HDC dc, const QRegion& update)
{
    // The list may change while a child paints (a failing paint reports itself): a child
    // no longer at its place is looked for.
    const std::vector<TControl*> controls = FControls;
    for (size_t i = 0; i < controls.size(); ++i) {
        TControl* control = controls[i];
        const bool inPlace = i < FControls.size() && FControls[i] == control;
        if ((!inPlace && IndexOfControl(control) < 0) || !control->Visible())
            continue;
        // PaintBands passes one band at a time, so this test also keeps a child out of the bands
        // it does not touch.
        if (!update.intersects(ToQRect(control->BoundsRect())))
            continue;
        PaintControl(dc, control);
    }
}

void TCustomControl::PaintContent(HDC dc, const QRegion& update)
{
    const TLentCanvasHandle lent(FCanvas, dc);
    // The host paints first, so the children come out on top of it.
    Paint();
    PaintControls(dc, update);
}

int TCustomControl::BufferBandBytes()
{
    return BandBytes;
}

void TCustomControl::SetBufferBandBytes(int bytes)
{
    // One value serves all controls and is read at the next PaintBands. A value too small for one
    // row still gives bands of one row.
    BandBytes = bytes;
}

TBitmap& TCustomControl::BufferFor(const QSize& size)
{
    if (!FBuffer) {
        FBuffer = std::make_unique<TBitmap>();
        FBuffer->SetPixelFormat(TPixelFormat::pf32bit);
    }
    // It grows to the largest update so far, but never beyond the host.
    const int width = std::clamp(FBuffer->Width(), size.width(), std::max(size.width(), Width()));
    // The same rule for the height: a buffer of 300 rows stays at 300 in a host of 400, shrinks to
    // 200 in a host of 200, and grows to 350 for an update of 350 rows.
    const int height = std::clamp(FBuffer->Height(), size.height(), std::max(size.height(), Height()));
    FBuffer->SetSize(width, height);
    return *FBuffer;
}

// Paints Region into the buffer, whose pixel (0, 0) stands for Origin in the control, and calls
// Done with each finished band in buffer coordinates. Region must not be empty, because the number
// of rows is found by dividing by its width.
void TCustomControl::PaintBands(TBitmap& buffer, const QPoint& origin, const QRegion& region,
                                const std::function<void(const QRegion& local)>& done)
{
    const QRect box = region.boundingRect();
    HDC dc = buffer.Canvas()->Handle();
    // Each band stays in the cache while everything is painted into it; each band only
    // clips, so the pixels are those of one paint of the whole region.
    const int bandRows = std::clamp(BandBytes / (4 * box.width()), 1, box.height());
    for (int top = box.top(); top <= box.bottom(); top += bandRows) {
        const QRect band(box.left(), top, box.width(), std::min(bandRows, box.bottom() + 1 - top));
        const QRegion bandRegion = region.intersected(band);
        // The region may have gaps, and a band that falls into one needs no paint.
        if (bandRegion.isEmpty())
            continue;
        const QRegion local = bandRegion.translated(-origin);
        {
            // The block puts origin and clip back before Done runs and before the next band sets
            // its own.
            const TSavedDCState saved(dc);
            // With this origin, painting code goes on using the control's coordinates. The clip
            // region is taken in device pixels, so it gets the shifted region, while PaintContent
            // gets the unshifted one.
            SetWindowOrgEx(dc, origin.x(), origin.y(), nullptr);
            SelectClipRgn(dc, std::make_shared<TRegionObject>(local));
            PaintContent(dc, bandRegion);
        }
        done(local);
    }
}

void TCustomControl::PaintBuffered(QPainter& painter, const QRegion& update)
{
    const QRect box = update.boundingRect();
    TBitmap& buffer = BufferFor(box.size());
    TDibSection& pixels = *buffer.Handle();
    QPoint offset;
    // Null means that the painter's pixels cannot be reached directly; the bands then go out
    // through drawImage.
    QImage* direct = ShiftedImageOf(painter, offset);
    const QImage image = direct ? QImage() : BorrowedImageOf(pixels);
    // The buffer's top left stands for the update's; each band is copied out at once.
    PaintBands(buffer, box.topLeft(), update, [&](const QRegion& local) {
        if (direct) {
            // Straight into the painter's pixels, where they exist (the update is Qt's own clip).
            const QPoint shift = box.topLeft() + offset;
            // The area is cut to the image, moved into buffer coordinates, because CopyOpaque does
            // not check its bounds.
            CopyOpaque(pixels, local.intersected(direct->rect().translated(-shift)), *direct, shift);
            return;
        }
        for (const QRect& r : local) {
            // drawImage respects alpha, so the rows are made opaque before they are drawn.
            MakeRowsOpaque(pixels, r);
            painter.drawImage(r.topLeft() + box.topLeft(), image, r);
        }
    });
}

// Returns False when the retained pixels cannot cover the area shown; paintEvent then falls back
// on PaintBuffered. Otherwise it renews the damaged part of the update and copies the whole update
// out.
bool TCustomControl::PaintRetained(QPainter& painter, const QRegion& update)
{
    const QRect shown = (visibleRegion().boundingRect() | update.boundingRect()).intersected(rect());
    if (!FRetained->Cover(shown))
        return false;
    TBitmap& kept = FRetained->Pixels();
    TDibSection& pixels = *kept.Handle();
    const QPoint origin = shown.topLeft();
    // Damage outside this update stays recorded and is painted when an update reaches it.
    const QRegion changed = FRetained->Damaged().intersected(update);
    if (!changed.isEmpty()) {
        PaintBands(kept, origin, changed, [&](const QRegion& local) {
            for (const QRect& r : local)
                MakeRowsOpaque(pixels, r);
        });
        // Reported only after the bands are done, so a paint that ends in an exception leaves the
        // damage recorded.
        FRetained->Painted(changed);
    }
    // The whole update goes to the screen, not just the part painted anew, since Qt asks for all
    // of it.
    const QRegion local = update.translated(-origin);
    QPoint offset;
    if (QImage* direct = ShiftedImageOf(painter, offset)) {
        const QPoint shift = origin + offset;
        CopyOpaque(pixels, local.intersected(direct->rect().translated(-shift)), *direct, shift);
        return true;
    }
    const QImage image = BorrowedImageOf(pixels);
    for (const QRect& r : local)
        painter.drawImage(r.topLeft() + origin, image, r);
    return true;
}

void TCustomControl::SetRetainedContent(bool value)
{
    if (value == RetainedContent())
        return;
    FRetained = value ? std::make_unique<TRetainedContent>() : nullptr;
    update();
}

void TCustomControl::InvalidateContent()
{
    // An update alone would show the retained pixels as they are; marking them all makes the next
    // paint renew what it shows.
    if (FRetained)
        FRetained->DamageAll();
    update();
}

void TCustomControl::paintEvent(QPaintEvent* event)
{
    const QRegion update = event->region().intersected(rect());
    QPainter painter(this);
    auto screenDC = TDeviceContext::CreateOnPainter(painter, size(), ScreenLogPixels(), ScreenLogPixels(),
                                                    DT_RASDISPLAY);
    // An empty update takes the direct way, which keeps an empty region from PaintBands.
    if (!FDoubleBuffered || update.isEmpty())
        PaintContent(screenDC.get(), update);
    else if (!FRetained || !PaintRetained(painter, update))
        PaintBuffered(painter, update);
    // The overlay goes straight to the screen after the content, so it never becomes part of the
    // buffer or the retained pixels.
    const TLentCanvasHandle lent(FCanvas, screenDC.get());
    PaintOverlay();
}

// Either a control is returned or ToHost is set, never both. A captured control gets the event
// even when the pointer is outside it.
TControl* TCustomControl::MouseTarget(const QPoint& p, bool& toHost) const
{
    toHost = false;
    if (FCaptureControl)
        return FCaptureControl;
    if (FMouseCapture) {
        toHost = true;
        return nullptr;
    }
    TControl* control = ControlAtPos(TPoint{p.x(), p.y()});
    toHost = control == nullptr;
    return control;
}

// Shared by first and second presses. A double click on a child gives MouseDown, Click, MouseUp
// for the first press, then DblClick, MouseDown, MouseUp for the second, with no second Click
// because csClicked is not set again.
void TCustomControl::Press(QMouseEvent* event, bool doubleClick)
{
    TMouseButton button;
    if (!MouseButtonOf(event->button(), button))
        return;
    const QPoint p = event->position().toPoint();
    TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    if (doubleClick)
        shift.Include(TShiftStateFlag::ssDouble);
    bool toHost = false;
    TControl* target = MouseTarget(p, toHost);
    if (target) {
        if (button == TMouseButton::mbLeft) {
            // The capture brings the release to this control wherever the pointer is by then;
            // csClicked remembers that the press began here.
            target->SetMouseCapture(true);
            // The second press of a double click is no click of its own.
            if (!doubleClick)
                target->FControlState.Include(TControlStateFlag::csClicked);
        }
        if (doubleClick)
            target->DblClick();
        // The double click may have removed the control.
        if (IndexOfControl(target) < 0)
            return;
        const TPoint client = target->ParentToClient(TPoint{p.x(), p.y()});
        target->MouseDown(button, shift, client.X, client.Y);
        return;
    }
    if (button == TMouseButton::mbLeft) {
        SetMouseCapture(true);
        if (!doubleClick)
            FControlState.Include(TControlStateFlag::csClicked);
    }
    if (doubleClick)
        DblClick();
    MouseDown(button, shift, p.x(), p.y());
}

void TCustomControl::mousePressEvent(QMouseEvent* event)
{
    // With automatic dragging a left press starts the drag at once, and neither a child nor
    // MouseDown hears of it.
    if (event->button() == Qt::LeftButton && FDragMode == TDragMode::dmAutomatic && !CurrentDragObject()) {
        BeginDrag(true);
        return;
    }
    Press(event, false);
}

void TCustomControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    Press(event, true);
}

void TCustomControl::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragPending && (event->buttons() & Qt::LeftButton)) {
        const QPoint travel = event->globalPosition().toPoint() - FDragStart;
        // The drag begins once either axis passes the threshold: with 5, a travel of 5 pixels
        // still waits and 6 starts it.
        if (std::abs(travel.x()) > FDragThreshold || std::abs(travel.y()) > FDragThreshold) {
            // Cleared before Run, so that a move delivered while the drag runs cannot start it
            // again.
            FDragPending = false;
            TDragSession::Run();
            return;
        }
    }
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    bool toHost = false;
    TControl* target = MouseTarget(p, toHost);
    UpdateCursorAt(p);
    if (target) {
        const TPoint client = target->ParentToClient(TPoint{p.x(), p.y()});
        target->MouseMove(shift, client.X, client.Y);
    } else {
        MouseMove(shift, p.x(), p.y());
    }
}

void TCustomControl::mouseReleaseEvent(QMouseEvent* event)
{
    // The button came up before the pointer travelled far enough: the waiting drag ends, and the
    // release goes on as an ordinary one.
    if (FDragPending && event->button() == Qt::LeftButton) {
        FDragPending = false;
        TDragSession::Finish();
    }
    TMouseButton button;
    if (!MouseButtonOf(event->button(), button))
        return;
    const QPoint p = event->position().toPoint();
    // Qt no longer lists the released button among those held, so ssLeft is absent when the left
    // button comes up.
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    bool toHost = false;
    // The target is found before the capture is released; afterwards it would be whatever lies
    // under the pointer.
    TControl* target = MouseTarget(p, toHost);
    if (target) {
        const TPoint client = target->ParentToClient(TPoint{p.x(), p.y()});
        if (button == TMouseButton::mbLeft) {
            target->SetMouseCapture(false);
            if (target->FControlState.Contains(TControlStateFlag::csClicked)) {
                // The flag is cleared whether or not a click follows, so a release outside the
                // control cancels the click. Inside, Click comes before MouseUp.
                target->FControlState.Exclude(TControlStateFlag::csClicked);
                if (PtInRect(target->ClientRect(), client))
                    target->Click();
            }
        }
        // The click handler may have removed or deleted the control, so it is looked for before it
        // is used again.
        if (IndexOfControl(target) >= 0)
            target->MouseUp(button, shift, client.X, client.Y);
        return;
    }
    if (button == TMouseButton::mbLeft) {
        SetMouseCapture(false);
        if (FControlState.Contains(TControlStateFlag::csClicked)) {
            FControlState.Exclude(TControlStateFlag::csClicked);
            if (rect().contains(p))
                Click();
        }
    }
    MouseUp(button, shift, p.x(), p.y());
}

void TCustomControl::UpdateCursorAt(const QPoint& p)
{
    // During a capture the captured control decides, even with the pointer outside it. A control
    // with crDefault shows the host's cursor.
    TControl* control = FCaptureControl ? FCaptureControl : ControlAtPos(TPoint{p.x(), p.y()});
    const TCursor cursor = control && control->Cursor() != crDefault ? control->Cursor() : FCursor;
    setCursor(ScreenCursor(cursor));
}

void TCustomControl::keyPressEvent(QKeyEvent* event)
{
    // The handler gets Qt's key code by reference; when it sets the key to 0, the event is
    // accepted.
    int key = event->key();
    KeyDown(key, ShiftStateOf(event->modifiers()));
    if (key == 0)
        event->accept();
}

void TCustomControl::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    KeyUp(key, ShiftStateOf(event->modifiers()));
}

void TCustomControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
}

void TCustomControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    CancelMode();
    if (OnExit)
        OnExit(this);
}

void TCustomControl::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint p = event->pos();
    // The child's menu comes before the host's. A menu without AutoPopup counts as none, and a
    // disabled child is not found here, so the host's menu serves in both cases.
    TControl* control = ControlAtPos(TPoint{p.x(), p.y()});
    TPopupMenu* menu = control ? AutoPopupMenu(control->PopupMenu()) : nullptr;
    if (!menu)
        menu = AutoPopupMenu(FPopupMenu);
    if (!menu) {
        // The request goes on to the parent widget.
        event->ignore();
        return;
    }
    menu->Popup(event->globalPos().x(), event->globalPos().y());
}

void TCustomControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout of the content may depend on the size, so none of the retained pixels are reused.
    if (FRetained)
        FRetained->DamageAll();
    Realign();
}

void TCustomControl::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // Qt can send this while the child is still being built, so it is used only as a QWidget. On
    // removal it may be half destroyed, so its type is not asked.
    if (event->added() && event->child()->isWidgetType())
        Realign(static_cast<QWidget*>(event->child()));
    else if (event->removed())
        Realign();
}

void TCustomControl::EnableAlign()
{
    // Calls nest: after two DisableAlign calls, the first EnableAlign goes from 2 to 1 and does
    // nothing; the second reaches 0 and runs one Realign for all the requests in between. A call
    // without a matching DisableAlign is ignored.
    if (FAlignDisabled > 0 && --FAlignDisabled == 0 && FAlignPending)
        Realign();
}

void TCustomControl::Realign(QWidget* changed)
{
    // Only the fact that a pass is due is kept, not which child asked for it.
    if (FAlignDisabled > 0) {
        FAlignPending = true;
        return;
    }
    FAlignPending = false;
    FAlignChanged = changed;
    // The changed child is known only during this pass; the guard forgets it even when aligning
    // throws.
    const auto forget = qScopeGuard([this] { FAlignChanged = nullptr; });
    TRect rect = ClientRect();
    AlignControls(rect);
}

void TCustomControl::AlignControls(TRect& rect)
{
    // AdjustClientRect may change the rectangle first, so the children are laid out in what it
    // leaves.
    AdjustClientRect(rect);
    AlignChildWidgets(this, rect, FAlignChanged);
}

void TCustomControl::BeginDrag(bool immediate, int threshold)
{
    if (CurrentDragObject())
        return;
    TDragSession::Init(this);
    if (immediate) {
        TDragSession::Run();
        return;
    }
    // The session exists but does not run yet: mouseMoveEvent starts it after enough travel, and
    // mouseReleaseEvent ends it otherwise. The start is a screen position, as is the one it is
    // compared with.
    FDragPending = true;
    FDragThreshold = threshold < 0 ? DefaultDragThreshold : threshold;
    FDragStart = QCursor::pos();
}

bool TCustomControl::Dragging() const
{
    return TDragSession::IsSource(this);
}

void TCustomControl::DoStartDrag(TDragObject*& dragObject)
{
    if (OnStartDrag)
        OnStartDrag(this, dragObject);
}

void TCustomControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept)
{
    // Without a handler the drop is refused; with one it starts as accepted, and the handler may
    // refuse it.
    accept = bool(OnDragOver);
    if (OnDragOver)
        OnDragOver(this, source, x, y, state, accept);
}

void TCustomControl::DragDrop(TObject* source, int x, int y)
{
    if (OnDragDrop)
        OnDragDrop(this, source, x, y);
}

void TCustomControl::DoEndDrag(TObject* target, int x, int y)
{
    if (OnEndDrag)
        OnEndDrag(this, target, x, y);
}

// The base class is its own target; an override can name another control for the position.
TCustomControl* TCustomControl::FindDragTarget(const TPoint& /*clientPos*/)
{
    return this;
}

void TCustomControl::dragEnterEvent(QDragEnterEvent* event)
{
    TDragSession::Over(this, event);
}

void TCustomControl::dragMoveEvent(QDragMoveEvent* event)
{
    TDragSession::Over(this, event);
}

void TCustomControl::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    TDragSession::Leave();
}

void TCustomControl::dropEvent(QDropEvent* event)
{
    TDragSession::Drop(this, event);
}

void TCustomControl::DockClient(QWidget* client, const TRect& screenRect, TAlign /*dropAlign*/,
                                QWidget* /*dropControl*/)
{
    const QPoint topLeft = mapFromGlobal(QPoint(screenRect.Left, screenRect.Top));
    // setParent sends a child event that would align the client before it has its place. Held back
    // until the end of the method, the alignment runs after setGeometry.
    DisableAlign();
    const TScopeExit enableAlign([this] { EnableAlign(); });
    // Only the window type changes: the frame hints stay for when the client floats again.
    client->setParent(this, client->windowFlags() & ~Qt::WindowType_Mask);
    client->setGeometry(topLeft.x(), topLeft.y(), screenRect.Right - screenRect.Left,
                        screenRect.Bottom - screenRect.Top);
}

void TCustomControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TCustomControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TCustomControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TCustomControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TCustomControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TCustomControl::KeyDown(int& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TCustomControl::KeyUp(int& key, TShiftState shift)
{
    // A changed key has no effect here, as keyReleaseEvent does not look at it afterwards.
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

} // namespace vcl
