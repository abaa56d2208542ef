#pragma once
// The fixture of the shape object tests: the ghost site with every designer and the
// shape classes registered for streams; a white page to render on at a chosen scale.

#include "document/draw/TestGhostObjects.h"

#include "document/creator/ULOCreator.h"

#include "support/StreamReadBack.h"

#include "imaging/USafetyBitmap.h"

#include "platform/core/ComponentStream.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/SavedDCState.h"

#include <QImage>

#include <climits>
#include <memory>

class ShapeObjectFixture : public EditGhostFixture {
protected:
    void SetUp() override
    {
        EditGhostFixture::SetUp();
        InitializeSafetyBitmap();
        RegisterLayoutObjectClasses();
    }
    void TearDown() override
    {
        FinalizeSafetyBitmap();
        EditGhostFixture::TearDown();
    }

    // The double-buffered site as one repaint shows it, painted through its buffer in
    // bands of BandRows rows (0: one band), as a repaint region clips each paint.
    QImage SiteInBands(int bandRows)
    {
        Site->SetDoubleBuffered(true);
        const int bandBytes = vcl::TCustomControl::BufferBandBytes();
        vcl::TCustomControl::SetBufferBandBytes(bandRows > 0 ? bandRows * 4 * Site->width() : INT_MAX);
        const QImage image = Site->grab().toImage();
        vcl::TCustomControl::SetBufferBandBytes(bandBytes);
        return image;
    }

    // An object of class T read back from Bytes, a component stream.
    template <class T>
    static std::unique_ptr<T> ReadBack(const QByteArray& bytes)
    {
        return streamtest::ReadBackAs<T>(bytes);
    }
};

// A white page whose canvas shows Divisor logical units per pixel.
class TShapePage {
public:
    TShapePage(int width, int height, int divisor = 1) : FDivisor(divisor)
    {
        FBitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        FBitmap.SetSize(width, height);
        vcl::TCanvas& canvas = *FBitmap.Canvas();
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.FillRect(vcl::TRect{0, 0, width, height});
        const vcl::HDC dc = canvas.Handle();
        vcl::SetMapMode(dc, vcl::MM_ANISOTROPIC);
        vcl::SetWindowExtEx(dc, divisor, divisor, nullptr);
        vcl::SetViewportExtEx(dc, 1, 1, nullptr);
    }
    void Draw(TDrawObject& obj) { obj.DrawTo(*FBitmap.Canvas()); }
    // Draws Obj only within Clip (logical units), as a repaint region or a print band does.
    void DrawClipped(TDrawObject& obj, const vcl::TRect& clip)
    {
        const vcl::TSavedDCState saved(FBitmap.Canvas()->Handle());
        vcl::IntersectClipRect(FBitmap.Canvas()->Handle(), clip.Left, clip.Top, clip.Right, clip.Bottom);
        obj.DrawTo(*FBitmap.Canvas());
    }
    // The pixel showing logical point (X, Y).
    QRgb At(int x, int y) const { return FBitmap.Image().pixel(x / FDivisor, y / FDivisor) & 0xFFFFFF; }
    QImage Image() const { return FBitmap.Image().copy(); }

private:
    TSafetyBitmap FBitmap;
    int FDivisor;
};

inline constexpr QRgb PageWhite = 0xFFFFFF;

// Obj on a page of Width x Height units at Divisor units per pixel: painted at once,
// or in two halves each clipped to itself, split at the middle across X or across Y.
inline QImage PaintedWhole(TDrawObject& obj, int width, int height, int divisor)
{
    TShapePage page(width / divisor, height / divisor, divisor);
    page.Draw(obj);
    return page.Image();
}
inline QImage PaintedInHalves(TDrawObject& obj, int width, int height, int divisor, bool splitX)
{
    TShapePage page(width / divisor, height / divisor, divisor);
    const int x = splitX ? width / 2 : width;
    const int y = splitX ? height : height / 2;
    page.DrawClipped(obj, {0, 0, x, y});
    page.DrawClipped(obj, {splitX ? x : 0, splitX ? 0 : y, width, height});
    return page.Image();
}
