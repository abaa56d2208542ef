/*
 * Funnels changes to a line's endpoints, width and colour through setters that refresh the bounds,
 * report the change and ask for a repaint. Endpoint setters share MoveEndpoint and differ in how
 * the rotation centre follows: the single-coordinate ones take the midpoint, the whole-point ones
 * call the virtual UpdateCentre, which the curve overrides. Turning is a move of both endpoints,
 * worked out from one centre before either is stored. Copying runs the target's own setters, so
 * the target refreshes itself as in an ordinary edit.
 */
#include "document/objects/ULOLine.h"

#include "foundation/USupportUtil.h"

#include "platform/core/ClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int DefaultLineWidth = 10;

} // namespace

const vcl::TClassInfo& TLOLine::StaticClassInfo()
{
    using T = TLOLine;
    static const vcl::TClassInfo info(std::in_place_type<TLOLine>, QStringLiteral("TLOLine"), [](auto& p) {
        p.Integer(QStringLiteral("StartX"), &T::StartX, &T::SetStartX).Stored(true);
        p.Integer(QStringLiteral("StartY"), &T::StartY, &T::SetStartY).Stored(true);
        p.Integer(QStringLiteral("EndX"), &T::EndX, &T::SetEndX).Stored(true);
        p.Integer(QStringLiteral("EndY"), &T::EndY, &T::SetEndY).Stored(true);
        p.template Object<TColorSpec>(QStringLiteral("LineColor"), &T::LineColor, &T::SetLineColor);
        p.Integer(QStringLiteral("LineWidth"), &T::LineWidth, &T::SetLineWidth).Stored(true);
        p.Integer(QStringLiteral("Angle"), &T::Angle, &T::SetAngle).Stored(false);
    });
    return info;
}

const vcl::TClassInfo& TLOCurve::StaticClassInfo()
{
    using T = TLOCurve;
    static const vcl::TClassInfo info(std::in_place_type<TLOCurve>, QStringLiteral("TLOCurve"), [](auto& p) {
        p.Integer(QStringLiteral("Bulge"), &T::Bulge, &T::SetBulge).Stored(true);
    });
    return info;
}

TLOLine::TLOLine(vcl::TComponent* owner)
    : TLabelObject(owner), FLineColor(std::make_unique<TColorSpec>()), FRotator(std::make_unique<TRotator>())
{
    // The handler captures a raw this, which is why the destructor has to detach it.
    FLineColor->OnChange = [this](vcl::TObject*) { ColorChanged(); };
    // FLineWidth starts at 0, so the setter sees a difference and runs in full. Virtual calls made
    // from this constructor reach TLOLine's versions, even while a TLOCurve is being built.
    SetLineWidth(DefaultLineWidth);
}

TLOLine::~TLOLine()
{
    // The fill goes with the object; its changes reach nobody now.
    FLineColor->OnChange = nullptr;
}

bool TLOLine::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOBlend, IDORotate, IDOLine, IDOLogRect, IDOLineColor, IDOOutline,
                                 IDOEncloseBounds>(this, iid, out)
        || inherited::GetInterface(iid, out);
}

void TLOLine::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLOLine*>(dest);
    if (!target)
        return;
    target->SetStartPoint(FStart);
    target->SetEndPoint(FEnd);
    target->SetLineColor(FLineColor.get());
    target->SetLineWidth(FLineWidth);
    // With both endpoints copied, the target's angle already matches, so SetAngle returns early
    // and does not turn it a second time.
    target->SetAngle(Angle());
}

void TLOLine::ColorChanged()
{
    NotifyChange();
    Invalidate();
}

void TLOLine::SetCentreToMidpoint()
{
    // The added 1 rounds a half up for positive sums: X values 0 and 5 give 6 / 2 = 3, while 0 and
    // 4 give 5 / 2 = 2.
    FRotator->Center = vcl::TPoint{(FStart.X + FEnd.X + 1) / 2, (FStart.Y + FEnd.Y + 1) / 2};
}

void TLOLine::UpdateCentre()
{
    SetCentreToMidpoint();
}

