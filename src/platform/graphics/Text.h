#pragma once
// Text on device contexts: output at a reference point with GDI's text alignment,
// escapement and background mode, extents and metrics in logical units, ABC widths,
// glyph outlines, and DrawText's formatting. Characters are Unicode code points.
// While a path is recorded, text adds its glyph outlines to the path.

#include "platform/graphics/DeviceContext.h"

#include <QString>
#include <QStringView>

namespace vcl {

struct TTextMetric {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    int32_t tmOverhang = 0;
    int32_t tmDigitizedAspectX = 0;
    int32_t tmDigitizedAspectY = 0;
    char16_t tmFirstChar = 0;
    char16_t tmLastChar = 0;
    char16_t tmDefaultChar = 0;
    char16_t tmBreakChar = 0;
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = 0;
};
inline constexpr uint8_t TMPF_FIXED_PITCH = 0x01; // set for variable pitch, as GDI has it
inline constexpr uint8_t TMPF_VECTOR = 0x02;
inline constexpr uint8_t TMPF_TRUETYPE = 0x04;

struct TOutlineTextMetric {
    TTextMetric otmTextMetrics;
    uint32_t otmEMSquare = 0;
    int32_t otmAscent = 0;
    int32_t otmDescent = 0;
    int32_t otmsStrikeoutSize = 0;
    int32_t otmsStrikeoutPosition = 0; // above the baseline
    int32_t otmsUnderscoreSize = 0;
    int32_t otmsUnderscorePosition = 0; // negative: below the baseline
};

struct TABC {
    int32_t abcA = 0;
    uint32_t abcB = 0;
    int32_t abcC = 0;
};

// Glyph outline formats and records (device units, y upward from the baseline,
// 16.16 fixed point).
inline constexpr uint32_t GGO_METRICS = 0;
inline constexpr uint32_t GGO_NATIVE = 2;
inline constexpr uint32_t GGO_BEZIER = 3;
inline constexpr uint32_t GGO_GLYPH_INDEX = 0x80;
inline constexpr uint32_t GGO_UNHINTED = 0x100;
inline constexpr uint32_t GDI_ERROR = 0xFFFFFFFF;
inline constexpr uint32_t TT_POLYGON_TYPE = 24;
inline constexpr uint16_t TT_PRIM_LINE = 1;
inline constexpr uint16_t TT_PRIM_QSPLINE = 2;
inline constexpr uint16_t TT_PRIM_CSPLINE = 3;

struct TGlyphMetrics {
    uint32_t gmBlackBoxX = 0;
    uint32_t gmBlackBoxY = 0;
    TPoint gmptGlyphOrigin; // the black box's upper left corner relative to the origin, y upward
    int16_t gmCellIncX = 0;
    int16_t gmCellIncY = 0;
};
struct TFixed {
    uint16_t fract = 0;
    int16_t value = 0;
};
struct TMat2 {
    TFixed eM11{0, 1}, eM12{0, 0}, eM21{0, 0}, eM22{0, 1};
};
struct TPointFX {
    TFixed x, y;
};
struct TTPolygonHeader {
    uint32_t cb = 0;       // bytes of this contour, header included
    uint32_t dwType = TT_POLYGON_TYPE;
    TPointFX pfxStart;
};
struct TTPolyCurve {
    uint16_t wType = TT_PRIM_LINE;
    uint16_t cpfx = 0;     // followed by cpfx TPointFX
};

// Extended text output options.
inline constexpr uint32_t ETO_OPAQUE = 0x0002;
inline constexpr uint32_t ETO_CLIPPED = 0x0004;

bool TextOut(HDC dc, int x, int y, QStringView text);
// Dx gives the advance of each character in logical units (null: the font's).
bool ExtTextOut(HDC dc, int x, int y, uint32_t options, const TRect* rect, QStringView text, const int* dx = nullptr);
bool GetTextExtentPoint32(HDC dc, QStringView text, TSize* size);
bool GetTextMetrics(HDC dc, TTextMetric* metrics);
// False for faces without outlines.
bool GetOutlineTextMetrics(HDC dc, TOutlineTextMetric* metrics);
// The ABC widths of the characters First .. Last in logical units.
bool GetCharABCWidths(HDC dc, char32_t first, char32_t last, TABC* widths);
// GGO_METRICS fills Metrics only; GGO_NATIVE and GGO_BEZIER also write the outline
// (TTPolygonHeader records, each followed by its TTPolyCurve records) into Buffer when
// it is given and large enough. Returns the size the outline needs (1 for GGO_METRICS),
// or GDI_ERROR. Native outlines are lines and quadratic splines (cubic curves where
// the face has them); GGO_BEZIER gives cubic curves.
uint32_t GetGlyphOutline(HDC dc, uint32_t ch, uint32_t format, TGlyphMetrics* metrics, uint32_t bufferSize,
                         void* buffer, const TMat2* matrix);

// DrawText formats.
inline constexpr uint32_t DT_TOP = 0x0000;
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
inline constexpr uint32_t DT_VCENTER = 0x0004;
inline constexpr uint32_t DT_BOTTOM = 0x0008;
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_EXPANDTABS = 0x0040;
inline constexpr uint32_t DT_NOCLIP = 0x0100;
inline constexpr uint32_t DT_EXTERNALLEADING = 0x0200;
inline constexpr uint32_t DT_CALCRECT = 0x0400;
inline constexpr uint32_t DT_NOPREFIX = 0x0800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr uint32_t DT_HIDEPREFIX = 0x00100000;

// Draws (or with DT_CALCRECT measures, widening or narrowing Rect to the text) and
// returns the height of the text in logical units. "&" marks the next character with
// an underline unless DT_NOPREFIX; "&&" is an ampersand.
int DrawText(HDC dc, QStringView text, TRect& rect, uint32_t format);

} // namespace vcl
