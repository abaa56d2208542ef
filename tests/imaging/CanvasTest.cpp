#include "imaging/UCanvas.h"

#include "CanvasFixtures.h"
#include "foundation/UAppFrameHooks.h"
#include "imaging/UScaler.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Mapping.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

vcl::TPoint ToDevice(vcl::HDC dc, vcl::TPoint p)
{
    vcl::LPtoDP(dc, &p, 1);
    return p;
}

TEST(CanvasDevice, ResolutionAndTechnology)
{
    auto reference = vcl::TDeviceContext::CreateMemory(300, 300);
    TDibCanvas fixed(600);
    fixed.SetReferenceDC(reference.get());
    EXPECT_EQ(GetCanvasDPI(fixed), 600);
    TDibCanvas referenced;
    referenced.SetReferenceDC(reference.get());
    EXPECT_EQ(GetCanvasDPI(referenced), 300);
    EXPECT_EQ(GetCanvasDC(referenced), reference.get());
    TDibCanvas screen;
    EXPECT_EQ(GetCanvasDPI(screen), GetScreenDPI());
    EXPECT_FALSE(IsPrinterCanvas(screen));

    QImage pages[3] = {QImage(20, 20, QImage::Format_RGB32), QImage(20, 20, QImage::Format_RGB32),
                       QImage(20, 20, QImage::Format_RGB32)};
    vcl::TPainterCanvas printer(pages[0], vcl::DT_RASPRINTER);
    vcl::TPainterCanvas plotter(pages[1], vcl::DT_PLOTTER);
    vcl::TPainterCanvas display(pages[2], vcl::DT_RASDISPLAY);
    EXPECT_TRUE(IsPrinterCanvas(printer));
    EXPECT_TRUE(IsPrinterCanvas(plotter));
    EXPECT_FALSE(IsPrinterCanvas(display));
}

TEST(MemoryCanvas, DrawsOnItsBitmapWithFontsSizedForTheReference)
{
    auto reference = vcl::TDeviceContext::CreateMemory(600, 600);
    TDibCanvas canvas;
    canvas.SetReferenceDC(reference.get());
    canvas.Font()->SetSize(10);
    canvas.Brush()->SetColor(vcl::clRed);
    canvas.FillRect({0, 0, 4, 4});
    EXPECT_TRUE(canvas.HasSelectedBitmap());
    EXPECT_EQ(vcl::GetCurrentBitmap(canvas.Handle()), canvas.Dib());
    EXPECT_EQ(canvas.Pixels(1, 1), vcl::clRed);
    EXPECT_EQ(canvas.Font()->PixelsPerInch(), 600);
    EXPECT_EQ(canvas.Font()->Size(), 10);

    // Another bitmap and back: deselecting puts back what was selected before it.
    const vcl::HBITMAP other = std::make_shared<vcl::TDibSection>(8, 8, vcl::TPixelFormat::pf32bit);
    const vcl::HBITMAP initial = [] {
        auto dc = vcl::CreateCompatibleDC(nullptr);
        return vcl::GetCurrentBitmap(dc.get());
    }();
    canvas.SelectBitmap(other);
    EXPECT_EQ(vcl::GetCurrentBitmap(canvas.Handle()), other);
    canvas.DeselectBitmap();
    EXPECT_FALSE(canvas.HasSelectedBitmap());
    EXPECT_NE(vcl::GetCurrentBitmap(canvas.Handle()), other);
    EXPECT_NE(vcl::GetCurrentBitmap(canvas.Handle()), canvas.Dib());
    EXPECT_EQ(vcl::GetCurrentBitmap(canvas.Handle())->Width(), initial->Width());

    // A new reference frees the context; the next drawing makes one with the bitmap.
    auto second = vcl::TDeviceContext::CreateMemory(96, 96);
    canvas.SetReferenceDC(second.get());
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_FALSE(canvas.HasSelectedBitmap());
    canvas.FillRect({0, 0, 1, 1});
    EXPECT_EQ(vcl::GetCurrentBitmap(canvas.Handle()), canvas.Dib());
    EXPECT_EQ(canvas.Font()->PixelsPerInch(), 96);
    EXPECT_EQ(canvas.Font()->Size(), 10);
}

