#pragma once
// Colours as the class library keeps them: a 32-bit value $00BBGGRR (red in the
// low byte, $FF0000 is blue), the named colours, and the system colours, which
// carry the display element's index in the low byte and the top bit set. A system
// colour becomes an RGB value only when it is resolved against the desktop's palette.

#include "platform/core/TypeInfo.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace vcl {

using TColor = int32_t;

inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours: clSystemColor OR the display element's index.
inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clHotLight = clSystemColor | 26;
inline constexpr TColor clGradientActiveCaption = clSystemColor | 27;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
inline constexpr TColor clMenuBar = clSystemColor | 30;

constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}
constexpr uint8_t GetRValue(TColor color) { return static_cast<uint8_t>(color); }
constexpr uint8_t GetGValue(TColor color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t GetBValue(TColor color) { return static_cast<uint8_t>(color >> 16); }

// A system colour (any negative value; the low byte is the display element) as the
// RGB value of the matching role of the application's palette, or of the classic
// desktop scheme where the palette has no such role (black for unknown elements).
// Every other value is returned unchanged, clNone and clDefault included.
TColor ColorToRGB(TColor color);
// The colour to paint with: ColorToRGB, then the red, green and blue bytes. Values
// that are no colour reference (clNone, clDefault) paint black, as the NT family's
// drawing layer does with them.
QColor ColorToQColor(TColor color);
// The red, green and blue of Color; its alpha is dropped.
TColor QColorToColor(const QColor& color);

// The colour names in the class library's order; streams write these names.
const TIdentMap& ColorIdents();
bool ColorToIdent(int32_t color, QString& ident);
bool IdentToColor(QStringView ident, int32_t& color);
// The colour's name, else "$" and eight upper-case hexadecimal digits.
QString ColorToString(TColor color);
// A colour name (any case) or an integer in decimal or hexadecimal ("$00FF00",
// "0xFF") notation; EConvertError "'%s' は整数値ではありません" otherwise.
TColor StringToColor(const QString& text);

} // namespace vcl
