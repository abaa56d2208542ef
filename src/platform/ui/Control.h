#pragma once
// Controls: the windowless control TControl, which lives inside a host window and
// is painted, hit-tested and fed mouse input by it, and the host TCustomControl, a
// widget that is also a component and keeps its windowless children in z-order
// (index 0 at the bottom).
//
// The host paints itself (Paint) and then every visible child, bottom first, each on
// the same device context with the viewport moved to the child's top-left and the
// clip confined to its bounds; with DoubleBuffered everything goes into a 32-bit DIB,
// clipped to the update region, whose pixels alone are copied to the screen
// afterwards, and PaintOverlay then draws on the screen DC itself. Mouse presses go to the topmost visible,
// enabled child that accepts the point (HitTestClient), else to the host; while a control
// holds the capture, every mouse event goes to it. A left release first delivers the
// click to the control that was pressed (when the release lies on it), then MouseUp.
// A context-menu request pops up the menu of the child under the mouse, else the
// host's own (each only with AutoPopup), else goes on to the parent widget.
//
// A host aligns its aligned child widgets (ControlAlign.h) inside its client rectangle,
// less AdjustClientRect, whenever it is resized or an aligned child comes, goes, shows or
// hides, unless alignment is disabled; it takes part in control drags (DragDrop.h) as
// source and target, and takes docked widgets as a dock site (Docking.h).

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Set.h"
#include "platform/core/Types.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ControlAlign.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DragDrop.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QRegion;

namespace vcl {

class TBitmap;
class TPopupMenu;
class TSizeConstraints;
class TRetainedContent;

enum class TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
// Key is the Qt key code; a handler may set it to 0 to swallow the key.
using TKeyEvent = std::function<void(TObject* sender, int& key, TShiftState shift)>;

// The modifier keys of a Qt modifier set.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
// The modifiers and the mouse buttons held.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The button of a Qt button; false for the others.
bool MouseButtonOf(Qt::MouseButton qtButton, TMouseButton& button);

// A canvas whose device context is lent to it while its control paints; at other
// times it has a memory DC of the screen's resolution of its own, good for measuring
// and for coordinate conversions.
class TControlCanvas : public TCanvas {
    VCL_CLASS(TControlCanvas, TCanvas)

    TControlCanvas();
    ~TControlCanvas() override;

    // Lends DC (null takes it back; the canvas then makes its own again when asked).
    void LendHandle(HDC dc);

protected:
    void CreateHandle() override;

private:
    std::unique_ptr<TDeviceContext> FOwnDC;
};

// Lends a control canvas a DC for the length of a scope and takes it back however the
// scope ends.
class TLentCanvasHandle {
public:
    TLentCanvasHandle(TControlCanvas& canvas, HDC dc) : FCanvas(canvas) { canvas.LendHandle(dc); }
    ~TLentCanvasHandle() { FCanvas.LendHandle(nullptr); }
    TLentCanvasHandle(const TLentCanvasHandle&) = delete;
    TLentCanvasHandle& operator=(const TLentCanvasHandle&) = delete;

private:
    TControlCanvas& FCanvas;
};

enum class TControlStateFlag { csClicked, csPaintCopy };
using TControlState = TSet<TControlStateFlag>;
// csOpaque: the control covers its whole bounds when it paints, so what lies below it
// need not be painted there.
enum class TControlStyleFlag { csOpaque };
using TControlStyle = TSet<TControlStyleFlag>;
// The reading order a control is set to; kept only: this platform mirrors nothing.
enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
const TEnumInfo& BiDiModeTypeInfo();

class TCustomControl;

class TControl : public TComponent {
    VCL_CLASS(TControl, TComponent)

    explicit TControl(TComponent* owner);
    // Leaves the parent first.
    ~TControl() override;

