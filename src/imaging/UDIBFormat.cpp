#include "imaging/UDIBFormat.h"

#include "platform/graphics/GraphicsExceptions.h"

#include <bit>
#include <cstring>
#include <limits>

using namespace vcl;

namespace {

// Run-length coded images become 32-bit device bitmaps of at most this size, so that a
// few bytes cannot ask for an unbounded allocation or conversion.
constexpr int64_t MaxDecodedRunLengthImage = int64_t(64) << 20;
constexpr int64_t MaxImageSize = std::numeric_limits<int32_t>::max();

struct THeaderFields {
    bool Core = false;
    uint32_t Size = 0;
    int64_t Width = 0;
    int64_t Height = 0; // negative: top-down
    int Planes = 0;
    int BitCount = 0;
    uint32_t Compression = BI_RGB;
    uint32_t SizeImage = 0;
    uint32_t ClrUsed = 0;
};

THeaderFields FieldsOf(const uint8_t* h, int64_t available)
{
    if (available < 4)
        RaiseInvalidBitmap();
    THeaderFields f;
    f.Size = ReadU32(h);
    if (f.Size == BitmapCoreHeaderSize) {
        if (available < BitmapCoreHeaderSize)
            RaiseInvalidBitmap();
        f.Core = true;
        f.Width = ReadU16(h + 4);
        f.Height = ReadU16(h + 6);
        f.Planes = ReadU16(h + 8);
        f.BitCount = ReadU16(h + 10);
        return f;
    }
    if (f.Size < BitmapInfoHeaderSize || f.Size > available)
        RaiseInvalidBitmap();
    f.Width = static_cast<int32_t>(ReadU32(h + 4));
    f.Height = static_cast<int32_t>(ReadU32(h + 8));
    f.Planes = ReadU16(h + 12);
    f.BitCount = ReadU16(h + 14);
    f.Compression = ReadU32(h + 16);
    f.SizeImage = ReadU32(h + 20);
    f.ClrUsed = ReadU32(h + 32);
    return f;
}

bool BitCountFitsCompression(int bitCount, uint32_t compression)
{
    switch (compression) {
    case BI_RGB:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    case BI_RLE8:
        return bitCount == 8;
    case BI_RLE4:
        return bitCount == 4;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        return bitCount == 16 || bitCount == 32;
    default:
        return false;
    }
}

bool IsRunLength(uint32_t compression) { return compression == BI_RLE8 || compression == BI_RLE4; }

int64_t StrideOf(int64_t width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

// The number of masks a bit-field header has, and where they start.
int MaskCount(uint32_t compression) { return compression == BI_ALPHABITFIELDS ? 4 : 3; }
// Headers of 52 bytes and more (56 with an alpha mask) hold the masks at offset 40;
// shorter ones are followed by them.
bool MasksInside(uint32_t headerSize, uint32_t compression)
{
    return headerSize >= static_cast<uint32_t>(BitmapInfoHeaderSize + 4 * MaskCount(compression));
}
int64_t MasksOffset(uint32_t headerSize, uint32_t compression)
{
    return MasksInside(headerSize, compression) ? BitmapInfoHeaderSize : headerSize;
}

} // namespace

QString InvalidBitmapMessage()
{
    return QStringLiteral("ビットマップイメージが不正です");
}

void RaiseInvalidBitmap()
{
    throw EInvalidGraphic(InvalidBitmapMessage());
}

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void WriteU16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

void WriteU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

TDIBLayout DIBLayoutOf(const uint8_t* header, int64_t available)
{
    const THeaderFields f = FieldsOf(header, available);
    if (f.Width <= 0 || f.Height == 0 || f.Height == std::numeric_limits<int32_t>::min() || f.Planes != 1 ||
        !BitCountFitsCompression(f.BitCount, f.Compression))
        RaiseInvalidBitmap();
    const int64_t height = f.Height < 0 ? -f.Height : f.Height;
    const int64_t stride = StrideOf(f.Width, f.BitCount);
    if (stride > MaxImageSize || stride * height > MaxImageSize)
        RaiseInvalidBitmap();

    TDIBLayout layout;
    layout.Core = f.Core;
    const bool indexed = f.BitCount <= 8;
    if (!f.Core && f.ClrUsed != 0)
        layout.ColorCount = f.ClrUsed;
    else if (indexed)
        layout.ColorCount = int64_t(1) << f.BitCount;
    if (f.Core)
        layout.HeaderAndColors = BitmapCoreHeaderSize + 3 * layout.ColorCount;
    else if (f.Compression == BI_BITFIELDS || f.Compression == BI_ALPHABITFIELDS)
        layout.HeaderAndColors = f.Size + (MasksInside(f.Size, f.Compression) ? 0 : 4 * MaskCount(f.Compression));
    else
        layout.HeaderAndColors = f.Size + 4 * layout.ColorCount;
    if (layout.HeaderAndColors > available)
        RaiseInvalidBitmap();

    if (IsRunLength(f.Compression)) {
        // Run-length coded images are bottom-up and say how many coded bytes they have.
        if (f.Height < 0 || f.SizeImage == 0 || int64_t(f.Width) * 4 * height > MaxDecodedRunLengthImage)
            RaiseInvalidBitmap();
        layout.ImageSize = f.SizeImage;
    } else {
        // Uncompressed rows (also bit fields) always take their full size, whatever
        // biSizeImage claims.
        layout.ImageSize = stride * height;
    }
    return layout;
}

int64_t PixelOffsetOf(const TDIBLayout& layout, uint32_t offBits, int64_t fileSize)
{
    const int64_t computed = BitmapFileHeaderSize + layout.HeaderAndColors;
    const int64_t given = offBits;
    const int64_t offset = given != 0 && given >= computed && given + layout.ImageSize <= fileSize ? given : computed;
    if (offset + layout.ImageSize > fileSize)
        RaiseInvalidBitmap();
    return offset;
}

namespace {

// A channel of a bit-field mask: its lowest bit and its width, at most 8 bits used.
struct TChannel {
    int Shift = 0;
    int Bits = 0;
    uint32_t Mask = 0;

