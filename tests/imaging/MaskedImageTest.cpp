#include "imaging/UMaskedImage.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Palette.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace vcl;

namespace {

const TColor Key = RGB(10, 200, 30);

// The colour a picture character stands for: '#' the key, 'r', 'g' and 'b' the key
// with one more red, green or blue, '.' white.
TColor ColorOf(char c)
{
    switch (c) {
    case '#': return Key;
    case 'r': return RGB(11, 200, 30);
    case 'g': return RGB(10, 201, 30);
    case 'b': return RGB(10, 200, 31);
    default: return clWhite;
    }
}

// A bitmap of the picture: 8-bit pixels index a palette of the five colours in the
// order ".#rgb"; 32-bit pixels have a fourth byte that differs from pixel to pixel.
void Paint(TBitmap& bitmap, TPixelFormat format, const std::vector<std::string>& picture)
{
    const std::string order = ".#rgb";
    const int width = static_cast<int>(picture[0].size()), height = static_cast<int>(picture.size());
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(width, height);
    if (format == TPixelFormat::pf8bit) {
        std::vector<TPaletteEntry> entries;
        for (char c : order)
            entries.push_back({GetRValue(ColorOf(c)), GetGValue(ColorOf(c)), GetBValue(ColorOf(c)), 0});
        bitmap.SetPalette(CreatePalette(entries));
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* p = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const char c = picture[y][x];
            if (format == TPixelFormat::pf8bit) {
                *p++ = static_cast<uint8_t>(order.find(c));
                continue;
            }
            *p++ = GetBValue(ColorOf(c));
            *p++ = GetGValue(ColorOf(c));
            *p++ = GetRValue(ColorOf(c));
            if (format == TPixelFormat::pf32bit)
                *p++ = static_cast<uint8_t>(x * 83 + y * 29);
        }
    }
}

// The mask's bits over whole bytes of each row: '#' set, '.' clear.
std::vector<std::string> BitsOf(const TBitmap& mask)
{
    const int rowBytes = (mask.Width() + 31) / 32 * 4;
    std::vector<std::string> rows;
    for (int y = 0; y < mask.Height(); ++y) {
        const uint8_t* bits = mask.ScanLine(y);
        std::string row;
        for (int x = 0; x < rowBytes * 8; ++x)
            row += bits[x / 8] & (0x80 >> (x % 8)) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Pads every row with clear bits to the mask's row width.
std::vector<std::string> Padded(std::vector<std::string> rows)
{
    const size_t rowBits = (rows[0].size() + 31) / 32 * 32;
    for (std::string& row : rows)
        row.resize(rowBits, '.');
    return rows;
}

} // namespace

TEST(MaskedImage, CreateMaskMarksThePixelsOfTheColour)
{
    const struct {
        const char* name;
        TPixelFormat format;
        TColor color;
        std::vector<std::string> picture;
        std::vector<std::string> mask;
    } cases[] = {
        {"8-bit: the palette index of exactly the colour", TPixelFormat::pf8bit, Key,
         {"#.rgb#....#", "..#......r#", "rgb.......#"},
         {"#....#....#", "..#.......#", "..........#"}},
        {"8-bit: a colour the palette lacks marks nothing", TPixelFormat::pf8bit, RGB(10, 200, 29),
         {"#.rgb#....#", "..#......r#"},
         {"...........", "..........."}},
        {"24-bit: all three bytes", TPixelFormat::pf24bit, Key,
         {"#r.g.b....#", "rgb#rgb#rg#", ".........#b"},
         {"#.........#", "...#...#..#", ".........#."}},
        {"24-bit: the colour's high byte is ignored", TPixelFormat::pf24bit, Key | 0x02000000,
         {"#r.g.b....#"},
         {"#.........#"}},
        {"32-bit: the fourth byte is ignored", TPixelFormat::pf32bit, Key,
         {"#.r.g.b.####.", ".#...#......#"},
         {"#.......####.", ".#...#......#"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap graphic;
        Paint(graphic, c.format, c.picture);
        TBitmap mask; // an old image of another size and format goes
        mask.SetPixelFormat(TPixelFormat::pf24bit);
        mask.SetSize(40, 2);
        TMaskedImage::CreateMask(&graphic, &mask, c.color);
        EXPECT_TRUE(mask.Monochrome());
        ASSERT_EQ(mask.Width(), graphic.Width());
        ASSERT_EQ(mask.Height(), graphic.Height());
        EXPECT_EQ(BitsOf(mask), Padded(c.mask));
    }
}
