/*
 * Manages the frame, fills, angle and corner style of a rectangle, and the outline derived from
 * them. Setters ignore an unchanged value; otherwise they store it, drop the cached results it
 * affects, and announce the change and a repaint. The outline is built and rotated on first demand
 * in GetOutline and kept until ShapeChanged empties it. A setter that alters the shape therefore
 * has to call ShapeChanged.
 */
#include "document/objects/ULORect.h"

#include "foundation/UGeometry.h"

#include "platform/core/Filer.h"
#include "platform/core/Reader.h"

#include <utility>

const vcl::TClassInfo& TLORect::StaticClassInfo()
{
    using T = TLORect;
    static const vcl::TClassInfo info(std::in_place_type<TLORect>, QStringLiteral("TLORect"), [](auto& p) {
        p.Integer(QStringLiteral("FrameWidth"), &T::FrameWidth, &T::SetFrameWidth).Stored(true);
        p.template Object<TColorSpec>(QStringLiteral("FrameColor"), &T::FrameColor, &T::SetFrameColor);
        p.template Object<TColorSpec>(QStringLiteral("FillColor"), &T::FillColor, &T::SetFillColor);
        p.Boolean(QStringLiteral("FillInside"), &T::FillInside, &T::SetFillInside).Stored(true);
        // Stored, because the angle lives in FRotator and cannot be worked out from the
        // rectangle's sides.
        p.Integer(QStringLiteral("Angle"), &T::Angle, &T::SetAngle).Stored(true);
        p.Boolean(QStringLiteral("RoundRect"), &T::RoundRect, &T::SetRoundRect).Stored(true);
    });
    return info;
}

const vcl::TClassInfo& TLOCircle::StaticClassInfo()
{
    // The empty function adds no properties of the circle's own.
    static const vcl::TClassInfo info(std::in_place_type<TLOCircle>, QStringLiteral("TLOCircle"), [](auto&) {});
    return info;
}

TLORect::TLORect(vcl::TComponent* owner)
    : TLORectBase(owner), FFrameColor(std::make_unique<TColorSpec>()), FFillColor(std::make_unique<TColorSpec>()),
      FRotator(std::make_unique<TRotator>()), FOutlinePath(std::make_unique<TStroke>())
{
    // Frame and fill share one handler, so a change inside either colour object repaints the
    // rectangle without going through a setter here.
    for (TColorSpec* fill : {FFrameColor.get(), FFillColor.get()})
        fill->OnChange = [this](vcl::TObject*) { ColorChanged(); };
}

TLORect::~TLORect()
{
    // The fills go with the object; their changes reach nobody now.
    for (TColorSpec* fill : {FFrameColor.get(), FFillColor.get()})
        fill->OnChange = nullptr;
}

bool TLORect::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOBlend, IDOFillColor, IDOLineColor, IDORotate>(this, iid, out)
        || inherited::GetInterface(iid, out);
}

void TLORect::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLORect*>(dest);
    if (!target)
        return;
    target->SetFrameWidth(FFrameWidth);
    target->SetFrameColor(FFrameColor.get());
    target->SetFillColor(FFillColor.get());
    target->SetFillInside(FFillInside);
    target->SetAngle(Angle());
    target->SetRoundRect(FRoundRect);
}

void TLORect::DefineProperties(vcl::TFiler& filer)
{
    inherited::DefineProperties(filer);
    // Accepted on reading only: there is no writer and the last argument is false. The value goes
    // to SetRoundRect, just as the RoundRect property does.
    filer.DefineProperty(
        QStringLiteral("Round"), [this](vcl::TReader& reader) { SetRoundRect(reader.ReadBoolean()); }, nullptr,
        false);
}

void TLORect::ColorChanged()
{
    NotifyChange();
    Invalidate();
}

void TLORect::SetFrameWidth(int value)
{
    if (value == FFrameWidth)
        return;
    FFrameWidth = value;
    // Dropped before UpdateBounds, so that no bounds of the old width are reused. The outline path
    // is kept.
    FEncloseBounds.reset();
    UpdateBounds();
    Invalidate();
    NotifyChange();
}

void TLORect::SetFillInside(bool value)
{
    if (value == FFillInside)
        return;
    FFillInside = value;
    // Neither cache is touched, since filling the inside alters neither outline nor bounds.
    Invalidate();
    NotifyChange();
}

void TLORect::SetAngle(int value)
{
    if (value == Angle())
        return;
    FRotator->SetAngle(value);
    // The cached path already has the old angle worked into its points, so it must be rebuilt
    // rather than turned further.
    ShapeChanged();
    NotifyChange();
    Invalidate();
    UpdateBounds();
}

void TLORect::SetRoundRect(bool value)
{
    if (value == FRoundRect)
        return;
    FRoundRect = value;
    ShapeChanged();
    Invalidate();
    NotifyChange();
}

void TLORect::ShapeChanged()
{
    // An empty path is the sign that the outline has to be built again.
    FOutlinePath->Clear();
    FEncloseBounds.reset();
}

TStroke& TLORect::GetOutline()
{
    if (FOutlinePath->GetCount() == 0) {
        // Built unrotated, then turned once. Later calls skip both steps, otherwise the angle
        // would be applied again. Callers receive the cached path itself, so changing it changes
        // what later calls return.
        BuildOutline(*FOutlinePath);
        Transform(*FRotator, *FOutlinePath);
    }
    return *FOutlinePath;
}

bool TLORect::PaintsInside() const
{
    // The frame must be narrower than both sides of the unrotated rectangle. In one of 10 by 40, a
    // frame of 9 lets the inside be painted and a frame of 10 does not.
    return FFillInside && FFrameWidth < RectWidth(LogRect()) && FFrameWidth < RectHeight(LogRect());
}
