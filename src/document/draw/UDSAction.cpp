/*
 * Runs an editing command over a set of draw objects: the picker gathers them from a site, narrows
 * them by class, judges their count and walks them while undo steps are written. The action
 * classes plug into this from the action list, where both updating and executing go through
 * CanExecute. That call rebuilds the picker's shared object list, so the walk in ProcessObjects
 * works on what the preceding CanExecute left there. Event handlers can change the list in
 * between, through ObjectList.
 */
#include "document/draw/UDSAction.h"

#include "document/draw/UDOAction.h"
#include "document/draw/UDrawSite.h"

#include "platform/core/ClassRegistry.h"

#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <optional>

const vcl::TEnumInfo& DSAUndoTypeTypeInfo()
{
    static const vcl::TEnumInfo info{QStringLiteral("TDSAUndoType"),
                                     {QStringLiteral("atNone"), QStringLiteral("atDelete"), QStringLiteral("atAdd"),
                                      QStringLiteral("atChange"), QStringLiteral("atLayer")}};
    return info;
}

namespace {

// One object through the recording step of Type: atDelete records the deletion before
// Step, atAdd the addition after it, atChange wraps Step in a change step committed
// afterwards (freed when Step raises). The z-order step of atLayer spans the command.
void RecordObjectStep(TDrawObject* obj, TDSAUndoType type, TActionList& history, const std::function<void()>& step)
{
    switch (type) {
    case TDSAUndoType::atNone:
    case TDSAUndoType::atLayer:
        step();
        break;
    case TDSAUndoType::atDelete:
        // The action is built while the object is still as the step finds it; after the step its
        // place on the site could be gone.
        history.Add(std::make_unique<TDODelAction>(obj));
        step();
        break;
    case TDSAUndoType::atAdd:
        step();
        history.Add(std::make_unique<TDOAddAction>(obj));
        break;
    case TDSAUndoType::atChange: {
        auto action = std::make_unique<TDOChangeAction>(obj);
        step();
        TDOChangeAction::Commit(std::move(action), history);
        break;
    }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------

void TDrawSiteObjectPicker::CollectObjects(TDrawSite* site)
{
    FObjectList.Clear();
    site->GetObjects(FObjectList, FSelectedOnly);
    // A name that is not registered gives null just as an empty name does, so it leaves the list
    // unfiltered instead of emptying it.
    const vcl::TClassInfo* targetClass = FTargetClassName.isEmpty() ? nullptr : vcl::GetClass(FTargetClassName);
    if (!targetClass)
        return;
    // Walking backwards keeps the indexes still to be visited valid when Delete closes the gap.
    for (int i = FObjectList.Count() - 1; i >= 0; --i) {
        if (FObjectList.GetItem(i)->InheritsFrom(*targetClass))
            continue;
        // One object of another class rules out the whole command: with two matching objects and
        // one other, the list ends up empty and CountFits answers false.
        if (FTargetClassOnly) {
            FObjectList.Clear();
            return;
        }
        FObjectList.Delete(i);
    }
}

bool TDrawSiteObjectPicker::CountFits() const
{
    // MultiSelect matters only together with SelectedOnly. Two selected objects fail here when it
    // is off, but two objects collected from the whole site pass.
    if (FSelectedOnly && !FMultiSelect)
        return FObjectList.Count() == 1;
    return FObjectList.Count() >= 1;
}

std::vector<TDrawObject*> TDrawSiteObjectPicker::ProcessingOrder() const
{
    // The walk uses a copy, so a step may edit FObjectList without disturbing the loop. With A
    // topmost in A, B, C the default order is C, B, A, and FromFront gives A, B, C. The copy holds
    // plain pointers, so a step must not free an object that is still to come.
    std::vector<TDrawObject*> order(FObjectList.begin(), FObjectList.end());
    if (!FFromFront)
        std::reverse(order.begin(), order.end());
    return order;
}

void TDrawSiteObjectPicker::RemoveObjects(const std::function<bool(TDrawObject*)>& drop)
{
    for (int i = FObjectList.Count() - 1; i >= 0; --i)
        if (drop(FObjectList.GetItem(i)))
            FObjectList.Delete(i);
}

void TDrawSiteObjectPicker::ProcessObjects(TDrawSite* site, TDSAUndoType type, TActionList* history,
                                           const std::function<void()>& first,
                                           const std::function<void(TDrawObject*)>& each)
{
    // The optional keeps the group open until the function is left, by return or by exception. It
    // opens before First, so whatever First records belongs to the same group.
    std::optional<TActionGroupScope> group;
    if (!FActionString.isEmpty() && history)
        group.emplace(*history, FActionString);
    // Runs before ProcessingOrder is taken, so objects that First adds to or removes from the list
    // count for the walk.
    first();
    if (!each)
        return;
    if (!history) {
        for (TDrawObject* obj : ProcessingOrder())
            each(obj);
        return;
    }
    if (type == TDSAUndoType::atLayer) {
        // One z-order step for the whole command: a group undoes its members first to
        // last, so one step per object would undo to the order before the last object
        // moved. It records what was done when an object fails, too.
        auto action = std::make_unique<TDOLayerAction>(site);
        // The guard is declared after the group and is therefore destroyed before it, which puts
        // the z-order step inside the group while that is still open.
        const auto commit = qScopeGuard([&] { TDOLayerAction::Commit(std::move(action), *history); });
        for (TDrawObject* obj : ProcessingOrder())
            each(obj);
        return;
    }
    for (TDrawObject* obj : ProcessingOrder())
        RecordObjectStep(obj, type, *history, [&] { each(obj); });
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TDrawSiteActionBase, "TDrawSiteActionBase")

TDrawSiteActionBase::TDrawSiteActionBase(vcl::TComponent* owner) : vcl::TCustomAction(owner) {}

bool TDrawSiteActionBase::HandlesTarget(vcl::TObject* target)
{
    // UpdateTarget and ExecuteTarget cast without a check and rely on this answer. A null target
    // is refused too, since the cast of null gives null.
    return dynamic_cast<TDrawSite*>(target) != nullptr;
}

void TDrawSiteActionBase::UpdateTarget(vcl::TObject* target)
{
    // The list is rebuilt on each update, so overrides of MakeList, and the OnMakeList handler
    // with them, run without the command being executed. They should have no side effects beyond
    // the list.
    SetEnabled(CanExecute(static_cast<TDrawSite*>(target)));
}

void TDrawSiteActionBase::ExecuteTarget(vcl::TObject* target)
{
    auto* site = static_cast<TDrawSite*>(target);
    // Asked again because the selection may have changed since the last update, and because this
    // call fills the list that is walked next.
    if (!CanExecute(site))
        return;
    ProcessObjects(
        site, FActionType, ActionHistory, [&] { ExecuteFirst(site); }, [&](TDrawObject* obj) { EachObject(site, obj); });
}

void TDrawSiteActionBase::MakeList(TDrawSite* site)
{
    CollectObjects(site);
}

bool TDrawSiteActionBase::CanExecute(TDrawSite* site)
{
    MakeList(site);
    return CountFits();
}

// ---------------------------------------------------------------------------------------

const vcl::TClassInfo& TDrawSiteAction::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TDrawSiteAction>, QStringLiteral("TDrawSiteAction"),
                                      [](auto& p) {
                                          PublishDrawSiteActionValues(p);
                                          p.Event(QStringLiteral("OnExecuteFirst"), &TDrawSiteAction::OnExecuteFirst);
                                          p.Event(QStringLiteral("OnMakeList"), &TDrawSiteAction::OnMakeList);
                                          p.Event(QStringLiteral("OnEachObject"), &TDrawSiteAction::OnEachObject);
                                      });
    return info;
}

void TDrawSiteAction::ExecuteTarget(vcl::TObject* target)
{
    // Without either handler the command stops before objects are collected or an undo group is
    // opened.
    if (OnExecuteFirst || OnEachObject)
        inherited::ExecuteTarget(target);
}

void TDrawSiteAction::MakeList(TDrawSite* site)
{
    // The inherited list comes first so that the handler sees the filtered objects and its edits
    // are in place when CanExecute counts them.
    inherited::MakeList(site);
    if (OnMakeList)
        OnMakeList(this);
}

void TDrawSiteAction::ExecuteFirst(TDrawSite*)
{
    if (OnExecuteFirst)
        OnExecuteFirst(this);
}

void TDrawSiteAction::EachObject(TDrawSite*, TDrawObject* obj)
{
    // The walk also takes place when only OnExecuteFirst is assigned, so the handler can be
    // missing here.
    if (OnEachObject)
        OnEachObject(this, obj);
}