    explicit TChannel(uint32_t mask) : Mask(mask)
    {
        if (mask == 0)
            return;
        Shift = std::countr_zero(mask);
        Bits = std::popcount(mask);
        if (std::countr_one(mask >> Shift) != Bits)
            RaiseInvalidBitmap(); // the bits of a channel lie together
    }
    uint32_t Value(uint32_t pixel) const
    {
        if (Bits == 0)
            return 0;
        // The value's bits become the high bits of the 8-bit value, as GDI and Qt's
        // reader widen them.
        const uint32_t v = (pixel & Mask) >> Shift;
        return Bits >= 8 ? v >> (Bits - 8) : v << (8 - Bits);
    }
};

struct TSource {
    const THeaderFields& Fields;
    const uint8_t* Info;
    const uint8_t* Bits;
    int64_t BitsSize;
    int Width;
    int Height;
    bool BottomUp;
};

TColorTable ColorTableOf(const TSource& s, const TDIBLayout& layout)
{
    const int entries = 1 << s.Fields.BitCount;
    TColorTable table(static_cast<size_t>(entries));
    const int entrySize = layout.Core ? 3 : 4;
    const uint8_t* colors = s.Info + s.Fields.Size;
    const int64_t count = std::min<int64_t>(layout.ColorCount, entries);
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* c = colors + entrySize * i;
        table[static_cast<size_t>(i)] = TRGBQuad{c[0], c[1], c[2], 0};
    }
    return table;
}

// Rows in their own format are copied, turned the right way up.
void CopyRows(const TSource& s, TDibSection& dib)
{
    const int64_t stride = StrideOf(s.Width, s.Fields.BitCount);
    for (int y = 0; y < s.Height; ++y) {
        const int fileRow = s.BottomUp ? s.Height - 1 - y : y;
        std::memcpy(dib.ScanLine(y), s.Bits + fileRow * stride, static_cast<size_t>(stride));
    }
}

void DecodeBitFields(const TSource& s, TDibSection& dib, const uint32_t* masks, uint32_t alphaMask)
{
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(alphaMask);
    const int64_t stride = StrideOf(s.Width, s.Fields.BitCount);
    const int bytes = s.Fields.BitCount / 8;
    const int outBytes = dib.BitCount() / 8;
    for (int y = 0; y < s.Height; ++y) {
        const uint8_t* in = s.Bits + (s.BottomUp ? s.Height - 1 - y : y) * stride;
        uint8_t* out = dib.ScanLine(y);
        for (int x = 0; x < s.Width; ++x, in += bytes, out += outBytes) {
            const uint32_t p = bytes == 2 ? ReadU16(in) : ReadU32(in);
            out[0] = static_cast<uint8_t>(blue.Value(p));
            out[1] = static_cast<uint8_t>(green.Value(p));
            out[2] = static_cast<uint8_t>(red.Value(p));
            if (outBytes == 4)
                out[3] = static_cast<uint8_t>(alpha.Value(p));
        }
    }
}

// Writes the coded runs of an RLE8 or RLE4 image; runs that leave the image or data
// that ends inside a run are refused. Pixels the codes skip keep index 0.
void DecodeRunLength(const TSource& s, TDibSection& dib)
{
    const bool four = s.Fields.Compression == BI_RLE4;
    const uint8_t* p = s.Bits;
    const uint8_t* const end = s.Bits + s.BitsSize;
    // Runs may reach into the padding of a row (encoders code whole rows), whose
    // pixels are dropped; beyond it they are refused.
    const int bitsPerPixel = four ? 4 : 8;
    const int64_t rowPixels = StrideOf(s.Width, bitsPerPixel) * 8 / bitsPerPixel;
    int64_t x = 0, y = 0; // y counts from the bottom row
    auto put = [&](int64_t count) -> uint8_t* {
        if (y >= s.Height || x + count > rowPixels)
            RaiseInvalidBitmap();
        return dib.ScanLine(static_cast<int>(s.Height - 1 - y));
    };
    auto set = [&](uint8_t* row, int index) {
        if (x < s.Width)
            SetIndexAt(row, bitsPerPixel, static_cast<int>(x), index);
    };
    while (end - p >= 2) {
        const int count = p[0];
        const int code = p[1];
        p += 2;
        if (count > 0) {
            uint8_t* row = put(count);
            for (int i = 0; i < count; ++i, ++x)
                set(row, four ? (i & 1 ? code & 0x0F : code >> 4) : code);
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            if (end - p < 2)
                RaiseInvalidBitmap();
            x += p[0];
            y += p[1];
            p += 2;
            if (x > rowPixels || y > s.Height)
                RaiseInvalidBitmap();
        } else {
            const int64_t dataBytes = four ? (code + 1) / 2 : code;
            const int64_t padded = (dataBytes + 1) & ~int64_t(1);
            if (end - p < dataBytes)
                RaiseInvalidBitmap();
            uint8_t* row = put(code);
            for (int i = 0; i < code; ++i, ++x)
                set(row, four ? (i & 1 ? p[i / 2] & 0x0F : p[i / 2] >> 4) : p[i]);
            p += std::min<int64_t>(padded, end - p);
        }
    }
    if (p != end)
        RaiseInvalidBitmap(); // a code cut in half
}

} // namespace

