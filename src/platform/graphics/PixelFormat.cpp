/*
 * Converts rows between the DIB formats and 32-bit pixels and answers the size questions around
 * them. DecodeScanLine unpacks a stored row and EncodeScanLine packs one, so the 32-bit form is
 * the common step between two formats. For indexed targets the encoder asks a TPaletteMatcher,
 * which tries a direct-mapped cache and on a miss runs Search over a copy of the table sorted by
 * green. That copy is taken at construction, so a changed colour table needs a new matcher.
 */
#include "platform/graphics/PixelFormat.h"

#include <algorithm>
#include <cstring>

namespace vcl {

int BitsPerPixel(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf1bit: return 1;
    case TPixelFormat::pf4bit: return 4;
    case TPixelFormat::pf8bit: return 8;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit: return 16;
    case TPixelFormat::pf24bit: return 24;
    case TPixelFormat::pf32bit:
    case TPixelFormat::pfDevice: return 32;
    case TPixelFormat::pfCustom: break;
    }
    return 0;
}

TPixelFormat PixelFormatOfBitCount(int bitCount)
{
    switch (bitCount) {
    case 1: return TPixelFormat::pf1bit;
    case 4: return TPixelFormat::pf4bit;
    case 8: return TPixelFormat::pf8bit;
    // The bit count cannot tell 5-5-5 from 5-6-5, so pf15bit does not survive a round trip through
    // BitsPerPixel.
    case 16: return TPixelFormat::pf16bit;
    case 24: return TPixelFormat::pf24bit;
    case 32: return TPixelFormat::pf32bit;
    default: return TPixelFormat::pfCustom;
    }
}

int BytesPerScanline(int width, int bitsPerPixel)
{
    // Rounds the bits up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 4
    // units or 16 bytes. The product is formed in 64 bits so that a large width does not overflow
    // it.
    return static_cast<int>(((static_cast<int64_t>(width) * bitsPerPixel + 31) / 32) * 4);
}

bool IsIndexedFormat(TPixelFormat format)
{
    return format == TPixelFormat::pf1bit || format == TPixelFormat::pf4bit || format == TPixelFormat::pf8bit;
}

int ColorCountOf(TPixelFormat format)
{
    return IsIndexedFormat(format) ? 1 << BitsPerPixel(format) : 0;
}

namespace {

// Tied to the shift in CacheSlot, whose 12-bit result runs from 0 to 4095 and is used without a
// bounds check.
constexpr size_t CacheSize = 4096;

uint32_t CacheSlot(uint32_t key)
{
    return (key * 2654435761u) >> 20; // the top 12 bits of a multiplicative hash
}

} // namespace

// Keys hold 24 bits, so the initial 0xFFFFFFFF matches no colour and marks a slot as empty.
TPaletteMatcher::TPaletteMatcher(const TColorTable& table)
    : FCacheKeys(CacheSize, 0xFFFFFFFFu), FCacheValues(CacheSize, 0)
{
    FByGreen.reserve(table.size());
    // Entries beyond 256 are left out because an index has to fit the returned byte.
    for (size_t i = 0; i < table.size() && i < 256; ++i)
        FByGreen.push_back({table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, static_cast<int>(i)});
    std::stable_sort(FByGreen.begin(), FByGreen.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Green < b.Green; });
}

// Writes to the cache without a lock, so one matcher must not serve two threads at once.
uint8_t TPaletteMatcher::Nearest(uint8_t red, uint8_t green, uint8_t blue)
{
    const uint32_t key = static_cast<uint32_t>(red) | (green << 8) | (blue << 16);
    const uint32_t slot = CacheSlot(key);
    if (FCacheKeys[slot] == key)
        return FCacheValues[slot];
    const uint8_t index = Search(red, green, blue);
    // Colours that share a slot replace each other; the full key is compared above, so a collision
    // costs a new search but never gives a wrong index.
    FCacheKeys[slot] = key;
    FCacheValues[slot] = index;
    return index;
}

int TPaletteMatcher::Exact(uint8_t red, uint8_t green, uint8_t blue) const
{
    int best = -1;
    // Goes through all entries, since equal colours may repeat and the lowest index is wanted.
    for (const TEntry& e : FByGreen)
        if (e.Red == red && e.Green == green && e.Blue == blue && (best < 0 || e.Index < best))
            best = e.Index;
    return best;
}

uint8_t TPaletteMatcher::Search(int red, int green, int blue) const
{
    if (FByGreen.empty())
        return 0;
    // Walk outward from the entries of the nearest green; stop in a direction once
    // the green difference alone exceeds the best distance found.
    const auto start = std::lower_bound(FByGreen.begin(), FByGreen.end(), green,
                                        [](const TEntry& e, int g) { return e.Green < g; });
    // Above any possible distance, which is at most 3 * 255 * 255 = 195075, so the first entry
    // considered is taken.
    int bestDistance = 1 << 30;
    int bestIndex = 0;
    auto consider = [&](const TEntry& e) {
        const int dr = e.Red - red, dg = e.Green - green, db = e.Blue - blue;
        const int d = dr * dr + dg * dg + db * db;
        // The walk follows green, not index, so ties need the explicit comparison to favour the
        // lower index.
        if (d < bestDistance || (d == bestDistance && e.Index < bestIndex)) {
            bestDistance = d;
            bestIndex = e.Index;
        }
    };
    for (auto it = start; it != FByGreen.end(); ++it) {
        const int dg = it->Green - green;
        // Stops only on a strictly greater difference, because an equal distance may still win by
        // index. With a best distance of 25 and green 100, an entry of green 105 is considered and
        // one of 106 ends the walk.
        if (dg * dg > bestDistance)
            break;
        consider(*it);
    }
    for (auto it = start; it != FByGreen.begin();) {
        // Steps down before reading: start was covered by the upward walk and may be the end
        // iterator.
        --it;
        const int dg = green - it->Green;
        if (dg * dg > bestDistance)
            break;
        consider(*it);
    }
    return static_cast<uint8_t>(bestIndex);
}

