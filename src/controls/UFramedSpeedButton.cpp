#include "controls/UFramedSpeedButton.h"

#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Color.h"

namespace {

// Forms read framed buttons from their streams.
[[maybe_unused]] const bool FramedSpeedButtonRegistered = [] {
    vcl::RegisterClass(TFramedSpeedButton::StaticClassInfo());
    return true;
}();

} // namespace

VCL_DEFINE_CLASS(TFramedSpeedButton, "TFramedSpeedButton")

void DrawEtchedFrame(vcl::TCanvas& canvas, int width, int height)
{
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Pen()->SetColor(vcl::clBtnHighlight);
    canvas.Rectangle(1, 1, width, height);
    canvas.Pen()->SetColor(vcl::clBtnShadow);
    canvas.Rectangle(0, 0, width - 1, height - 1);
}

void TFramedSpeedButton::Paint()
{
    if (!Down())
        DrawEtchedFrame(*Canvas(), Width(), Height());
    vcl::TSpeedButton::Paint();
}
