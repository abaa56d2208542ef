/*
 * Checks the routines that fill, copy or make opaque a run of pixels, and then a clipped FillRect
 * on a bitmap. The run tests work out the expected buffer one pixel at a time, leave spare
 * elements on the far side of the run and compare whole buffers, so a write past the end fails as
 * surely as a missed pixel. The FillRect test does the same with a picture taken before the fill.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/PixelFill.h"
#include "platform/graphics/RasterPixels.h"
#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace vcl;

namespace {

// Differs from each byte of the fill value used below (0x40, 0x80, 0xC0 and 0), so an untouched
// byte cannot pass for a filled one.
constexpr uint8_t Guard = 0xA5;

// A row of guard bytes with room for Count pixels of Bytes each after Offset pixels,
// and as many guard bytes after them.
std::vector<uint8_t> GuardedRow(int offset, int count, int bytes)
{
    // Offset + 4 pixels remain behind the run, so there are guards even at offset 0. With offset
    // 3, count 7 and 3 bytes the row has 51 bytes: 9 before, 21 in the run and 21 after.
    return std::vector<uint8_t>(static_cast<size_t>((2 * offset + count + 4) * bytes), Guard);
}

TEST(PixelFill, RunsOfEveryLengthEqualThePixelByPixelFill)
{
    const uint32_t value = 0x00C08040u;
    for (int bytes : {3, 4}) {
        for (int offset : {0, 1, 3}) {
            // A count of 0 must write nothing; 7, 8 and 9 lie around a multiple of eight, where a
            // fill in blocks changes over to single pixels.
            for (int count : {0, 1, 2, 7, 8, 9, 17, 64, 1001}) {
                SCOPED_TRACE(testing::Message() << bytes * 8 << " bits, offset " << offset << ", count " << count);
                std::vector<uint8_t> expected = GuardedRow(offset, count, bytes);
                std::vector<uint8_t> actual = expected;
                for (int x = offset; x < offset + count; ++x)
                    WriteValue(expected.data(), bytes * 8, x, value);
                if (bytes == 3)
                    FillPixels24(actual.data() + 3 * offset, count, value);
                else
                    FillPixels32(reinterpret_cast<uint32_t*>(actual.data()) + offset, count, value);
                EXPECT_EQ(actual, expected);
            }
        }
    }
}

TEST(PixelFill, MakePixelsOpaqueSetsOnlyTheFourthBytesOfTheRun)
{
    for (int count : {0, 1, 3, 4, 5, 13}) {
        SCOPED_TRACE(count);
        // The run starts at index 1, with one pixel before it and three after. Their fourth bytes
        // start at 0, so an overrun shows.
        std::vector<uint32_t> row(static_cast<size_t>(count + 4));
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = 0x00102030u + static_cast<uint32_t>(i);
        std::vector<uint32_t> expected = row;
        for (int x = 1; x <= count; ++x)
            expected[static_cast<size_t>(x)] |= 0xFF000000u;
        MakePixelsOpaque(row.data() + 1, count);
        EXPECT_EQ(row, expected);
    }
}

TEST(PixelFill, CopyPixelsOpaqueWritesTheOpaqueSourceAndNothingElse)
{
    for (int count : {0, 1, 3, 4, 5, 13}) {
        SCOPED_TRACE(count);
        std::vector<uint32_t> source(static_cast<size_t>(count + 2));
        // The fourth bytes go through 0, 1 and 2, so the copy has to replace what it finds there:
        // source[1] is 0x01102031 and must arrive in target[2] as 0xFF102031.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = 0x00102030u + 0x01000000u * static_cast<uint32_t>(i % 3) + static_cast<uint32_t>(i);
        const std::vector<uint32_t> original = source;
        std::vector<uint32_t> target(source.size() + 2, 0x5A5A5A5Au);
        std::vector<uint32_t> expected = target;
        for (int x = 0; x < count; ++x)
            expected[static_cast<size_t>(x + 2)] = source[static_cast<size_t>(x + 1)] | 0xFF000000u;
        CopyPixelsOpaque(source.data() + 1, target.data() + 2, count);
        EXPECT_EQ(target, expected);
        EXPECT_EQ(source, original);
    }
}

// Every pixel a different colour, so that a fill that strays or misses shows.
void PaintGradient(TBitmap& bitmap)
{
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.Canvas()->SetPixels(x, y, RGB(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), 0x33));
}

TEST(PixelFill, FillRectOnAnOddRectangleWithAComplexClipMatchesOnBothDepths)
{
    const TRect rect{3, 2, 28, 19};
    // The ellipse and the box give the rows spans of different lengths. The box's last column, x =
    // 28, is in the clip but not in the rectangle, whose right edge is exclusive.
    QRegion clip = EllipseRegion(QRect(0, 0, 24, 16)).united(QRect(20, 10, 9, 7));
    const TColor color = RGB(0x12, 0x9A, 0xFE);
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        TBitmap bitmap;
        bitmap.SetPixelFormat(format);
        bitmap.SetSize(31, 21);
        PaintGradient(bitmap);
        // A deep copy, which the fill below cannot change.
        const QImage before = bitmap.Image().copy();
        HDC dc = bitmap.Canvas()->Handle();
        SelectClipRgn(dc, std::make_shared<TRegionObject>(clip));
        bitmap.Canvas()->Brush()->SetColor(color);
        bitmap.Canvas()->FillRect(rect);
        SelectClipRgn(dc, nullptr);
        const QImage after = bitmap.Image();
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                const bool filled = PtInRect(rect, TPoint{x, y}) && clip.contains(QPoint(x, y));
                const QRgb expected = filled ? qRgb(0x12, 0x9A, 0xFE) : before.pixel(x, y);
                ASSERT_EQ(after.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << ", " << y;
            }
        }
        // The fourth byte of 32-bit pixels stays 0, as drawing leaves it.
        if (format == TPixelFormat::pf32bit) {
            // Byte 43 is the fourth of pixel (10, 10), which lies in both the rectangle and the
            // clip and so has been filled.
            EXPECT_EQ(std::as_const(bitmap).ScanLine(10)[4 * 10 + 3], 0);
        }
    }
}

} // namespace
