/*
 * Places the handles round a rectangular object and resizes the object while one of them is
 * dragged. The designer turns a pivot index into a ghost; a rectangle ghost then recomputes
 * everything from the untouched target on each move, so offsets never add up. The path is snap,
 * minimum size, turn into the object's frame, move the sides, fit the aspect, apply the minimum,
 * and write to the work copy. FWorkRect carries the result between these steps and may be flipped
 * until the last one. The target itself is not resized by DragBy.
 */
#include "document/draw/URectGhost.h"

#include "document/draw/UDOUtil.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/ULabelObject.h"
#include "document/draw/UMoveGhost.h"
#include "document/draw/URotateGhost.h"

#include "foundation/UGeometry.h"

#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"
#include "imaging/UTransformer.h"

#include "platform/text/MathUtil.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Screen.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <cstdlib>
#include <utility>

using vcl::TShiftStateFlag;

namespace {

// Indexed by handle. Opposite handles share a cursor: 0 and 7 both resize along the diagonal from
// top-left to bottom-right.
constexpr vcl::TCursor HandleCursors[8] = {vcl::crSizeNWSE, vcl::crSizeWE,   vcl::crSizeNESW, vcl::crSizeNS,
                                           vcl::crSizeNS,   vcl::crSizeNESW, vcl::crSizeWE,   vcl::crSizeNWSE};

constexpr int DefaultMinimumSize = 20;

int Middle(int a, int b)
{
    // The sum is taken in 64 bits so that two large coordinates cannot overflow. An odd sum is cut
    // towards zero: 3 and 6 give 4.
    return static_cast<int>((static_cast<int64_t>(a) + b) / 2);
}

// Handles 3 and 4 are neither left nor right, and 1 and 6 neither top nor bottom. The resize steps
// rely on this to find the axis a handle leaves free.
bool OnLeft(int handle) { return handle <= 2; }
bool OnRight(int handle) { return handle >= 5; }
bool OnTop(int handle) { return handle == 0 || handle == 3 || handle == 5; }
bool OnBottom(int handle) { return handle == 2 || handle == 4 || handle == 7; }

// Where handle Index sits on R.
vcl::TPoint HandlePosition(const vcl::TRect& r, int index)
{
    const int x = OnLeft(index) ? r.Left : OnRight(index) ? r.Right : Middle(r.Left, r.Right);
    const int y = OnTop(index) ? r.Top : OnBottom(index) ? r.Bottom : Middle(r.Top, r.Bottom);
    return vcl::TPoint{x, y};
}

vcl::TRect BoundsOf(int left, int top, int width, int height)
{
    return vcl::TRect{left, top, left + width, top + height};
}

int AngleOf(TDrawObject* obj)
{
    const vcl::TIntf<IDORotate> rotate = GetCapability<IDORotate>(obj);
    return rotate ? rotate->GetAngle() : 0;
}

} // namespace

vcl::TPoint TurnPoint(const vcl::TPoint& p, int angle, const vcl::TPoint& centre)
{
    TRotator rotator;
    rotator.Center = centre;
    rotator.SetAngle(angle);
    vcl::TPoint q = p;
    rotator.TransformPoint(q);
    return q;
}

TRoundPivot::TRoundPivot(TDrawObject* obj, vcl::TCursor cursor, int pivotIndex, vcl::TColor color)
    : TPivot(obj, cursor, pivotIndex), FColor(color)
{
    SetSize(6);
}

void TRoundPivot::Paint()
{
    // CanDrag is false for round handles, so the inherited paint takes its white square branch and
    // does not invert.
    if (!Obj() || !Obj()->Movable()) {
        TPivot::Paint();
        return;
    }
    vcl::TCanvas& canvas = *Canvas();
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetWidth(0);
    canvas.Pen()->SetColor(vcl::clWhite);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(FColor);
    canvas.Ellipse(0, 0, Width(), Height());
}

TRotatePivot::TRotatePivot(TDrawObject* obj, vcl::TCursor cursor, int pivotIndex)
    : TRoundPivot(obj, cursor, pivotIndex, vcl::clLime)
{
}

TRectPivots::TRectPivots(TDrawObject* obj, IDOBounds& bounds)
    : FObj(obj),
      FRect(BoundsOf(bounds.GetLeft(), bounds.GetTop(), bounds.GetWidth(), bounds.GetHeight())),
      FTurnable(GetCapability<IDORotate>(obj))
{
    const int angle = AngleOf(obj);
    const vcl::TPoint centre = RectCenter(FRect);
    for (int i = 0; i < 8; ++i)
        FPositions[i] = FTurnable ? TurnPoint(HandlePosition(FRect, i), angle, centre) : HandlePosition(FRect, i);
}