void TLOLine::MoveEndpoint(vcl::TPoint& endpoint, const vcl::TPoint& p, const std::function<void()>& centre)
{
    if (p == endpoint)
        return;
    // The endpoint is stored first because centre() reads FStart and FEnd; an unchanged point has
    // already returned without any notification.
    endpoint = p;
    centre();
    UpdateBounds();
    NotifyChange();
    Invalidate();
}

void TLOLine::SetStartX(int value)
{
    // Names SetCentreToMidpoint rather than the virtual UpdateCentre, so a curve also gets the
    // midpoint when one coordinate is set.
    MoveEndpoint(FStart, vcl::TPoint{value, FStart.Y}, [this] { SetCentreToMidpoint(); });
}

void TLOLine::SetStartY(int value)
{
    MoveEndpoint(FStart, vcl::TPoint{FStart.X, value}, [this] { SetCentreToMidpoint(); });
}

void TLOLine::SetEndX(int value)
{
    MoveEndpoint(FEnd, vcl::TPoint{value, FEnd.Y}, [this] { SetCentreToMidpoint(); });
}

void TLOLine::SetEndY(int value)
{
    MoveEndpoint(FEnd, vcl::TPoint{FEnd.X, value}, [this] { SetCentreToMidpoint(); });
}

void TLOLine::SetStartPoint(const vcl::TPoint& p)
{
    MoveEndpoint(FStart, p, [this] { UpdateCentre(); });
}

void TLOLine::SetEndPoint(const vcl::TPoint& p)
{
    MoveEndpoint(FEnd, p, [this] { UpdateCentre(); });
}

void TLOLine::SetLineWidth(int value)
{
    if (value == FLineWidth)
        return;
    FLineWidth = value;
    NotifyChange();
    UpdateBounds();
    Invalidate();
}

int TLOLine::Angle() const
{
    // The conversion to double comes before the subtraction, so far-apart coordinates cannot
    // overflow an int. From (0, 0) to (10, 10) gives 45, pointing down to the right; coinciding
    // endpoints give 0.
    return RoundOff(std::atan2(double(FEnd.Y) - FStart.Y, double(FEnd.X) - FStart.X) * 180.0 / std::numbers::pi);
}

void TLOLine::SetAngle(int value)
{
    const int current = Angle();
    // While loading, the endpoints come from the stream and already fix the direction, so turning
    // them here would distort the line.
    if (value == current || ComponentState().Contains(vcl::TComponentStateFlag::csLoading))
        return;
    // A temporary rotator turns by the difference alone, from 30 to 45 by 15 degrees, and FRotator
    // keeps its angle of 0. Both points are turned before either is stored, because SetStartPoint
    // moves FRotator's centre. The results are whole units, so Angle() may afterwards differ a
    // little from value.
    TRotator turn;
    turn.Center = FRotator->Center;
    turn.SetAngle(value - current);
    vcl::TPoint start = FStart;
    vcl::TPoint end = FEnd;
    turn.TransformPoint(start);
    turn.TransformPoint(end);
    SetStartPoint(start);
    SetEndPoint(end);
}

void TLOLine::GetLogRect(vcl::TRect& rect)
{
    // The line width is not included: a horizontal line gives a rectangle of zero height.
    rect = vcl::TRect{std::min(FStart.X, FEnd.X), std::min(FStart.Y, FEnd.Y), std::max(FStart.X, FEnd.X),
                      std::max(FStart.Y, FEnd.Y)};
}

TLOCurve::TLOCurve(vcl::TComponent* owner) : TLOLine(owner) {}

bool TLOCurve::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOCurve>(this, iid, out) || inherited::GetInterface(iid, out);
}

void TLOCurve::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    // A target that is a plain line still receives the line's part from the inherited copy and
    // simply gets no bulge.
    if (auto* target = dynamic_cast<TLOCurve*>(dest))
        target->SetBulge(FBulge);
}

void TLOCurve::SetBulge(int value)
{
    if (value == FBulge)
        return;
    FBulge = value;
    Invalidate();
    UpdateBounds();
    NotifyChange();
}
