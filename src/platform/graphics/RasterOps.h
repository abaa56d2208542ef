#pragma once
// Raster operations: the binary operations of pens (ROP2, pen P with destination D)
// and the ternary ones of bit-block transfers (ROP3, pattern P, source S and
// destination D), evaluated bitwise on pixel values, as GDI does on every format
// (palette indices included).

#include <cstdint>

namespace vcl {

inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCPAINT = 0x00EE0086;
inline constexpr uint32_t SRCAND = 0x008800C6;
inline constexpr uint32_t SRCINVERT = 0x00660046;
inline constexpr uint32_t SRCERASE = 0x00440328;
inline constexpr uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr uint32_t NOTSRCERASE = 0x001100A6;
inline constexpr uint32_t MERGECOPY = 0x00C000CA;
inline constexpr uint32_t MERGEPAINT = 0x00BB0226;
inline constexpr uint32_t PATCOPY = 0x00F00021;
inline constexpr uint32_t PATPAINT = 0x00FB0A09;
inline constexpr uint32_t PATINVERT = 0x005A0049;
inline constexpr uint32_t DSTINVERT = 0x00550009;
inline constexpr uint32_t BLACKNESS = 0x00000042;
inline constexpr uint32_t WHITENESS = 0x00FF0062;

// The truth table of a ROP3 (bit (P << 2 | S << 1 | D) is the result).
constexpr uint8_t Rop3Table(uint32_t rop) { return static_cast<uint8_t>(rop >> 16); }
constexpr bool Rop3UsesSource(uint32_t rop)
{
    const uint8_t t = Rop3Table(rop);
    return ((t >> 2) & 0x33) != (t & 0x33);
}
constexpr bool Rop3UsesPattern(uint32_t rop)
{
    const uint8_t t = Rop3Table(rop);
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// The ROP3 applied bitwise.
constexpr uint32_t ApplyRop3(uint8_t table, uint32_t p, uint32_t s, uint32_t d)
{
    switch (table) {
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s;
    case 0xBB: return ~s | d;
    case 0x44: return s & ~d;
    case 0x11: return ~(s | d);
    case 0xC0: return p & s;
    case 0xF0: return p;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0xAA: return d;
    default: break;
    }
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i)
        if (table & (1 << i))
            result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return result;
}

// The ROP2 applied bitwise: the code minus one is the truth table over (P << 1 | D).
constexpr uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d)
{
    switch (rop2) {
    case R2_COPYPEN: return p;
    case R2_XORPEN: return p ^ d;
    case R2_NOT: return ~d;
    case R2_BLACK: return 0;
    case R2_WHITE: return ~0u;
    case R2_NOP: return d;
    case R2_MASKPEN: return p & d;
    case R2_MERGEPEN: return p | d;
    case R2_NOTCOPYPEN: return ~p;
    case R2_NOTXORPEN: return ~(p ^ d);
    default: break;
    }
    const int t = (rop2 - 1) & 15;
    uint32_t result = 0;
    if (t & 8) result |= p & d;
    if (t & 4) result |= p & ~d;
    if (t & 2) result |= ~p & d;
    if (t & 1) result |= ~p & ~d;
    return result;
}

} // namespace vcl
