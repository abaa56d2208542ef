#pragma once
// Helpers of the image and alpha mask object tests: the ghost site with every designer
// and the image classes registered for streams, small pictures of coloured parts, a
// white page drawn at a chosen scale, and reading objects back from component streams.

#include "document/draw/TestGhostObjects.h"

#include "document/creator/ULOCreator.h"
#include "document/objects/ULOAlphaMask.h"
#include "document/objects/ULOImage.h"

#include "support/StreamReadBack.h"
#include "support/TestBitmaps.h"

#include "imaging/USafetyBitmap.h"

#include "platform/core/ComponentStream.h"
#include "platform/graphics/Mapping.h"

#include <QImage>

#include <functional>
#include <memory>

// A 24-bit picture of Width x Height whose pixels Color gives.
inline std::unique_ptr<TPictureEx> PictureOf(int width, int height, const std::function<vcl::TColor(int, int)>& color)
{
    TSafetyBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    PaintPixels(bitmap, width, height, color);
    auto picture = std::make_unique<TPictureEx>();
    picture->Assign(&bitmap);
    return picture;
}

class ImageObjectFixture : public EditGhostFixture {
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

    // The object read back from Bytes, a component stream, as class T.
    template <class T>
    static std::unique_ptr<T> ReadBack(const QByteArray& bytes)
    {
        return streamtest::ReadBackAs<T>(bytes);
    }
};

// A white page whose canvas maps Scale logical units onto one pixel.
class TScaledPage {
public:
    TScaledPage(int logicalWidth, int logicalHeight, int scale) : FScale(scale)
    {
        FBitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        FBitmap.SetSize(logicalWidth / scale, logicalHeight / scale);
        vcl::TCanvas& canvas = *FBitmap.Canvas();
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.FillRect(vcl::TRect{0, 0, FBitmap.Width(), FBitmap.Height()});
        const vcl::HDC dc = canvas.Handle();
        vcl::SetMapMode(dc, vcl::MM_ANISOTROPIC);
        vcl::SetWindowExtEx(dc, scale, scale, nullptr);
        vcl::SetViewportExtEx(dc, 1, 1, nullptr);
    }
    void Draw(TDrawObject& obj) { obj.DrawTo(*FBitmap.Canvas()); }
    vcl::TCanvas& Canvas() { return *FBitmap.Canvas(); }
    QImage Image() const { return FBitmap.Image().copy(); }
    // The pixel at the logical point.
    QRgb At(int x, int y) const { return FBitmap.Image().pixel(x / FScale, y / FScale) & 0xFFFFFF; }

private:
    TSafetyBitmap FBitmap;
    int FScale;
};