// Separate from PlaceSizePivots so that the text designer can put its bulge handle between the two
// groups.
void TRectPivots::PlaceCornerPivots()
{
    TDrawSite* site = FObj->Site();
    for (int i : {2, 5}) {
        if (FTurnable)
            site->PlacePivot(new TRotatePivot(FObj, RotateCursor, RotatePivotIndex), FPositions[i]);
        else
            site->PlacePivot(new TLabelPivot(FObj, HandleCursors[i], i), FPositions[i]);
    }
}

void TRectPivots::PlaceSizePivots()
{
    TDrawSite* site = FObj->Site();
    for (int i : {0, 1, 3, 4, 6, 7})
        site->PlacePivot(new TLabelPivot(FObj, HandleCursors[i], i), FPositions[i]);
}

TRectGhost::TRectGhost(TDrawObject* obj, int pivotIndex)
    : TUniversalGhost(obj, pivotIndex)
{
    SetCaption(QStringLiteral("サイズ変更"));
    FWorkRect = GetObjectRect();
}

vcl::TRect TRectGhost::GetObjectRect()
{
    // Read from the target, not the work copy, so during a drag this stays the rectangle the drag
    // began with.
    const vcl::TIntf<IDOBounds> bounds = GetCapability<IDOBounds>(Target());
    if (!bounds)
        return vcl::TRect{};
    return BoundsOf(bounds->GetLeft(), bounds->GetTop(), bounds->GetWidth(), bounds->GetHeight());
}

bool TRectGhost::KeepAspectFor(vcl::TShiftState shift)
{
    const vcl::TIntf<IDOBounds> bounds = GetCapability<IDOBounds>(Target());
    const vcl::TRect r = GetObjectRect();
    // A ratio needs both sides. Returning false here also keeps the divisions by width and height
    // in SetMinimumSize and MoveHandleSides away from zero.
    if (RectWidth(r) == 0 || RectHeight(r) == 0)
        return false;
    const bool keep = bounds && bounds->KeepAspect();
    return shift.Contains(TShiftStateFlag::ssShift) ? !keep : keep;
}

void TRectGhost::DragBy(vcl::TShiftState shift, const vcl::TPoint& offset)
{
    // The object may have gone during the drag.
    if (!Target())
        return;
    const vcl::TRect r = GetObjectRect();
    vcl::TPoint d = offset;
    // Snapping compares positions on the page, so it must come before the offset is turned into
    // the object's frame.
    if (d != vcl::TPoint{0, 0})
        SnapHandle(r, d);
    SetMinimumSize(shift, r);
    // At 90 degrees a pull of (0, 10) down the page becomes (10, 0), which widens the unturned
    // rectangle with handle 6.
    if (GetCapability<IDORotate>(WorkCopy()))
        d = TurnPoint(d, -AngleOf(Target()), vcl::TPoint{0, 0});
    const bool keepAspect = KeepAspectFor(shift);
    MoveHandleSides(r, d, keepAspect);
    if (keepAspect)
        FitAspect(r);
    ApplyMinimumSize();
    ApplyToWorkCopy(r);
}

void TRectGhost::SnapHandle(const vcl::TRect& r, vcl::TPoint& offset)
{
    vcl::TPoint h = HandlePosition(r, PivotIndex());
    const int angle = AngleOf(Target());
    if (angle != 0)
        h = TurnPoint(h, angle, RectCenter(r));
    vcl::TPoint q;
    SnapPoint(AddPoints(h, offset), q);
    // The result replaces the whole offset, not just the correction. With the handle at (100, 50),
    // an offset of (7, 3) and a snap to x 110, q is (110, 53) and the offset becomes (10, 3).
    offset = vcl::TPoint{q.X - h.X, q.Y - h.Y};
}

void TRectGhost::SetMinimumSize(vcl::TShiftState shift, const vcl::TRect& r)
{
    FMinWidth = FMinHeight = shift.Contains(TShiftStateFlag::ssCtrl) ? 0 : DefaultMinimumSize;
    if (!KeepAspectFor(shift))
        return;
    // Raises one of the two minimums so that the pair has the object's ratio and neither falls
    // below the default. For 100 x 50, b is 10, so the height stays 20 and the width becomes 40;
    // for 50 x 100, b is 40 and the result is 20 x 40.
    const int b = vcl::MulDiv(FMinWidth, RectHeight(r), RectWidth(r));
    if (FMinHeight < b)
        FMinHeight = b;
    else
        FMinWidth = vcl::MulDiv(FMinHeight, RectWidth(r), RectHeight(r));
}

