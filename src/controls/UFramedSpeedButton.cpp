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

void TFramedSpeedButton::Paint()
{
    if (!Down()) {
        // The light frame one pixel below and right of the dark one.
        vcl::TCanvas* canvas = Canvas();
        canvas->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        canvas->Pen()->SetColor(vcl::clBtnHighlight);
        canvas->Rectangle(1, 1, Width(), Height());
        canvas->Pen()->SetColor(vcl::clBtnShadow);
        canvas->Rectangle(0, 0, Width() - 1, Height() - 1);
    }
    vcl::TSpeedButton::Paint();
}
