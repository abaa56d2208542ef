/*
 * Draws a picture scaled, turned and centred into a cell of a larger image, and records which
 * pixels it covered. DrawPictureTurned builds a 24-bit working bitmap with its own monochrome
 * mask, has the pair rotated and draws the result; AddCoverage then merges the turned mask into
 * the caller's mask, if there is one. TLayoutProgress ties a progress phase to a scope, so leaving
 * that scope by a return or an exception still ends the phase.
 */
#include "document/arranged/internal/ArrangeDrawing.h"

#include "foundation/UGeometry.h"
#include "foundation/UPhasedProgress.h"

#include "imaging/URotateImage.h"

#include "platform/graphics/Canvas.h"

std::unique_ptr<TSafetyBitmap> NewImage24(int width, int height)
{
    auto bitmap = std::make_unique<TSafetyBitmap>();
    bitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap->SetHandleType(vcl::TBitmapHandleType::bmDIB);
    bitmap->SetSize(width, height);
    return bitmap;
}

std::unique_ptr<TSafetyBitmap> NaturalBitmap(const vcl::TPicture& picture)
{
    auto bitmap = NewImage24(picture.Width(), picture.Height());
    if (picture.Graphic())
        bitmap->Canvas()->Draw(0, 0, picture.Graphic());
    return bitmap;
}

namespace {

// Covered pixels of Turned (its mask's clear bits) become white on Mask at Left, Top.
void AddCoverage(vcl::TBitmap& mask, TSafetyBitmap& turned, int left, int top)
{
    vcl::TBitmap coverage;
    turned.GetMask(&coverage);
    vcl::TCanvas& canvas = *mask.Canvas();
    const vcl::TCopyMode saved = canvas.CopyMode();
    // Merge-paint ORs the inverted source into the destination: clear mask bits turn white and set
    // bits leave Mask as it was, so the coverage of pictures drawn earlier survives.
    canvas.SetCopyMode(vcl::cmMergePaint);
    canvas.Font()->SetColor(vcl::clBlack);
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.Draw(left, top, &coverage);
    canvas.SetCopyMode(saved);
}

} // namespace

void DrawPictureTurned(vcl::TBitmap& image, vcl::TBitmap* mask, vcl::TBitmap& bitmap, int angle,
                       const vcl::TRect& cell, vcl::TBitmap* bitmapMask)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0 || RectWidth(cell) <= 0 || RectHeight(cell) <= 0)
        return;
    const vcl::TRect fitted = AspectFitRect(vcl::TRect{0, 0, bitmap.Width(), bitmap.Height()}, RectWidth(cell),
                                            RectHeight(cell));
    const int width = RectWidth(fitted);
    const int height = RectHeight(fitted);
    // An extreme aspect ratio can shrink one side to nothing: 1000 x 1 fitted into 100 x 100
    // leaves a height of 0.1 before rounding.
    if (width <= 0 || height <= 0)
        return;
    const std::unique_ptr<TSafetyBitmap> fit = NewImage24(width, height);
    fit->Canvas()->StretchDraw(fitted, &bitmap);
    vcl::TBitmap fitMask;
    fitMask.SetMonochrome(true);
    fitMask.SetSize(width, height);
    if (bitmapMask) {
        // Stretched into the same rectangle as the picture, so that mask and pixels stay aligned.
        fitMask.Canvas()->StretchDraw(fitted, bitmapMask);
    } else {
        fitMask.Canvas()->Brush()->SetColor(vcl::clBlack);
        fitMask.Canvas()->FillRect(fitted);
    }
    fit->SetTransparent(true);
    // The mask must be attached before the turn, because AddCoverage reads the coverage from the
    // turned bitmap.
    fit->SetMask(&fitMask);

    TSafetyBitmap turned;
    RotateImage(*fit, turned, angle, vcl::TPoint{width, height});
    // Placed by its own size, since turning can change it: a 40 x 20 result on a cell centred at
    // 50, 50 goes to 30, 40.
    const vcl::TRect place = CenterRectOn(vcl::TRect{0, 0, turned.Width(), turned.Height()}, RectCenter(cell));
    image.Canvas()->Draw(place.Left, place.Top, &turned);
    if (mask)
        AddCoverage(*mask, turned, place.Left, place.Top);
}

TLayoutProgress::TLayoutProgress(TPhasedProgressBase* progress, int steps) : FProgress(progress)
{
    // The range includes both ends, so five steps run from 0 to 4.
    if (FProgress)
        FProgress->BeginPhase(0, steps - 1);
}

TLayoutProgress::~TLayoutProgress()
{
    if (FProgress)
        FProgress->EndPhase();
}

void TLayoutProgress::Step()
{
    if (FProgress)
        FProgress->StepIt();
}