void TRectGhost::MoveHandleSides(const vcl::TRect& r, const vcl::TPoint& offset, bool keepAspect)
{
    const int handle = PivotIndex();
    vcl::TRect& w = FWorkRect;
    w = r;
    if (OnLeft(handle))
        w.Left = r.Left + offset.X;
    if (OnRight(handle))
        w.Right = r.Right + offset.X;
    if (OnTop(handle))
        w.Top = r.Top + offset.Y;
    if (OnBottom(handle))
        w.Bottom = r.Bottom + offset.Y;
    if (!keepAspect)
        return;
    if (handle == 1 || handle == 6) {
        // The free axis is made larger than needed so that the dragged side alone decides the size
        // in FitAspect. When 100 x 50 is pulled to a width of 160, g is 80 and the height grows to
        // 210, while the ratio needs only 80. Growing both ways equally keeps the centre line in
        // place.
        const int g = vcl::MulDiv(std::abs(RectWidth(w)), RectHeight(r), RectWidth(r));
        w.Top -= g;
        w.Bottom += g;
    } else if (handle == 3 || handle == 4) {
        // The width the new height needs: the height scaled by width over height.
        const int g = vcl::MulDiv(std::abs(RectHeight(w)), RectWidth(r), RectHeight(r));
        w.Left -= g;
        w.Right += g;
    }
}

void TRectGhost::FitAspect(const vcl::TRect& r)
{
    const int handle = PivotIndex();
    vcl::TRect& w = FWorkRect;
    // The fit is done on a normalised rectangle, so a drag past the opposite side is remembered
    // here and put back afterwards.
    const bool flippedX = w.Right < w.Left;
    const bool flippedY = w.Bottom < w.Top;
    vcl::TRect normal = w;
    NormalizeRect(normal);
    w = CenterFitRect(r, normal);
    if (flippedX)
        std::swap(w.Left, w.Right);
    if (flippedY)
        std::swap(w.Top, w.Bottom);
    // The fitted rectangle is centred, so it is shifted until the side opposite the handle is back
    // where it was. This holds for a flipped rectangle too, as the sides have been swapped back by
    // then. A handle in the middle of a side gives no shift along its free axis.
    int dx = 0;
    int dy = 0;
    if (OnLeft(handle))
        dx = r.Right - w.Right;
    else if (OnRight(handle))
        dx = r.Left - w.Left;
    if (OnTop(handle))
        dy = r.Bottom - w.Bottom;
    else if (OnBottom(handle))
        dy = r.Top - w.Top;
    vcl::OffsetRect(w, dx, dy);
}

void TRectGhost::ApplyMinimumSize()
{
    const int handle = PivotIndex();
    vcl::TRect& w = FWorkRect;
    // The size is compared without its sign because the rectangle may be flipped. The dragged side
    // gives way and the opposite one stays: with handle 1, sides 195 and 200 become 180 and 200. A
    // flipped rectangle that is too small is turned the right way round again.
    if (std::abs(RectWidth(w)) < FMinWidth) {
        if (OnLeft(handle)) {
            w.Left = w.Right - FMinWidth;
        } else if (OnRight(handle)) {
            w.Right = w.Left + FMinWidth;
        } else {
            // Grows evenly on both sides: 100 to 110 with a minimum of 20 becomes 95 to 115.
            w.Left = Middle(w.Left, w.Right - FMinWidth);
            w.Right = w.Left + FMinWidth;
        }
    }
    if (std::abs(RectHeight(w)) < FMinHeight) {
        if (OnTop(handle)) {
            w.Top = w.Bottom - FMinHeight;
        } else if (OnBottom(handle)) {
            w.Bottom = w.Top + FMinHeight;
        } else {
            w.Top = Middle(w.Top, w.Bottom - FMinHeight);
            w.Bottom = w.Top + FMinHeight;
        }
    }
}

