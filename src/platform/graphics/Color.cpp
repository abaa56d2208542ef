/*
 * Converts between the TColor number, Qt's QColor and the textual form of a colour. A negative
 * TColor names a display element in its low byte; ColorToRGB looks that element up in a table and
 * takes its colour from the application's palette or, where that cannot serve, from a fixed
 * classic value. Other numbers pass through ColorToRGB untouched. The text functions try the
 * identifier table first and fall back to a number, and they never resolve system colours, so a
 * colour such as clBtnFace keeps its name.
 */
#include "platform/graphics/Color.h"

#include "platform/text/StrUtil.h"

#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <optional>

namespace vcl {

namespace {

// Where a display element's colour comes from: a role of the application's palette
// where Qt has one, and the classic desktop scheme's value (as $00BBGGRR).
struct TSystemColorSource {
    // Group and Role together pick the palette entry. Grey text is the one row that uses the
    // Disabled group.
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
    // Used when Role is NoRole, and for every row while no GUI application exists.
    TColor Classic;
};

constexpr QPalette::ColorGroup Active = QPalette::Active;
constexpr QPalette::ColorRole NoRole = QPalette::NoRole;

// Indexed by the display element.
constexpr std::array<TSystemColorSource, 31> SystemColorSources{{
    {Active, QPalette::Button, RGB(212, 208, 200)},          // scroll bar
    {Active, NoRole, RGB(58, 110, 165)},                     // desktop
    {Active, NoRole, RGB(10, 36, 106)},                      // active caption
    {Active, NoRole, RGB(128, 128, 128)},                    // inactive caption
    {Active, QPalette::Window, RGB(212, 208, 200)},          // menu
    {Active, QPalette::Base, RGB(255, 255, 255)},            // window
    {Active, QPalette::Shadow, RGB(0, 0, 0)},                // window frame
    {Active, QPalette::WindowText, RGB(0, 0, 0)},            // menu text
    {Active, QPalette::Text, RGB(0, 0, 0)},                  // window text
    {Active, NoRole, RGB(255, 255, 255)},                    // caption text
    {Active, QPalette::Window, RGB(212, 208, 200)},          // active border
    {Active, QPalette::Window, RGB(212, 208, 200)},          // inactive border
    {Active, QPalette::Dark, RGB(128, 128, 128)},            // application work space
    {Active, QPalette::Highlight, RGB(10, 36, 106)},         // highlight
    {Active, QPalette::HighlightedText, RGB(255, 255, 255)}, // highlighted text
    {Active, QPalette::Button, RGB(212, 208, 200)},          // button face
    {Active, QPalette::Dark, RGB(128, 128, 128)},            // button shadow
    {QPalette::Disabled, QPalette::Text, RGB(128, 128, 128)}, // grey text
    {Active, QPalette::ButtonText, RGB(0, 0, 0)},            // button text
    {Active, NoRole, RGB(212, 208, 200)},                    // inactive caption text
    {Active, QPalette::Light, RGB(255, 255, 255)},           // button highlight
    {Active, QPalette::Shadow, RGB(64, 64, 64)},             // 3-D dark shadow
    {Active, QPalette::Midlight, RGB(212, 208, 200)},        // 3-D light
    {Active, QPalette::ToolTipText, RGB(0, 0, 0)},           // tool tip text
    {Active, QPalette::ToolTipBase, RGB(255, 255, 225)},     // tool tip background
    {Active, NoRole, RGB(0, 0, 0)},                          // (no element)
    {Active, QPalette::Link, RGB(0, 0, 128)},                // hot-tracked item
    {Active, NoRole, RGB(166, 202, 240)},                    // active caption gradient
    {Active, NoRole, RGB(192, 192, 192)},                    // inactive caption gradient
    {Active, QPalette::Highlight, RGB(10, 36, 106)},         // menu highlight
    {Active, QPalette::Window, RGB(212, 208, 200)},          // menu bar
}};

// The table position is the element number, so rows must not be moved or removed; the row without
// an element is there to keep the later ones in place. Numbers from 31 up give black.
TColor SystemColorToRGB(unsigned element)
{
    if (element >= SystemColorSources.size())
        return clBlack;
    const TSystemColorSource& source = SystemColorSources[element];
    // The cast yields null both before an application object exists and when it is a plain
    // QCoreApplication. The palette is left alone in those cases, so colours can still be resolved
    // in a program without a GUI.
    if (source.Role == NoRole || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return source.Classic;
    // The palette is asked on each call and nothing is cached, so a new application palette shows
    // at the next lookup.
    return QColorToColor(QGuiApplication::palette().color(source.Group, source.Role));
}

} // namespace

TColor ColorToRGB(TColor color)
{
    // The sign bit marks a system colour and the low byte is its element. $8000000F selects
    // element 15, the button face, whose classic value is $00C8D0D4. A value of -1 gives element
    // 255, which is beyond the table and so black.
    if (color < 0)
        return SystemColorToRGB(static_cast<uint32_t>(color) & 0xFF);
    return color;
}

QColor ColorToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // The top byte tells what kind of value this is. Kinds 0 and 2 carry red, green and blue in
    // the lower three bytes; anything else becomes black. $020000FF is thus pure red, while
    // $010000FF is black.
    const uint32_t kind = static_cast<uint32_t>(rgb) >> 24;
    constexpr uint32_t PlainRGB = 0x00;
    constexpr uint32_t PaletteRelativeRGB = 0x02;
    if (kind != PlainRGB && kind != PaletteRelativeRGB)
        return QColor(0, 0, 0);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor QColorToColor(const QColor& color)
{
    // The alpha channel is lost here, as TColor has no place for it. Qt keeps red in the high
    // colour byte and TColor in the low one, so the channels are taken apart and put together
    // again: Qt's #FF0000 becomes $000000FF.
    const QRgb rgb = color.rgb();
    return RGB(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
               static_cast<uint8_t>(qBlue(rgb)));
}

const TIdentMap& ColorIdents()
{
    // The same table serves the published Color property and both conversions below, so a name
    // added here becomes readable and writable at once.
    static const TIdentMap idents(QStringLiteral("TColor"), {
        {clBlack, QStringLiteral("clBlack")},
        {clMaroon, QStringLiteral("clMaroon")},
        {clGreen, QStringLiteral("clGreen")},
        {clOlive, QStringLiteral("clOlive")},
        {clNavy, QStringLiteral("clNavy")},
        {clPurple, QStringLiteral("clPurple")},
        {clTeal, QStringLiteral("clTeal")},
        {clGray, QStringLiteral("clGray")},
        {clSilver, QStringLiteral("clSilver")},
        {clRed, QStringLiteral("clRed")},
        {clLime, QStringLiteral("clLime")},
        {clYellow, QStringLiteral("clYellow")},
        {clBlue, QStringLiteral("clBlue")},
        {clFuchsia, QStringLiteral("clFuchsia")},
        {clAqua, QStringLiteral("clAqua")},
        {clWhite, QStringLiteral("clWhite")},
        {clMoneyGreen, QStringLiteral("clMoneyGreen")},
        {clSkyBlue, QStringLiteral("clSkyBlue")},
        {clCream, QStringLiteral("clCream")},
        {clMedGray, QStringLiteral("clMedGray")},
        {clNone, QStringLiteral("clNone")},
        {clDefault, QStringLiteral("clDefault")},
        {clScrollBar, QStringLiteral("clScrollBar")},
        {clBackground, QStringLiteral("clBackground")},
        {clActiveCaption, QStringLiteral("clActiveCaption")},
        {clInactiveCaption, QStringLiteral("clInactiveCaption")},
        {clMenu, QStringLiteral("clMenu")},
        {clWindow, QStringLiteral("clWindow")},
        {clWindowFrame, QStringLiteral("clWindowFrame")},
        {clMenuText, QStringLiteral("clMenuText")},
        {clWindowText, QStringLiteral("clWindowText")},
        {clCaptionText, QStringLiteral("clCaptionText")},
        {clActiveBorder, QStringLiteral("clActiveBorder")},
        {clInactiveBorder, QStringLiteral("clInactiveBorder")},
        {clAppWorkSpace, QStringLiteral("clAppWorkSpace")},
        {clHighlight, QStringLiteral("clHighlight")},
        {clHighlightText, QStringLiteral("clHighlightText")},
        {clBtnFace, QStringLiteral("clBtnFace")},
        {clBtnShadow, QStringLiteral("clBtnShadow")},
        {clGrayText, QStringLiteral("clGrayText")},
        {clBtnText, QStringLiteral("clBtnText")},
        {clInactiveCaptionText, QStringLiteral("clInactiveCaptionText")},
        {clBtnHighlight, QStringLiteral("clBtnHighlight")},
        {cl3DDkShadow, QStringLiteral("cl3DDkShadow")},
        {cl3DLight, QStringLiteral("cl3DLight")},
        {clInfoText, QStringLiteral("clInfoText")},
        {clInfoBk, QStringLiteral("clInfoBk")},
        {clHotLight, QStringLiteral("clHotLight")},
        {clGradientActiveCaption, QStringLiteral("clGradientActiveCaption")},
        {clGradientInactiveCaption, QStringLiteral("clGradientInactiveCaption")},
        {clMenuHighlight, QStringLiteral("clMenuHighlight")},
        {clMenuBar, QStringLiteral("clMenuBar")},
    });
    return idents;
}

bool ColorToIdent(int32_t color, QString& ident)
{
    return ColorIdents().IntToIdent(color, ident);
}

bool IdentToColor(QStringView ident, int32_t& color)
{
    return ColorIdents().IdentToInt(ident, color);
}

QString ColorToString(TColor color)
{
    QString ident;
    if (ColorToIdent(color, ident))
        return ident;
    // The cast to unsigned makes a negative colour print as its bit pattern instead of with a
    // minus sign. The digits are padded to eight, so 255 becomes $000000FF.
    return QStringLiteral("$%1").arg(static_cast<uint32_t>(color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& text)
{
    // Left unset on purpose: it is read only after IdentToColor has returned true.
    int32_t color;
    if (IdentToColor(text, color))
        return color;
    // Text that is no known name is treated as a number, so the outcome for malformed text is
    // whatever StrToInt does with it.
    return StrToInt(text);
}

} // namespace vcl