TEST(CanvasGuards, StateSaverRestoresAttributesAndDCInNestedOrder)
{
    TDibCanvas canvas(96);
    canvas.Pen()->SetColor(vcl::clBlue);
    canvas.Font()->SetSize(9);
    vcl::HDC dc = canvas.Handle();
    const vcl::TPoint plain = ToDevice(dc, {254, 254});
    {
        const auto outer = SaveCanvasState(canvas, true);
        TScaler scaler;
        scaler.SetUnitDPI(254);
        scaler.ApplyTo(canvas);
        canvas.Pen()->SetColor(vcl::clGreen);
        canvas.SetCopyMode(vcl::cmSrcInvert);
        const vcl::TPoint scaled = ToDevice(dc, {254, 254});
        EXPECT_EQ(scaled, (vcl::TPoint{96, 96}));
        {
            const auto inner = SaveCanvasState(canvas, true);
            TCoordMap::ResetMapping(canvas);
            canvas.Pen()->SetColor(vcl::clRed);
            canvas.Brush()->SetColor(vcl::clYellow);
            canvas.Font()->SetSize(30);
        }
        EXPECT_EQ(ToDevice(dc, {254, 254}), scaled);
        EXPECT_EQ(canvas.Pen()->Color(), vcl::clGreen);
        EXPECT_EQ(canvas.Brush()->Color(), vcl::clWhite);
        EXPECT_EQ(canvas.Font()->PixelsPerInch(), 254);
        EXPECT_EQ(canvas.Font()->Size(), 9);
    }
    EXPECT_EQ(vcl::GetMapMode(dc), vcl::MM_TEXT);
    EXPECT_EQ(ToDevice(dc, {254, 254}), plain);
    EXPECT_EQ(canvas.Pen()->Color(), vcl::clBlue);
    EXPECT_EQ(canvas.CopyMode(), vcl::cmSrcCopy);
    EXPECT_EQ(canvas.Font()->PixelsPerInch(), 96);
    EXPECT_EQ(canvas.Font()->Size(), 9);
    // The restored pen is the one that draws.
    canvas.MoveTo(0, 10);
    canvas.LineTo(20, 10);
    EXPECT_EQ(canvas.Pixels(5, 10), vcl::clBlue);
}

TEST(CanvasGuards, StateSaverWithoutDCLeavesTheMappingAlone)
{
    TDibCanvas canvas(96);
    auto guard = SaveCanvasState(canvas, false);
    vcl::SetMapMode(canvas.Handle(), vcl::MM_ANISOTROPIC);
    canvas.Pen()->SetWidth(7);
    guard.Reset();
    EXPECT_EQ(canvas.Pen()->Width(), 1);
    EXPECT_EQ(vcl::GetMapMode(canvas.Handle()), vcl::MM_ANISOTROPIC);
}

TEST(CanvasGuards, ClipSaverPutsBackTheRegionOrNone)
{
    TDibCanvas canvas(96);
    vcl::HDC dc = canvas.Handle();
    const vcl::HRGN probe = vcl::CreateRectRgn(0, 0, 0, 0);
    {
        const auto outer = SaveClipRegion(canvas);
        vcl::IntersectClipRect(dc, 10, 10, 40, 40);
        {
            const auto inner = SaveClipRegion(canvas);
            vcl::IntersectClipRect(dc, 20, 20, 30, 30);
            vcl::ExcludeClipRect(dc, 22, 22, 24, 24);
        }
        ASSERT_EQ(vcl::GetClipRgn(dc, probe), 1);
        EXPECT_TRUE(vcl::EqualRgn(probe, vcl::CreateRectRgn(10, 10, 40, 40)));
    }
    EXPECT_EQ(vcl::GetClipRgn(dc, probe), 0);
}

TEST(CanvasGuards, BitmapCanvasProtectionLastsWhileAnyGuardIsHeld)
{
    EXPECT_FALSE(BitmapCanvasesProtected());
    TAppFrameHooks& hooks = AppFrameHooks();
    const TAppFrameHooks saved = hooks;
    InstallCanvasHooks();
    ASSERT_TRUE(hooks.ProtectBitmapCanvases);
    {
        auto first = hooks.ProtectBitmapCanvases();
        EXPECT_TRUE(BitmapCanvasesProtected());
        {
            const auto second = ProtectBitmapCanvases();
            first.Reset();
            EXPECT_TRUE(BitmapCanvasesProtected());
        }
        EXPECT_FALSE(BitmapCanvasesProtected());
    }
    hooks = saved;
}

