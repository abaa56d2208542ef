/*
 * Exercises the undo history through its global pointer, with actions that write their calls and
 * their freeing into a log shared by the whole test. The fixture creates the history before a test
 * and finalizes it afterwards; in between, a test adds actions, walks them with Undo and Redo, and
 * compares the log with the exact order it expects. Count and Position are checked beside the log:
 * Position is the index of the step Undo would take next, and -1 means that none is left. Later
 * tests cover groups, calls back into the history from a running action, and exceptions.
 */
#include "document/draw/UAction.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/ActnList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes "<name>.<operation>" into a shared log and its own freeing as "<name>.free".
class TLoggedAction : public TActionBase {
public:
    TLoggedAction(std::vector<std::string>& log, std::string name, TActionFlags flags,
                  const QString& caption = QString())
        : FLog(log)
        , FName(std::move(name))
    {
        SetFlags(flags);
        SetCaption(caption);
    }
    // Freeing is logged too, so a test can see when the history drops an action and in which
    // order.
    ~TLoggedAction() override { FLog.push_back(FName + ".free"); }
    std::vector<std::string>& Log() { return FLog; }
    void Repeat() override { FLog.push_back(FName + ".repeat"); }
    void Redo() override { FLog.push_back(FName + ".redo"); }
    void Undo() override { FLog.push_back(FName + ".undo"); }

private:
    // Held by reference, so the log must outlive the action, whose destructor still writes to it.
    std::vector<std::string>& FLog;
    std::string FName;
};

// Without afCanRepeat, a Redo at the end of the history does nothing, which is why this is the
// default for AddAction.
const TActionFlags UndoRedo{TActionFlag::afCanUndo, TActionFlag::afCanRedo};
const TActionFlags AllFlags{TActionFlag::afCanUndo, TActionFlag::afCanRedo, TActionFlag::afCanRepeat};

class ActionListTest : public testing::Test {
protected:
    void SetUp() override { InitializeActionHistory(); }
    // Frees the remaining actions while Log still exists, as their destructors append to it.
    void TearDown() override { FinalizeActionHistory(); }

    // Ownership passes to the history, which may free the action during this very call, so no
    // pointer to it is handed back.
    void AddAction(const std::string& name, TActionFlags flags = UndoRedo, const QString& caption = QString())
    {
        ActionHistory->Add(std::make_unique<TLoggedAction>(Log, name, flags, caption));
    }

    std::vector<std::string> Log;
};

TEST_F(ActionListTest, TheGlobalHistoryStartsEmptyWithLimitTenAndNestedUsersShareIt)
{
    ASSERT_NE(ActionHistory, nullptr);
    EXPECT_EQ(ActionHistory->Limit(), 10);
    EXPECT_EQ(ActionHistory->Count(), 0);
    EXPECT_EQ(ActionHistory->Position(), -1);
    EXPECT_TRUE(ActionHistory->Enabled());
    EXPECT_TRUE(ActionHistory->RepeatEnabled());
    EXPECT_FALSE(ActionHistory->CanUndo());
    EXPECT_FALSE(ActionHistory->CanRedo());

    // Initialize and finalize calls are counted in pairs. The second initialize keeps the same
    // list, and one finalize only undoes that call, so "a" is still there.
    TActionList* shared = ActionHistory;
    InitializeActionHistory();
    EXPECT_EQ(ActionHistory, shared);
    AddAction("a");
    FinalizeActionHistory();
    ASSERT_EQ(ActionHistory, shared);
    EXPECT_EQ(ActionHistory->Count(), 1);
}

// Two classes answer to the name TActionList. A lookup by name must give the platform's class,
// although the history reports the same class name.
TEST_F(ActionListTest, TheClassRegistrysActionListIsThePlatformsNotTheHistory)
{
    EXPECT_EQ(ActionHistory->ClassName(), QStringLiteral("TActionList"));
    EXPECT_EQ(vcl::GetClass(u"TActionList"), &vcl::TActionList::StaticClassInfo());
}

