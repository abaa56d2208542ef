/*
 * Runs and updates actions, and keeps their clients and lists told of changes. Execute and Update
 * of a contained action offer it in turn to its list, the application, its own handler and the
 * focused widget with its parents, until one takes it. A changed value goes to the links first,
 * then into the field, and Change follows. Actions and lists point at each other, so joining and
 * leaving go through SetActionList, and a list deletes the actions still in it. A registry of live
 * lists serves UpdateActionLists.
 */
#include "platform/ui/ActnList.h"

#include "platform/core/ClassRegistry.h"

#include <QApplication>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>

namespace vcl {

VCL_DEFINE_CLASS(TBasicAction, "TBasicAction")

TBasicAction::TBasicAction(TComponent* owner) : TComponent(owner) {}

TBasicAction::~TBasicAction()
{
    // SetAction(nullptr) comes back to UnRegisterChanges, which takes the link out of FClients;
    // the loop ends only through that.
    while (!FClients.empty())
        FClients.back()->SetAction(nullptr);
}

bool TBasicAction::Execute()
{
    if (!OnExecute)
        return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update()
{
    if (!OnUpdate)
        return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::Change()
{
    // A client may let go of its link while it takes the change.
    const std::vector<TBasicActionLink*> clients = FClients;
    // The pointer is only compared until it is found, since a link that has left may already be
    // freed. Links that join during the walk are not called this time.
    for (TBasicActionLink* link : clients)
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end())
            link->Change();
}

bool TBasicAction::ExecuteOn(TObject* target)
{
    if (!target || !HandlesTarget(target))
        return false;
    ExecuteTarget(target);
    return true;
}

bool TBasicAction::UpdateOn(TObject* target)
{
    if (!target || !HandlesTarget(target))
        return false;
    UpdateTarget(target);
    return true;
}

void TBasicAction::RegisterChanges(TBasicActionLink* link)
{
    FClients.push_back(link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* link)
{
    FClients.erase(std::remove(FClients.begin(), FClients.end(), link), FClients.end());
}

// ---------------------------------------------------------------------------------------

namespace {

// Offers the action to the focused widget and then to each of its parents; True at the
// first that takes it.
bool OfferToFocusChain(TBasicAction& action, bool (TBasicAction::*offer)(TObject*))
{
    // A widget that is not a TObject casts to null, which ExecuteOn and UpdateOn answer with
    // False, so the walk goes on to its parent.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if ((action.*offer)(dynamic_cast<TObject*>(widget)))
            return true;
    return false;
}

// Built at the first call, so a list created during static initialisation finds it ready.
std::vector<TCustomActionList*>& LiveActionLists()
{
    static std::vector<TCustomActionList*> lists;
    return lists;
}

} // namespace

const TClassInfo& TContainedAction::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TContainedAction>, QStringLiteral("TContainedAction"), [](auto& p) {
        p.String(QStringLiteral("Category"), &TContainedAction::Category, &TContainedAction::SetCategory);
    });
    return info;
}

TContainedAction::TContainedAction(TComponent* owner) : TBasicAction(owner) {}

TContainedAction::~TContainedAction()
{
    // Leaves the list while this is still a contained action; the list's destructor relies on this
    // to shorten its FActions.
    SetActionList(nullptr);
}

bool TContainedAction::Execute()
{
    // The first that answers True ends the search: a list's OnExecute that sets handled keeps the
    // action's own OnExecute from running.
    return (FActionList && FActionList->ExecuteAction(this)) || (Application && Application->ExecuteAction(this))
        || TBasicAction::Execute() || OfferToFocusChain(*this, &TBasicAction::ExecuteOn);
}

bool TContainedAction::Update()
{
    return (FActionList && FActionList->UpdateAction(this)) || (Application && Application->UpdateAction(this))
        || TBasicAction::Update() || OfferToFocusChain(*this, &TBasicAction::UpdateOn);
}

void TContainedAction::SetActionList(TCustomActionList* list)
{
    if (list == FActionList)
        return;
    // RemoveAction clears FActionList and AddAction sets it, so with a null list the action ends
    // up in none. A move from one list to another calls Change on both.
    if (FActionList)
        FActionList->RemoveAction(this);
    if (list)
        list->AddAction(this);
}

int TContainedAction::Index() const
{
    return FActionList ? FActionList->IndexOf(this) : -1;
}

void TContainedAction::SetCategory(const QString& category)
{
    if (category == FCategory)
        return;
    FCategory = category;
    if (FActionList)
        FActionList->Change();
}

TComponent* TContainedAction::GetParentComponent() const
{
    return FActionList;
}

void TContainedAction::SetParentComponent(TComponent* parent)
{
    if (auto* list = dynamic_cast<TCustomActionList*>(parent))
        SetActionList(list);
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TCustomAction, "TCustomAction")

TCustomAction::TCustomAction(TComponent* owner) : TContainedAction(owner) {}

bool TCustomAction::Execute()
{
    // OnUpdate may set Enabled, so the update comes first and the test below sees the present
    // state.
    Update();
    return FEnabled && TContainedAction::Execute();
}

bool TCustomAction::Update()
{
    // With nobody to handle the update and no OnExecute of its own, the action is disabled when
    // FDisableIfNoHandler is set. Nothing here enables it again; that takes a SetEnabled from
    // elsewhere.
    const bool handled = TContainedAction::Update();
    if (!handled && FDisableIfNoHandler && FEnabled && !OnExecute)
        SetEnabled(false);
    return handled;
}

// Reaches only links that carry values; a plain TBasicActionLink hears of the change through
// Change.
void TCustomAction::PassToLinks(TActionValue value, const QVariant& newValue)
{
    for (int i = 0; i < ClientCount(); ++i)
        if (auto* link = dynamic_cast<TActionLink*>(Clients(i)))
            link->ValueChanging(value, newValue);
}

template <class V>
void TCustomAction::Assign(V& field, const V& newValue, TActionValue value)
{
    if (newValue == field)
        return;
    // IsLinked compares the client with the action's current value, so the links are asked before
    // the field is stored. When the caption goes from "Open" to "Save", a client showing "Open"
    // takes "Save"; after the store it would no longer match.
    PassToLinks(value, QVariant::fromValue(newValue));
    field = newValue;
    Change();
}

void TCustomAction::SetCaption(const QString& caption)
{
    Assign(FCaption, caption, TActionValue::avCaption);
}

void TCustomAction::SetChecked(bool checked)
{
    // Unchecking the rest of the group comes back here for each of them.
    if (FChecking || checked == FChecked)
        return;
    // While the flag is set, a SetChecked on this action from a link or handler returns at once;
    // the guard clears it on every way out, an exception included.
    FChecking = true;
    const auto done = qScopeGuard([this] { FChecking = false; });
    PassToLinks(TActionValue::avChecked, checked);
    FChecked = checked;
    // With A and B in group 1 and B checked, checking A stores A, then unchecks B, whose own call
    // skips this loop because it is unchecking. B's Change thus runs before A's. Group 0 excludes
    // nobody.
    if (FGroupIndex > 0 && FChecked && ActionList())
        for (int i = 0; i < ActionList()->ActionCount(); ++i) {
            auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
            if (other && other != this && other->FGroupIndex == FGroupIndex)
                other->SetChecked(false);
        }
    Change();
}

void TCustomAction::SetEnabled(bool enabled)
{
    Assign(FEnabled, enabled, TActionValue::avEnabled);
}

void TCustomAction::SetGroupIndex(int groupIndex)
{
    // Checked states stay as they are; the group is enforced only when an action becomes checked.
    Assign(FGroupIndex, groupIndex, TActionValue::avGroupIndex);
}

void TCustomAction::SetHelpContext(int32_t helpContext)
{
    Assign(FHelpContext, helpContext, TActionValue::avHelpContext);
}

void TCustomAction::SetHint(const QString& hint)
{
    Assign(FHint, hint, TActionValue::avHint);
}

void TCustomAction::SetImageIndex(int imageIndex)
{
    Assign(FImageIndex, imageIndex, TActionValue::avImageIndex);
}

void TCustomAction::SetShortCut(TShortCut shortCut)
{
    Assign(FShortCut, shortCut, TActionValue::avShortCut);
}

void TCustomAction::SetVisible(bool visible)
{
    Assign(FVisible, visible, TActionValue::avVisible);
}

// ---------------------------------------------------------------------------------------

const TClassInfo& TAction::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TAction>, QStringLiteral("TAction"), [](auto& p) {
        p.String(QStringLiteral("Caption"), &TAction::Caption, &TAction::SetCaption);
        p.Boolean(QStringLiteral("Checked"), &TAction::Checked, &TAction::SetChecked).Default(0);
        p.Boolean(QStringLiteral("Enabled"), &TAction::Enabled, &TAction::SetEnabled).Default(1);
        p.Integer(QStringLiteral("GroupIndex"), &TAction::GroupIndex, &TAction::SetGroupIndex).Default(0);
        p.Integer(QStringLiteral("HelpContext"), &TAction::HelpContext, &TAction::SetHelpContext).Default(0);
        p.String(QStringLiteral("Hint"), &TAction::Hint, &TAction::SetHint);
        p.Integer(QStringLiteral("ImageIndex"), &TAction::ImageIndex, &TAction::SetImageIndex).Default(-1);
        p.Integer(QStringLiteral("ShortCut"), &TAction::ShortCut, &TAction::SetShortCut).Default(0);
        p.Boolean(QStringLiteral("Visible"), &TAction::Visible, &TAction::SetVisible).Default(1);
        p.Event(QStringLiteral("OnExecute"), &TAction::OnExecute);
        p.Event(QStringLiteral("OnUpdate"), &TAction::OnUpdate);
    });
    return info;
}

