/*
 * Builds pens, brushes and fonts as shared const objects, answering unacceptable arguments with a
 * null handle. The creation routines fill a fresh object and return it, and CreateBrushIndirect
 * forwards solid and hatched brushes to their own routines. The stock getters build their objects
 * through the same routines on the first call and hand out those same handles afterwards.
 */
#include "platform/graphics/GdiObjects.h"

#include <algorithm>

namespace vcl {

HPEN CreatePen(uint32_t style, int width, TColor color)
{
    // Bits outside the line style are dropped, so a caller cannot choose caps, joins or a type
    // here. User and alternate styles lie above PS_INSIDEFRAME and are refused.
    const uint32_t lineStyle = style & PS_STYLE_MASK;
    if (lineStyle > PS_INSIDEFRAME)
        return nullptr;
    auto pen = std::make_shared<TPenObject>();
    pen->Style = lineStyle | PS_ENDCAP_ROUND | PS_JOIN_ROUND;
    // A negative width becomes 0 here, whereas ExtCreatePen refuses it.
    pen->Width = std::max(width, 0);
    pen->Brush = {BS_SOLID, color, 0};
    pen->Simple = true;
    return pen;
}

HPEN ExtCreatePen(uint32_t style, int width, const TLogBrush& brush, uint32_t styleCount, const uint32_t* styleEntries)
{
    const uint32_t lineStyle = style & PS_STYLE_MASK;
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (lineStyle > PS_ALTERNATE || (style & PS_TYPE_MASK) > PS_GEOMETRIC || width < 0)
        return nullptr;
    // Cosmetic pens take no cap or join bits: PS_DOT | PS_ENDCAP_FLAT with width 1 gives null,
    // while the same style with PS_GEOMETRIC added is accepted.
    if (!geometric && (width != 1 || brush.lbStyle != BS_SOLID || (style & (PS_ENDCAP_MASK | PS_JOIN_MASK))))
        return nullptr;
    if (geometric && lineStyle == PS_ALTERNATE)
        return nullptr;
    // Entries and PS_USERSTYLE must come together: a count without the style is refused, as is the
    // style without entries.
    if (lineStyle == PS_USERSTYLE) {
        if (styleCount == 0 || styleCount > 16 || !styleEntries)
            return nullptr;
    } else if (styleCount != 0) {
        return nullptr;
    }
    auto pen = std::make_shared<TPenObject>();
    pen->Style = style;
    pen->Width = width;
    pen->Brush = brush;
    if (lineStyle == PS_USERSTYLE)
        pen->UserStyle.assign(styleEntries, styleEntries + styleCount);
    return pen;
}

HBRUSH CreateSolidBrush(TColor color)
{
    auto brush = std::make_shared<TBrushObject>();
    brush->LogBrush = {BS_SOLID, color, 0};
    return brush;
}

HBRUSH CreateHatchBrush(int hatch, TColor color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto brush = std::make_shared<TBrushObject>();
    brush->LogBrush = {BS_HATCHED, color, hatch};
    return brush;
}

HBRUSH CreatePatternBrush(const HBITMAP& pattern)
{
    if (!pattern || pattern->Width() == 0 || pattern->Height() == 0)
        return nullptr;
    auto brush = std::make_shared<TBrushObject>();
    brush->LogBrush = {BS_PATTERN, 0, 0};
    // The brush keeps its own copy, so later drawing into the caller's bitmap does not change the
    // tile.
    brush->Pattern = pattern->Clone();
    return brush;
}

HBRUSH CreateBrushIndirect(const TLogBrush& logBrush)
{
    switch (logBrush.lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(logBrush.lbColor);
    case BS_NULL: {
        auto brush = std::make_shared<TBrushObject>();
        brush->LogBrush = {BS_NULL, 0, 0};
        return brush;
    }
    case BS_HATCHED:
        return CreateHatchBrush(logBrush.lbHatch, logBrush.lbColor);
    // BS_PATTERN ends here too, since TLogBrush has no field for the bitmap; CreatePatternBrush
    // makes those brushes.
    default:
        return nullptr;
    }
}

HFONT CreateFontIndirect(const TLogFont& logFont)
{
    auto font = std::make_shared<TFontObject>();
    font->LogFont = logFont;
    return font;
}

HPEN GetStockPen(TStockObject which)
{
    // Initialised once, on the first call, and kept in static storage, so repeated calls return
    // the same object.
    static const HPEN white = CreatePen(PS_SOLID, 0, clWhite);
    static const HPEN black = CreatePen(PS_SOLID, 0, clBlack);
    static const HPEN null = CreatePen(PS_NULL, 0, clBlack);
    switch (which) {
    case TStockObject::WhitePen: return white;
    case TStockObject::NullPen: return null;
    // A value that names no pen yields the black pen rather than null.
    default: return black;
    }
}

HBRUSH GetStockBrush(TStockObject which)
{
    static const HBRUSH white = CreateSolidBrush(clWhite);
    static const HBRUSH lightGray = CreateSolidBrush(RGB(192, 192, 192));
    static const HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
    static const HBRUSH darkGray = CreateSolidBrush(RGB(64, 64, 64));
    static const HBRUSH black = CreateSolidBrush(clBlack);
    static const HBRUSH null = CreateBrushIndirect({BS_NULL, 0, 0});
    switch (which) {
    case TStockObject::LightGrayBrush: return lightGray;
    case TStockObject::GrayBrush: return gray;
    case TStockObject::DarkGrayBrush: return darkGray;
    case TStockObject::BlackBrush: return black;
    case TStockObject::NullBrush: return null;
    default: return white;
    }
}

HFONT GetStockFont(TStockObject which)
{
    static const HFONT system = [] {
        TLogFont f;
        // A positive height is a cell height; the GUI font below uses -12, a character height.
        f.lfHeight = 16;
        f.lfWeight = FW_BOLD;
        f.lfCharSet = 128;
        f.lfFaceName = QStringLiteral("System");
        return CreateFontIndirect(f);
    }();
    static const HFONT gui = [] {
        TLogFont f;
        f.lfHeight = -12;
        f.lfWeight = FW_NORMAL;
        f.lfCharSet = 128;
        f.lfFaceName = QStringLiteral("MS UI Gothic");
        return CreateFontIndirect(f);
    }();
    return which == TStockObject::DefaultGuiFont ? gui : system;
}

const uint8_t* HatchPattern(int hatch)
{
    static const uint8_t patterns[6][8] = {
        {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // horizontal
        {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal: down to the right
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal: up to the right
        {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, // cross
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
    };
    // Hatches out of range take the nearest pattern, -1 the first and 9 the last, so the index
    // stays inside the table. The pointer refers to static storage and must not be freed.
    return patterns[std::clamp(hatch, 0, 5)];
}

} // namespace vcl
