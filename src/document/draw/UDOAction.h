#pragma once
// The undo steps of draw-object edits: a change of an object (TDOChangeAction), an
// object added to or deleted from its site (TDOAddAction, TDODelAction) and a change
// of the z-order (TDOLayerAction).
//
// Every step refers to the objects and the site it does not own through watched
// pointers, which forget them as they are destroyed, so a step kept in the history
// never reaches a freed object; a step whose object is gone does nothing. The copies
// of a change step belong to the step alone.
//
// Recording one change:
//     auto action = std::make_unique<TDOChangeAction>(obj);
//     ... change obj (an exception frees the action) ...
//     action->SetCaption(QStringLiteral("移動"));
//     TDOChangeAction::Commit(std::move(action), *ActionHistory);

#include "document/draw/UAction.h"
#include "document/draw/UDrawObject.h"

#include "foundation/UBroadcaster.h"
#include "foundation/UWatchedPtr.h"

#include <memory>
#include <vector>

class TDrawSite;

// Draw objects an undo step refers to without owning them; an entry reads null once
// its object is destroyed.
using TDOWatchedObjects = std::vector<TWatchedPtr<TDrawObject>>;

class TDOChangeAction : public TActionBase {
    VCL_CLASS(TDOChangeAction, TActionBase)

    // Before and After: new instances of Obj's class without owner, assigned from Obj;
    // the action is their only owner.
    explicit TDOChangeAction(TDrawObject* obj);

    // When the target still exists, still has a parent and Force or Changed is set:
    // After is assigned from the target and the action goes into History; otherwise
    // the action is freed.
    static void Commit(std::unique_ptr<TDOChangeAction> action, TActionList& history);

    TDrawObject* Target() const { return FTarget.Get(); }
    TDrawObject* Before() const { return FBefore.get(); }
    TDrawObject* After() const { return FAfter.get(); }
    // Whether the target announced a change since the action was made.
    bool Changed() const { return FChanged; }
    bool Force() const { return FForce; }
    // Records the step even without a change notification.
    void SetForce(bool value) { FForce = value; }

    // The target assigned from Before (After), then selected.
    void Undo() override;
    void Redo() override;

protected:
    // Notes the target's change notifications.
    virtual void HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id);

private:
    void Restore(TDrawObject* image);

    TWatchedPtr<TDrawObject> FTarget;
    std::unique_ptr<TDrawObject> FBefore;
    std::unique_ptr<TDrawObject> FAfter;
    // Freed first: the listener, then After and Before.
    std::unique_ptr<TListener> FListener;
    bool FChanged = false;
    bool FForce = false;
};

// The common part of adding and deleting: the object, its site, the site's z-order at
// creation, and whether the step owns the object (while it is off the site).
class TDOAddDelAction : public TActionBase {
    VCL_CLASS(TDOAddDelAction, TActionBase)

    // Obj must lie on a draw site; raises EInvalidOperation otherwise.
    explicit TDOAddDelAction(TDrawObject* obj);
    // Frees the object when the step owns it and it lies on no site.
    ~TDOAddDelAction() override;

    TDrawObject* Object() const { return FObject.Get(); }
    TDrawSite* Site() const { return FSite.Get(); }
    bool OwnsObject() const { return FOwnsObject; }
    // The snapshot's objects that still lie on the site, topmost first, each sent to
    // the back of its layer group: so they regain their order within every group.
    void RestoreOrder();

protected:
    // Announces the change and takes the object off its site; the step owns it then.
    void RemoveObject();
    // Puts the object back on the site, selected, in its old place; the site owns it then.
    void PutBack();
    void SetOwnsObject(bool value) { FOwnsObject = value; }

private:
    TWatchedPtr<TDrawObject> FObject;
    TWatchedPtr<TDrawSite> FSite;
    TDOWatchedObjects FOrder;
    bool FOwnsObject = false;
};

// Made once the object lies on its site, and added to the history at once.
class TDOAddAction : public TDOAddDelAction {
    VCL_CLASS(TDOAddAction, TDOAddDelAction)

    using TDOAddDelAction::TDOAddDelAction;
    void Undo() override { RemoveObject(); }
    void Redo() override { PutBack(); }
};

// Made and added to the history before the object leaves its site; owns the object
// from the start.
class TDODelAction : public TDOAddDelAction {
    VCL_CLASS(TDODelAction, TDOAddDelAction)

    explicit TDODelAction(TDrawObject* obj);
    void Undo() override { PutBack(); }
    void Redo() override { RemoveObject(); }
};

// A change of the z-order of a site's objects.
class TDOLayerAction : public TActionBase {
    VCL_CLASS(TDOLayerAction, TActionBase)

    // The before list: every draw object of the site, topmost first.
    explicit TDOLayerAction(TDrawSite* site);

    // The after list and the selection after are taken, and the action goes into History.
    static void Commit(std::unique_ptr<TDOLayerAction> action, TActionList& history);

    TDrawSite* Site() const { return FSite.Get(); }
    // Each listed object still on the site sent to the back of its layer group, from
    // the first (topmost) to the last; then the selection after is selected again.
    void RestoreOrder(const TDOWatchedObjects& list);

    void Undo() override { RestoreOrder(FBefore); }
    void Redo() override { RestoreOrder(FAfter); }

private:
    TWatchedPtr<TDrawSite> FSite;
    TDOWatchedObjects FBefore;
    TDOWatchedObjects FAfter;
    TDOWatchedObjects FSelection;
};
