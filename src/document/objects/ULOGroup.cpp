/*
 * Makes a set of owned draw objects act as one by passing operations on to them. GetMembers
 * collects the members, and hit tests, bounds, moves, outlines and painting walk that list.
 * Objects enter and leave a group as clones, so a group and its source do not share members.
 * Operations that alter the members end in Changed, which also updates the bounds, since these are
 * derived from the members.
 */
#include "document/objects/ULOGroup.h"

#include "document/draw/UDOAction.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/draw/UDrawSite.h"

#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"

#include "platform/core/Exceptions.h"

VCL_DEFINE_CLASS(TDOGroup, "TDOGroup")

TDOGroup::TDOGroup(vcl::TComponent* owner) : TLabelObject(owner) {}

bool TDOGroup::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOEncloseBounds, IDOBounds, IDOOutline>(this, iid, out)
        || inherited::GetInterface(iid, out);
}

void TDOGroup::Assign(const vcl::TPersistent* source)
{
    inherited::Assign(source);
    const auto* group = dynamic_cast<const TDOGroup*>(source);
    if (!group)
        return;
    // Counted down because deleting a member takes it out of the component list and shifts those
    // behind it.
    for (int i = ComponentCount() - 1; i >= 0; --i)
        if (auto* member = dynamic_cast<TDrawObject*>(Components(i)))
            delete member;
    TDOList members;
    group->GetMembers(members);
    // AddObjects reads its list from the end, so the reversal keeps the order: A, B, C becomes C,
    // B, A and is cloned as A, B, C.
    ReverseObjectList(members);
    AddObjects(members);
}

void TDOGroup::GetMembers(TDOList& list) const
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* member = dynamic_cast<TDrawObject*>(Components(i)))
            list.Add(member);
}

void TDOGroup::Changed()
{
    NotifyChange();
    Invalidate();
    UpdateBounds();
}

void TDOGroup::AddObjects(const TDOList& list)
{
    for (int i = list.Count() - 1; i >= 0; --i)
        CloneComponent(list.Items(i), this);
    Changed();
}

void TDOGroup::Ungroup()
{
    TDrawSite* site = Site();
    if (!site)
        return;
    TDOList members;
    GetMembers(members);
    for (TDrawObject* member : members) {
        auto* copy = static_cast<TDrawObject*>(CloneComponent(member, site));
        site->AddObject(copy);
        copy->SetSelected(true);
        // Recording is optional: without a history the copies are still placed and selected.
        if (ActionHistory)
            ActionHistory->Add(std::make_unique<TDOAddAction>(copy));
    }
}

void TDOGroup::DrawMemberOutlines(vcl::TCanvas& canvas)
{
    TDOList members;
    GetMembers(members);
    for (TDrawObject* member : members)
        if (const vcl::TIntf<IDOOutline> outline = GetCapability<IDOOutline>(member))
            outline->DrawOutline(canvas);
}

bool TDOGroup::HitTest(const vcl::TPoint& logPoint)
{
    TDOList members;
    GetMembers(members);
    for (TDrawObject* member : members)
        if (member->HitTest(logPoint))
            return true;
    return false;
}

void TDOGroup::GetEncloseBounds(vcl::TRect& rect)
{
    TDOList members;
    GetMembers(members);
    for (int i = 0; i < members.Count(); ++i) {
        vcl::TRect bounds;
        members.Items(i)->GetEncloseBounds(bounds);
        // The first bounds replace whatever the caller passed in; a union with it could stretch
        // the result.
        if (i == 0)
            rect = bounds;
        else
            vcl::UnionRect(rect, rect, bounds);
    }
}

vcl::TRect TDOGroup::EncloseBounds()
{
    vcl::TRect rect;
    GetEncloseBounds(rect);
    return rect;
}

int TDOGroup::GetWidth()
{
    return RectWidth(EncloseBounds());
}

int TDOGroup::GetHeight()
{
    return RectHeight(EncloseBounds());
}

void TDOGroup::MoveBy(int dx, int dy)
{
    TDOList members;
    GetMembers(members);
    // A member without this capability stays where it is.
    for (TDrawObject* member : members)
        if (const vcl::TIntf<IDOEncloseBounds> enclose = GetCapability<IDOEncloseBounds>(member))
            enclose->MoveBy(dx, dy);
    Changed();
}

void TDOGroup::SetEncloseSize(int width, int height)
{
    // Taken before anything is scaled, as the source of the mapping. Bounds of (10, 10, 110, 60)
    // resized to 200 x 50 map onto (10, 10, 210, 60), so an edge at X 60 moves to 110.
    const vcl::TRect from = EncloseBounds();
    TDOList members;
    for (int i = 0; i < ComponentCount(); ++i) {
        // GetMembers would silently skip a foreign component, so the list is built here; the
        // exception is raised before any member has been scaled.
        auto* member = dynamic_cast<TDrawObject*>(Components(i));
        if (!member)
            throw vcl::EInvalidOperation(QStringLiteral("Invalid class typecast"));
        members.Add(member);
    }
    ScaleObjects(members, from, vcl::TRect{from.Left, from.Top, from.Left + width, from.Top + height});
    Changed();
}

void TDOGroup::GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent*)
{
    TDOList members;
    GetMembers(members);
    for (TDrawObject* member : members)
        proc(member);
}

void TDOGroup::Paint()
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    TDOList members;
    // Component order is stacking order, so a later member covers an earlier one.
    GetMembers(members);
    for (TDrawObject* member : members)
        member->DrawTo(canvas);
}