HBITMAP DecodeDIB(const uint8_t* info, int64_t infoSize, const uint8_t* bits, int64_t bitsSize)
{
    const TDIBLayout layout = DIBLayoutOf(info, infoSize);
    const THeaderFields f = FieldsOf(info, infoSize);
    if (bitsSize < layout.ImageSize)
        RaiseInvalidBitmap();
    const TSource s{f, info, bits, layout.ImageSize, static_cast<int>(f.Width),
                    static_cast<int>(f.Height < 0 ? -f.Height : f.Height), f.Height > 0};

    if (f.BitCount <= 8) {
        const TPixelFormat format = PixelFormatOfBitCount(f.BitCount);
        auto dib = std::make_shared<TDibSection>(s.Width, s.Height, format, ColorTableOf(s, layout));
        if (IsRunLength(f.Compression))
            DecodeRunLength(s, *dib);
        else
            CopyRows(s, *dib);
        return dib;
    }
    if (f.Compression == BI_RGB && f.BitCount != 16) {
        auto dib = std::make_shared<TDibSection>(s.Width, s.Height, PixelFormatOfBitCount(f.BitCount));
        CopyRows(s, *dib);
        return dib;
    }
    // Plain 16-bit rows are 5-5-5.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    const uint8_t* m = info + MasksOffset(f.Size, f.Compression);
    if (f.Compression != BI_RGB)
        masks[0] = ReadU32(m), masks[1] = ReadU32(m + 4), masks[2] = ReadU32(m + 8);
    const bool alphaInside =
        f.Compression == BI_ALPHABITFIELDS || (f.Compression == BI_BITFIELDS && f.Size >= BitmapInfoHeaderSize + 16);
    const uint32_t alphaMask = alphaInside ? ReadU32(m + 12) : 0;
    auto masksAre = [&](uint32_t r, uint32_t g, uint32_t b) { return masks[0] == r && masks[1] == g && masks[2] == b; };
    if (f.BitCount == 32 && masksAre(0xFF0000, 0xFF00, 0xFF) && (alphaMask == 0 || alphaMask == 0xFF000000)) {
        auto dib = std::make_shared<TDibSection>(s.Width, s.Height, TPixelFormat::pf32bit);
        CopyRows(s, *dib);
        return dib;
    }
    auto dib = std::make_shared<TDibSection>(s.Width, s.Height,
                                             f.BitCount == 16 ? TPixelFormat::pf24bit : TPixelFormat::pf32bit);
    DecodeBitFields(s, *dib, masks, f.BitCount == 32 ? alphaMask : 0);
    return dib;
}