TAction::TAction(TComponent* owner) : TCustomAction(owner)
{
    SetDisableIfNoHandler(true);
}

// ---------------------------------------------------------------------------------------

const TClassInfo& TCustomActionList::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TCustomActionList>, QStringLiteral("TCustomActionList"), [](auto& p) {
        p.Event(QStringLiteral("OnChange"), &TCustomActionList::OnChange);
        p.Event(QStringLiteral("OnExecute"), &TCustomActionList::OnExecute);
        p.Event(QStringLiteral("OnUpdate"), &TCustomActionList::OnUpdate);
    });
    return info;
}

TCustomActionList::TCustomActionList(TComponent* owner) : TComponent(owner)
{
    LiveActionLists().push_back(this);
}

TCustomActionList::~TCustomActionList()
{
    std::vector<TCustomActionList*>& lists = LiveActionLists();
    // Out of the registry first, so an UpdateActionLists started while the actions are being
    // deleted passes this list by.
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    // Each action's destructor calls RemoveAction, which shortens FActions and ends the loop. The
    // list deletes its actions whoever owns them.
    while (!FActions.empty())
        delete FActions.back();
}

void TCustomActionList::UpdateActions()
{
    // An update may free actions of the list; only those still listed are updated.
    const std::vector<TContainedAction*> actions = FActions;
    for (TContainedAction* action : actions)
        if (IndexOf(action) >= 0)
            action->Update();
}

