// The geometry of the text object: where the text lies in its frame, the frame fitted to
// the text, the enclosing bounds, hit test and outline, resizing, turning and the bulge
// editing of the curve ghost. Everything is in logical units of the face.

#include "document/objects/ULOText.h"

#include "document/draw/UDOUtil.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/URectGhost.h"

#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"

#include "imaging/UCurveUtil.h"
#include "imaging/USafetyBitmap.h"

#include "platform/text/MathUtil.h"

#include <cmath>
#include <numbers>

namespace {

// The smallest side of an auto-sized frame.
constexpr int MinimumAutoSide = 20;
// A bulge within this distance of 0 snaps straight while the curve ghost snaps.
constexpr int BulgeSnapLimit = 49;

vcl::TPoint Midpoint(const vcl::TPoint& a, const vcl::TPoint& b)
{
    return vcl::TPoint{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

vcl::TRect Moved(const vcl::TRect& r, const vcl::TPoint& d)
{
    vcl::TRect moved = r;
    vcl::OffsetRect(moved, d.X, d.Y);
    return moved;
}

// C++ % keeps the sign of its left operand, so a negative angle needs the added 360, and the
// second % brings an exact 360 back to 0. -450 gives -90, then 270; -360 gives 0, then 360, then
// 0.
int NormalizedAngle(int angle)
{
    return ((angle % 360) + 360) % 360;
}

} // namespace

bool TLOText::UsesDistortion() const
{
    return Bulge() == 0 && !FCoonsDistortion->IsEmpty();
}

void TLOText::SetLogRect(const vcl::TRect& r)
{
    inherited::SetLogRect(r);
    // The centre is set before UpdateBounds, because the enclosing bounds are those of the frame
    // turned about this point. Code that moves the frame should go through this method, or centre
    // and frame drift apart.
    FRotator->Center = RectCenter(LogRect());
    UpdateBounds();
}

// The extent across the run of the text: the height of the stacked lines, or for vertical text the
// width of the columns.
int TLOText::BlockThickness()
{
    vcl::TRect r;
    FEngine->CalcTextRect(LogRect(), false, r);
    return Vertical() ? RectWidth(r) : RectHeight(r);
}

vcl::TPoint TLOText::ShadowPixels()
{
    // With a line height of 40, an offset of 10 percent gives 4 units. MulDiv rounds to the
    // nearest unit, so a small percentage of a small line can become 0, and callers then treat the
    // text as having no shadow.
    const int h = FEngine->GetLineHeight();
    return vcl::TPoint{vcl::MulDiv(h, FShadowOffsetX, 100), vcl::MulDiv(h, FShadowOffsetY, 100)};
}

void TLOText::GetChord(vcl::TPoint& p1, vcl::TPoint& p2) const
{
    const vcl::TRect& r = LogRect();
    const vcl::TPoint middle = RectCenter(r);
    // A frame of 0, 0, 100, 40 gives (0, 20) and (100, 20) for horizontal text and (50, 0) and
    // (50, 40) for vertical text, before both ends are turned.
    p1 = Vertical() ? vcl::TPoint{middle.X, r.Top} : vcl::TPoint{r.Left, middle.Y};
    p2 = Vertical() ? vcl::TPoint{middle.X, r.Bottom} : vcl::TPoint{r.Right, middle.Y};
    FRotator->TransformPoint(p1);
    FRotator->TransformPoint(p2);
}

void TLOText::CurrentChord(vcl::TPoint& start, vcl::TPoint& end) const
{
    if (FEditing) {
        start = FEditStart;
        end = FEditEnd;
    } else {
        GetChord(start, end);
    }
}

bool TLOText::TextArc(TArcInfo& arc, int& thickness)
{
    vcl::TPoint start;
    vcl::TPoint end;
    CurrentChord(start, end);
    if (!ArcFromBulge(arc, start, end, Bulge()))
        return false;
    thickness = BlockThickness();
    // The arc of the chord is moved by half the difference between one line and the whole block. A
    // line height of 20 with a block of 60 changes the radius by 10 - 30 = -20; a block exactly
    // one line thick leaves it alone.
    arc.Radius += FEngine->GetLineHeight() / 2 - thickness / 2;
    return true;
}

vcl::TRect TLOText::FittedFrame()
{
    const vcl::TRect r = LogRect();
    vcl::TRect f;
    FEngine->CalcTextRect(r, true, f);
    const int align = Align();
    // A side that is too small grows away from the edge the alignment holds. With the old frame
    // from 0 to 100 and align 1, the new side runs from 40 to 60; align 2 puts it at 80 to 100,
    // and otherwise the left edge stays.
    if (RectWidth(f) < MinimumAutoSide) {
        f.Right = f.Left + MinimumAutoSide;
        // Vertical text holds its right edge whatever its alignment, matching the anchor
        // AdjustSize uses for it.
        if (Vertical() || align == 2) {
            f = Moved(f, vcl::TPoint{r.Right - f.Right, 0});
        } else if (align == 1) {
            f.Left = (r.Left + r.Right - MinimumAutoSide) / 2;
            f.Right = f.Left + MinimumAutoSide;
        }
    }
    if (RectHeight(f) < MinimumAutoSide) {
        f.Bottom = f.Top + MinimumAutoSide;
        // Across the height the alignment counts for vertical text only; horizontal text grows
        // downwards from its top.
        if (Vertical() && align == 2) {
            f = Moved(f, vcl::TPoint{0, r.Bottom - f.Bottom});
        } else if (Vertical() && align == 1) {
            f.Top = (r.Top + r.Bottom - MinimumAutoSide) / 2;
            f.Bottom = f.Top + MinimumAutoSide;
        }
    }
    return f;
}

void TLOText::AdjustSize()
{
    if (!FAutoSize || !IsOnDrawSite() || Bulge() != 0)
        return;
    const vcl::TRect r = LogRect();
    vcl::TRect f = FittedFrame();
    // Justified text in a frame without area has no old anchor worth keeping, so it takes the
    // fitted frame as it comes.
    const bool emptyJustified = Align() == 3 && vcl::IsRectEmpty(r);
    // The fitted frame turns about its own centre, not the old one, so an equal anchor in the
    // unturned frames would still wander on the page. The anchor is therefore compared after
    // turning. Old frame 0, 0, 100, 20 and fitted 0, 0, 60, 20 at 180 degrees: the left top corner
    // lands at (100, 20) and at (60, 20), so the fitted frame moves by 40 to the right.
    if (Angle() != 0 && !emptyJustified) {
        const auto anchor = [this](const vcl::TRect& rect) {
            const int align = Align();
            if (Vertical()) {
                const int y = align == 1 ? (rect.Top + rect.Bottom) / 2 : align == 2 ? rect.Bottom : rect.Top;
                return vcl::TPoint{rect.Right, y};
            }
            const int x = align == 1 ? (rect.Left + rect.Right) / 2 : align == 2 ? rect.Right : rect.Left;
            return vcl::TPoint{x, rect.Top};
        };
        const auto turned = [this](const vcl::TRect& rect, const vcl::TPoint& p) {
            // A rectangle without area is turned about the rotation centre still in force, which
            // SetLogRect replaces only at the end.
            const vcl::TPoint centre = vcl::IsRectEmpty(rect) ? FRotator->Center : RectCenter(rect);
            return TurnPoint(p, Angle(), centre);
        };
        const vcl::TPoint from = turned(f, anchor(f));
        const vcl::TPoint to = turned(r, anchor(r));
        f = Moved(f, vcl::TPoint{to.X - from.X, to.Y - from.Y});
    }
    SetLogRect(f);
}

void TLOText::GetOutlineStroke(TStroke& stroke)
{
    vcl::TRect r = LogRect();
    vcl::InflateRect(r, FOutLineWidth, FOutLineWidth);
    const vcl::TPoint shadow = ShadowPixels();
    if (shadow != vcl::TPoint{0, 0}) {
        // The whole stroke is turned below, but the shadow falls in page directions. Turning the
        // offset back first cancels that later turn, so the shadow's frame ends up where the
        // shadow is painted.
        const vcl::TPoint offset = TurnPoint(shadow, -Angle(), vcl::TPoint{0, 0});
        vcl::UnionRect(r, r, Moved(LogRect(), offset));
    }
    stroke.SetRect(r);
    Transform(*FRotator, stroke);
}

void TLOText::GetEncloseBounds(vcl::TRect& rect)
{
    TArcInfo arc;
    int a = 0;
    // A chord too short for an arc falls back to the bounds of the straight frame.
    if (Bulge() == 0 || !TextArc(arc, a)) {
        TStroke stroke;
        GetOutlineStroke(stroke);
        stroke.GetBounds(rect);
        return;
    }
    rect = GetArcBounds(arc);
    vcl::TRect outlined = rect;
    vcl::InflateRect(outlined, FOutLineWidth, FOutLineWidth);
    // The shadow extends only the side it falls towards, and the union keeps the larger of shadow
    // and outline there. The arc runs through the middle of the band, so half the thickness is
    // added last: thickness 40, outline 3 and a shadow 5 to the right add 5 + 20 = 25 on the right
    // and 3 + 20 = 23 on the left.
    const vcl::TPoint shadow = ShadowPixels();
    (shadow.X < 0 ? rect.Left : rect.Right) += shadow.X;
    (shadow.Y < 0 ? rect.Top : rect.Bottom) += shadow.Y;
    vcl::UnionRect(rect, rect, outlined);
    vcl::InflateRect(rect, a / 2, a / 2);
}

bool TLOText::HitTest(const vcl::TPoint& logPoint)
{
    if (Bulge() == 0) {
        // Turning the point back by the angle lets the inherited test work on the unturned frame.
        const vcl::TPoint p = TurnPoint(logPoint, -Angle(), FRotator->Center);
        return inherited::HitTest(p);
    }
    vcl::TPoint start;
    vcl::TPoint end;
    CurrentChord(start, end);
    TArcInfo arc;
    // Where the chord gives no arc, there is no band to test and the point counts as hit.
    if (!ArcFromBulge(arc, start, end, Bulge()))
        return true;
    TSafetyBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    // The bent band is tested by drawing: the one pixel at the point is made white, the arc is
    // drawn over it with a pen as thick as the text block, and a pixel that turned black is a hit.
    PrepareHitTestBitmap(Site(), bitmap, logPoint, BlockThickness());
    vcl::TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(vcl::TRect{logPoint.X, logPoint.Y, logPoint.X + 1, logPoint.Y + 1});
    // The same shift to the middle of the block as in TextArc, here taken from the width the pen
    // really has.
    arc.Radius += FEngine->GetLineHeight() / 2 - canvas.Pen()->Width() / 2;
    vcl::TPoint first;
    vcl::TPoint middle;
    vcl::TPoint last;
    GetArcPoints(first, middle, last, arc);
    DrawBulgeArc(canvas, first, middle, last);
    return (bitmap.Image().pixel(0, 0) & 0xFFFFFF) == 0;
}

void TLOText::SetEncloseSize(int width, int height)
{
    vcl::TRect e;
    GetEncloseBounds(e);
    const vcl::TRect r = LogRect();
    int w = RectWidth(r);
    int h = RectHeight(r);
    // A turned or bent object has no fixed margin between frame and bounds, so the frame is scaled
    // in proportion: halving the bounds' width halves the frame's width.
    if (Bulge() != 0 || Angle() != 0) {
        // Bounds without extent give no scale: that side keeps its size.
        if (RectWidth(e) != 0)
            w = vcl::MulDiv(w, width, RectWidth(e));
        if (RectHeight(e) != 0)
            h = vcl::MulDiv(h, height, RectHeight(e));
    } else {
        // Unturned and straight, the bounds exceed the frame by a constant margin. A frame 100
        // wide with bounds of 106, asked for 126, becomes 126 + (100 - 106) = 120.
        w = width + (w - RectWidth(e));
        h = height + (h - RectHeight(e));
    }
    SetLogRect(vcl::TRect{r.Left, r.Top, r.Left + w, r.Top + h});
}

void TLOText::DrawOutline(vcl::TCanvas& canvas)
{
    if (Bulge() != 0) {
        TArcInfo arc;
        int a = 0;
        if (TextArc(arc, a))
            DrawArcBand(canvas, arc, a);
        return;
    }
    vcl::TRect textRect;
    GetTextBounds(textRect);
    TStroke stroke;
    if (UsesDistortion()) {
        stroke.SetRect(textRect);
        // Straight sides need points in between, or the distortion would move only the corners.
        stroke.SubdivideLines();
        // The ratio is applied to a copy, so the stored distortion keeps its full strength.
        TCoonsDistortion distortion;
        distortion.Assign(FCoonsDistortion.get());
        distortion.ApplyRatio(FDistortionRatio);
        distortion.SetSourceRect(textRect);
        distortion.SetDestRect(LogRect());
        distortion.Prepare();
        Transform(distortion, stroke);
        Transform(*FRotator, stroke);
        stroke.Draw(canvas);
        return;
    }
    vcl::TRect shown;
    vcl::IntersectRect(shown, LogRect(), textRect);
    stroke.SetRect(shown);
    Transform(*FRotator, stroke);
    vcl::TPen& pen = *canvas.Pen();
    const vcl::TPenStyle style = pen.Style();
    // The text's rectangle is drawn solid, then the object's own outline in the style the caller
    // set.
    pen.SetStyle(vcl::TPenStyle::psSolid);
    stroke.Draw(canvas);
    pen.SetStyle(style);
    GetOutlineStroke(stroke);
    stroke.Draw(canvas);
}

void TLOText::DrawArcBand(vcl::TCanvas& canvas, const TArcInfo& arc, int width)
{
    vcl::TPoint first;
    vcl::TPoint middle;
    vcl::TPoint last;
    GetArcPoints(first, middle, last, arc);
    vcl::TPen& pen = *canvas.Pen();
    const int saved = pen.Width();
    pen.SetWidth(width);
    DrawBulgeArcOutline(canvas, first, middle, last);
    pen.SetWidth(saved);
}

void TLOText::RotateTo(int newAngle)
{
    if (Bulge() != 0) {
        vcl::TRect e;
        GetEncloseBounds(e);
        const vcl::TPoint centre = FRotator->Center;
        // The frame's centre travels round the centre of the enclosing bounds by the change of
        // angle, and SetAngle then turns the frame about its new centre. Angle() must still be the
        // old value here, so SetAngle comes last.
        const vcl::TPoint turned = TurnPoint(centre, newAngle - Angle(), RectCenter(e));
        SetLogRect(Moved(LogRect(), vcl::TPoint{turned.X - centre.X, turned.Y - centre.Y}));
    }
    SetAngle(newAngle);
}

void TLOText::SetBulge(int value)
{
    if (FBulgeSnap && std::abs(value) <= BulgeSnapLimit) {
        value = 0;
        if (FEditing) {
            // While the start point has not moved since the edit began, the frame is centred on
            // the middle of the edited chord; once it has moved, on the bulge point saved at the
            // beginning.
            const vcl::TPoint centre = FEditStart == FSavedStart ? Midpoint(FEditStart, FEditEnd) : FSavedBulgePoint;
            SetLogRect(CenterRectOn(LogRect(), centre));
        }
    }
    FEngine->SetBulge(value);
}

void TLOText::GetStartPoint(vcl::TPoint& p)
{
    vcl::TPoint end;
    CurrentChord(p, end);
}

void TLOText::GetEndPoint(vcl::TPoint& p)
{
    vcl::TPoint start;
    CurrentChord(start, p);
}

void TLOText::SetStartPoint(const vcl::TPoint& p)
{
    // Auto size goes off, as AdjustSize would otherwise replace the frame the user is dragging.
    // The frame itself does not change until EndBulgeEdit.
    FAutoSize = false;
    FEditStart = p;
}

void TLOText::SetEndPoint(const vcl::TPoint& p)
{
    FAutoSize = false;
    FEditEnd = p;
}

void TLOText::GetBulgePoint(vcl::TPoint& p)
{
    vcl::TPoint start;
    vcl::TPoint end;
    CurrentChord(start, end);
    p = BulgePoint(start, end, Bulge());
}

void TLOText::SetBulgePoint(const vcl::TPoint& p)
{
    vcl::TPoint start;
    vcl::TPoint end;
    CurrentChord(start, end);
    // Going through SetBulge applies the snap to 0 as well.
    SetBulge(CalcBulge(start, p, end));
}

void TLOText::BeginBulgeEdit()
{
    // The edited points are filled before FEditing is set, since from then on CurrentChord returns
    // them. GetBulgePoint reads the chord that way and so must follow.
    GetChord(FEditStart, FEditEnd);
    FEditing = true;
    FSavedStart = FEditStart;
    GetBulgePoint(FSavedBulgePoint);
}

void TLOText::EndBulgeEdit()
{
    FAutoSize = false;
    // The edited points, also without a running edit: the curve ghost that draws a new
    // text only sets them.
    vcl::TPoint p1 = FEditStart;
    vcl::TPoint p2 = FEditEnd;
    // Ended before SetLogRect, so that bounds updated there follow the new frame instead of the
    // edited points.
    FEditing = false;
    // The direction is measured from the end to the start, hence the 180 or 270 taken off. A chord
    // from (0, 0) to (100, 0) gives 180 and angle 0; a vertical one from (0, 0) to (0, 100) gives
    // -90 and -360, which is normalized to 0.
    const int g = RoundOff(std::atan2(double(p1.Y) - p2.Y, double(p1.X) - p2.X) * 180.0 / std::numbers::pi);
    const int angle = Vertical() ? g - 270 : g - 180;
    const vcl::TPoint middle = Midpoint(p1, p2);
    // Turned back about its middle, the chord becomes the middle line of an unturned frame.
    // SetLogRect puts the rotation centre at that same middle, so SetAngle brings the ends back to
    // where they were dragged.
    p1 = TurnPoint(p1, -angle, middle);
    p2 = TurnPoint(p2, -angle, middle);
    const vcl::TRect r = LogRect();
    vcl::TRect frame;
    if (Vertical()) {
        // The chord sets only the length along the run; the size across it is kept from the old
        // frame.
        const int w = RectWidth(r);
        frame = vcl::TRect{p1.X - w / 2, p1.Y, p2.X + w / 2, p2.Y};
    } else {
        const int h = RectHeight(r);
        frame = vcl::TRect{p1.X, p1.Y - h / 2, p2.X, p2.Y + h / 2};
    }
    SetLogRect(NormalizeRect(frame));
    SetAngle(NormalizedAngle(angle));
}
