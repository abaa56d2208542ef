#include "platform/ui/Frame.h"

namespace vcl {

VCL_DEFINE_CLASS(TFrame, "TFrame")

TFrame::TFrame(TComponent* owner) : TCustomControl(owner)
{
    resize(320, 240);
    SetColor(clBtnFace);
}

TFrame::~TFrame()
{
    DestroyComponents();
}

void TFrame::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas()->FillRect(ClientRect());
}

} // namespace vcl
