#include "platform/ui/SpinButton.h"

#include "platform/ui/DrawEdge.h"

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
}

TSpinButton::~TSpinButton()
{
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

void TSpinButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft)
        return;
    TNotifyEvent& event = y < Height() / 2 ? OnUpClick : OnDownClick;
    if (event)
        event(this);
}

} // namespace vcl