    TCustomControl* Parent() const { return FParent; }
    // Removes the control from its old parent and appends it on top of the new one.
    void SetParent(TCustomControl* parent);

    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Right - FBounds.Left; }
    int Height() const { return FBounds.Bottom - FBounds.Top; }
    TRect BoundsRect() const { return FBounds; }
    TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }
    // Invalidates the old and the new area on the parent.
    void SetBounds(int left, int top, int width, int height);
    void SetBoundsRect(const TRect& rect) { SetBounds(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top); }
    // Between client points and the parent's.
    TPoint ClientToParent(const TPoint& p) const { return TPoint{p.X + Left(), p.Y + Top()}; }
    TPoint ParentToClient(const TPoint& p) const { return TPoint{p.X - Left(), p.Y - Top()}; }

    bool Visible() const { return FVisible; }
    // Does nothing when unchanged; otherwise VisibleChanging runs first, then the area
    // is invalidated.
    void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& hint) { FHint = hint; }
    // A reference, not owned: cleared when the menu is freed.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState state) { FControlState = state; }

    // Whether the parent routes the mouse to this control whatever lies under it.
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    void Invalidate();
    // Paints the control's area at once.
    void Repaint();
    void BringToFront();
    void SendToBack();
    // The canvas that painting goes to (see TControlCanvas).
    TCanvas* Canvas() { return &FCanvas; }
    TControlStyle ControlStyle() const { return FControlStyle; }
    // Keeps the parent's count of opaque children up to date.
    void SetControlStyle(TControlStyle style);
    bool IsOpaque() const { return FControlStyle.Contains(TControlStyleFlag::csOpaque); }

    // Streaming: the parent is the visual parent.
    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return true; }
    void SetParentComponent(TComponent* parent) override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    friend class TCustomControl;

    // Forgets the pop-up menu when it goes.
    void Notification(TComponent* component, TOperation operation) override;
    // Painting by the parent with the control's canvas on DC (viewport at the control's
    // top-left, clip confined to it); the default calls Paint.
    virtual void PaintWindow(HDC dc);
    virtual void Paint() {}
    // Whether a client point lies on the control; everything does by default.
    virtual bool HitTestClient(const TPoint& clientPoint);
    // Runs before the visibility changes to Visible.
    virtual void VisibleChanging(bool /*visible*/) {}
    // Runs after the control joined another parent or left its own; nothing here.
    virtual void ParentChanged() {}
    // Client coordinates; each fires its event.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();

private:
    TCustomControl* FParent = nullptr;
    TRect FBounds;
    bool FVisible = true;
    bool FEnabled = true;
    TCursor FCursor = crDefault;
    QString FHint;
    TPopupMenu* FPopupMenu = nullptr;
    TControlState FControlState;
    TControlStyle FControlStyle;
    TControlCanvas FCanvas;
};

class TCustomControl : public QWidget, public TComponent {
    Q_OBJECT
    VCL_CLASS(TCustomControl, TComponent)

