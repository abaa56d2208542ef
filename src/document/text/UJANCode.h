#pragma once
// JAN codes: the EAN-13 and EAN-8 symbols of the GS1 standard. The check-digit routines
// validate and complete what the user types; TJANCode draws one symbol into a
// rectangle, turned by an angle about its centre, optionally with the human-readable
// digits and a frame. A code holding anything but the digits 0-9 is no JAN code: it is
// never valid, completes to nothing and draws nothing.

#include "platform/core/Persistent.h"
#include "platform/core/Types.h"

#include <QString>

#include <memory>
#include <string_view>

namespace vcl {
class TCanvas;
}

class TRotator;

// Modules across a whole symbol, quiet zones of 7 modules on each side included.
inline constexpr int EAN8ModuleCount = 81;
inline constexpr int EAN13ModuleCount = 109;

// One drawing of a symbol: the rectangle divided into modules, the rotator turning
// about its centre, the target canvas and whether the digits are shown.
class TJANCode : public vcl::TPersistent {
    VCL_CLASS(TJANCode, vcl::TPersistent)

    // Angle in degrees, clockwise on the page.
    TJANCode(vcl::TCanvas& canvas, const vcl::TRect& r, int angle, bool showNumber);
    ~TJANCode() override;

    // Draws Code, which must be 8 or 13 digits; anything else draws nothing.
    void Draw(const QString& code, bool showFrame);

private:
    void DrawBackground(bool showFrame);
    // Draws the bars of a module pattern ('1' black) from module FirstModule on, ending at
    // Bottom; answers the module after the pattern.
    int DrawPattern(int firstModule, std::string_view bits, int bottom);
    // The digit centred under the 7 modules from FirstModule.
    void DrawDigit(int firstModule, QChar digit);
    void DrawDigits(const QString& code);
    int ModuleLeft(int module) const;
    // The polygon through the rectangle's four corners, turned.
    void PolygonTurned(const vcl::TRect& corners);

    vcl::TCanvas& FCanvas;
    vcl::TRect FRect;
    int FModuleCount = EAN13ModuleCount;
    std::unique_ptr<TRotator> FRotator;
    bool FShowNumber;
    int FTextHeight = 0;
};

// The GS1 modulo-10 check digit of the first 12 digits (12 characters and more) or of
// the first 7 (7 or 8 characters); -1 for other lengths or when one of them is no digit.
int JANCheckDigit(const QString& code);
// 8 or 13 digits whose last one is the check digit.
bool IsValidJANCode(const QString& code);
// For 7, 8, 12 or 13 digits: the first 7 (up to 8) or 12 followed by the check digit;
// anything else gives an empty string.
QString CompleteJANCode(const QString& code);
// Draws Code into R with a temporary TJANCode; nothing unless it is 8 or 13 digits.
void DrawJANCode(vcl::TCanvas& canvas, const QString& code, const vcl::TRect& r, bool showFrame, bool showNumber,
                 int angle);
