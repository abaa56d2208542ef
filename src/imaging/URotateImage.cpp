/*
 * Turns a bitmap by mapping the whole source onto a rotated quadrilateral. RotateBitmap turns the
 * corners of the target rectangle and hands them to MapBitmapToQuad; RotateImage sends picture and
 * mask through that same turn, so the two results stay congruent.
 */
#include "imaging/URotateImage.h"

#include "imaging/URectTMap.h"
#include "imaging/UTransformer.h"

#include <array>

namespace {

bool IsTurnableFormat(vcl::TPixelFormat format)
{
    using enum vcl::TPixelFormat;
    return format == pf8bit || format == pf15bit || format == pf16bit || format == pf24bit || format == pf32bit;
}

} // namespace

void RotateBitmap(const vcl::TBitmap& Source, vcl::TBitmap& Dest, int32_t Angle, vcl::TPoint Size,
                  vcl::TColor BackColor)
{
    TRotator rotator;
    rotator.Center = vcl::TPoint{0, 0};
    rotator.SetAngle(Angle);
    std::array<vcl::TPoint, 4> corners{
        vcl::TPoint{0, 0}, vcl::TPoint{Size.X, 0}, vcl::TPoint{Size.X, Size.Y}, vcl::TPoint{0, Size.Y}};
    rotator.Transform(corners);
    vcl::TRect destRect;
    MapBitmapToQuad(Dest, destRect, corners[0], corners[1], corners[2], corners[3], Source,
                    vcl::TRect{0, 0, Source.Width(), Source.Height()}, BackColor);
}

void RotateImage(TSafetyBitmap& Source, TSafetyBitmap& Dest, int32_t Angle, vcl::TPoint Size)
{
    // Checked here because the mask is converted to 24 bits below: it would be turned even where
    // the picture's own format leaves Dest unchanged.
    if (!IsTurnableFormat(Source.PixelFormat()))
        return;
    if (!Source.Transparent()) {
        RotateBitmap(Source, Dest, Angle, Size, vcl::clWhite);
        return;
    }
    vcl::TBitmap mask;
    Source.GetMask(&mask);
    // GetMask may deliver a format that cannot be turned, such as one bit per pixel.
    mask.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    RotateBitmap(Source, Dest, Angle, Size, vcl::clWhite);
    vcl::TBitmap turnedMask;
    RotateBitmap(mask, turnedMask, Angle, Size, vcl::clWhite);
    Dest.SetTransparent(true);
    Dest.SetMask(&turnedMask);
}
