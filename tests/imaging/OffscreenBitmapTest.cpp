/*
 * Checks the offscreen bitmap made for part of a canvas: its size, copied pixels, coordinate
 * mapping, font resolution and palette. Each test prepares a canvas on a 200 x 200 or smaller
 * surface, creates the bitmap for a logical rectangle and inspects it. The aim is that drawing
 * code can use the same logical coordinates on the bitmap as on the canvas.
 */
#include "imaging/UOffscreenBitmap.h"

#include "platform/graphics/Clipping.h"
#include "platform/graphics/Mapping.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Logical units of a fifth of a pixel, the logical origin at device (10, 20).
void FifthsOfAPixel(TCanvas& canvas)
{
    HDC dc = canvas.Handle();
    // GDI heeds the extents only in a scalable mode, so the mode comes first. A logical x then
    // lands on x / 5 + 10, a logical y on y / 5 + 20.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    SetViewportExtEx(dc, 200, 200, nullptr);
    SetViewportOrgEx(dc, 10, 20, nullptr);
}

} // namespace

TEST(OffscreenBitmap, PaintingLandsOnTheRightPixelsUnderAScaledMapping)
{
    auto surface = Filled(200, 200, clWhite);
    TCanvas& canvas = *surface->Canvas();
    canvas.Brush()->SetColor(clRed);
    // This square starts at the bitmap's later origin, device (30, 40), so it must appear there as
    // pixels 0 to 4.
    canvas.FillRect(TRect{30, 40, 35, 45}); // device pixels before the mapping
    canvas.Font()->SetPixelsPerInch(300);
    FifthsOfAPixel(canvas);

    // Logical (100, 100)-(600, 400) is device (30, 40)-(130, 100).
    auto offscreen = CreateOffscreenBitmap(canvas, TRect{100, 100, 600, 400}, TPixelFormat::pf24bit, 0, true, nullptr);
    ASSERT_EQ(offscreen->Width(), 100);
    ASSERT_EQ(offscreen->Height(), 60);
    EXPECT_EQ(PixelOf(*offscreen, 0, 0), clRed) << "copied pixels";
    EXPECT_EQ(PixelOf(*offscreen, 4, 4), clRed);
    EXPECT_EQ(PixelOf(*offscreen, 5, 5), clWhite);
    EXPECT_EQ(offscreen->Canvas()->Font()->PixelsPerInch(), 300);

    // Logical (200, 200)-(300, 300) is device (50, 60)-(70, 80) of the canvas.
    offscreen->Canvas()->Brush()->SetColor(clBlue);
    // Less the bitmap's origin (30, 40), this fills pixels 20 to 39 both ways; the checks below
    // look at both sides of that border.
    offscreen->Canvas()->FillRect(TRect{200, 200, 300, 300});
    EXPECT_EQ(PixelOf(*offscreen, 20, 20), clBlue);
    EXPECT_EQ(PixelOf(*offscreen, 39, 39), clBlue);
    EXPECT_EQ(PixelOf(*offscreen, 19, 20), clWhite);
    EXPECT_EQ(PixelOf(*offscreen, 40, 39), clWhite);

    // The canvas keeps its mapping.
    HDC dc = canvas.Handle();
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    TPoint origin;
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin, (TPoint{10, 20}));
}

TEST(OffscreenBitmap, CoversOnlyTheClipBoxWithItsMargin)
{
    auto surface = Filled(200, 200, clWhite);
    TCanvas& canvas = *surface->Canvas();
    IntersectClipRect(canvas.Handle(), 50, 50, 100, 100);

    // The clip box 50 to 100 grows by 10 on each side to 40 to 110, which is 70 pixels.
    auto inside = CreateOffscreenBitmap(canvas, TRect{0, 0, 200, 200}, TPixelFormat::pf24bit, 10, false, nullptr);
    EXPECT_EQ(inside->Width(), 70);
    EXPECT_EQ(inside->Height(), 70);

    // Even with the margin the clip box ends at 110, short of 150. The result is still an object,
    // but an empty one.
    auto outside = CreateOffscreenBitmap(canvas, TRect{150, 150, 190, 190}, TPixelFormat::pf24bit, 10, true, nullptr);
    EXPECT_TRUE(outside->Empty());
    EXPECT_EQ(outside->Width(), 0);
}

TEST(OffscreenBitmap, TakesACopyOfThePalette)
{
    auto surface = Filled(20, 20, clWhite);
    const HPALETTE palette = CreatePalette({{1, 2, 3, 0}, {4, 5, 6, 0}});
    auto offscreen = CreateOffscreenBitmap(*surface->Canvas(), TRect{0, 0, 10, 10}, TPixelFormat::pf8bit, 0, false,
                                           palette);
    EXPECT_EQ(offscreen->PixelFormat(), TPixelFormat::pf8bit);
    ASSERT_TRUE(offscreen->Palette());
    // The bitmap must hold a palette of its own with equal entries, not the handle passed in.
    EXPECT_NE(offscreen->Palette(), palette);
    EXPECT_EQ(offscreen->Palette()->Entries[1], (TPaletteEntry{4, 5, 6, 0}));
}