    explicit TCustomControl(TComponent* owner);
    // A descendant frees what it owns in its own destructor (DestroyComponents), so that
    // its children leave it while it is whole.
    ~TCustomControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }
    int IndexOfControl(const TControl* control) const;
    // How many children are opaque (csOpaque), visible or not.
    int OpaqueControlCount() const { return FOpaqueControlCount; }
    // Moves Control to Index in the z-order (clamped into range); invalidates it when it moved.
    virtual void SetChildOrder(TControl* control, int index);
    // The topmost visible, enabled child that accepts the point (client pixels), or null.
    TControl* ControlAtPos(const TPoint& p) const;

    TControl* CaptureControl() const { return FCaptureControl; }
    // The control that receives the mouse until released; null releases it.
    void SetCaptureControl(TControl* control);
    // Whether the host itself holds the mouse (a press on it, or MouseCapture set).
    bool MouseCapture() const { return FMouseCapture; }
    void SetMouseCapture(bool capture);
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState state) { FControlState = state; }

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
    // A double-buffered host with retained content keeps the pixels of its visible part
    // (TRetainedContent) and paints anew only what changed through InvalidateRect (a
    // child's Invalidate too), InvalidateContent, a new colour or a resize; other updates,
    // such as those of the overlay alone, copy the kept pixels.
    bool RetainedContent() const { return FRetained != nullptr; }
    void SetRetainedContent(bool value);
    // The whole content changed: painted anew at the next paint.
    void InvalidateContent();
    // The double buffer paints an update in bands of rows of about this many bytes (at
    // least one row each), which stay in the cache until they are copied out.
    static int BufferBandBytes();
    static void SetBufferBandBytes(int bytes);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);
    // A reference, not owned: cleared when the menu is freed.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    TRect ClientRect() const { return TRect{0, 0, width(), height()}; }
    // The control's own settings, whatever its parent's are: a control shows with its
    // parent unless it was hidden.
    bool Visible() const { return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden()); }
    void SetVisible(bool visible) { setVisible(visible); }
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    // The hint is the control's tool tip while hints show: with ParentShowHint (the
    // default) as they show on the parent control (always under another parent), else by
    // ShowHint. A control whose hint is empty leaves its tool tip alone.
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& hint);
    // Whether hints show on the control.
    bool ShowHint() const;
    // Also clears ParentShowHint.
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    // Streams write ShowHint only where it is the control's own.
    bool IsShowHintStored() const { return !FParentShowHint; }

    // The sides of the parent the control keeps its distances to (Anchors.h).
    TAnchors Anchors() const { return AnchorsOf(this); }
    void SetAnchors(TAnchors anchors) { SetAnchorsOf(this, anchors); }
    // The size limits, which the control's widget keeps as its minimum and maximum size.
    TSizeConstraints* Constraints() const { return FConstraints.get(); }
    void SetConstraints(TSizeConstraints* value);
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode value) { FBiDiMode = value; }
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool value) { FParentBiDiMode = value; }
    // Whether the control's font is meant to follow its parent's; kept for the controls
    // that have a font of their own.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value) { FParentFont = value; }

    // The canvas painting goes to (see TControlCanvas).
    TCanvas* Canvas() { return &FCanvas; }
    void InvalidateRect(const TRect& rect);
    // Paints now what is invalid.
    void Repaint();
    // Invalidates Rect and paints it now.
    void RepaintRect(const TRect& rect);

    void SetName(const QString& name) override;

    TAlign Align() const { return AlignOf(this); }
    void SetAlign(TAlign align) { SetAlignOf(this, align); }
    // While alignment is disabled (counted), realigning waits; enabling it the last time
    // realigns when a request came meanwhile.
    void DisableAlign() { ++FAlignDisabled; }
    void EnableAlign();
    bool AlignDisabled() const { return FAlignDisabled > 0; }
    // Aligns the children (AlignControls with the client rectangle), the changed child
    // first among equals.
    void Realign(QWidget* changed = nullptr);

    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode mode) { FDragMode = mode; }
    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind kind) { FDragKind = kind; }
    // The cursor over a target that accepts (kept and streamed; Qt draws the cursor of its drags).
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor cursor) { FDragCursor = cursor; }
    // Begins a drag of this control: OnStartDrag runs now; the drag itself runs now when
    // Immediate, else once the mouse, held down, has moved beyond Threshold pixels (a
    // negative one is DefaultDragThreshold); a release before that ends it without target.
    // Nothing happens while another drag is under way.
    void BeginDrag(bool immediate, int threshold = -1);
    bool Dragging() const;

    // Whether other widgets dock into this control, and whether a dock manager arranges them
    // (kept and streamed; this platform arranges docked widgets by their alignment).
    bool DockSite() const { return FDockSite; }
    void SetDockSite(bool value) { FDockSite = value; }
    bool UseDockManager() const { return FUseDockManager; }
    void SetUseDockManager(bool value) { FUseDockManager = value; }
    // Docks Client into this control at ScreenRect (screen coordinates) with alignment
    // disabled meanwhile; DropAlign and DropControl are what a dock manager would place it by.
    virtual void DockClient(QWidget* client, const TRect& screenRect, TAlign dropAlign, QWidget* dropControl);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

