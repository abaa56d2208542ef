/*
 * Tests how a device context turns logical coordinates into device pixels and back. The first
 * tests convert points and rectangles on a memory context under the text, anisotropic and
 * isotropic modes; the last one draws on a bitmap and reads its pixels and clip box. A point is
 * moved by the window origin, scaled by viewport extent over window extent, then moved by the
 * viewport origin.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Mapping.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Each test gets a context of its own, so modes and origins do not carry over. The caller owns it
// and passes the raw pointer on.
std::unique_ptr<TDeviceContext> Dc()
{
    return CreateCompatibleDC(nullptr);
}

} // namespace

TEST(Mapping, TextModeMapsOneToOneAndOriginsShift)
{
    auto dc = Dc();
    EXPECT_EQ(GetMapMode(dc.get()), MM_TEXT);
    TPoint p{7, -3};
    LPtoDP(dc.get(), &p, 1);
    EXPECT_EQ(p, (TPoint{7, -3}));
    SetWindowOrgEx(dc.get(), 10, 20, nullptr);
    SetViewportOrgEx(dc.get(), 1, 2, nullptr);
    // The window origin lands on the viewport origin: 10 - 10 + 1 = 1 and 20 - 20 + 2 = 2.
    p = {10, 20};
    LPtoDP(dc.get(), &p, 1);
    EXPECT_EQ(p, (TPoint{1, 2}));
    EXPECT_TRUE(SetWindowExtEx(dc.get(), 0, 5, nullptr)) << "extents are ignored under MM_TEXT";
    TSize ext;
    GetWindowExtEx(dc.get(), &ext);
    EXPECT_EQ(ext, (TSize{1, 1}));
}

TEST(Mapping, AnisotropicConversionsRoundHalfAwayFromZero)
{
    auto dc = Dc();
    // 254 logical units per inch on a 96 dpi device at 100 %: window 127, viewport 48.
    EXPECT_EQ(SetMapMode(dc.get(), MM_ANISOTROPIC), MM_TEXT);
    // Extents come after the mode, because MM_TEXT would ignore them.
    SetWindowExtEx(dc.get(), 127, 127, nullptr);
    SetViewportExtEx(dc.get(), 48, 48, nullptr);
    const struct {
        TPoint Logical, Device;
    } cases[] = {{{0, 0}, {0, 0}}, {{254, 127}, {96, 48}}, {{1, 2}, {0, 1}}, {{-2, -1}, {-1, 0}},
                 {{100, -100}, {38, -38}}, {{1000, 25400}, {378, 9600}}};
    // The factor is 48 / 127: 1 gives 0.38 and becomes 0, 2 gives 0.76 and becomes 1, and -100
    // gives -37.8 and becomes -38.
    for (const auto& c : cases) {
        TPoint p = c.Logical;
        LPtoDP(dc.get(), &p, 1);
        EXPECT_EQ(p, c.Device) << c.Logical.X << "," << c.Logical.Y;
    }
    // Device to logical and back lands on the same device point.
    for (int d = -50; d <= 50; ++d) {
        // One pixel is about 2.65 logical units, so rounding to a whole unit moves a point by at
        // most 0.19 pixel, too little to reach the next one. Even 24, which falls on 63.5, comes
        // back from either neighbour.
        TPoint p{d, -d};
        DPtoLP(dc.get(), &p, 1);
        LPtoDP(dc.get(), &p, 1);
        ASSERT_EQ(p, (TPoint{d, -d}));
    }
    // Origins: logical (WOx, WOy) sits on device (VOx, VOy).
    SetWindowOrgEx(dc.get(), 100, 200, nullptr);
    SetViewportOrgEx(dc.get(), -5, 7, nullptr);
    // 254 units are 96 pixels, so the right edge is 96 - 5 = 91 and the bottom 96 + 7 = 103.
    TRect r{100, 200, 354, 454};
    LPtoDP(dc.get(), r);
    EXPECT_EQ(r, (TRect{-5, 7, 91, 103}));
    DPtoLP(dc.get(), r);
    EXPECT_EQ(r, (TRect{100, 200, 354, 454}));
}

TEST(Mapping, IsotropicKeepsOneScale)
{
    auto dc = Dc();
    SetMapMode(dc.get(), MM_ISOTROPIC);
    SetWindowExtEx(dc.get(), 100, 100, nullptr);
    SetViewportExtEx(dc.get(), 50, 200, nullptr);
    TSize viewport;
    // The smaller scale wins: 50 / 100 against 200 / 100 shrinks the viewport height to 50.
    GetViewportExtEx(dc.get(), &viewport);
    EXPECT_EQ(viewport, (TSize{50, 50}));
    EXPECT_EQ(SetMapMode(dc.get(), 3), 0) << "other mapping modes are refused";
    EXPECT_EQ(GetMapMode(dc.get()), MM_ISOTROPIC);
}

TEST(Mapping, DrawingAndClippingUseTheMapping)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(20, 20);
    HDC dc = bitmap.Canvas()->Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 10, nullptr);
    SetViewportExtEx(dc, 20, 20, nullptr);
    SetWindowOrgEx(dc, 5, 5, nullptr);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    // Two pixels per unit from origin 5: the rectangle covers pixels 0 to 5 across and 0 to 1
    // down. The checks take the first and last pixel inside and the nearest ones outside.
    bitmap.Canvas()->FillRect(TRect{5, 5, 8, 6});
    const QImage image = bitmap.Image();
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(5, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(6, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(0, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(bitmap.Canvas()->ClipRect(), (TRect{5, 5, 15, 15})) << "the clip box in logical units";
    // Mode and origin are changed after the save, and the restore must bring back both. The clip
    // box shows it: 20 pixels are 10 units, from 5 to 15.
    const int level = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(bitmap.Canvas()->ClipRect(), (TRect{0, 0, 20, 20}));
    RestoreDC(dc, level);
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    EXPECT_EQ(bitmap.Canvas()->ClipRect(), (TRect{5, 5, 15, 15}));
}
