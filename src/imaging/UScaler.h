#pragma once
// TScaler: maps the logical units of a layout (UnitDPI units per inch) to the device
// pixels of any canvas at a zoom of Scale percent. Every conversion takes the canvas
// whose resolution counts (GetCanvasDPI). Products are formed in wide integers, so
// large coordinates and zooms do not overflow; results that leave the 32-bit range
// are clamped to it.

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/graphics/Canvas.h"

class TScaler : public vcl::TPersistent {
    VCL_CLASS(TScaler, vcl::TPersistent)

    // Scale 100, UnitDPI the screen's resolution: one unit is one screen pixel at 100 %.
    TScaler();

    // Both numbers are positive: a value below 1 is taken as 1.
    int Scale() const { return FScale; }
    void SetScale(int value);
    int UnitDPI() const { return FUnitDPI; }
    void SetUnitDPI(int value);

    // Fired after Scale or UnitDPI changed, and after a scaler was assigned into this one.
    vcl::TNotifyEvent OnChange;

    // Each coordinate v * dpi * Scale / (UnitDPI * 100), rounded half away from zero.
    vcl::TPoint LogToDev(vcl::TCanvas& canvas, const vcl::TPoint& logPoint) const;
    vcl::TPoint DevToLog(vcl::TCanvas& canvas, const vcl::TPoint& devPoint) const;
    // The near edges round down and the far edges up, so a rectangle never shrinks
    // under a pixel.
    vcl::TRect LogRectToDev(vcl::TCanvas& canvas, const vcl::TRect& logRect) const;
    // Installs the mapping on the canvas's DC (MM_ANISOTROPIC, extents reduced by their
    // greatest common divisor), keeping the device position of logical 0,0; the font
    // keeps its point size at PixelsPerInch = UnitDPI. DPI 0: the canvas's resolution.
    void ApplyTo(vcl::TCanvas& canvas, int dpi = 0) const;

protected:
    // Into another TScaler: copies both numbers and fires its OnChange once.
    void AssignTo(vcl::TPersistent* dest) const override;
    virtual void Changed();

private:
    int FScale = 100;
    int FUnitDPI;
};
