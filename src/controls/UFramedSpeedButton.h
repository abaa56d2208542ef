#pragma once
// TFramedSpeedButton: a speed button with an etched frame while it is not down; a down
// button shows only the platform's sunken look.

#include "platform/ui/SpeedButton.h"

// The etched frame of a button Width x Height: the light rectangle one pixel below and
// right of the dark one, drawn with a clear brush.
void DrawEtchedFrame(vcl::TCanvas& canvas, int width, int height);

class TFramedSpeedButton : public vcl::TSpeedButton {
    Q_OBJECT
    VCL_CLASS(TFramedSpeedButton, vcl::TSpeedButton)

    using vcl::TSpeedButton::TSpeedButton;

protected:
    void Paint() override;
};