protected:
    friend class TControl;
    friend class TDragSession;

    // Forgets the pop-up menu when it goes.
    void Notification(TComponent* component, TOperation operation) override;
    // Called by the children as they join and leave; the base keeps the z-order list.
    virtual void InsertControl(TControl* control);
    virtual void RemoveControl(TControl* control);
    // The host's own content, before the children; nothing here.
    virtual void Paint() {}
    // Draws on the screen DC after the (buffered) content; nothing here.
    virtual void PaintOverlay() {}
    // Paints the visible children that meet the device region, bottom first.
    void PaintControls(HDC dc, const QRegion& update);
    // Paints one child on DC at its place.
    void PaintControl(HDC dc, TControl* control);
    // Host coordinates; each fires its event.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void KeyUp(int& key, TShiftState shift);
    // The mouse mode ends (focus lost, capture taken away); nothing here.
    virtual void CancelMode() {}
    // The part of Rect (the client rectangle) in which children are aligned; all of it here.
    virtual void AdjustClientRect(TRect& /*rect*/) {}
    // Aligns the children inside Rect less AdjustClientRect (AlignChildWidgets, with the
    // child that asked).
    virtual void AlignControls(TRect& rect);
    // The drag steps, each firing its event. DragOver's Accept starts True when OnDragOver is
    // assigned and False otherwise; client coordinates.
    virtual void DoStartDrag(TDragObject*& dragObject);
    virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(TObject* source, int x, int y);
    virtual void DoEndDrag(TObject* target, int x, int y);
    // The find-target step: the control that a drag at ClientPos is over; this one here.
    virtual TCustomControl* FindDragTarget(const TPoint& clientPos);
    // Stores Value in Field and repaints when it differs; answers whether it did.
    template <class T>
    bool SetAndRepaint(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        InvalidateContent();
        return true;
    }

    // A new parent may show hints otherwise.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The receiver of a mouse event at P: the capture, else the child there, else null (the host).
    TControl* MouseTarget(const QPoint& p, bool& toHost) const;
    void Press(QMouseEvent* event, bool doubleClick);
    void UpdateCursorAt(const QPoint& p);
    // The tool tip shows the hint or, while hints do not show, nothing; so do the child
    // controls that follow this one's ShowHint.
    void ApplyHint();
    // Paint and the children on DC, with the host's canvas lent to it.
    void PaintContent(HDC dc, const QRegion& update);
    // The content painted into the double buffer and copied to the painter, band by
    // band of rows, rectangle by rectangle of the update in each.
    void PaintBuffered(QPainter& painter, const QRegion& update);
    // The double buffer, at least Size and at most the host's size where that suffices.
    TBitmap& BufferFor(const QSize& size);
    // Paints Region (host coordinates) into Buffer, whose top left stands for Origin, in
    // bands of rows; Done (the band's part of Region, relative to Origin) follows each.
    void PaintBands(TBitmap& buffer, const QPoint& origin, const QRegion& region,
                    const std::function<void(const QRegion& local)>& done);
    // The update through the retained pixels; false when they cannot hold it.
    bool PaintRetained(QPainter& painter, const QRegion& update);

    std::vector<TControl*> FControls;
    int FOpaqueControlCount = 0;
    TControl* FCaptureControl = nullptr;
    bool FMouseCapture = false;
    TControlState FControlState;
    TColor FColor = clWindow;
    bool FDoubleBuffered = false;
    TCursor FCursor = crDefault;
    TPopupMenu* FPopupMenu = nullptr;
    QString FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    std::unique_ptr<TSizeConstraints> FConstraints;
    TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;
    bool FParentBiDiMode = true;
    bool FParentFont = true;
    TControlCanvas FCanvas;
    // The double buffer (32 bits), kept between paints.
    std::unique_ptr<TBitmap> FBuffer;
    std::unique_ptr<TRetainedContent> FRetained;
    int FAlignDisabled = 0;
    bool FAlignPending = false;
    // The child whose change asked for the running alignment, or null.
    QWidget* FAlignChanged = nullptr;
    TDragMode FDragMode = TDragMode::dmManual;
    TDragKind FDragKind = TDragKind::dkDrag;
    TCursor FDragCursor = crDrag;
    // A drag begun but waiting for the mouse to pass the threshold from FDragStart (screen).
    bool FDragPending = false;
    int FDragThreshold = DefaultDragThreshold;
    QPoint FDragStart;
    bool FDockSite = false;
    bool FUseDockManager = false;
};

} // namespace vcl
