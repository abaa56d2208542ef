/*
 * Undo steps for draw objects on a site. A step captures the state before an edit when it is made,
 * and a change or z-order step captures the state after it in Commit. A change step swaps contents
 * by Assign, while an add or delete step moves the object itself between the site and its own
 * keeping. Z-order is kept as lists of watched pointers, replayed by sending objects to the back.
 */
#include "document/draw/UDOAction.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDrawSite.h"

#include "foundation/UChangeNotify.h"

#include "platform/core/Exceptions.h"

VCL_DEFINE_CLASS(TDOChangeAction, "TDOChangeAction")
VCL_DEFINE_CLASS(TDOAddDelAction, "TDOAddDelAction")
VCL_DEFINE_CLASS(TDOAddAction, "TDOAddAction")
VCL_DEFINE_CLASS(TDODelAction, "TDODelAction")
VCL_DEFINE_CLASS(TDOLayerAction, "TDOLayerAction")

namespace {

const TActionFlags UndoAndRedo{TActionFlag::afCanUndo, TActionFlag::afCanRedo};

// Watches of the site's draw objects (only the selected ones), topmost first.
TDOWatchedObjects WatchSiteObjects(TDrawSite* site, bool selectedOnly)
{
    TDOList objects;
    site->GetObjects(objects, selectedOnly);
    TDOWatchedObjects list;
    list.reserve(static_cast<size_t>(objects.Count()));
    for (TDrawObject* obj : objects)
        list.emplace_back(obj);
    return list;
}

// Sends each listed object still lying on Site to the back of its layer group, in list order.
void SendListToBack(const TDOWatchedObjects& list, const TDrawSite* site)
{
    // The order follows from the sequence: with A, B, C listed topmost first, B goes beneath A,
    // then C beneath B. An object missing from the list is not moved, so it ends above the listed
    // ones of its group.
    for (const TWatchedPtr<TDrawObject>& obj : list)
        if (site != nullptr && obj && obj->Parent() == site)
            obj->SendToBackInLayer();
}

} // namespace

// After starts as a second copy of the old state, so Commit needs only an Assign. The listener is
// attached last, once the copies exist.
TDOChangeAction::TDOChangeAction(TDrawObject* obj)
    : FTarget(obj)
    , FBefore(CloneDrawObject(*obj))
    , FAfter(CloneDrawObject(*obj))
    , FListener(std::make_unique<TListener>(
          [this](vcl::TObject* sender, const vcl::TGUID& id) { HandleBroadcast(sender, id); }))
{
    SetFlags(UndoAndRedo);
    FListener->Attach(&obj->ChangeNotify());
}

// The step is passed by value, so the early return frees it together with its copies.
void TDOChangeAction::Commit(std::unique_ptr<TDOChangeAction> action, TActionList& history)
{
    TDrawObject* target = action->Target();
    if (target == nullptr || target->Parent() == nullptr || !(action->FForce || action->FChanged))
        return;
    action->FAfter->Assign(target);
    history.Add(std::move(action));
}

void TDOChangeAction::HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    if (id == NID_Changed && sender == static_cast<vcl::TObject*>(FTarget.Get()))
        FChanged = true;
}

// The live object is overwritten, not replaced, so other steps watching the same object stay
// valid.
void TDOChangeAction::Restore(TDrawObject* image)
{
    if (!FTarget)
        return;
    FTarget->Assign(image);
    FTarget->SetSelected(true);
}

void TDOChangeAction::Undo()
{
    Restore(FBefore.get());
}

void TDOChangeAction::Redo()
{
    Restore(FAfter.get());
}

TDOAddDelAction::TDOAddDelAction(TDrawObject* obj)
    : FObject(obj)
    , FSite(obj->Site())
{
    // Must come before the snapshot, which uses the site without a null test.
    if (!FSite)
        throw vcl::EInvalidOperation(QStringLiteral("the object does not lie on a draw site"));
    SetFlags(UndoAndRedo);
    FOrder = WatchSiteObjects(FSite.Get(), false);
}

TDOAddDelAction::~TDOAddDelAction()
{
    // An object that still lies on a site is not deleted yet (a deletion step freed at
    // once while recording is off); it stays with its owner.
    TDrawObject* obj = FObject.Get();
    if (FOwnsObject && obj != nullptr && obj->Parent() == nullptr)
        delete obj;
}

void TDOAddDelAction::RestoreOrder()
{
    SendListToBack(FOrder, FSite.Get());
}

void TDOAddDelAction::RemoveObject()
{
    if (!FObject)
        return;
    // Announced while the object still has its parent; after the next line it is off the site.
    FObject->NotifyChange();
    FObject->SetParent(nullptr);
    FOwnsObject = true;
}

void TDOAddDelAction::PutBack()
{
    // With the site gone the step keeps ownership, and its destructor frees the object.
    if (!FObject || !FSite)
        return;
    FSite->AddObject(FObject.Get());
    FObject->SetSelected(true);
    FOwnsObject = false;
    // Needs the object back on the site, since the replay skips objects with another parent.
    RestoreOrder();
}

TDODelAction::TDODelAction(TDrawObject* obj)
    : TDOAddDelAction(obj)
{
    SetOwnsObject(true);
}

TDOLayerAction::TDOLayerAction(TDrawSite* site)
    : FSite(site)
    , FBefore(WatchSiteObjects(site, false))
{
    SetFlags(UndoAndRedo);
}

void TDOLayerAction::Commit(std::unique_ptr<TDOLayerAction> action, TActionList& history)
{
    // If the site is gone, both lists stay empty and the step does nothing on undo or redo.
    if (TDrawSite* site = action->Site()) {
        action->FAfter = WatchSiteObjects(site, false);
        action->FSelection = WatchSiteObjects(site, true);
    }
    history.Add(std::move(action));
}

void TDOLayerAction::RestoreOrder(const TDOWatchedObjects& list)
{
    SendListToBack(list, FSite.Get());
    for (const TWatchedPtr<TDrawObject>& obj : FSelection)
        if (obj)
            obj->SetSelected(true);
}