TEST_F(ActionListTest, EleventhActionFreesTheOldestAndTenStepsRemainUndoable)
{
    // Adds a0 to a10. With a limit of 10 the last addition pushes out a0, leaving a1 to a10 at
    // indexes 0 to 9, so the undo loop runs from a10 down to a1.
    for (int i = 0; i < 11; ++i)
        AddAction(std::string("a").append(std::to_string(i)));
    EXPECT_EQ(Log, std::vector<std::string>{"a0.free"});
    EXPECT_EQ(ActionHistory->Count(), 10);
    EXPECT_EQ(ActionHistory->Position(), 9);
    Log.clear();
    int steps = 0;
    while (ActionHistory->CanUndo()) {
        ActionHistory->Undo();
        ++steps;
    }
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(Log.front(), "a10.undo");
    EXPECT_EQ(Log.back(), "a1.undo");
    EXPECT_EQ(ActionHistory->Position(), -1);
    ActionHistory->Undo(); // nothing left
    // Still 10 entries: an Undo at position -1 calls no action.
    EXPECT_EQ(Log.size(), 10u);
}

// The undo caption comes from the action at Position and the redo caption from the one after it.
// After one Undo, Position is 0, so they name the first and the second action.
TEST_F(ActionListTest, UndoRedoWalkThePositionAndCaptionsFollowIt)
{
    AddAction("a", UndoRedo, QStringLiteral("移動"));
    AddAction("b", UndoRedo, QStringLiteral("回転"));
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("回転"));
    // At the end the redo text names the last action whenever repeating is on, even one
    // that cannot repeat (the menu item is then disabled through CanRedo).
    EXPECT_EQ(ActionHistory->GetRedoCaption(), QStringLiteral("回転"));
    EXPECT_FALSE(ActionHistory->CanRedo());

    ActionHistory->Undo();
    EXPECT_EQ(ActionHistory->Position(), 0);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("移動"));
    EXPECT_EQ(ActionHistory->GetRedoCaption(), QStringLiteral("回転"));
    ActionHistory->Undo();
    // At position -1 there is no action to undo, so the caption is empty, while the redo caption
    // names the action at index 0.
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QString());
    EXPECT_EQ(ActionHistory->GetRedoCaption(), QStringLiteral("移動"));

    ActionHistory->Redo();
    ActionHistory->Redo();
    EXPECT_EQ(ActionHistory->Position(), 1);
    EXPECT_FALSE(ActionHistory->CanRedo());
    ActionHistory->Redo(); // at the end and b cannot repeat: nothing
    EXPECT_EQ(Log, (std::vector<std::string>{"b.undo", "a.undo", "a.redo", "b.redo"}));
}

// Two undos leave Position at 0 with "b" and "c" ahead of it. Adding "d" frees that tail from the
// end backwards, then stores "d" at index 1.
TEST_F(ActionListTest, AddingAfterUndoFreesTheRedoTail)
{
    AddAction("a");
    AddAction("b");
    AddAction("c");
    ActionHistory->Undo();
    ActionHistory->Undo();
    Log.clear();
    AddAction("d");
    EXPECT_EQ(Log, (std::vector<std::string>{"c.free", "b.free"}));
    EXPECT_EQ(ActionHistory->Count(), 2);
    EXPECT_EQ(ActionHistory->Position(), 1);
    EXPECT_FALSE(ActionHistory->CanRedo());
}

TEST_F(ActionListTest, RedoAtTheEndRepeatsTheLastActionWhileRepeatingIsOn)
{
    AddAction("a", AllFlags, QStringLiteral("追加"));
    EXPECT_TRUE(ActionHistory->CanRepeat());
    EXPECT_TRUE(ActionHistory->CanRedo());
    EXPECT_EQ(ActionHistory->GetRedoCaption(), QStringLiteral("追加"));
    // At the end Redo calls the action's Repeat, not its Redo, and Position stays where it is
    // because no step is added or passed.
    ActionHistory->Redo();
    EXPECT_EQ(ActionHistory->Position(), 0);
    EXPECT_EQ(Log, std::vector<std::string>{"a.repeat"});

    ActionHistory->SetRepeatEnabled(false);
    EXPECT_FALSE(ActionHistory->CanRedo());
    EXPECT_EQ(ActionHistory->GetRedoCaption(), QString());
    ActionHistory->Redo();
    EXPECT_EQ(Log.size(), 1u);
}

