/*
 * Builds a packed DIB from the raw bytes of one scanned frame: header, palette if there is one,
 * then the rows in reverse order. The sizes are worked out first, so that a single zeroed block
 * holds everything; the header and pixels are then written byte by byte at fixed offsets. The
 * caller owns the returned block.
 */
#include "platform/scanning/internal/ScanImage.h"

#include <cstdint>
#include <cstring>

namespace vcl::scanning {

namespace {

constexpr int InfoHeaderSize = 40;

// Writes the low 16 bits, low byte first, whatever the byte order of the machine; 0x1234 becomes
// 34 12.
void PutU16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value)
{
    PutU16(at, value & 0xFFFFu);
    PutU16(at + 2, value >> 16);
}

// Sample Index of a row of samples of Depth bits (8 or 16 as 0..255, 1 as 0 or 255).
uint8_t Sample(const uint8_t* row, int depth, int index)
{
    switch (depth) {
    case 1:
        // The leftmost pixel is the highest bit: index 10 looks at byte 1 with mask 0x20.
        return (row[index / 8] & (0x80 >> (index % 8))) ? 255 : 0;
    case 16: {
        uint16_t value = 0;
        // Copied, not cast, so the row needs no alignment; the value is in the machine's byte
        // order, and 0xABCD gives 0xAB.
        std::memcpy(&value, row + 2 * index, 2);
        return static_cast<uint8_t>(value >> 8);
    }
    default:
        return row[index];
    }
}

} // namespace

HGLOBAL PackedDibOfScan(const SANE_Parameters& parameters, const QByteArray& data, int dotsPerInch)
{
    const bool grey = parameters.format == SANE_FRAME_GRAY;
    const int depth = parameters.depth;
    // The check on bytes_per_line also guards the division below.
    if ((!grey && parameters.format != SANE_FRAME_RGB) || (depth != 1 && depth != 8 && depth != 16) ||
        parameters.bytes_per_line <= 0 || parameters.pixels_per_line <= 0)
        return nullptr;
    const int width = parameters.pixels_per_line;
    // Counted from the bytes received, since SANE may not know the number of lines beforehand. An
    // incomplete last line is dropped: 1000 bytes at 300 a line give 3 rows.
    const int height = static_cast<int>(data.size() / parameters.bytes_per_line);
    const int bitCount = grey ? (depth == 1 ? 1 : 8) : 24;
    const int colours = bitCount == 24 ? 0 : 1 << bitCount;
    // Ten pixels of 24 bits are 240 bits, rounded up to 8 words or 32 bytes, of which 2 are
    // padding.
    const int stride = ((width * bitCount + 31) / 32) * 4;
    const size_t bitsOffset = InfoHeaderSize + 4 * static_cast<size_t>(colours);
    const size_t size = bitsOffset + static_cast<size_t>(stride) * height;
    // Zeroed memory supplies the header fields not set below, the fourth byte of each palette
    // entry and the row padding.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* dib = static_cast<uint8_t*>(GlobalLock(block));
    if (!dib) {
        GlobalFree(block);
        return nullptr;
    }
    // 300 dots per inch give 11811 per metre.
    const auto pixelsPerMetre = static_cast<uint32_t>(dotsPerInch / 0.0254 + 0.5);
    PutU32(dib, InfoHeaderSize);
    PutU32(dib + 4, static_cast<uint32_t>(width));
    // A positive height marks the rows as bottom up.
    PutU32(dib + 8, static_cast<uint32_t>(height));
    PutU16(dib + 12, 1);
    PutU16(dib + 14, static_cast<uint32_t>(bitCount));
    PutU32(dib + 20, static_cast<uint32_t>(size - bitsOffset));
    PutU32(dib + 24, pixelsPerMetre);
    PutU32(dib + 28, pixelsPerMetre);
    uint8_t* palette = dib + InfoHeaderSize;
    for (int i = 0; i < colours; ++i) {
        // Line art: entry 1 is black, as SANE's 1.
        const auto level = static_cast<uint8_t>(bitCount == 1 ? (i ? 0 : 255) : i);
        std::memset(palette + 4 * i, level, 3);
    }
    const auto* source = reinterpret_cast<const uint8_t*>(data.constData());
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = source + static_cast<size_t>(y) * parameters.bytes_per_line;
        // With three rows, the first scanned goes to slot 2, the last in the block. Colour samples
        // are also turned from RGB to BGR: the red of pixel 1 is read at 3 and written at 5.
        uint8_t* to = dib + bitsOffset + static_cast<size_t>(height - 1 - y) * stride;
        // Both sides pack pixels from the highest bit, so whole bytes can be copied; the palette
        // takes care of the meaning of 1.
        if (bitCount == 1)
            std::memcpy(to, from, static_cast<size_t>((width + 7) / 8));
        else if (bitCount == 8)
            for (int x = 0; x < width; ++x)
                to[x] = Sample(from, depth, x);
        else
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    to[3 * x + 2 - c] = Sample(from, depth, 3 * x + c);
    }
    GlobalUnlock(block);
    return block;
}

} // namespace vcl::scanning