namespace {

uint32_t QuadToPixel(const TRGBQuad& q)
{
    return q.rgbBlue | (q.rgbGreen << 8) | (q.rgbRed << 16);
}

template <int Bits>
void DecodeIndexed(const uint8_t* src, const TColorTable& table, uint32_t* dst, int count)
{
    // Looked up straight in the table: a row of a tall, narrow picture is shorter than
    // any table built for it.
    const size_t entries = table.size();
    for (int x = 0; x < count; ++x) {
        const size_t index = IndexAt(src, Bits, x);
        // An index past a short table decodes to black instead of reading beyond its end.
        dst[x] = index < entries ? QuadToPixel(table[index]) : 0;
    }
}

} // namespace

void DecodeScanLine(const uint8_t* src, TPixelFormat format, const TColorTable& table, uint32_t* dst, int count)
{
    switch (format) {
    case TPixelFormat::pf1bit:
        DecodeIndexed<1>(src, table, dst, count);
        break;
    case TPixelFormat::pf4bit:
        DecodeIndexed<4>(src, table, dst, count);
        break;
    case TPixelFormat::pf8bit:
        DecodeIndexed<8>(src, table, dst, count);
        break;
    case TPixelFormat::pf15bit:
        for (int x = 0; x < count; ++x)
            dst[x] = Unpack555(static_cast<uint16_t>(src[2 * x] | (src[2 * x + 1] << 8)));
        break;
    case TPixelFormat::pf16bit:
        for (int x = 0; x < count; ++x)
            dst[x] = Unpack565(static_cast<uint16_t>(src[2 * x] | (src[2 * x + 1] << 8)));
        break;
    case TPixelFormat::pf24bit:
        for (int x = 0; x < count; ++x)
            dst[x] = src[3 * x] | (src[3 * x + 1] << 8) | (src[3 * x + 2] << 16);
        break;
    case TPixelFormat::pf32bit:
    case TPixelFormat::pfDevice:
        std::memcpy(dst, src, static_cast<size_t>(count) * 4);
        break;
    case TPixelFormat::pfCustom:
        // There is no layout to read, so the output is cleared rather than left unset.
        std::fill(dst, dst + count, 0u);
        break;
    }
}

void EncodeScanLine(const uint32_t* src, uint8_t* dst, TPixelFormat format, TPaletteMatcher* matcher, int count)
{
    switch (format) {
    case TPixelFormat::pf1bit:
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit: {
        const int bits = BitsPerPixel(format);
        // SetIndexAt changes only its own bits, so packed rows are zeroed first, padding included:
        // 10 one-bit pixels clear 4 bytes. Dst must have room for the whole aligned row.
        if (bits < 8)
            std::memset(dst, 0, static_cast<size_t>(BytesPerScanline(count, bits)));
        for (int x = 0; x < count; ++x) {
            const uint32_t p = src[x];
            // Without a matcher every pixel gets index 0.
            const int index = matcher ? matcher->Nearest(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                                         static_cast<uint8_t>(p))
                                      : 0;
            SetIndexAt(dst, bits, x, index);
        }
        break;
    }
    case TPixelFormat::pf15bit:
        for (int x = 0; x < count; ++x) {
            // Keeps the top five bits of each channel: 0xFF8040 gives 31, 16 and 8, packed as
            // 0x7E08 and stored as 08, 7E.
            const uint16_t p = Pack555(src[x]);
            dst[2 * x] = static_cast<uint8_t>(p);
            dst[2 * x + 1] = static_cast<uint8_t>(p >> 8);
        }
        break;
    case TPixelFormat::pf16bit:
        for (int x = 0; x < count; ++x) {
            const uint16_t p = Pack565(src[x]);
            dst[2 * x] = static_cast<uint8_t>(p);
            dst[2 * x + 1] = static_cast<uint8_t>(p >> 8);
        }
        break;
    case TPixelFormat::pf24bit:
        for (int x = 0; x < count; ++x) {
            const uint32_t p = src[x];
            dst[3 * x] = static_cast<uint8_t>(p);
            dst[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            dst[3 * x + 2] = static_cast<uint8_t>(p >> 16);
        }
        break;
    case TPixelFormat::pf32bit:
    case TPixelFormat::pfDevice:
        std::memcpy(dst, src, static_cast<size_t>(count) * 4);
        break;
    case TPixelFormat::pfCustom:
        // Leaves dst untouched, unlike decoding, which writes zeros for this format.
        break;
    }
}

} // namespace vcl
