#include "document/UDOAction.h"

#include "document/UDOList.h"
#include "document/UDrawSite.h"

#include "foundation/UChangeNotify.h"

#include "platform/core/Exceptions.h"

VCL_DEFINE_CLASS(TDOChangeAction, "TDOChangeAction")
VCL_DEFINE_CLASS(TDOAddDelAction, "TDOAddDelAction")
VCL_DEFINE_CLASS(TDOAddAction, "TDOAddAction")
VCL_DEFINE_CLASS(TDODelAction, "TDODelAction")
VCL_DEFINE_CLASS(TDOLayerAction, "TDOLayerAction")

namespace {

const TActionFlags UndoAndRedo{TActionFlag::afCanUndo, TActionFlag::afCanRedo};

bool IsSender(const TDrawObject* obj, const vcl::TObject* sender)
{
    return obj != nullptr && static_cast<const vcl::TObject*>(obj) == sender;
}

// A new instance of Obj's class owned by Obj's owner, assigned from Obj.
TDrawObject* CopyOf(TDrawObject* obj)
{
    std::unique_ptr<vcl::TObject> instance(obj->ClassType().CreateInstance(obj->Owner()));
    auto* copy = dynamic_cast<TDrawObject*>(instance.get());
    if (copy == nullptr)
        throw vcl::EInvalidOperation(QStringLiteral("%1 makes no draw object").arg(obj->ClassName()));
    copy->Assign(obj);
    instance.release();
    return copy;
}

std::unique_ptr<TListener> MakeListener(std::function<void(vcl::TObject*, const vcl::TGUID&)> handler)
{
    return std::make_unique<TListener>(std::move(handler));
}

void FillWithSiteObjects(TDOWatchList& list, TDrawSite* site, bool selectedOnly)
{
    TDOList objects;
    site->GetObjects(objects, selectedOnly);
    list.Assign(objects);
}

// Sends each listed object still lying on Site to the back of its layer group, in list order.
void SendListToBack(const TDOWatchList& list, const TDrawSite* site)
{
    for (TDrawObject* obj : list.Items())
        if (site != nullptr && obj->Parent() == site)
            obj->SendToBackInLayer();
}

} // namespace

TDOChangeAction::TDOChangeAction(TDrawObject* obj)
    : FTarget(obj)
    , FListener(MakeListener([this](vcl::TObject* sender, const vcl::TGUID& id) { HandleBroadcast(sender, id); }))
{
    SetFlags(UndoAndRedo);
    try {
        FAfter = CopyOf(obj);
        FBefore = CopyOf(obj);
    } catch (...) {
        delete FAfter;
        throw;
    }
    FListener->Attach(&FTarget->ChangeNotify());
    FListener->Attach(&FAfter->ChangeNotify());
    FListener->Attach(&FBefore->ChangeNotify());
}

TDOChangeAction::~TDOChangeAction()
{
    FListener.reset();
    delete FBefore;
    delete FAfter;
}

void TDOChangeAction::Commit(std::unique_ptr<TDOChangeAction> action, TActionList& history)
{
    TDrawObject* target = action->FTarget;
    if (target == nullptr || target->Parent() == nullptr || action->FAfter == nullptr
        || !(action->FForce || action->FChanged))
        return;
    action->FAfter->Assign(target);
    history.Add(std::move(action));
}

void TDOChangeAction::HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    if (id == NID_Destroyed) {
        if (IsSender(FBefore, sender))
            FBefore = nullptr;
        if (IsSender(FAfter, sender))
            FAfter = nullptr;
        if (IsSender(FTarget, sender))
            FTarget = nullptr;
    } else if (id == NID_Changed && IsSender(FTarget, sender)) {
        FChanged = true;
    }
}

void TDOChangeAction::Restore(TDrawObject* image)
{
    if (FTarget == nullptr || image == nullptr)
        return;
    FTarget->Assign(image);
    FTarget->SetSelected(true);
}

void TDOChangeAction::Undo()
{
    Restore(FBefore);
}

void TDOChangeAction::Redo()
{
    Restore(FAfter);
}

TDOAddDelAction::TDOAddDelAction(TDrawObject* obj)
    : FObject(obj)
    , FSite(obj->Site())
    , FListener(MakeListener([this](vcl::TObject* sender, const vcl::TGUID& id) { HandleBroadcast(sender, id); }))
{
    if (FSite == nullptr)
        throw vcl::EInvalidOperation(QStringLiteral("the object does not lie on a draw site"));
    SetFlags(UndoAndRedo);
    FillWithSiteObjects(FOrder, FSite, false);
    FListener->Attach(&FObject->ChangeNotify());
    FListener->Attach(&FSite->Broadcaster());
}

TDOAddDelAction::~TDOAddDelAction()
{
    FListener.reset();
    // An object that still lies on a site is not deleted yet (a deletion step freed at
    // once while recording is off); it stays with its owner.
    if (FOwnsObject && FObject != nullptr && FObject->Parent() == nullptr)
        delete FObject;
}

void TDOAddDelAction::HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    if (id != NID_Destroyed)
        return;
    if (IsSender(FObject, sender))
        FObject = nullptr;
    if (FSite != nullptr && static_cast<vcl::TObject*>(FSite) == sender)
        FSite = nullptr;
}

void TDOAddDelAction::RestoreOrder()
{
    SendListToBack(FOrder, FSite);
}

void TDOAddDelAction::RemoveObject()
{
    if (FObject == nullptr)
        return;
    FObject->NotifyChange();
    FObject->SetParent(nullptr);
    FOwnsObject = true;
}

void TDOAddDelAction::PutBack()
{
    if (FObject == nullptr || FSite == nullptr)
        return;
    FSite->AddObject(FObject);
    FObject->SetSelected(true);
    FOwnsObject = false;
    RestoreOrder();
}

TDODelAction::TDODelAction(TDrawObject* obj)
    : TDOAddDelAction(obj)
{
    SetOwnsObject(true);
}

TDOLayerAction::TDOLayerAction(TDrawSite* site)
    : FSite(site)
    , FListener(MakeListener([this](vcl::TObject* sender, const vcl::TGUID& id) { HandleBroadcast(sender, id); }))
{
    SetFlags(UndoAndRedo);
    FillWithSiteObjects(FBefore, FSite, false);
    FListener->Attach(&FSite->Broadcaster());
}

TDOLayerAction::~TDOLayerAction() = default;

void TDOLayerAction::Commit(std::unique_ptr<TDOLayerAction> action, TActionList& history)
{
    if (action->FSite != nullptr) {
        FillWithSiteObjects(action->FAfter, action->FSite, false);
        FillWithSiteObjects(action->FSelection, action->FSite, true);
    }
    history.Add(std::move(action));
}

void TDOLayerAction::RestoreOrder(const TDOWatchList& list)
{
    SendListToBack(list, FSite);
    for (TDrawObject* obj : FSelection.Items())
        obj->SetSelected(true);
}

void TDOLayerAction::HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    if (id == NID_Destroyed && FSite != nullptr && static_cast<vcl::TObject*>(FSite) == sender)
        FSite = nullptr;
}
