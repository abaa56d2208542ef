/*
 * Keeps one logical rectangle and passes each change of it through the virtual SetLogRect, so a
 * descendant overriding that method sees moves, resizes, loaded properties and copies alike. The
 * side setters build a whole new rectangle from the stored one and hand it over. SetLogRect then
 * orders the sides, compares, stores, updates the bounds and notifies last, so listeners find the
 * bounds already up to date.
 */
#include "document/objects/ULORectBase.h"

#include <algorithm>

namespace {

vcl::TRect Normalised(const vcl::TRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

int RectLeft(const TLORectBase& o) { return o.LogRect().Left; }
int RectTop(const TLORectBase& o) { return o.LogRect().Top; }
int RectWidth(const TLORectBase& o) { return o.LogRect().Right - o.LogRect().Left; }
int RectHeight(const TLORectBase& o) { return o.LogRect().Bottom - o.LogRect().Top; }

} // namespace

const vcl::TClassInfo& TLORectBase::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TLORectBase>, QStringLiteral("TLORectBase"), [](auto& p) {
        p.Integer(QStringLiteral("Left"), &RectLeft, &TLORectBase::SetLeft).Stored(true);
        p.Integer(QStringLiteral("Top"), &RectTop, &TLORectBase::SetTop).Stored(true);
        p.Integer(QStringLiteral("Width"), &RectWidth, &TLORectBase::SetWidth).Stored(true);
        p.Integer(QStringLiteral("Height"), &RectHeight, &TLORectBase::SetHeight).Stored(true);
    });
    return info;
}

TLORectBase::TLORectBase(vcl::TComponent* owner)
    : TLabelObject(owner)
{
}

bool TLORectBase::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOLogRect, IDOEncloseBounds, IDOBounds, IDOOutline>(this, iid, out)
        || inherited::GetInterface(iid, out);
}

void TLORectBase::SetLogRect(const vcl::TRect& r)
{
    const vcl::TRect rect = Normalised(r);
    // Compared after ordering: with (0, 0, 10, 10) stored, passing (10, 10, 0, 0) neither updates
    // the bounds nor notifies.
    if (rect == FLogRect)
        return;
    FLogRect = rect;
    UpdateBounds();
    NotifyChange();
}

void TLORectBase::SetLeft(int v)
{
    if (v == FLogRect.Left)
        return;
    SetLogRect({v, FLogRect.Top, v + GetWidth(), FLogRect.Bottom});
}

void TLORectBase::SetTop(int v)
{
    if (v == FLogRect.Top)
        return;
    SetLogRect({FLogRect.Left, v, FLogRect.Right, v + GetHeight()});
}

void TLORectBase::SetWidth(int v)
{
    // With Left at 10, a width of -4 gives the sides 10 and 6, which SetLogRect orders to 6 and
    // 10: Left itself moves and the width reads back as 4.
    SetLogRect({FLogRect.Left, FLogRect.Top, FLogRect.Left + v, FLogRect.Bottom});
}

void TLORectBase::SetHeight(int v)
{
    SetLogRect({FLogRect.Left, FLogRect.Top, FLogRect.Right, FLogRect.Top + v});
}

void TLORectBase::MoveBy(int dx, int dy)
{
    SetLeft(FLogRect.Left + dx);
    SetTop(FLogRect.Top + dy);
}

bool TLORectBase::HitTest(const vcl::TPoint& logPoint)
{
    // A rectangle without width or height contains no point, since no X is both at least Left and
    // below an equal Right.
    return logPoint.X >= FLogRect.Left && logPoint.X < FLogRect.Right && logPoint.Y >= FLogRect.Top
        && logPoint.Y < FLogRect.Bottom;
}

void TLORectBase::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    // A target of another class keeps just what the inherited copy gave it.
    if (auto* target = dynamic_cast<TLORectBase*>(dest))
        target->SetLogRect(FLogRect);
}