void TRectGhost::ApplyToWorkCopy(const vcl::TRect& r)
{
    TDrawObject* copy = WorkCopy();
    // Starts afresh from the target on each move, so nothing of the previous move's result is left
    // in the copy.
    copy->Assign(Target());
    // Switched off before the bounds are set, so that the dragged size is what counts.
    if (const vcl::TIntf<IDOAutoSize> autoSize = GetCapability<IDOAutoSize>(copy))
        autoSize->SetAutoSize(false);
    vcl::TRect rn = FWorkRect;
    NormalizeRect(rn);
    const vcl::TIntf<IDOBounds> bounds = GetCapability<IDOBounds>(copy);
    if (!bounds)
        return;
    const int angle = AngleOf(copy);
    if (angle != 0) {
        // An object turns about its own centre, so a resize that shifts the centre would make the
        // fixed side drift on the page. Turning the new centre about the old one prevents this.
        // For 100 x 50 at the origin, turned by 90 degrees and widened to 140, the centre (70, 25)
        // becomes (50, 45), and the fixed side's midpoint stays at (50, -25).
        const vcl::TPoint centre = TurnPoint(RectCenter(rn), angle, RectCenter(r));
        const int width = RectWidth(rn);
        const int height = RectHeight(rn);
        rn = BoundsOf(centre.X - width / 2, centre.Y - height / 2, width, height);
    }
    vcl::TPoint inside;
    // An object that sticks out is moved back by an offset; its size is left alone.
    GetKeepInsideOffset(rn, LimitRect(), inside);
    vcl::OffsetRect(rn, inside.X, inside.Y);
    bounds->SetLeft(rn.Left);
    bounds->SetTop(rn.Top);
    bounds->SetWidth(RectWidth(rn));
    bounds->SetHeight(RectHeight(rn));
}

void TRectCreateGhost::BeginDrag(const vcl::TPoint& startPoint)
{
    TRectGhost::BeginDrag(startPoint);
    // The index -2 that chose this ghost is no handle, and the resize steps need one to know which
    // sides move.
    SetPivotIndex(7);
    Site()->SelectAll(false);
    SetWorkRect(vcl::TRect{startPoint.X, startPoint.Y, startPoint.X, startPoint.Y});
    // A size of 1 rather than 0 gives the object a usable 1:1 ratio, since KeepAspectFor refuses
    // an empty rectangle.
    if (const vcl::TIntf<IDOBounds> bounds = GetCapability<IDOBounds>(Target())) {
        bounds->SetLeft(startPoint.X);
        bounds->SetTop(startPoint.Y);
        bounds->SetWidth(1);
        bounds->SetHeight(1);
    }
    // An empty caption makes TUniversalGhost::EndDrag skip its change step.
    SetCaption(QString());
}

bool TDORectGhostDesigner::CreatePivots(TDrawObject* obj)
{
    const vcl::TIntf<IDOBounds> bounds = GetCapability<IDOBounds>(obj);
    if (!bounds)
        return false;
    // Without a site no handles are placed, yet the result is still true because the object
    // answers IDOBounds.
    if (obj->Site()) {
        TRectPivots pivots(obj, *bounds);
        pivots.PlaceCornerPivots();
        pivots.PlaceSizePivots();
    }
    return true;
}

bool TDORectGhostDesigner::CreateGhost(TDrawObject* obj, int pivotIndex)
{
    if (!GetCapability<IDOBounds>(obj))
        return false;
    // An index outside these cases creates no ghost, but the object still counts as handled.
    if (pivotIndex == -2)
        (new TRectCreateGhost(obj, pivotIndex))->AddToList();
    else if (pivotIndex == -1)
        (new TMoveGhost(obj, pivotIndex))->AddToList();
    else if (pivotIndex >= 0 && pivotIndex <= 7)
        (new TRectGhost(obj, pivotIndex))->AddToList();
    else if (pivotIndex == RotatePivotIndex)
        (new TRotateGhost(obj, pivotIndex))->AddToList();
    return true;
}

namespace {

// The cursor bitmap is 32 x 32 with white as its transparent colour and the hot spot in
// the middle.
QCursor LoadRotateCursor()
{
    TPictureEx picture;
    TResourceImageLoader loader(&picture);
    loader.SetResType(QStringLiteral("RT_BITMAP"));
    loader.SetResName(QStringLiteral("ROTATE"));
    loader.LoadImage();
    const auto* bitmap = dynamic_cast<const vcl::TBitmap*>(picture.Graphic());
    // RGB32 gives every pixel full alpha, so white compares equal to the qRgb value in the mask
    // below.
    const QImage image = bitmap ? bitmap->Image().convertToFormat(QImage::Format_RGB32) : QImage();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
    return QCursor(pixmap, image.width() / 2, image.height() / 2);
}

} // namespace

void RegisterRectGhostDesigner()
{
    if (vcl::Screen)
        vcl::Screen->SetCursors(RotateCursor, LoadRotateCursor());
    DesignerList->RegisterDesigner(new TDORectGhostDesigner());
}
