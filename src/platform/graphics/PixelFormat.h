#pragma once
// Pixel formats of device-independent bitmaps: bits per pixel, row sizes, and the
// scan-line conversions between formats. Rows are DWORD-aligned; multi-byte pixels
// are little-endian with blue in the lowest byte (blue, green, red order in memory).

#include "platform/graphics/Color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vcl {

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// One colour-table entry as a DIB stores it.
struct TRGBQuad {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;

    friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};
using TColorTable = std::vector<TRGBQuad>;

constexpr TRGBQuad RGBQuadOf(TColor rgb)
{
    return TRGBQuad{GetBValue(rgb), GetGValue(rgb), GetRValue(rgb), 0};
}
constexpr TColor ColorOfQuad(const TRGBQuad& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

// Bits per pixel of a storage format (pfDevice stores 32 bits); 0 for pfCustom.
int BitsPerPixel(TPixelFormat format);
// The DIB format of a bit count (1, 4, 8, 16 as 5-6-5, 24, 32); pfCustom for others.
TPixelFormat PixelFormatOfBitCount(int bitCount);
// The size of one DWORD-aligned row.
int BytesPerScanline(int width, int bitsPerPixel);
// Whether the format keeps palette indices.
bool IsIndexedFormat(TPixelFormat format);
// The number of colour-table entries an indexed format holds (2, 16, 256), else 0.
int ColorCountOf(TPixelFormat format);

// Finds the nearest entry of a colour table (least squared distance in red, green and
// blue; the lower index on a tie). Repeated colours are answered from a cache.
class TPaletteMatcher {
public:
    explicit TPaletteMatcher(const TColorTable& table);
    uint8_t Nearest(uint8_t red, uint8_t green, uint8_t blue);
    // The index of an entry equal to the colour, -1 when there is none.
    int Exact(uint8_t red, uint8_t green, uint8_t blue) const;

private:
    struct TEntry {
        int Red, Green, Blue, Index;
    };
    uint8_t Search(int red, int green, int blue) const;

    std::vector<TEntry> FByGreen; // sorted by green, then by index
    std::vector<uint32_t> FCacheKeys;
    std::vector<uint8_t> FCacheValues;
};

// Reads Count pixels of a row in Format into 32-bit blue-green-red-x pixels. Indexed
// formats look their entries up in Table; 32-bit rows keep their fourth byte, the
// others set it to 0.
void DecodeScanLine(const uint8_t* src, TPixelFormat format, const TColorTable& table, uint32_t* dst, int count);
// Writes Count 32-bit pixels into a row of Format; indexed formats take the nearest
// entry of the matcher's table. The fourth byte is kept for 32-bit rows.
void EncodeScanLine(const uint32_t* src, uint8_t* dst, TPixelFormat format, TPaletteMatcher* matcher, int count);

// The palette index of pixel X of an indexed row.
inline int IndexAt(const uint8_t* row, int bitsPerPixel, int x)
{
    switch (bitsPerPixel) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default:
        return row[x];
    }
}
inline void SetIndexAt(uint8_t* row, int bitsPerPixel, int x, int index)
{
    switch (bitsPerPixel) {
    case 1: {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<uint8_t>(index & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
        break;
    }
    case 4:
        row[x >> 1] = static_cast<uint8_t>((x & 1) ? (row[x >> 1] & 0xF0) | (index & 0x0F)
                                                   : (row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    default:
        row[x] = static_cast<uint8_t>(index);
    }
}

// 16-bit pixel packing.
constexpr uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
constexpr uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }
constexpr uint16_t Pack555(uint32_t bgrx)
{
    return static_cast<uint16_t>(((bgrx >> 9) & 0x7C00) | ((bgrx >> 6) & 0x03E0) | ((bgrx >> 3) & 0x001F));
}
constexpr uint16_t Pack565(uint32_t bgrx)
{
    return static_cast<uint16_t>(((bgrx >> 8) & 0xF800) | ((bgrx >> 5) & 0x07E0) | ((bgrx >> 3) & 0x001F));
}
constexpr uint32_t Unpack555(uint16_t p)
{
    return (Expand5((p >> 10) & 31) << 16) | (Expand5((p >> 5) & 31) << 8) | Expand5(p & 31);
}
constexpr uint32_t Unpack565(uint16_t p)
{
    return (Expand5((p >> 11) & 31) << 16) | (Expand6((p >> 5) & 63) << 8) | Expand5(p & 31);
}

} // namespace vcl
