#include "controls/UCellBorder.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(CellBorder, EachChosenEdgeInItsColourInsideTheCell)
{
    struct Case {
        uint8_t flags;
        // The pixels at the middle of the left, top, right and bottom edges, at the top left
        // corner and just left of the bottom right one (the lines end before their end points).
        TColor left, top, right, bottom, topLeft, bottomRight;
    };
    const Case cases[] = {
        {0, clWhite, clWhite, clWhite, clWhite, clWhite, clWhite},
        {ceLeft | ceTop, clRed, clLime, clWhite, clWhite, clRed, clWhite},
        {ceRight | ceBottom, clWhite, clWhite, clBlue, clYellow, clWhite, clYellow},
        {ceRight, clWhite, clWhite, clBlue, clWhite, clWhite, clWhite},
        {ceLeft | ceTop | ceRight | ceBottom, clRed, clLime, clBlue, clYellow, clRed, clYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flags));
        TBitmap bitmap;
        bitmap.SetSize(20, 12);
        TCanvas& canvas = *bitmap.Canvas();
        canvas.Brush()->SetColor(clWhite);
        canvas.FillRect(TRect{0, 0, 20, 12});
        DrawCellBorder(canvas, TRect{2, 2, 12, 10}, {c.flags, clRed, clBlue, clLime, clYellow});
        EXPECT_EQ(canvas.Pixels(2, 6), c.left);
        EXPECT_EQ(canvas.Pixels(7, 2), c.top);
        EXPECT_EQ(canvas.Pixels(11, 6), c.right);
        EXPECT_EQ(canvas.Pixels(7, 9), c.bottom);
        EXPECT_EQ(canvas.Pixels(2, 2), c.topLeft);
        EXPECT_EQ(canvas.Pixels(10, 9), c.bottomRight);
        EXPECT_EQ(canvas.Pixels(11, 9), clWhite);
        // Nothing outside the cell.
        EXPECT_EQ(canvas.Pixels(12, 6), clWhite);
        EXPECT_EQ(canvas.Pixels(7, 10), clWhite);
    }
}