TEST(CanvasGuards, EventAdjusterChainsReplacedHandlersAndPutsThemBack)
{
    TDibCanvas canvas(96);
    vcl::HDC dc = canvas.Handle();
    const vcl::TNotifyEvent standard = canvas.Brush()->OnChange;
    int fontChanges = 0;
    canvas.Font()->OnChange = [&](vcl::TObject*) { ++fontChanges; };
    {
        const auto guard = AdjustCanvasEvents(canvas);
        const vcl::HFONT before = vcl::GetCurrentFont(dc);
        canvas.Font()->SetSize(40);
        EXPECT_EQ(fontChanges, 1);
        // The canvas noticed: the next drawing selects the new font.
        canvas.TextOut(0, 0, QStringLiteral("A"));
        EXPECT_NE(vcl::GetCurrentFont(dc), before);
        EXPECT_EQ(vcl::GetCurrentFont(dc)->LogFont.lfHeight, canvas.Font()->Height());
        EXPECT_EQ(canvas.Brush()->OnChange.target_type(), standard.target_type());
    }
    canvas.Font()->SetSize(12);
    EXPECT_EQ(fontChanges, 2);
    canvas.TextOut(0, 0, QStringLiteral("A"));
    EXPECT_NE(vcl::GetCurrentFont(dc)->LogFont.lfHeight, canvas.Font()->Height());
}

TEST(CoordMap, CaptureAndApplyMovesTheLogicalOriginOntoTheDevicePoint)
{
    TDibCanvas source(96);
    TScaler scaler;
    scaler.SetUnitDPI(254);
    scaler.SetScale(200);
    scaler.ApplyTo(source);
    TCoordMap map;
    map.Capture(source);
    EXPECT_EQ(map.MapMode(), vcl::MM_ANISOTROPIC);
    EXPECT_EQ(map.WindowExt(), (vcl::TSize{127, 127}));
    EXPECT_EQ(map.ViewportExt(), (vcl::TSize{96, 96}));

    TDibCanvas target(96);
    map.SetOrigin(254, 508, 30, 40);
    map.ApplyTo(target);
    vcl::HDC dc = target.Handle();
    EXPECT_EQ(ToDevice(dc, {254, 508}), (vcl::TPoint{30, 40}));
    EXPECT_EQ(ToDevice(dc, {508, 508}), (vcl::TPoint{222, 40}));

    map.SetOrigin(0, 0, 5, 6);
    map.ApplyTo(target);
    EXPECT_EQ(ToDevice(dc, {0, 0}), (vcl::TPoint{5, 6}));

    TCoordMap::ResetMapping(target);
    EXPECT_EQ(vcl::GetMapMode(dc), vcl::MM_TEXT);
    EXPECT_EQ(ToDevice(dc, {17, 23}), (vcl::TPoint{17, 23}));
}

TEST(BitmapRelatedDC, AdoptsTheSelectedDIBSectionAndGivesItBack)
{
    auto dc = vcl::CreateCompatibleDC(nullptr);
    {
        const TBitmapRelatedDC none(dc.get());
        EXPECT_FALSE(IsDIBSelected(dc.get()));
        EXPECT_FALSE(none.IsRelated());
    }
    const vcl::HBITMAP dib = std::make_shared<vcl::TDibSection>(4, 3, vcl::TPixelFormat::pf32bit);
    vcl::SelectObject(dc.get(), dib);
    ASSERT_TRUE(IsDIBSelected(dc.get()));
    {
        TBitmapRelatedDC related(dc.get());
        ASSERT_TRUE(related.IsRelated());
        EXPECT_EQ(related.Handle(), dib);
        EXPECT_EQ(related.Width(), 4);
        EXPECT_EQ(vcl::GetCurrentBitmap(dc.get())->Width(), 0);
        related.ScanLine(2)[0] = 0xAB;
        EXPECT_EQ(dib->ScanLine(2)[0], 0xAB);
        const vcl::HBITMAP replacement = std::make_shared<vcl::TDibSection>(4, 3, vcl::TPixelFormat::pf32bit);
        try {
            related.SetHandle(replacement);
            FAIL() << "replacing the handle was accepted";
        } catch (const vcl::Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("TDCRelatedBitmap cannot change"));
        }
    }
    EXPECT_EQ(vcl::GetCurrentBitmap(dc.get()), dib);
}

} // namespace
