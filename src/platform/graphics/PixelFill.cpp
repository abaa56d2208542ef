#include "platform/graphics/PixelFill.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace vcl {

static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wide characters fill 32-bit pixels");

void FillPixels32(uint32_t* row, int count, uint32_t value)
{
    if (count > 0)
        std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(value), static_cast<size_t>(count));
}

void FillPixels24(uint8_t* row, int count, uint32_t value)
{
    if (count <= 0)
        return;
    // A few pixels by hand, then the filled part copied onto the rest, doubling each
    // time; each copy is whole pixels long, so the three bytes stay in step.
    const size_t total = static_cast<size_t>(count) * 3;
    const size_t seed = std::min<size_t>(total, 3 * 8);
    for (size_t i = 0; i < seed; i += 3) {
        row[i] = static_cast<uint8_t>(value);
        row[i + 1] = static_cast<uint8_t>(value >> 8);
        row[i + 2] = static_cast<uint8_t>(value >> 16);
    }
    for (size_t filled = seed; filled < total;) {
        const size_t chunk = std::min(filled, total - filled);
        std::memcpy(row + filled, row, chunk);
        filled += chunk;
    }
}

namespace {

// Source's pixels, opaque, into Target, four at a time; Target may be Source itself.
void OrOpaque(const uint32_t* source, uint32_t* target, int count)
{
    using TQuad = uint32_t __attribute__((vector_size(16)));
    constexpr uint32_t Opaque = 0xFF000000u;
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        TQuad quad;
        std::memcpy(&quad, source + x, sizeof quad);
        quad |= Opaque;
        std::memcpy(target + x, &quad, sizeof quad);
    }
    for (; x < count; ++x)
        target[x] = source[x] | Opaque;
}

} // namespace

void MakePixelsOpaque(uint32_t* row, int count)
{
    OrOpaque(row, row, count);
}

void CopyPixelsOpaque(const uint32_t* source, uint32_t* target, int count)
{
    OrOpaque(source, target, count);
}

} // namespace vcl
