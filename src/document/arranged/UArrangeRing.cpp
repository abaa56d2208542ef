/*
 * Lays three to 36 pictures out at equal angles around the centre of a square image. Each layout
 * works out a cell size and the distance of the cell centres from the middle, lets RingPoint turn
 * the topmost place by the picture's angle, and has DrawPictureTurned paint the cell on image and
 * mask. The doughnut and circle styles share ArrangeBent, which warps each picture into its sector
 * before placing it. Pictures are drawn in list order and no state is kept between calls.
 */
#include "document/arranged/UArrangeRing.h"

#include "document/arranged/internal/ArrangeDrawing.h"

#include "foundation/UGeometry.h"

#include "imaging/UGRBaumkuchen.h"
#include "imaging/UImageUtil.h"
#include "imaging/UTransformer.h"

#include "platform/text/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegreesToRadians = std::numbers::pi / 180.0;

// The point (S div 2, Y) turned by Angle about the centre of the side-S square.
vcl::TPoint RingPoint(int side, int y, int angle)
{
    TRotator rotator;
    rotator.Center = vcl::TPoint{side / 2, side / 2};
    rotator.SetAngle(angle);
    vcl::TPoint point{side / 2, y};
    rotator.TransformPoint(point);
    return point;
}

vcl::TRect CellAround(const vcl::TPoint& centre, int width, int height)
{
    return CenterRectOn(vcl::TRect{0, 0, width, height}, centre);
}

// The bending shared by the doughnut and circle styles.
void ArrangeBent(const TArrangePictures& pictures, bool circleMode, bool transform, bool reverse,
                 TPhasedProgressBase* progress, vcl::TBitmap* mask, vcl::TBitmap& image)
{
    if (!IsArrangeCountValid(pictures))
        return;
    const int n = static_cast<int>(pictures.size());
    const int side = image.Width();
    const double theta = 2 * std::numbers::pi / n;
    // The first picture alone sets the cell size, so a first picture without area ends the layout
    // with nothing drawn.
    int c = pictures[0]->Width();
    int e = pictures[0]->Height();
    if (c <= 0 || e <= 0)
        return;
    double r0 = TGRBaumkuchen::CalcRadius(c, e, theta);
    if (circleMode) {
        // The cell takes the proportion of a sector's chord to its radius, 2 sin(theta / 2) : 1,
        // in thousandths to suit an integer rectangle. Twelve pictures give 518 : 1000.
        const vcl::TRect aspect{0, 0, static_cast<int>(std::lround(std::sin(theta / 2) * 2000)), 1000};
        const vcl::TRect fitted = AspectFitRect(aspect, c, e);
        c = RectWidth(fitted);
        e = RectHeight(fitted);
        r0 = TGRBaumkuchen::CalcRadius(std::max(c, e), std::min(c, e), theta);
    }
    // r0 reaches the cell's centre and half of e its outer edge, so d is the outer diameter and
    // side / d scales the ring to touch the image edge. With r0 = 300, e = 200 and side = 400, d
    // is 800, cells are 100 high and centres lie 150 out: 150 + 50 = 200, half the side.
    const double d = 2 * r0 + e;
    const int cellWidth = static_cast<int>(c * side / d);
    const int cellHeight = static_cast<int>(e * side / d);
    const int ringOffset = static_cast<int>(side * r0 / d);
    if (cellWidth <= 0 || cellHeight <= 0)
        return;
    TLayoutProgress phase(progress, n);
    for (int i = 0; i < n; ++i) {
        // Taken from i each time, so the loss of whole degrees does not add up: seven pictures
        // start at 0, 51, 102, 154.
        const int angle = i * 360 / n;
        const std::unique_ptr<TSafetyBitmap> source = NewImage24(c, e);
        // Drawn unscaled from the top-left corner; what exceeds c x e is cut off.
        if (pictures[i]->Graphic())
            source->Canvas()->Draw(0, 0, pictures[i]->Graphic());
        const std::unique_ptr<TSafetyBitmap> warped = NewImage24(cellWidth, cellHeight);
        vcl::TBitmap warpedMask;
        TGRBaumkuchen warp;
        warp.SetSource(source.get());
        warp.SetDest(warped.get());
        warp.SetMask(&warpedMask);
        warp.SetRadius(static_cast<int32_t>(r0));
        warp.SetStretch(transform);
        warp.SetFitRing(circleMode);
        warp.SetTopDown(!reverse);
        warp.Execute();
        // Picture and mask get the same turn, or the mask would uncover the wrong pixels. The
        // turned mask passes through a second bitmap and is made monochrome again.
        if (reverse) {
            vcl::TPicture turnedPicture;
            turnedPicture.SetGraphic(warped.get());
            RotateAndFlipPicture(warped.get(), &turnedPicture, 2, 0);
            vcl::TPicture turnedMask;
            turnedMask.SetGraphic(&warpedMask);
            vcl::TBitmap mask24;
            RotateAndFlipPicture(&mask24, &turnedMask, 2, 0);
            warpedMask.Assign(&mask24);
            warpedMask.SetMonochrome(true);
        }
        const vcl::TPoint centre = RingPoint(side, side / 2 - ringOffset, angle);
        DrawPictureTurned(image, mask, *warped, angle, CellAround(centre, cellWidth, cellHeight), &warpedMask);
        phase.Step();
    }
}

} // namespace

