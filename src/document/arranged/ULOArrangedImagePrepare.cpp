/*
 * Brings pictures to a common shape or size before they are arranged, by cropping or scaling. Both
 * routines change the caller's TPicture objects in place and replace the graphic with a 24-bit
 * bitmap only where something has to change.
 */
#include "document/arranged/ULOArrangedImage.h"

#include "document/arranged/internal/ArrangeDrawing.h"

#include "foundation/UGeometry.h"

#include "platform/graphics/Canvas.h"

namespace {

// The part of Picture at Part as a 24-bit bitmap of its own size.
void ReplaceByPart(vcl::TPicture& picture, const vcl::TRect& part)
{
    const std::unique_ptr<TSafetyBitmap> bitmap = NewImage24(RectWidth(part), RectHeight(part));
    // The negative offset moves the part's corner to the origin, and the bitmap's edges cut the
    // rest. It must be finished before Assign replaces the graphic it is drawn from.
    bitmap->Canvas()->Draw(-part.Left, -part.Top, picture.Graphic());
    picture.Assign(bitmap.get());
}

} // namespace

void CropPictureToAspect(vcl::TPicture& picture, int w, int h, int mode)
{
    const int width = picture.Width();
    const int height = picture.Height();
    // Cross products compare the aspects exactly, in 64 bits against overflow: 4:3 and 800 x 600
    // both give 2400.
    if (!picture.Graphic() || w <= 0 || h <= 0 || width <= 0 || height <= 0
        || int64_t{h} * width == int64_t{w} * height)
        return;
    const vcl::TRect fitted = AspectFitRect(vcl::TRect{0, 0, w, h}, width, height);
    const int partWidth = RectWidth(fitted);
    const int partHeight = RectHeight(fitted);
    if (partWidth <= 0 || partHeight <= 0)
        return;
    // For 1:1 from 800 x 600 the part is 600 x 600; mode 1 moves it to 100..700.
    vcl::TRect part{0, 0, partWidth, partHeight};
    if (mode == 1)
        part = CenterRectOn(part, vcl::TPoint{width / 2, height / 2});
    else if (mode == 2)
        part = w < h ? vcl::TRect{width - partWidth, 0, width, partHeight}
                     : vcl::TRect{0, height - partHeight, partWidth, height};
    ReplaceByPart(picture, part);
}

void ScalePicturesToFit(const TArrangePictures& pictures, int w, int h)
{
    for (vcl::TPicture* picture : pictures) {
        if (!picture->Graphic() || picture->Width() <= 0 || picture->Height() <= 0)
            continue;
        const vcl::TRect fitted = AspectFitRect(vcl::TRect{0, 0, picture->Width(), picture->Height()}, w, h);
        const int width = RectWidth(fitted);
        const int height = RectHeight(fitted);
        // One equal side is enough, since rounding may leave the other a pixel off; a second call
        // thus does not resample.
        if (width == picture->Width() || height == picture->Height() || width <= 0 || height <= 0)
            continue;
        const std::unique_ptr<TSafetyBitmap> bitmap = NewImage24(width, height);
        bitmap->Canvas()->StretchDraw(fitted, picture->Graphic());
        picture->Assign(bitmap.get());
    }
}