// The history owns what it is given even when it does not record, so it has to free the action
// itself. BeginGroup and EndGroup must still pair up in this state and leave no step behind.
TEST_F(ActionListTest, RecordingOffFreesAddedActionsAtOnce)
{
    AddAction("a");
    ActionHistory->SetEnabled(false);
    AddAction("b");
    EXPECT_EQ(Log, std::vector<std::string>{"b.free"});
    ActionHistory->BeginGroup(QStringLiteral("g"));
    AddAction("c");
    ActionHistory->EndGroup();
    EXPECT_EQ(Log, (std::vector<std::string>{"b.free", "c.free"}));
    EXPECT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->Position(), 0);
}

// Records a new action into the history whenever it is undone or redone.
class TRecordingAction : public TLoggedAction {
public:
    using TLoggedAction::TLoggedAction;
    // The nested action is added before the own entry is logged, so "nested.free" ahead of
    // "a.undo" proves that it was freed during the Add call and not later.
    void Undo() override
    {
        ActionHistory->Add(std::make_unique<TLoggedAction>(Log(), "nested", UndoRedo));
        TLoggedAction::Undo();
    }
    // Goes through Undo, so a redo also adds a nested action and logs "a.undo".
    void Redo() override { Undo(); }
};

TEST_F(ActionListTest, ActionsRecordedWhileTheHistoryUndoesAreFreedAndTheRunningOneSurvives)
{
    ActionHistory->Add(std::make_unique<TRecordingAction>(Log, "a", UndoRedo));
    AddAction("b");
    ActionHistory->Undo();
    ActionHistory->Undo(); // would drop "a" and "b" as the redo tail while "a" runs
    EXPECT_EQ(Log, (std::vector<std::string>{"b.undo", "nested.free", "a.undo"}));
    // Redo must refuse the nested action as well; otherwise adding it would cut off "b", and the
    // count would not show that "b" is still the redo tail.
    ActionHistory->Redo();
    EXPECT_EQ(ActionHistory->Count(), 2);
    EXPECT_EQ(ActionHistory->Position(), 0);
    AddAction("c"); // recording works again afterwards: "b" was the redo tail
    EXPECT_EQ(Log.back(), "b.free");
    EXPECT_EQ(ActionHistory->Count(), 2);
    EXPECT_EQ(ActionHistory->Position(), 1);
}

// Raises when it is undone.
class TFailingAction : public TLoggedAction {
public:
    using TLoggedAction::TLoggedAction;
    void Undo() override { throw vcl::Exception(QStringLiteral("cannot undo")); }
};

// Position moves only when the action's Undo returns, so the failed step can be tried again. The
// block on recording during an undo has to be lifted on the exception path too, or "b" would be
// freed and show up in the log.
TEST_F(ActionListTest, AFailingUndoKeepsItsPlaceAndRecordingWorksAfterwards)
{
    ActionHistory->Add(std::make_unique<TFailingAction>(Log, "a", UndoRedo));
    EXPECT_THROW(ActionHistory->Undo(), vcl::Exception);
    EXPECT_EQ(ActionHistory->Position(), 0);
    AddAction("b");
    EXPECT_EQ(ActionHistory->Count(), 2);
    EXPECT_EQ(ActionHistory->Position(), 1);
    EXPECT_TRUE(Log.empty());
}

// A group begun with an empty caption takes that of its first member, while its flags are those
// shared by its members: "a" and "c" can repeat but "b" cannot, so the group cannot either.
TEST_F(ActionListTest, GroupIsOneStepRedoneFirstToLastAndUndoneLastToFirstWithCaptionAndFlagsFromItsMembers)
{
    ActionHistory->BeginGroup(QString());
    AddAction("a", AllFlags, QStringLiteral("移動"));
    AddAction("b", UndoRedo, QStringLiteral("サイズ変更"));
    AddAction("c", AllFlags);
    ActionHistory->EndGroup();
    ASSERT_EQ(ActionHistory->Count(), 1);
    TActionBase* group = ActionHistory->GetItem(0);
    EXPECT_EQ(group->Caption(), QStringLiteral("移動"));
    EXPECT_EQ(group->Flags(), UndoRedo);

    ActionHistory->Undo();
    ActionHistory->Redo();
    EXPECT_EQ(Log, (std::vector<std::string>{"c.undo", "b.undo", "a.undo", "a.redo", "b.redo", "c.redo"}));

    // A caption given to BeginGroup wins over the member's own.
    ActionHistory->BeginGroup(QStringLiteral("ドラッグコピー"));
    AddAction("d", UndoRedo, QStringLiteral("追加"));
    ActionHistory->EndGroup();
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("ドラッグコピー"));
}

