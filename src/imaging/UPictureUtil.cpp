#include "imaging/UPictureUtil.h"

#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"
#include "imaging/ULockedDraw.h"
#include "platform/text/MathUtil.h"

#include <algorithm>
#include <memory>

namespace {

void SetDecodeOptions(vcl::TGraphic* graphic, int width, int height, vcl::TJPEGPixelFormat format,
                      bool smoothing, vcl::TJPEGPerformance performance)
{
    auto* jpeg = dynamic_cast<vcl::TJPEGImage*>(graphic);
    if (!jpeg)
        return;
    jpeg->SetScale(JPEGScaleForFit(jpeg->ImageWidth(), jpeg->ImageHeight(), width, height));
    jpeg->SetPixelFormat(format);
    jpeg->SetSmoothing(smoothing);
    jpeg->SetPerformance(performance);
}

} // namespace

vcl::TJPEGScale JPEGScaleForFit(int imageWidth, int imageHeight, int width, int height)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return vcl::TJPEGScale::jsFullSize;
    int fittedWidth = vcl::MulDiv(imageWidth, height, imageHeight);
    int fittedHeight = height;
    if (width < fittedWidth) {
        fittedHeight = vcl::MulDiv(imageHeight, width, imageWidth);
        fittedWidth = width;
    }
    const int64_t fitted = std::max(fittedWidth, fittedHeight);
    const int64_t longer = std::max(imageWidth, imageHeight);
    if (longer > 8 * fitted)
        return vcl::TJPEGScale::jsEighth;
    if (longer > 4 * fitted)
        return vcl::TJPEGScale::jsQuarter;
    if (longer > 2 * fitted)
        return vcl::TJPEGScale::jsHalf;
    return vcl::TJPEGScale::jsFullSize;
}

void PrepareJPEGFast(vcl::TGraphic* graphic, int width, int height)
{
    SetDecodeOptions(graphic, width, height, vcl::TJPEGPixelFormat::jf8Bit, false,
                     vcl::TJPEGPerformance::jpBestSpeed);
}

void PrepareJPEGQuality(vcl::TGraphic* graphic, int width, int height)
{
    SetDecodeOptions(graphic, width, height, vcl::TJPEGPixelFormat::jf24Bit, true,
                     vcl::TJPEGPerformance::jpBestQuality);
}

void RenderPictureToBitmap(vcl::TPicture* picture, vcl::TBitmap* bitmap, vcl::TColor transparentColor,
                           vcl::TColor backColor, bool fastJPEG)
{
    vcl::TGraphic* graphic = picture ? picture->Graphic() : nullptr;
    if (!graphic)
        return;
    if (fastJPEG)
        PrepareJPEGFast(graphic, bitmap->Width(), bitmap->Height());
    if (!dynamic_cast<vcl::TBitmap*>(graphic)) {
        LockedStretchDraw(*bitmap->Canvas(), vcl::TRect{0, 0, bitmap->Width(), bitmap->Height()}, graphic);
        return;
    }
    if (transparentColor == vcl::clNone) {
        ShrinkGraphic(graphic, bitmap);
        return;
    }
    SetPictureTransparent(picture, transparentColor, transparentColor != -1);
    vcl::TBitmap backing;
    backing.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    backing.SetSize(picture->Width(), picture->Height());
    vcl::TCanvas& canvas = *backing.Canvas();
    canvas.Brush()->SetColor(backColor);
    canvas.FillRect(vcl::TRect{0, 0, backing.Width(), backing.Height()});
    LockedDraw(canvas, 0, 0, graphic);
    ShrinkGraphic(&backing, bitmap);
}

void PictureToJPEG(vcl::TPicture* picture, vcl::TJPEGImage* jpeg, int width, int height,
                   vcl::TColor transparentColor, vcl::TColor backColor, bool fastJPEG)
{
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap->SetSize(width, height);
    RenderPictureToBitmap(picture, bitmap.get(), transparentColor, backColor, fastJPEG);
    jpeg->Assign(bitmap.get());
    jpeg->Compress();
}

void ReducePictureToJPEG(vcl::TPicture* picture, vcl::TJPEGImage* jpeg, int maxWidth, int maxHeight)
{
    const vcl::TRect fitted = AspectFitRect(vcl::TRect{0, 0, picture->Width(), picture->Height()}, maxWidth, maxHeight);
    PictureToJPEG(picture, jpeg, std::max(1, fitted.Right - fitted.Left), std::max(1, fitted.Bottom - fitted.Top),
                  vcl::clNone, vcl::clWhite, true);
}
