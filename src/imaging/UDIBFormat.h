#pragma once
// The layout of device-independent bitmaps as BMP files and packed DIBs hold them:
// the header forms (the 12-byte core header, the 40-byte info header and its longer
// V4 and V5 forms), the size rules that place the colour table and the pixel rows,
// and the decoding of the rows (indexed, 16/24/32 bits, bit fields, RLE4 and RLE8,
// bottom-up or top-down) into a DIB section of our pixel formats.
//
// Every size a header announces is checked against the bytes that are really there;
// data that does not fit raises EInvalidGraphic "ビットマップイメージが不正です".

#include "platform/graphics/DibSection.h"

#include <QString>

#include <cstdint>

inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_RLE8 = 1;
inline constexpr uint32_t BI_RLE4 = 2;
inline constexpr uint32_t BI_BITFIELDS = 3;
inline constexpr uint32_t BI_ALPHABITFIELDS = 6;

inline constexpr int BitmapFileHeaderSize = 14;
inline constexpr int BitmapCoreHeaderSize = 12;
inline constexpr int BitmapInfoHeaderSize = 40;
inline constexpr uint16_t BitmapSignature = 0x4D42; // "BM"

// The message of every invalid bitmap.
QString InvalidBitmapMessage();
// Raises EInvalidGraphic with that message.
[[noreturn]] void RaiseInvalidBitmap();

struct TBitmapInfoHeader {
    uint32_t biSize = BitmapInfoHeaderSize;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 24;
    uint32_t biCompression = BI_RGB;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(TBitmapInfoHeader) == BitmapInfoHeaderSize);

struct TBitmapCoreHeader {
    uint32_t bcSize = BitmapCoreHeaderSize;
    uint16_t bcWidth = 0;
    uint16_t bcHeight = 0;
    uint16_t bcPlanes = 1;
    uint16_t bcBitCount = 0;
};
static_assert(sizeof(TBitmapCoreHeader) == BitmapCoreHeaderSize);

// Little-endian fields of raw bytes.
uint16_t ReadU16(const uint8_t* p);
uint32_t ReadU32(const uint8_t* p);
void WriteU16(uint8_t* p, uint16_t value);
void WriteU32(uint8_t* p, uint32_t value);

// Where the parts of a DIB lie, relative to the start of its header.
struct TDIBLayout {
    bool Core = false;             // a 12-byte core header
    int64_t ColorCount = 0;        // entries of the colour table
    int64_t HeaderAndColors = 0;   // header, masks and colour table
    int64_t ImageSize = 0;         // bytes of pixel data (compressed size for RLE)
};

// The layout of the header at Header, of which Available bytes exist (the header, its
// masks and colour table must lie inside them). Checks the header's own sanity: its
// size, a positive width, a non-zero height, one plane, a bit count and compression
// that belong together, and rows whose size fits in 31 bits.
TDIBLayout DIBLayoutOf(const uint8_t* header, int64_t available);

// The pixel offset of a BMP file image of FileSize bytes with that layout: the
// file header's bfOffBits when it is non-zero, not before the end of the colour
// table and leaves the pixel data inside the file; else right behind the colour
// table. The pixel data must fit inside the file.
int64_t PixelOffsetOf(const TDIBLayout& layout, uint32_t offBits, int64_t fileSize);

// Decodes a packed header (Info, InfoSize bytes, in the form DIBLayoutOf accepts)
// and its pixel data (Bits, BitsSize bytes) into a DIB section, top row first:
// 1, 4 and 8 bits (also run-length coded) keep their indices and colour table;
// 24 bits, and 32 bits without masks or with the 8-8-8 masks, keep their rows;
// 16-bit pixels (5-5-5, or any masks) become pf24bit, each channel widened by
// shifting its bits to the top as GDI does; other 32-bit masks give pf32bit with the
// alpha mask's value in the fourth byte.
vcl::HBITMAP DecodeDIB(const uint8_t* info, int64_t infoSize, const uint8_t* bits, int64_t bitsSize);
