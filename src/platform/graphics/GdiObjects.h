#pragma once
// The logical drawing objects that device contexts select: pens, brushes and fonts,
// with GDI's creation routines and stock objects. Objects are immutable and shared
// by handle; an object lives as long as a handle to it.

#include "platform/graphics/Color.h"
#include "platform/graphics/DibSection.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vcl {

// Pen styles, end caps, joins and types (combined in one style word).
inline constexpr uint32_t PS_SOLID = 0;
inline constexpr uint32_t PS_DASH = 1;
inline constexpr uint32_t PS_DOT = 2;
inline constexpr uint32_t PS_DASHDOT = 3;
inline constexpr uint32_t PS_DASHDOTDOT = 4;
inline constexpr uint32_t PS_NULL = 5;
inline constexpr uint32_t PS_INSIDEFRAME = 6;
inline constexpr uint32_t PS_USERSTYLE = 7;
inline constexpr uint32_t PS_ALTERNATE = 8;
inline constexpr uint32_t PS_STYLE_MASK = 0x0000000F;
inline constexpr uint32_t PS_ENDCAP_ROUND = 0x00000000;
inline constexpr uint32_t PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr uint32_t PS_ENDCAP_FLAT = 0x00000200;
inline constexpr uint32_t PS_ENDCAP_MASK = 0x00000F00;
inline constexpr uint32_t PS_JOIN_ROUND = 0x00000000;
inline constexpr uint32_t PS_JOIN_BEVEL = 0x00001000;
inline constexpr uint32_t PS_JOIN_MITER = 0x00002000;
inline constexpr uint32_t PS_JOIN_MASK = 0x0000F000;
inline constexpr uint32_t PS_COSMETIC = 0x00000000;
inline constexpr uint32_t PS_GEOMETRIC = 0x00010000;
inline constexpr uint32_t PS_TYPE_MASK = 0x000F0000;

// Brush styles and hatches.
inline constexpr uint32_t BS_SOLID = 0;
inline constexpr uint32_t BS_NULL = 1;
inline constexpr uint32_t BS_HOLLOW = BS_NULL;
inline constexpr uint32_t BS_HATCHED = 2;
inline constexpr uint32_t BS_PATTERN = 3;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

// Font weights, qualities and pitch.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr uint8_t DEFAULT_QUALITY = 0;
inline constexpr uint8_t NONANTIALIASED_QUALITY = 3;
inline constexpr uint8_t ANTIALIASED_QUALITY = 4;
inline constexpr uint8_t DEFAULT_PITCH = 0;
inline constexpr uint8_t FIXED_PITCH = 1;
inline constexpr uint8_t VARIABLE_PITCH = 2;

struct TLogBrush {
    uint32_t lbStyle = BS_SOLID;
    TColor lbColor = 0;
    int lbHatch = 0;
};

class TBrushObject {
public:
    TLogBrush LogBrush;
    HBITMAP Pattern; // BS_PATTERN: the tile, aligned to the brush origin
};
using HBRUSH = std::shared_ptr<const TBrushObject>;

class TPenObject {
public:
    uint32_t Style = PS_SOLID; // style | end cap | join | type
    int Width = 0;              // logical units; cosmetic pens are one pixel wide
    // A pen of CreatePen: its width is transformed to device units; up to one pixel it
    // draws thin styled lines, wider it draws solid with round caps and joins.
    bool Simple = false;
    TLogBrush Brush;            // the colour is Brush.lbColor
    std::vector<uint32_t> UserStyle;

    uint32_t LineStyle() const { return Style & PS_STYLE_MASK; }
    bool IsGeometric() const { return (Style & PS_TYPE_MASK) == PS_GEOMETRIC; }
    TColor Color() const { return Brush.lbColor; }
};
using HPEN = std::shared_ptr<const TPenObject>;

struct TLogFont {
    int32_t lfHeight = 0;      // < 0: character height, > 0: cell height, 0: a default size
    int32_t lfWidth = 0;       // average character width, 0 for the face's own proportions
    int32_t lfEscapement = 0;  // tenths of a degree, counter-clockwise
    int32_t lfOrientation = 0;
    int32_t lfWeight = FW_DONTCARE;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = DEFAULT_QUALITY;
    uint8_t lfPitchAndFamily = DEFAULT_PITCH;
    QString lfFaceName;

    friend bool operator==(const TLogFont&, const TLogFont&) = default;
};

class TFontObject {
public:
    TLogFont LogFont;
};
using HFONT = std::shared_ptr<const TFontObject>;

HPEN CreatePen(uint32_t style, int width, TColor color);
// A cosmetic pen must be one pixel wide (Width 1) and solid-coloured; a geometric pen
// takes the colour of Brush. User styles need PS_USERSTYLE and 1 .. 16 entries.
// Null when the arguments are not a valid pen.
HPEN ExtCreatePen(uint32_t style, int width, const TLogBrush& brush, uint32_t styleCount = 0,
                  const uint32_t* styleEntries = nullptr);
HBRUSH CreateSolidBrush(TColor color);
HBRUSH CreateHatchBrush(int hatch, TColor color);
// The pattern is copied; null for an empty bitmap.
HBRUSH CreatePatternBrush(const HBITMAP& pattern);
HBRUSH CreateBrushIndirect(const TLogBrush& brush);
HFONT CreateFontIndirect(const TLogFont& font);

enum class TStockObject { WhiteBrush, LightGrayBrush, GrayBrush, DarkGrayBrush, BlackBrush, NullBrush,
                          WhitePen, BlackPen, NullPen, SystemFont, DefaultGuiFont };
HPEN GetStockPen(TStockObject which);
HBRUSH GetStockBrush(TStockObject which);
HFONT GetStockFont(TStockObject which);

// The 8 x 8 hatch pattern: bit (7 - x) of row y is set where the hatch line lies.
const uint8_t* HatchPattern(int hatch);

} // namespace vcl