// The lower limit also keeps the callers' pictures[0] and division by n valid, and half a sector
// at 60 degrees or less, where its tangent is finite.
bool IsArrangeCountValid(const TArrangePictures& pictures)
{
    return pictures.size() >= 3 && pictures.size() <= 36;
}

void ArrangeCircum(const TArrangePictures& pictures, bool rotate, bool reverse, TPhasedProgressBase* progress,
                   vcl::TBitmap* mask, vcl::TBitmap& image)
{
    if (!IsArrangeCountValid(pictures))
        return;
    const int n = static_cast<int>(pictures.size());
    const int side = image.Width();
    const double s = std::sin(360.0 / n / 2 * DegreesToRadians);
    // Two conditions fix the radii: ring plus circle is half the side, and circle is ring times s,
    // so that neighbours touch. Six pictures on a side of 900 give 300 and 150, hence a cell of
    // 212.
    const double ringRadius = side / ((s + 1) * 2);
    const double circleRadius = side / 2.0 - ringRadius;
    const int cell = static_cast<int>(2 * circleRadius / std::sqrt(2.0));
    TLayoutProgress phase(progress, n);
    for (int i = 0; i < n; ++i) {
        const int a = i * 360 / n;
        const vcl::TPoint centre = RingPoint(side, static_cast<int>(side / 2.0 - ringRadius), a);
        const std::unique_ptr<TSafetyBitmap> bitmap = NaturalBitmap(*pictures[i]);
        // Angles may pass 360: a place at 300 degrees becomes 480 with both flags set.
        const int turn = rotate ? a + (reverse ? 180 : 0) : (reverse ? 180 : 0);
        DrawPictureTurned(image, mask, *bitmap, turn, CellAround(centre, cell, cell), nullptr);
        phase.Step();
    }
}

void ArrangeContinue(const TArrangePictures& pictures, bool reverse, TPhasedProgressBase* progress,
                     vcl::TBitmap* mask, vcl::TBitmap& image)
{
    if (!IsArrangeCountValid(pictures))
        return;
    const int n = static_cast<int>(pictures.size());
    const int side = image.Width();
    const int width0 = pictures[0]->Width();
    const int height0 = pictures[0]->Height();
    if (width0 <= 0 || height0 <= 0)
        return;
    const double halfTheta = 360.0 / n / 2 * DegreesToRadians;
    double factor = 1.0;
    int w = 0;
    int h = 0;
    double ringRadius = 0;
    // Shrinks the cell by a tenth per pass until it fits. Four 400 x 300 pictures on a side of
    // 1000 start at 707 x 530 and settle at 304 x 228. The test on w ends the loop when no size
    // fits.
    do {
        const double x = std::sin(halfTheta) * side * factor;
        w = static_cast<int>(x);
        h = static_cast<int>(x * height0 / width0);
        // The polygon's inner radius plus half a cell. The loop condition then asks for a whole h
        // beyond this centre line, although the cell needs only half, which leaves room for its
        // outer corners.
        ringRadius = h / 2.0 + w / (2 * std::tan(halfTheta));
        factor *= 0.9;
    } while (!(side / 2.0 - ringRadius - h > 0) && w > 0);
    if (w <= 0 || h <= 0)
        return;
    TLayoutProgress phase(progress, n);
    for (int i = 0; i < n; ++i) {
        const int a = i * 360 / n;
        const vcl::TPoint centre = RingPoint(side, static_cast<int>(side / 2.0 - ringRadius), a);
        const std::unique_ptr<TSafetyBitmap> bitmap = NaturalBitmap(*pictures[i]);
        DrawPictureTurned(image, mask, *bitmap, a + (reverse ? 180 : 0), CellAround(centre, w, h), nullptr);
        phase.Step();
    }
}

void ArrangeDoughnut(const TArrangePictures& pictures, bool transform, bool reverse, TPhasedProgressBase* progress,
                     vcl::TBitmap* mask, vcl::TBitmap& image)
{
    ArrangeBent(pictures, false, transform, reverse, progress, mask, image);
}

void ArrangeCircle(const TArrangePictures& pictures, bool transform, bool reverse, TPhasedProgressBase* progress,
                   vcl::TBitmap* mask, vcl::TBitmap& image)
{
    ArrangeBent(pictures, true, transform, reverse, progress, mask, image);
}