void UpdateActionLists()
{
    // An update may free action lists; only those still alive are updated.
    const std::vector<TCustomActionList*> lists = LiveActionLists();
    for (TCustomActionList* list : lists)
        if (std::find(LiveActionLists().begin(), LiveActionLists().end(), list) != LiveActionLists().end())
            list->UpdateActions();
}

int TCustomActionList::IndexOf(const TContainedAction* action) const
{
    const auto it = std::find(FActions.begin(), FActions.end(), action);
    return it == FActions.end() ? -1 : static_cast<int>(it - FActions.begin());
}

bool TCustomActionList::ExecuteAction(TBasicAction* action)
{
    // Stays False unless the handler sets it, and the action then goes on to the next candidate.
    bool handled = false;
    if (OnExecute)
        OnExecute(action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action)
{
    bool handled = false;
    if (OnUpdate)
        OnUpdate(action, handled);
    return handled;
}

bool TCustomActionList::IsShortCut(const QKeySequence& keys)
{
    // The first action with the keys decides: its Execute answer is returned, so a disabled one
    // gives False and later actions with the same keys are not tried.
    for (TContainedAction* action : FActions)
        if (auto* custom = dynamic_cast<TCustomAction*>(action);
            custom && custom->ShortCut() != scNone && ShortCutToKeySequence(custom->ShortCut()) == keys)
            return custom->Execute();
    return false;
}

void TCustomActionList::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    for (TContainedAction* action : FActions)
        if (action->Owner() == root)
            proc(action);
}

void TCustomActionList::AddAction(TContainedAction* action)
{
    // Both sides are set before Change, so an OnChange handler already finds the action with its
    // Index.
    FActions.push_back(action);
    action->FActionList = this;
    Change();
}

void TCustomActionList::RemoveAction(TContainedAction* action)
{
    FActions.erase(std::remove(FActions.begin(), FActions.end(), action), FActions.end());
    action->FActionList = nullptr;
    Change();
}

void TCustomActionList::Change()
{
    if (OnChange && !ComponentState().Contains(TComponentStateFlag::csDestroying))
        OnChange(this);
}

VCL_DEFINE_CLASS(TActionList, "TActionList")

namespace {

// Component streams know the action list from the start.
[[maybe_unused]] const bool ActionClassesRegistered = [] {
    // Runs during static initialisation for its effect alone; the constant is never read.
    RegisterClasses({&TActionList::StaticClassInfo(), &TAction::StaticClassInfo()});
    return true;
}();

} // namespace

} // namespace vcl
