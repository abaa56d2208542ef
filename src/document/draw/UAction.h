#pragma once
// The undo history: actions that revert and re-apply one edit, groups that bundle the
// actions of one command, and the one global history of the program.

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"
#include "platform/core/Set.h"

#include <QString>

#include <memory>
#include <vector>

enum class TActionFlag { afCanUndo, afCanRedo, afCanRepeat };
using TActionFlags = vcl::TSet<TActionFlag>;

class TActionBase : public vcl::TObject {
    VCL_CLASS(TActionBase, vcl::TObject)

    TActionBase() = default;

    TActionFlags Flags() const { return FFlags; }
    void SetFlags(TActionFlags value) { FFlags = value; }
    // Shown in the undo and redo menu texts.
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }

    // Performs the edit once more; nothing here.
    virtual void Repeat() {}
    // Re-applies the edit; nothing here.
    virtual void Redo() {}
    // Reverts the edit; nothing here.
    virtual void Undo() {}

private:
    TActionFlags FFlags;
    QString FCaption;
};

// The actions of one command: repeated and redone first to last, undone last to first.
class TActionGroup : public TActionBase {
    VCL_CLASS(TActionGroup, TActionBase)

    explicit TActionGroup(const QString& caption);

    // Takes ownership. The first member gives its flags and, when the group has no caption
    // yet, its caption; every member's flags are intersected into the group's.
    void Add(std::unique_ptr<TActionBase> action);
    int GetCount() const { return static_cast<int>(FActions.size()); }
    TActionBase* GetItem(int index) const { return FActions.at(static_cast<size_t>(index)).get(); }
    // Frees every member; flags and caption stay.
    void Clear() { FActions.clear(); }

    void Repeat() override;
    void Redo() override;
    void Undo() override;

private:
    std::vector<std::unique_ptr<TActionBase>> FActions;
};

class TActionList : public vcl::TObject {
    VCL_CLASS(TActionList, vcl::TObject)

    explicit TActionList(int limit);
    ~TActionList() override;

    // Takes ownership. Freed at once while recording is off or while the list undoes,
    // redoes or repeats an action (which dropping the redo tail could free mid-way); into
    // the innermost open group when one is open; else the redo tail is freed, the action
    // appended and the list trimmed.
    void Add(std::unique_ptr<TActionBase> action);
    // Frees the oldest actions while more than Limit are stored.
    void TrimToLimit();
    // Opens a group (nested in the open one, if any).
    void BeginGroup(const QString& caption);
    // Closes the innermost group: added when it holds actions, else freed.
    // Raises "group level is invalid" when no group is open.
    void EndGroup();
    // The number of open groups.
    int GroupLevel() const { return static_cast<int>(FGroups.size()); }

    bool CanUndo() const;
    void Undo();
    bool CanRepeat() const;
    bool CanRedo() const;
    // At the end of the list repeats the last action; else re-applies the next one.
    void Redo();
    QString GetUndoCaption() const;
    QString GetRedoCaption() const;
    // Frees every action, those gathered so far in open groups too; the groups stay open,
    // so that their EndGroup calls still balance.
    void Clear();

    int Count() const { return static_cast<int>(FActions.size()); }
    TActionBase* GetItem(int index) const { return FActions.at(static_cast<size_t>(index)).get(); }
    // Index of the last action done; -1 after everything was undone.
    int Position() const { return FPosition; }
    int Limit() const { return FLimit; }
    bool Enabled() const { return FEnabled; }
    // The recording switch.
    void SetEnabled(bool value) { FEnabled = value; }
    bool RepeatEnabled() const { return FRepeatEnabled; }
    void SetRepeatEnabled(bool value) { FRepeatEnabled = value; }

private:
    // Runs Operation on Action with recording held off.
    void Apply(TActionBase* action, void (TActionBase::*operation)());
    bool IsLastPosition() const { return !FActions.empty() && FPosition == Count() - 1; }
    TActionBase* ActionAfterPosition() const;

    std::vector<std::unique_ptr<TActionBase>> FActions;
    // Open groups, innermost last.
    std::vector<std::unique_ptr<TActionGroup>> FGroups;
    int FPosition = -1;
    int FLimit;
    bool FRepeatEnabled = true;
    bool FEnabled = true;
    bool FApplying = false;
};

// Opens a group on construction and closes it on destruction, also while an exception
// passes; when the history was cleared of its groups meanwhile, closes nothing.
class TActionGroupScope {
public:
    TActionGroupScope(TActionList& history, const QString& caption);
    ~TActionGroupScope();
    TActionGroupScope(const TActionGroupScope&) = delete;
    TActionGroupScope& operator=(const TActionGroupScope&) = delete;

private:
    TActionList& FHistory;
    int FLevel;
};

// The program's one undo history (limit 10, repeat and recording on), between
// InitializeActionHistory and FinalizeActionHistory; null outside. Nested calls count,
// and the last FinalizeActionHistory frees it.
extern TActionList* ActionHistory;
inline constexpr int ActionHistoryLimit = 10;
void InitializeActionHistory();
void FinalizeActionHistory();
