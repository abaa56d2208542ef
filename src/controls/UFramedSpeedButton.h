#pragma once
// TFramedSpeedButton: a speed button with an etched frame while it is not down; a down
// button shows only the platform's sunken look.

#include "platform/ui/SpeedButton.h"

class TFramedSpeedButton : public vcl::TSpeedButton {
    Q_OBJECT
    VCL_CLASS(TFramedSpeedButton, vcl::TSpeedButton)

    using vcl::TSpeedButton::TSpeedButton;

protected:
    void Paint() override;
};