TEST_F(ActionListTest, EmptyGroupAddsNothingAndNestedGroupIsOneMember)
{
    AddAction("a");
    ActionHistory->Undo();
    ActionHistory->BeginGroup(QStringLiteral("empty"));
    ActionHistory->EndGroup();
    // The log holds just "a.undo". Opening a group must not drop the redo tail yet, because it may
    // turn out to be empty.
    EXPECT_TRUE(Log.size() == 1 && ActionHistory->Count() == 1); // the redo tail is kept too
    EXPECT_TRUE(ActionHistory->CanRedo());

    ActionHistory->BeginGroup(QStringLiteral("outer"));
    AddAction("b");
    ActionHistory->BeginGroup(QStringLiteral("inner"));
    AddAction("c");
    AddAction("d");
    // Closing the inner group hands it to the outer one as a single member, so the outer group
    // holds "b" and the inner group, and the inner one holds "c" and "d".
    ActionHistory->EndGroup();
    EXPECT_EQ(ActionHistory->GroupLevel(), 1);
    ActionHistory->EndGroup();
    ASSERT_EQ(ActionHistory->Count(), 1); // "a" was the redo tail
    auto* outer = dynamic_cast<TActionGroup*>(ActionHistory->GetItem(0));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->GetCount(), 2);
    auto* inner = dynamic_cast<TActionGroup*>(outer->GetItem(1));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Caption(), QStringLiteral("inner"));
    EXPECT_EQ(inner->GetCount(), 2);
}

TEST_F(ActionListTest, EndGroupWithoutOpenGroupRaises)
{
    try {
        ActionHistory->EndGroup();
        FAIL() << "no exception";
    } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("group level is invalid"));
    }
}

// Members of the open group are freed before the list, which goes from first to last. The group
// itself stays open at level 1, so the caller's pending EndGroup still finds its match and does
// not raise.
TEST_F(ActionListTest, ClearFreesEverythingAndKeepsOpenGroupsBalanced)
{
    AddAction("a");
    AddAction("b");
    ActionHistory->BeginGroup(QStringLiteral("g"));
    AddAction("c");
    ActionHistory->Clear();
    EXPECT_EQ(Log, (std::vector<std::string>{"c.free", "a.free", "b.free"}));
    EXPECT_EQ(ActionHistory->Count(), 0);
    EXPECT_FALSE(ActionHistory->CanUndo());
    EXPECT_FALSE(ActionHistory->CanRedo());
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QString());
    EXPECT_EQ(ActionHistory->GroupLevel(), 1);
    ActionHistory->EndGroup(); // empty now: adds nothing
    EXPECT_EQ(ActionHistory->Count(), 0);

    AddAction("d");
    EXPECT_EQ(ActionHistory->Position(), 0);
    EXPECT_TRUE(ActionHistory->CanUndo());
}

// The scope's destructor ends the group during unwinding, and what was recorded before the throw
// is kept as one step. If the group was already ended by hand, the destructor must notice, since
// EndGroup without an open group raises.
TEST_F(ActionListTest, GroupScopeClosesItsGroupWhenAnExceptionPasses)
{
    try {
        TActionGroupScope scope(*ActionHistory, QStringLiteral("移動"));
        AddAction("a");
        throw vcl::Exception(QStringLiteral("failed"));
    } catch (const vcl::Exception&) {
    }
    EXPECT_EQ(ActionHistory->GroupLevel(), 0);
    EXPECT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("移動"));

    {
        TActionGroupScope scope(*ActionHistory, QStringLiteral("g"));
        ActionHistory->EndGroup(); // closed early by hand: the scope closes nothing more
    }
    EXPECT_EQ(ActionHistory->GroupLevel(), 0);
}

TEST_F(ActionListTest, FinalizingFreesOpenGroupsAndTheList)
{
    AddAction("a");
    ActionHistory->BeginGroup(QStringLiteral("g"));
    AddAction("b");
    // This matches the fixture's only initialize, so the list really goes and the global pointer
    // becomes null.
    FinalizeActionHistory();
    EXPECT_EQ(ActionHistory, nullptr);
    EXPECT_EQ(Log, (std::vector<std::string>{"b.free", "a.free"}));
    InitializeActionHistory(); // for TearDown
}

} // namespace
