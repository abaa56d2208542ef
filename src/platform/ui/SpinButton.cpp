#include "platform/ui/SpinButton.h"

#include "platform/ui/DrawEdge.h"

#include <QEvent>

namespace vcl {

namespace {

// A filled triangle pointing up or down in the middle of Rect.
void DrawArrow(TCanvas& canvas, const TRect& rect, bool up)
{
    const int cx = (rect.Left + rect.Right) / 2;
    const int cy = (rect.Top + rect.Bottom) / 2;
    const int tip = up ? cy - 2 : cy + 2;
    const int base = up ? cy + 1 : cy - 1;
    canvas.Brush()->SetColor(clBtnText);
    canvas.Pen()->SetColor(clBtnText);
    canvas.Polygon({TPoint{cx, tip}, TPoint{cx - 3, base}, TPoint{cx + 3, base}});
}

} // namespace

VCL_DEFINE_CLASS(TSpinButton, "TSpinButton")

TSpinButton::TSpinButton(TComponent* owner) : TCustomControl(owner)
{
    setFocusPolicy(Qt::NoFocus);
    resize(20, 25);
    connect(&FRepeatTimer, &QTimer::timeout, this, [this] { RepeatTick(); });
}

TSpinButton::~TSpinButton()
{
    FRepeatTimer.stop();
    DestroyComponents();
}

void TSpinButton::Paint()
{
    TCanvas& canvas = *Canvas();
    const int middle = Height() / 2;
    const TRect halves[2] = {TRect{0, 0, Width(), middle}, TRect{0, middle, Width(), Height()}};
    for (int i = 0; i < 2; ++i) {
        canvas.Brush()->SetColor(clBtnFace);
        canvas.FillRect(halves[i]);
        DrawEdge(canvas, halves[i], BDR_RAISEDOUTER | BDR_RAISEDINNER);
        DrawArrow(canvas, halves[i], i == 0);
    }
}

TSpinButton::THalf TSpinButton::HalfAt(int x, int y) const
{
    if (x < 0 || x >= Width() || y < 0 || y >= Height())
        return THalf::None;
    return y < Height() / 2 ? THalf::Up : THalf::Down;
}

void TSpinButton::Fire(THalf half)
{
    TNotifyEvent& event = half == THalf::Up ? OnUpClick : OnDownClick;
    if (event)
        event(this);
}

void TSpinButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft)
        return;
    FHeldHalf = y < Height() / 2 ? THalf::Up : THalf::Down;
    FMouseOnHeldHalf = true;
    FRepeatTimer.start(InitRepeatPause);
    Fire(FHeldHalf);
}

void TSpinButton::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (FHeldHalf != THalf::None)
        FMouseOnHeldHalf = HalfAt(x, y) == FHeldHalf;
}

void TSpinButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    if (button == TMouseButton::mbLeft)
        StopRepeat();
}

void TSpinButton::RepeatTick()
{
    if (FHeldHalf == THalf::None) {
        FRepeatTimer.stop();
        return;
    }
    FRepeatTimer.setInterval(RepeatPause);
    if (FMouseOnHeldHalf)
        Fire(FHeldHalf);
}

void TSpinButton::StopRepeat()
{
    FRepeatTimer.stop();
    FHeldHalf = THalf::None;
}

void TSpinButton::changeEvent(QEvent* event)
{
    TCustomControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        StopRepeat();
}

void TSpinButton::hideEvent(QHideEvent* event)
{
    TCustomControl::hideEvent(event);
    StopRepeat();
}

} // namespace vcl
