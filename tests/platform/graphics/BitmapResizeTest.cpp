// Resizing a bitmap of fewer than 8 bits per pixel keeps its pixels at the top left and
// makes every new pixel white, whatever byte the new pixels start or end in.

#include "platform/graphics/Bitmap.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(BitmapResize, IndexedBitmapsKeepTheirPixelsAndGrowWhite)
{
    struct TCase {
        TPixelFormat Format;
        int OldWidth, OldHeight, Width, Height;
    };
    for (const TCase& c : {TCase{TPixelFormat::pf1bit, 11, 3, 37, 5}, TCase{TPixelFormat::pf1bit, 0, 0, 19, 2},
                           TCase{TPixelFormat::pf1bit, 16, 2, 16, 4}, TCase{TPixelFormat::pf1bit, 20, 4, 9, 2},
                           TCase{TPixelFormat::pf4bit, 3, 2, 10, 3}, TCase{TPixelFormat::pf4bit, 0, 0, 7, 1}}) {
        TBitmap bitmap;
        SetPixelBytes(bitmap, c.Format, c.OldWidth, c.OldHeight); // black: index 0
        bitmap.SetSize(c.Width, c.Height);
        ASSERT_EQ(bitmap.Width(), c.Width);
        ASSERT_EQ(bitmap.PixelFormat(), c.Format);
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x) {
                const bool kept = x < c.OldWidth && y < c.OldHeight;
                ASSERT_EQ(PixelOf(bitmap, x, y), kept ? clBlack : clWhite)
                    << static_cast<int>(c.Format) << " " << c.Width << " at " << x << "," << y;
            }
    }
}
