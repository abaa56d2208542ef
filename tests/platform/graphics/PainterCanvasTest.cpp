/*
 * Tests a canvas that draws through a QPainter or records into a QPicture, where the other
 * canvases here draw on a bitmap. Results are read as pixels: from the image painted on, from a
 * bitmap given the same calls, or from a page on which the recording was played. Canvas and
 * painter live in an inner block, so that both are gone before the pixels are read or the picture
 * is played. The last test draws on a bitmap from a second thread.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/RasterOps.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <thread>

using namespace vcl;

TEST(PainterCanvas, DrawsThroughAPainterWithRasterOperations)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TPainterCanvas canvas(painter, image.size());
        canvas.Brush()->SetColor(clRed);
        canvas.Pen()->SetStyle(TPenStyle::psClear);
        canvas.FillRect(TRect{2, 2, 6, 5});
        canvas.Pen()->SetStyle(TPenStyle::psSolid);
        // With XOR, white on white gives black, so the line at y 10 shows as black. The one at y
        // 12 is drawn twice and the second pass brings the white back.
        canvas.Pen()->SetMode(TPenMode::pmXor);
        canvas.Pen()->SetColor(clWhite);
        canvas.MoveTo(10, 10);
        canvas.LineTo(25, 10);
        canvas.MoveTo(10, 12);
        canvas.LineTo(25, 12);
        canvas.MoveTo(10, 12);
        canvas.LineTo(25, 12);
    }
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(5, 4) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(6, 4) & 0xFFFFFF, 0xFFFFFFu) << "the right edge is left out here too";
    EXPECT_EQ(image.pixel(15, 10) & 0xFFFFFF, 0x000000u) << "white XOR white";
    EXPECT_EQ(image.pixel(15, 12) & 0xFFFFFF, 0xFFFFFFu) << "XOR twice restores";
}

TEST(PainterCanvas, OnePixelLinesSetTheSamePixelsAsOnABitmap)
{
    // Vertical, horizontal, diagonal and dashed lines, each from its start pixel up to but
    // not including its end point, as the bitmap canvas draws them.
    const auto draw = [](TCanvas& canvas) {
        // Takes the base class, so both canvases get the same calls. Each LineTo goes on from the
        // last end point, which the next line then sets as its start; of the three joined lines
        // just (8, 3) stays open.
        canvas.Pen()->SetColor(clBlack);
        canvas.MoveTo(3, 2);
        canvas.LineTo(3, 12);
        canvas.LineTo(14, 12);
        canvas.LineTo(8, 3);
        canvas.Pen()->SetStyle(TPenStyle::psDot);
        canvas.MoveTo(16, 1);
        canvas.LineTo(16, 18);
    };
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TPainterCanvas canvas(painter, image.size());
        draw(canvas);
    }
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(20, 20);
    // Gives the bitmap the same white ground as the image before the lines are drawn.
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(TRect{0, 0, 20, 20});
    draw(*bitmap.Canvas());
    EXPECT_EQ(image.pixel(3, 2) & 0xFFFFFF, 0u) << "the start pixel is set";
    EXPECT_EQ(image.pixel(8, 3) & 0xFFFFFF, 0xFFFFFFu) << "the end point is left out";
    // The image must be pure black where the bitmap is black and pure white elsewhere, so a grey
    // pixel from smoothing would fail.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, bitmap.Canvas()->Pixels(x, y) == clBlack ? 0u : 0xFFFFFFu)
                << x << "," << y;
}

TEST(PainterCanvas, MaskedDrawingWorksOnDevicesWithoutRasterOperations)
{
    // A recording device (as printers and PDF are) has no raster operations; the two
    // passes of masked drawing still leave the transparent pixels alone.
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(2, 1);
    mask.Canvas()->SetPixels(0, 0, clWhite); // transparent
    mask.Canvas()->SetPixels(1, 0, clBlack); // opaque
    TBitmap image;
    image.SetPixelFormat(TPixelFormat::pf24bit);
    image.SetSize(2, 1);
    // Pixel 0 is left at the white of a new bitmap, which the AND pass needs to keep the page
    // there.
    image.Canvas()->SetPixels(1, 0, clBlue);
    QPicture picture;
    {
        TPainterCanvas canvas(picture, DT_RASPRINTER);
        HDC dc = canvas.Handle();
        // A monochrome source takes its colours from the target: black bits become the text colour
        // and white bits the background colour.
        SetTextColor(dc, clBlack);
        SetBkColor(dc, clWhite);
        // MERGEPAINT ORs the inverted mask into the target: white adds nothing, black turns the
        // page white. SRCAND then keeps the page under the white image pixel and leaves blue on
        // the whitened one. The order matters, since the opaque pixel has to be white before the
        // AND.
        BitBlt(dc, 0, 0, 2, 1, mask.Canvas()->SourceHandle(), 0, 0, MERGEPAINT);
        BitBlt(dc, 0, 0, 2, 1, image.Canvas()->SourceHandle(), 0, 0, SRCAND);
    }
    QImage page(2, 1, QImage::Format_RGB32);
    // The page gets its green before the replay, so the transparent pixel has something to show.
    page.fill(qRgb(0, 128, 0));
    {
        QPainter painter(&page);
        picture.play(&painter);
    }
    EXPECT_EQ(page.pixel(0, 0) & 0xFFFFFF, 0x008000u) << "transparent: the page shows through";
    EXPECT_EQ(page.pixel(1, 0) & 0xFFFFFF, 0x0000FFu) << "opaque: the image's colour";
}

TEST(PainterCanvas, BitmapsCanBeDrawnOnAnotherThread)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(60, 30);
    // The worker holds the canvas lock from the first setting to the text and releases it itself.
    // The join comes before the pixels are read, so the two threads do not touch the bitmap at the
    // same time.
    std::thread([&bitmap] {
        bitmap.Canvas()->Lock();
        bitmap.Canvas()->Font()->SetHeight(-20);
        bitmap.Canvas()->Brush()->SetStyle(TBrushStyle::bsClear);
        bitmap.Canvas()->TextOut(2, 2, QStringLiteral("字"));
        bitmap.Canvas()->Unlock();
    }).join();
    int ink = 0;
    const QImage view = bitmap.Image();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            ink += (view.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    // Counts pixels that are not white and asks for more than 20, which proves that a glyph was
    // drawn without tying the test to its exact shape.
    EXPECT_GT(ink, 20);
}
