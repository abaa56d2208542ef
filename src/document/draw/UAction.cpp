/*
 * Keeps the undo history as a list with a position: the entry at FPosition is the last action
 * done, and those above it can be redone. Add drops that redo tail and appends, unless a group is
 * open, which then collects the action until EndGroup adds the group as a single entry. Undo and
 * Redo run their action through Apply, which keeps edits made meanwhile from being recorded.
 * InitializeActionHistory and FinalizeActionHistory share one such list by counting their callers.
 */
#include "document/draw/UAction.h"

#include <QScopeGuard>

VCL_DEFINE_CLASS(TActionBase, "TActionBase")
VCL_DEFINE_CLASS(TActionGroup, "TActionGroup")
VCL_DEFINE_CLASS(TActionList, "TActionList")

TActionList* ActionHistory = nullptr;

namespace {
int ActionHistoryUsers = 0;
}

TActionGroup::TActionGroup(const QString& caption)
{
    SetCaption(caption);
}

void TActionGroup::Add(std::unique_ptr<TActionBase> action)
{
    if (FActions.empty()) {
        // The first member sets the flags outright, since intersecting with the group's initially
        // empty set would leave it empty.
        SetFlags(action->Flags());
        if (Caption().isEmpty())
            SetCaption(action->Caption());
    }
    // The group can do only what all members can: one undo-only member takes redo and repeat from
    // the whole group.
    SetFlags(Flags() * action->Flags());
    FActions.push_back(std::move(action));
}

void TActionGroup::Repeat()
{
    for (const auto& action : FActions)
        action->Repeat();
}

void TActionGroup::Redo()
{
    for (const auto& action : FActions)
        action->Redo();
}

// Undone last to first: each member was recorded on the state its predecessors left
// (a deletion's stacking snapshot lacks the objects deleted before it).
void TActionGroup::Undo()
{
    for (auto it = FActions.rbegin(); it != FActions.rend(); ++it)
        (*it)->Undo();
}

TActionList::TActionList(int limit)
    : FLimit(limit)
{
}

TActionList::~TActionList()
{
    // Open groups go first: their members were recorded after everything in the list.
    while (!FGroups.empty())
        FGroups.pop_back();
    // Erased one by one from the front, because the language does not fix the order in which a
    // vector destroys its elements.
    while (!FActions.empty())
        FActions.erase(FActions.begin());
}

void TActionList::Add(std::unique_ptr<TActionBase> action)
{
    if (!FEnabled || FApplying)
        return;
    // An open group leaves position and redo tail alone; they change only when the outermost group
    // is added, so an empty group costs no redo.
    if (!FGroups.empty()) {
        FGroups.back()->Add(std::move(action));
        return;
    }
    // The redo tail, newest first, before the action joins the list.
    while (Count() > FPosition + 1)
        FActions.pop_back();
    FActions.push_back(std::move(action));
    // With five actions and position 2, indexes 4 and 3 were dropped and the new action becomes
    // index 3.
    FPosition = Count() - 1;
    TrimToLimit();
}

void TActionList::TrimToLimit()
{
    while (Count() > FLimit) {
        // Out of the list before it is freed, so that nothing it frees finds it there.
        std::unique_ptr<TActionBase> oldest = std::move(FActions.front());
        FActions.erase(FActions.begin());
        // Keeps the position on the same action: with limit 10, an eleventh entry moves it from 10
        // to 9.
        --FPosition;
    }
}

void TActionList::BeginGroup(const QString& caption)
{
    FGroups.push_back(std::make_unique<TActionGroup>(caption));
}

void TActionList::EndGroup()
{
    if (FGroups.empty())
        throw vcl::Exception(QStringLiteral("group level is invalid"));
    std::unique_ptr<TActionGroup> group = std::move(FGroups.back());
    // Taken off the stack before Add, which would otherwise put the group into itself.
    FGroups.pop_back();
    if (group->GetCount() > 0)
        Add(std::move(group));
}

void TActionList::Apply(TActionBase* action, void (TActionBase::*operation)())
{
    // Puts back the previous value instead of false, so a nested call does not switch recording on
    // too early; this also runs on an exception.
    const auto restore = qScopeGuard([this, applying = FApplying] { FApplying = applying; });
    FApplying = true;
    (action->*operation)();
}

bool TActionList::CanUndo() const
{
    // Both bounds count: the position is -1 after everything was undone, and 0 on a list just
    // cleared.
    return FPosition >= 0 && FPosition < Count()
        && GetItem(FPosition)->Flags().Contains(TActionFlag::afCanUndo);
}

void TActionList::Undo()
{
    if (!CanUndo())
        return;
    Apply(GetItem(FPosition), &TActionBase::Undo);
    // Moves only after the undo has returned, so an exception leaves the position unchanged.
    --FPosition;
}

bool TActionList::CanRepeat() const
{
    return FRepeatEnabled && IsLastPosition();
}

TActionBase* TActionList::ActionAfterPosition() const
{
    const int next = FPosition + 1;
    return next >= 0 && next < Count() ? GetItem(next) : nullptr;
}

bool TActionList::CanRedo() const
{
    if (TActionBase* next = ActionAfterPosition())
        return next->Flags().Contains(TActionFlag::afCanRedo);
    return CanRepeat() && FActions.back()->Flags().Contains(TActionFlag::afCanRepeat);
}

void TActionList::Redo()
{
    if (!CanRedo())
        return;
    if (TActionBase* next = ActionAfterPosition()) {
        Apply(next, &TActionBase::Redo);
        ++FPosition;
    } else {
        // Repeating neither moves the position nor adds an entry, since Apply holds recording off.
        Apply(FActions.back().get(), &TActionBase::Repeat);
    }
}

QString TActionList::GetUndoCaption() const
{
    return FPosition >= 0 && FPosition < Count() ? GetItem(FPosition)->Caption() : QString();
}

QString TActionList::GetRedoCaption() const
{
    if (TActionBase* next = ActionAfterPosition())
        return next->Caption();
    return CanRepeat() ? FActions.back()->Caption() : QString();
}

void TActionList::Clear()
{
    for (auto it = FGroups.rbegin(); it != FGroups.rend(); ++it)
        (*it)->Clear();
    // Moved out first, so that actions freeing objects never see a half-cleared list.
    std::vector<std::unique_ptr<TActionBase>> actions = std::move(FActions);
    FActions.clear();
    FPosition = 0;
    while (!actions.empty())
        actions.erase(actions.begin());
}

TActionGroupScope::TActionGroupScope(TActionList& history, const QString& caption)
    : FHistory(history)
    , FLevel(history.GroupLevel())
{
    FHistory.BeginGroup(caption);
}

TActionGroupScope::~TActionGroupScope()
{
    if (FHistory.GroupLevel() > FLevel)
        FHistory.EndGroup();
}

void InitializeActionHistory()
{
    if (ActionHistoryUsers++ > 0)
        return;
    ActionHistory = new TActionList(ActionHistoryLimit);
}

void FinalizeActionHistory()
{
    // A surplus call is ignored, so the count never drops below zero.
    if (ActionHistoryUsers == 0 || --ActionHistoryUsers > 0)
        return;
    delete ActionHistory;
    ActionHistory = nullptr;
}
