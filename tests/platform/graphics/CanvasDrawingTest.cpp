/*
 * Draws small shapes on a 20 x 12 bitmap and checks the pixels that result, so the expected counts
 * and pictures pin down which edge, joint and corner pixels each operation touches. The tests
 * share a fixture that builds a fresh bitmap before each one and hands out its canvas. Pen, brush
 * and clip settings stay on the canvas from one step to the next inside a test, so the order of
 * the steps matters. Checks go through the pixel helpers: a count or picture of one colour, a
 * single pixel, or the raw bytes when a whole image must match.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Drawing.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A white 24-bit bitmap to draw on.
class CanvasDrawing : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test and calls this first, so no pen, brush
    // or pixel carries over between tests.
    void SetUp() override
    {
        Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
        // No fill follows: the tests count on the new pixels being white, since they expect
        // clWhite wherever nothing was drawn.
        Bitmap.SetSize(20, 12);
        Canvas = Bitmap.Canvas();
    }

    TBitmap Bitmap;
    // Borrowed from Bitmap and not deleted here; it is null until SetUp has run.
    TCanvas* Canvas = nullptr;
};

} // namespace

TEST_F(CanvasDrawing, RectanglesLeaveOutTheirRightAndBottomEdges)
{
    Canvas->Brush()->SetColor(clRed);
    Canvas->Pen()->SetColor(clBlue);
    // Covers columns 1 to 5 and rows 1 to 4. The pen takes the outline of that 5 x 4 block, which
    // leaves 3 x 2 = 6 pixels for the brush.
    Canvas->Rectangle(1, 1, 6, 5);
    EXPECT_EQ(PixelPicture(Bitmap, clBlue, 8, 6),
              (std::vector<std::string>{"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}));
    EXPECT_EQ(CountOf(Bitmap, clRed), 6) << "the brush fills the inside";

    // Without a pen the rectangle is one pixel smaller, as GDI draws it.
    Canvas->Pen()->SetStyle(TPenStyle::psClear);
    Canvas->Brush()->SetColor(clLime);
    // The box is 4 x 3 pixels; losing one column and one row leaves the 3 x 2 counted below.
    Canvas->Rectangle(10, 1, 14, 4);
    EXPECT_EQ(CountOf(Bitmap, clLime), 3 * 2);
    Canvas->Brush()->SetColor(clYellow);
    Canvas->FillRect(TRect{10, 6, 14, 9});
    EXPECT_EQ(CountOf(Bitmap, clYellow), 4 * 3) << "FillRect covers the whole rectangle";
    Canvas->Brush()->SetColor(clBlack);
    Canvas->FrameRect(TRect{0, 0, 20, 12});
    // Two full rows of 20, plus two columns of 10 because their corners already belong to the
    // rows.
    EXPECT_EQ(CountOf(Bitmap, clBlack), 2 * 20 + 2 * 10);
}

TEST_F(CanvasDrawing, LinesLeaveOutTheirEndPointAndJointsAreSetOnce)
{
    Canvas->Pen()->SetColor(clBlack);
    Canvas->MoveTo(1, 1);
    // Sets columns 1 to 4. The end point stays white but becomes the pen position, from which the
    // next LineTo starts.
    Canvas->LineTo(5, 1);
    EXPECT_EQ(CountOf(Bitmap, clBlack), 4);
    EXPECT_EQ(PixelOf(Bitmap, 5, 1), clWhite);
    EXPECT_EQ(Canvas->PenPos(), (TPoint{5, 1}));
    Canvas->LineTo(5, 5);
    EXPECT_EQ(PixelOf(Bitmap, 5, 1), clBlack) << "the next line starts with the joint";
    EXPECT_EQ(PixelOf(Bitmap, 5, 5), clWhite);
    // A diagonal: one pixel per step along the longer axis.
    Canvas->MoveTo(10, 0);
    // Eight steps across and four down give one pixel in each of columns 10 to 17. At column 17
    // the exact height is 3.5, and the checks below fix that this tie goes to row 3, not row 4.
    Canvas->LineTo(18, 4);
    int diagonal = 0;
    for (int x = 10; x < 18; ++x)
        for (int y = 0; y < 5; ++y)
            diagonal += PixelOf(Bitmap, x, y) == clBlack;
    EXPECT_EQ(diagonal, 8);
    EXPECT_EQ(PixelOf(Bitmap, 10, 0), clBlack);
    EXPECT_EQ(PixelOf(Bitmap, 17, 4), clWhite);
    EXPECT_EQ(PixelOf(Bitmap, 17, 3), clBlack);

    // XOR along a closed polyline: each joint changes once, so no joint stays white.
    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    // Wipes the earlier black lines, which would otherwise be included in the count of black
    // pixels and be flipped by the XOR pen.
    Bitmap.Canvas()->FillRect(TRect{0, 0, 20, 12});
    Canvas->Pen()->SetMode(TPenMode::pmXor);
    Canvas->Pen()->SetColor(clWhite);
    // White XOR white gives black. Each side of the square sets 6 pixels and leaves its end to the
    // next side, so 4 x 6 = 24; a joint drawn twice would turn white again and lower the count.
    Canvas->Polyline({{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}});
    EXPECT_EQ(CountOf(Bitmap, clBlack), 24);
}

TEST_F(CanvasDrawing, XorDrawingTwiceRestoresThePixels)
{
    Canvas->Brush()->SetColor(clAqua);
    Canvas->Ellipse(2, 1, 15, 10);
    Canvas->Pen()->SetColor(clRed);
    Canvas->MoveTo(0, 11);
    Canvas->LineTo(19, 0);
    const std::vector<uint8_t> before = PixelBytes(Bitmap);
    Canvas->Pen()->SetMode(TPenMode::pmXor);
    Canvas->Pen()->SetColor(clWhite);
    Canvas->Pen()->SetStyle(TPenStyle::psDot);
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    // The shapes cross each other, so one call may flip a pixel several times. Two calls flip it
    // twice as often, an even number, which restores it provided the dots fall on the same pixels
    // both times.
    auto ghost = [this] {
        Canvas->Rectangle(3, 2, 17, 11);
        Canvas->MoveTo(1, 1);
        Canvas->LineTo(18, 9);
        Canvas->Ellipse(0, 0, 12, 12);
        Canvas->Polyline({{4, 4}, {9, 4}, {9, 7}});
    };
    ghost();
    EXPECT_NE(PixelBytes(Bitmap), before);
    ghost();
    EXPECT_EQ(PixelBytes(Bitmap), before);
    // This mode inverts what is on the canvas whatever the pen colour, so drawing the same outline
    // twice must cancel out as well. The brush is still clear, so the inside is not touched.
    Canvas->Pen()->SetMode(TPenMode::pmNot);
    Canvas->Pen()->SetStyle(TPenStyle::psSolid);
    Canvas->Rectangle(0, 0, 20, 12);
    Canvas->Rectangle(0, 0, 20, 12);
    EXPECT_EQ(PixelBytes(Bitmap), before);
    // The focus rectangle is also drawn by XOR: the second call with the same rectangle removes
    // it.
    Canvas->DrawFocusRect(TRect{2, 2, 12, 9});
    EXPECT_NE(PixelBytes(Bitmap), before);
    Canvas->DrawFocusRect(TRect{2, 2, 12, 9});
    EXPECT_EQ(PixelBytes(Bitmap), before);
}

TEST_F(CanvasDrawing, HatchBrushesLayTheirLinesOnTheBackground)
{
    Canvas->Pen()->SetStyle(TPenStyle::psClear);
    Canvas->Brush()->SetColor(clBlack);
    Canvas->Brush()->SetStyle(TBrushStyle::bsCross);
    Canvas->FillRect(TRect{0, 0, 16, 8});
    // A cross hatch is one full row and one full column in every 8 x 8 cell; the rest
    // keeps the white it had (the canvas draws hatches transparently).
    EXPECT_EQ(PixelPicture(Bitmap, clBlack, 16, 8)[4], std::string(16, '#'));
    EXPECT_EQ(PixelPicture(Bitmap, clBlack, 16, 8)[0], std::string("....#.......#..."));
    // Row 4 gives 16 pixels; the columns at 4 and 12 add 7 each, as their crossing with row 4 is
    // already counted.
    EXPECT_EQ(CountOf(Bitmap, clBlack), 16 + 2 * 7);
    Canvas->Brush()->SetStyle(TBrushStyle::bsFDiagonal);
    Canvas->Brush()->SetColor(clRed);
    // Row 8 starts a new 8 x 8 cell, so the diagonal begins in the corner at (0, 8).
    Canvas->FillRect(TRect{0, 8, 8, 12});
    EXPECT_EQ(PixelOf(Bitmap, 0, 8), clRed);
    EXPECT_EQ(PixelOf(Bitmap, 1, 9), clRed) << "down to the right";
    EXPECT_EQ(PixelOf(Bitmap, 1, 8), clWhite);
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    Canvas->Pen()->SetStyle(TPenStyle::psSolid);
    Canvas->Rectangle(10, 8, 14, 12);
    EXPECT_EQ(PixelOf(Bitmap, 11, 9), clWhite) << "a clear brush leaves the inside";
}

TEST_F(CanvasDrawing, WidePensAndInsideFrames)
{
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    Canvas->Pen()->SetColor(clBlue);
    Canvas->Pen()->SetWidth(3);
    Canvas->MoveTo(2, 5);
    // A width of 3 centres on the line: rows 4, 5 and 6 are set, rows 3 and 7 are not.
    Canvas->LineTo(12, 5);
    EXPECT_EQ(PixelOf(Bitmap, 6, 4), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 6, 5), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 6, 6), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 6, 7), clWhite);
    EXPECT_EQ(PixelOf(Bitmap, 6, 3), clWhite);

    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    // The first line has to go: it coloured (6, 6), which is expected to be white further down.
    Bitmap.Canvas()->FillRect(TRect{0, 0, 20, 12});
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    Canvas->Pen()->SetStyle(TPenStyle::psInsideFrame);
    Canvas->Pen()->SetWidth(4);
    // The box covers columns 2 to 13 and rows 1 to 10. Four pixels taken from each side leave only
    // columns 6 to 9 and rows 5 to 6 white.
    Canvas->Rectangle(2, 1, 14, 11);
    int outside = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            if (PixelOf(Bitmap, x, y) == clBlue && !(x >= 2 && x < 14 && y >= 1 && y < 11))
                ++outside;
    EXPECT_EQ(outside, 0) << "an inside-frame pen stays inside the rectangle";
    // The four-pixel band runs along each edge inside the rectangle.
    EXPECT_EQ(PixelOf(Bitmap, 2, 6), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 5, 6), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 6, 6), clWhite);
    EXPECT_EQ(PixelOf(Bitmap, 13, 6), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 8, 1), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 8, 10), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 8, 5), clWhite);
}

TEST_F(CanvasDrawing, ClippingLimitsEveryDrawing)
{
    HDC dc = Canvas->Handle();
    IntersectClipRect(dc, 5, 3, 10, 8);
    EXPECT_EQ(Canvas->ClipRect(), (TRect{5, 3, 10, 8}));
    // This rectangle shares just the pixel (5, 3) with the clip. The next one ends at column 5 and
    // row 3, which it leaves out, so nothing of it is visible.
    EXPECT_TRUE(RectVisible(dc, TRect{0, 0, 6, 4}));
    EXPECT_FALSE(RectVisible(dc, TRect{0, 0, 5, 3}));
    Canvas->Brush()->SetColor(clRed);
    Canvas->FillRect(TRect{0, 0, 20, 12});
    Canvas->Pen()->SetColor(clRed);
    Canvas->MoveTo(0, 0);
    Canvas->LineTo(19, 11);
    // The fill and the line both cross the whole bitmap in the same red, so any pixel outside the
    // 5 x 5 clip would raise the count.
    EXPECT_EQ(CountOf(Bitmap, clRed), 5 * 5);
    // Cuts a hole out of the middle. The clip is then a ring, which makes the region complex while
    // its bounding box stays the same.
    ExcludeClipRect(dc, 6, 4, 9, 7);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, region), 1);
    TRect box;
    EXPECT_EQ(GetRgnBox(region, box), COMPLEXREGION);
    EXPECT_EQ(box, (TRect{5, 3, 10, 8}));
    SelectClipRgn(dc, nullptr);
    // 0 means that the DC has no clip, against 1 above; a null region has removed it.
    EXPECT_EQ(GetClipRgn(dc, region), 0);
    EXPECT_EQ(Canvas->ClipRect(), (TRect{0, 0, 20, 12}));
    // The clip of a DC survives SaveDC/RestoreDC.
    const int level = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 1, 1);
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(Canvas->ClipRect(), (TRect{0, 0, 20, 12}));
    // Restoring a level also discards it, so the same number cannot be used twice.
    EXPECT_FALSE(RestoreDC(dc, level));
}

TEST_F(CanvasDrawing, EightBitTargetsTakePaletteIndexes)
{
    TBitmap mask;
    mask.SetPixelFormat(TPixelFormat::pf8bit);
    std::vector<TPaletteEntry> grey;
    for (int i = 0; i < 256; ++i)
        grey.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0});
    mask.SetPalette(CreatePalette(grey));
    mask.SetSize(8, 4);
    mask.Canvas()->Brush()->SetColor(PALETTEINDEX(0));
    mask.Canvas()->FillRect(TRect{0, 0, 8, 4});
    mask.Canvas()->Brush()->SetColor(PALETTEINDEX(255));
    mask.Canvas()->Pen()->SetColor(PALETTEINDEX(200));
    // The outline with index 200 runs over columns 1 to 4 and rows 0 to 2. So (2, 1) lies inside
    // and gets 255, while (5, 1) lies outside and keeps 0.
    mask.Canvas()->Rectangle(1, 0, 5, 3);
    // Reading through a const reference selects the const ScanLine, and the raw bytes are the
    // palette indexes themselves.
    const TBitmap& m = mask;
    EXPECT_EQ(m.ScanLine(0)[0], 0);
    EXPECT_EQ(m.ScanLine(0)[1], 200);
    EXPECT_EQ(m.ScanLine(1)[2], 255);
    EXPECT_EQ(m.ScanLine(1)[5], 0);
    mask.Canvas()->Brush()->SetColor(RGB(99, 99, 99));
    mask.Canvas()->FillRect(TRect{6, 0, 8, 1});
    EXPECT_EQ(m.ScanLine(0)[7], 99) << "colours take the nearest entry";
}

TEST_F(CanvasDrawing, DrawAndStretchDrawBitmaps)
{
    TBitmap tile;
    tile.SetPixelFormat(TPixelFormat::pf24bit);
    tile.SetSize(2, 2);
    tile.Canvas()->Brush()->SetColor(clRed);
    tile.Canvas()->FillRect(TRect{0, 0, 1, 1});
    Canvas->Draw(3, 3, &tile);
    EXPECT_EQ(PixelOf(Bitmap, 3, 3), clRed);
    EXPECT_EQ(PixelOf(Bitmap, 4, 4), clWhite);
    // Doubling the 2 x 2 tile turns its one red pixel into a 2 x 2 block, hence two rows with
    // "##.." and then none.
    Canvas->StretchDraw(TRect{10, 0, 14, 4}, &tile);
    EXPECT_EQ(PixelPicture(Bitmap, clRed, 20, 4)[0].substr(10, 4), "##..");
    EXPECT_EQ(PixelPicture(Bitmap, clRed, 20, 4)[1].substr(10, 4), "##..");
    EXPECT_EQ(PixelPicture(Bitmap, clRed, 20, 4)[2].substr(10, 4), "....");
    tile.SetTransparent(true);
    tile.SetTransparentColor(clWhite);
    Canvas->Brush()->SetColor(clBlue);
    // A blue ground tells transparent pixels from copied ones; on the white canvas both would look
    // the same.
    Canvas->FillRect(TRect{0, 8, 4, 12});
    Canvas->StretchDraw(TRect{0, 8, 4, 12}, &tile);
    EXPECT_EQ(PixelOf(Bitmap, 0, 8), clRed);
    EXPECT_EQ(PixelOf(Bitmap, 3, 11), clBlue) << "transparent pixels leave the canvas";
}

TEST_F(CanvasDrawing, CurvedShapesStayInsideTheirBox)
{
    auto countIn = [this](TColor color, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += PixelOf(Bitmap, x, y) == color;
        return n;
    };
    Canvas->Pen()->SetStyle(TPenStyle::psClear);
    Canvas->Brush()->SetColor(clRed);
    // A pie of the upper right quarter: counter-clockwise from the right to the top.
    Canvas->Pie(0, 0, 12, 12, 12, 6, 6, 0);
    // Equal counts mean that no red pixel lies outside the upper right quarter.
    EXPECT_EQ(countIn(clRed, 0, 0, 20, 12), countIn(clRed, 6, 0, 12, 6));
    // 18 is half of the 6 x 6 quarter; a quarter disc of radius 6 has an area of about 28, so a
    // mere outline or a thin wedge would fail.
    EXPECT_GT(countIn(clRed, 6, 0, 12, 6), 18);
    EXPECT_EQ(PixelOf(Bitmap, 10, 5), clRed);
    EXPECT_EQ(PixelOf(Bitmap, 2, 8), clWhite);

    Canvas->Brush()->SetColor(clBlue);
    Canvas->Pen()->SetStyle(TPenStyle::psSolid);
    Canvas->Pen()->SetColor(clBlue);
    Canvas->RoundRect(13, 1, 20, 11, 6, 6);
    EXPECT_EQ(PixelOf(Bitmap, 13, 1), clWhite) << "rounded corners";
    EXPECT_EQ(PixelOf(Bitmap, 16, 1), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 19, 6), clBlue);
    // Adds up the strips left of, above and below the box; columns end at 20, so nothing can lie
    // to its right.
    EXPECT_EQ(countIn(clBlue, 0, 0, 13, 12) + countIn(clBlue, 13, 0, 20, 1) + countIn(clBlue, 13, 11, 20, 12), 0);

    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    Bitmap.Canvas()->FillRect(TRect{0, 0, 20, 12});
    Canvas->Pen()->SetColor(clBlack);
    Canvas->PolyBezier({{0, 10}, {5, 0}, {14, 0}, {19, 10}});
    EXPECT_EQ(PixelOf(Bitmap, 0, 10), clBlack) << "the curve starts at its first point";
    EXPECT_EQ(countIn(clBlack, 0, 11, 20, 12), 0);
    // The curve runs from column 0 to column 19 and so needs at least one pixel in each of 20
    // columns.
    EXPECT_GT(countIn(clBlack, 0, 0, 20, 12), 19);
    Bitmap.Canvas()->FillRect(TRect{0, 0, 20, 12});
    Canvas->Arc(0, 0, 12, 12, 0, 6, 12, 6); // the lower half, counter-clockwise from the left
    EXPECT_EQ(PixelOf(Bitmap, 6, 11), clBlack);
    EXPECT_EQ(countIn(clBlack, 1, 1, 11, 4), 0) << "the upper half of the ellipse stays empty";
}

TEST_F(CanvasDrawing, PatternBrushesTileFromTheBrushOrigin)
{
    TBitmap tile;
    tile.SetPixelFormat(TPixelFormat::pf24bit);
    tile.SetSize(2, 2);
    tile.Canvas()->SetPixels(0, 0, clRed);
    tile.Canvas()->SetPixels(1, 1, clRed);
    Canvas->Brush()->SetBitmap(&tile);
    Canvas->FillRect(TRect{0, 0, 4, 2});
    // With the origin at (0, 0), pixel (x, y) takes tile pixel (x % 2, y % 2), which repeats the
    // tile's two red corners as a checkerboard.
    EXPECT_EQ(PixelPicture(Bitmap, clRed, 4, 2), (std::vector<std::string>{"#.#.", ".#.#"}));
    // Once the bitmap is taken off, the brush fills with its plain colour again.
    Canvas->Brush()->SetBitmap(nullptr);
    Canvas->Brush()->SetColor(clLime);
    Canvas->FillRect(TRect{0, 3, 2, 4});
    EXPECT_EQ(PixelOf(Bitmap, 1, 3), clLime);
}
