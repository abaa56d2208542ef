#pragma once
// Actions: commands that menu items, tool buttons and controls share. TBasicAction is the
// command with its execute and update events and the links of its clients;
// TContainedAction sits in an action list; TCustomAction adds the values its clients
// show (caption, checked, enabled, ...); TAction is the one forms place, and disables itself
// on its update while nothing would execute it. TActionList holds actions and sees every
// execute and update of its actions first.
//
// A client keeps a link (TActionLink, ActionLink.h) to its action. Setting one of the
// action's values passes it to every link, which hands it on to its client when the client
// still shows the action's old value; then every link reports the change to its client,
// which takes the action's values over (ActionChange).
//
// Executing: the action list's OnExecute, then the application's action events, then the
// action's own OnExecute, then the focused control and its parents as targets (the first
// the action handles, HandlesTarget, executes it: ExecuteTarget); the first that handles
// it ends the walk. Updating goes the same way with the update events and UpdateTarget.
// Every action list updates its actions when the application goes idle.

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/ui/ActionLink.h"
#include "platform/ui/Application.h"
#include "platform/ui/ShortCut.h"

#include <QString>

#include <functional>
#include <vector>

namespace vcl {

class TBasicAction;
class TBasicActionLink;
class TCustomActionList;

class TBasicAction : public TComponent {
    VCL_CLASS(TBasicAction, TComponent)

    explicit TBasicAction(TComponent* owner);
    // Leaves every client link.
    ~TBasicAction() override;

    // OnExecute when it is assigned; True then.
    virtual bool Execute();
    // OnUpdate when it is assigned; True then.
    virtual bool Update();
    // Reports a change of the action's values to every client link.
    void Change();

    // Whether the action works on Target (a focused control); none by default.
    virtual bool HandlesTarget(TObject* /*target*/) { return false; }
    virtual void ExecuteTarget(TObject* /*target*/) {}
    virtual void UpdateTarget(TObject* /*target*/) {}
    // Offers the action to Target: when it handles Target, ExecuteTarget (UpdateTarget)
    // runs and the answer is True.
    bool ExecuteOn(TObject* target);
    bool UpdateOn(TObject* target);

    int ClientCount() const { return static_cast<int>(FClients.size()); }
    TBasicActionLink* Clients(int index) const { return FClients.at(static_cast<size_t>(index)); }

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

protected:
    friend class TBasicActionLink;

    void RegisterChanges(TBasicActionLink* link);
    void UnRegisterChanges(TBasicActionLink* link);

private:
    std::vector<TBasicActionLink*> FClients;
};

class TContainedAction : public TBasicAction {
    VCL_CLASS(TContainedAction, TBasicAction)

    explicit TContainedAction(TComponent* owner);
    // Leaves the action list.
    ~TContainedAction() override;

    // The list's OnExecute, then the application's, then OnExecute, then the focused
    // control chain.
    bool Execute() override;
    // The list's OnUpdate, then the application's, then OnUpdate, then the focused
    // control chain.
    bool Update() override;

    TCustomActionList* ActionList() const { return FActionList; }
    // Leaves the old list and joins the new one at its end.
    void SetActionList(TCustomActionList* list);
    // The position in the action list, -1 without one.
    int Index() const;
    const QString& Category() const { return FCategory; }
    void SetCategory(const QString& category);

    // Streaming: the parent is the action list.
    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return true; }
    void SetParentComponent(TComponent* parent) override;

private:
    friend class TCustomActionList;

    TCustomActionList* FActionList = nullptr;
    QString FCategory;
};

class TCustomAction : public TContainedAction {
    VCL_CLASS(TCustomAction, TContainedAction)

    explicit TCustomAction(TComponent* owner);

    // Update first; then, when enabled, the inherited execution.
    bool Execute() override;
    // The inherited update; when nobody handled it (no list, application or own
    // OnUpdate, no target) and the action is enabled without an OnExecute handler,
    // DisableIfNoHandler disables it.
    bool Update() override;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    bool Checked() const { return FChecked; }
    // Checking an action of a group (GroupIndex above 0) unchecks the other actions of
    // that group in the action list.
    void SetChecked(bool checked);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int groupIndex);
    int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t helpContext);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& hint);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int imageIndex);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut shortCut);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool DisableIfNoHandler() const { return FDisableIfNoHandler; }
    void SetDisableIfNoHandler(bool value) { FDisableIfNoHandler = value; }

private:
    // Hands a value about to change to every client link.
    void PassToLinks(TActionValue value, const QVariant& newValue);
    // Passes a new value to the links, stores it and reports the change; nothing when it
    // is unchanged.
    template <class V>
    void Assign(V& field, const V& newValue, TActionValue value);

    QString FCaption;
    bool FChecked = false;
    bool FChecking = false;
    bool FEnabled = true;
    int FGroupIndex = 0;
    int32_t FHelpContext = 0;
    QString FHint;
    int FImageIndex = -1;
    TShortCut FShortCut = scNone;
    bool FVisible = true;
    bool FDisableIfNoHandler = false;
};

// The action of forms: its values and events are published, and DisableIfNoHandler is on.
class TAction : public TCustomAction {
    VCL_CLASS(TAction, TCustomAction)

    explicit TAction(TComponent* owner);
};

class TCustomActionList : public TComponent {
    VCL_CLASS(TCustomActionList, TComponent)

    explicit TCustomActionList(TComponent* owner);
    // Frees its actions, the last first.
    ~TCustomActionList() override;

    // Updates every action, first to last.
    void UpdateActions();

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TContainedAction* Actions(int index) const { return FActions.at(static_cast<size_t>(index)); }
    int IndexOf(const TContainedAction* action) const;

    // OnExecute / OnUpdate with Handled starting False; answers Handled.
    virtual bool ExecuteAction(TBasicAction* action);
    virtual bool UpdateAction(TBasicAction* action);
    // The first custom action whose short cut is Keys executes; answers whether it did
    // (a disabled one does not, and the keys go on).
    bool IsShortCut(const QKeySequence& keys);

    // Streaming: the actions are the children.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

    TNotifyEvent OnChange;
    TActionEvent OnExecute;
    TActionEvent OnUpdate;

protected:
    friend class TContainedAction;

    void AddAction(TContainedAction* action);
    void RemoveAction(TContainedAction* action);
    void Change();

private:
    std::vector<TContainedAction*> FActions;
};

class TActionList : public TCustomActionList {
    VCL_CLASS(TActionList, TCustomActionList)

    using TCustomActionList::TCustomActionList;
};

// Every action list updates its actions (the application's idle step).
void UpdateActionLists();

} // namespace vcl
