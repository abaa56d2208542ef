/*
 * Tests the undo steps for objects on a draw site: changes, additions, deletions and layer moves.
 * Small recorders in the fixture build a step, alter the object and hand the step to the global
 * history, and the tests then undo, redo, trim or clear that history. Much of it is about
 * ownership. A change step owns two copies of its object, while an addition or deletion step owns
 * the object itself just as long as it is off the site. Watched pointers show when something is
 * freed, and the steps must cope with targets that were destroyed elsewhere.
 */
#include "document/draw/TestDrawObjects.h"

#include "document/draw/UAction.h"
#include "document/draw/UDOAction.h"

#include "foundation/UWatchedPtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class DOActionTest : public DrawSiteFixture {
protected:
    // The site comes first and the history second; TearDown goes the other way round, so steps
    // holding objects taken off the site are freed while that site still exists.
    void SetUp() override
    {
        DrawSiteFixture::SetUp();
        InitializeActionHistory();
    }
    void TearDown() override
    {
        FinalizeActionHistory();
        DrawSiteFixture::TearDown();
    }

    // Moves Obj by (DX, DY) and records it as the framework's recorders do.
    void RecordMove(TTestRect* obj, int dx, int dy)
    {
        // Must be built before the move, since the constructor copies the object as it is at that
        // moment. Built afterwards, it would see no change and Commit would drop it.
        auto action = std::make_unique<TDOChangeAction>(obj);
        obj->MoveBy(dx, dy);
        action->SetCaption(QStringLiteral("移動"));
        TDOChangeAction::Commit(std::move(action), *ActionHistory);
    }
    void RecordDelete(TDrawObject* obj)
    {
        // The constructor needs the object on a site, so the step is built and added before the
        // parent is cleared. The order also matters with recording off: the step is freed inside
        // Add while the object still has its parent, and so does not take the object with it.
        auto action = std::make_unique<TDODelAction>(obj);
        action->SetCaption(QStringLiteral("削除"));
        ActionHistory->Add(std::move(action));
        obj->NotifyChange();
        obj->SetParent(nullptr);
    }
    // Expects an object that is already on its site, as the step's constructor raises otherwise.
    void RecordAdd(TDrawObject* obj)
    {
        auto action = std::make_unique<TDOAddAction>(obj);
        action->SetCaption(QStringLiteral("追加"));
        ActionHistory->Add(std::move(action));
    }
    // Lists the objects topmost first, selected or not. The temporary list does not free its
    // entries, so the pointers stay valid.
    std::vector<TDrawObject*> Order()
    {
        TDOList list;
        Site->GetObjects(list, false);
        return {list.begin(), list.end()};
    }
};

TEST_F(DOActionTest, MoveIsUndoneAndRedoneAndSelectsTheObject)
{
    TTestRect* rect = AddRect({10, 10, 30, 30});
    RecordMove(rect, 5, 7);
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("移動"));
    EXPECT_EQ(ActionHistory->GetItem(0)->Flags(), (TActionFlags{TActionFlag::afCanUndo, TActionFlag::afCanRedo}));

    // Cleared before the undo and again before the redo, so that a selection seen afterwards must
    // come from the step.
    Site->SelectAll(false);
    ActionHistory->Undo();
    EXPECT_EQ(rect->Rect(), (vcl::TRect{10, 10, 30, 30}));
    EXPECT_TRUE(rect->Selected());
    Site->SelectAll(false);
    ActionHistory->Redo();
    EXPECT_EQ(rect->Rect(), (vcl::TRect{15, 17, 35, 37}));
    EXPECT_TRUE(rect->Selected());
    // The control's bounds, in device units, have to follow the logical rectangle.
    EXPECT_EQ(rect->BoundsRect().Left, Site->LogToDev({15, 17}).X);
}

// Commit takes the step in every case but adds it to the history only if the object changed, or
// the step is forced, and the object is still on a site. The count therefore stays at 1 after the
// forced step.
TEST_F(DOActionTest, ChangeActionRecordsOnlyAChangeOfAnObjectStillOnItsSite)
{
    TTestRect* rect = AddRect({10, 10, 30, 30});
    {
        auto unchanged = std::make_unique<TDOChangeAction>(rect);
        EXPECT_FALSE(unchanged->Changed());
        TDOChangeAction::Commit(std::move(unchanged), *ActionHistory);
    }
    EXPECT_EQ(ActionHistory->Count(), 0);

    auto forced = std::make_unique<TDOChangeAction>(rect);
    forced->SetForce(true);
    TDOChangeAction::Commit(std::move(forced), *ActionHistory);
    EXPECT_EQ(ActionHistory->Count(), 1);

    auto removed = std::make_unique<TDOChangeAction>(rect);
    rect->MoveBy(1, 1);
    EXPECT_TRUE(removed->Changed());
    rect->SetParent(nullptr);
    TDOChangeAction::Commit(std::move(removed), *ActionHistory);
    EXPECT_EQ(ActionHistory->Count(), 1);
    // Puts the object back, so that in the next case its destruction is the one reason for
    // dropping the step.
    Site->AddObject(rect);

    auto destroyed = std::make_unique<TDOChangeAction>(rect);
    rect->MoveBy(1, 1);
    delete rect;
    EXPECT_EQ(destroyed->Target(), nullptr);
    TDOChangeAction::Commit(std::move(destroyed), *ActionHistory);
    EXPECT_EQ(ActionHistory->Count(), 1);
    ActionHistory->Undo(); // the forced step's target is gone: nothing happens
    // The step still counts as undone although it had nothing to act on, so the history can be
    // walked past it.
    EXPECT_EQ(ActionHistory->Position(), -1);
}

// The copies have neither owner nor parent and do not appear among the site's components, so
// destroying the site cannot free them; the step does that.
TEST_F(DOActionTest, ChangeActionAloneOwnsItsCopies)
{
    TTestRect* rect = AddRect({10, 10, 30, 30});
    const int components = Site->ComponentCount();
    auto action = std::make_unique<TDOChangeAction>(rect);
    EXPECT_EQ(Site->ComponentCount(), components);
    for (TDrawObject* copy : {action->Before(), action->After()}) {
        EXPECT_EQ(copy->Owner(), nullptr);
        EXPECT_EQ(copy->Parent(), nullptr);
        EXPECT_EQ(static_cast<TTestRect*>(copy)->Rect(), rect->Rect());
    }
    const TWatchedPtr<TDrawObject> before(action->Before());
    const TWatchedPtr<TDrawObject> after(action->After());
    action.reset();
    EXPECT_FALSE(before);
    EXPECT_FALSE(after);
}

// The site's owner and the history go in either order; every copy is freed once
// (the address sanitizer checks that none is freed twice or leaks).
TEST_F(DOActionTest, CopiesOutliveTheSitesOwnerAndGoWithTheHistory)
{
    // Each round makes two steps, moving the left edge from 10 to 11 and then to 13, and watches
    // their four copies.
    for (const bool ownerFirst : {true, false}) {
        SCOPED_TRACE(ownerFirst ? "owner first" : "history first");
        auto owner = std::make_unique<vcl::TComponent>(nullptr);
        auto* site = new TDrawSite(owner.get());
        site->SetLogSize(200, 150);
        auto* rect = new TTestRect(site);
        rect->SetRect({10, 10, 30, 30});
        site->AddObject(rect);
        std::vector<TWatchedPtr<TDrawObject>> copies;
        for (int step = 1; step <= 2; ++step) {
            auto action = std::make_unique<TDOChangeAction>(rect);
            copies.emplace_back(action->Before());
            copies.emplace_back(action->After());
            rect->MoveBy(step, 0);
            TDOChangeAction::Commit(std::move(action), *ActionHistory);
        }
        ActionHistory->Undo();
        ActionHistory->Undo();
        EXPECT_EQ(rect->Rect(), (vcl::TRect{10, 10, 30, 30}));
        ActionHistory->Redo();
        ActionHistory->Redo();
        EXPECT_EQ(rect->Rect(), (vcl::TRect{13, 10, 33, 30}));

        if (ownerFirst) {
            // Destroying the owner takes the site and the rectangle with it, but not the copies.
            owner.reset();
            for (const auto& copy : copies)
                EXPECT_TRUE(copy);
            ActionHistory->Undo(); // its target is gone: nothing happens
            ActionHistory->Clear();
        } else {
            ActionHistory->Clear();
            EXPECT_EQ(rect->Rect(), (vcl::TRect{13, 10, 33, 30}));
            owner.reset();
        }
        for (const auto& copy : copies)
            EXPECT_FALSE(copy);
    }
}

// The step owns the object after the deletion, gives it up on undo and takes it again on redo.
// Undo also has to restore the place between top and bottom instead of putting the object on top.
TEST_F(DOActionTest, DeletionUndoPutsTheObjectBackInItsPlaceAndSelectsIt)
{
    TTestRect* bottom = AddRect({0, 0, 10, 10});
    TTestRect* middle = AddRect({5, 5, 15, 15});
    TTestRect* top = AddRect({8, 8, 20, 20});
    RecordDelete(middle);
    EXPECT_EQ(middle->Parent(), nullptr);
    EXPECT_EQ(Order(), (std::vector<TDrawObject*>{top, bottom}));
    auto* action = static_cast<TDODelAction*>(ActionHistory->GetItem(0));
    EXPECT_TRUE(action->OwnsObject());

    Site->SelectAll(false);
    ActionHistory->Undo();
    EXPECT_EQ(Order(), (std::vector<TDrawObject*>{top, middle, bottom}));
    EXPECT_TRUE(middle->Selected());
    EXPECT_FALSE(action->OwnsObject());

    ActionHistory->Redo();
    EXPECT_EQ(middle->Parent(), nullptr);
    EXPECT_TRUE(action->OwnsObject());
    const TWatchedPtr<TDrawObject> watch(middle);
    // The object is off the site at this point, so the step frees it.
    ActionHistory->Clear();
    EXPECT_FALSE(watch);
}

// An undone addition leaves the object without a parent but still with Site as its owner. The step
// now owns it as well, and frees it when a new step cuts off the redo tail.
TEST_F(DOActionTest, AdditionUndoTakesTheObjectOffAndTheRedoTailFreesIt)
{
    TTestRect* rect = AddRect({0, 0, 10, 10});
    RecordAdd(rect);
    ActionHistory->Undo();
    EXPECT_EQ(rect->Parent(), nullptr);
    EXPECT_EQ(rect->Owner(), Site);
    ActionHistory->Redo();
    EXPECT_EQ(rect->Parent(), Site);
    EXPECT_TRUE(rect->Selected());

    ActionHistory->Undo();
    const TWatchedPtr<TDrawObject> watch(rect);
    RecordMove(AddRect({50, 50, 60, 60}), 1, 1); // drops the undone addition
    EXPECT_FALSE(watch);
    EXPECT_EQ(ActionHistory->Count(), 1);
}

// The move, the deletion and eight more moves fill the 10 places. The next move pushes out the
// victim's move, and the one after that the deletion, which still owns the victim and frees it.
// Ten moves of the other object remain.
TEST_F(DOActionTest, DeletionTrimmedOutOfTheHistoryFreesItsObjectOnce)
{
    TTestRect* victim = AddRect({0, 0, 10, 10});
    TTestRect* other = AddRect({20, 20, 30, 30});
    RecordMove(victim, 2, 2);
    RecordDelete(victim);
    const TWatchedPtr<TDrawObject> watch(victim);
    for (int i = 0; i < 8; ++i)
        RecordMove(other, 1, 0);
    EXPECT_TRUE(watch);
    EXPECT_EQ(ActionHistory->Count(), 10);
    RecordMove(other, 1, 0); // the move of the victim goes
    EXPECT_TRUE(watch);
    RecordMove(other, 1, 0); // the deletion goes and frees the victim
    EXPECT_FALSE(watch);
    EXPECT_EQ(ActionHistory->Count(), 10);
    while (ActionHistory->CanUndo())
        ActionHistory->Undo();
    EXPECT_EQ(other->Rect(), (vcl::TRect{20, 20, 30, 30}));
}

// The opposite of a trimmed deletion: the object is on the site when its addition falls out of the
// history, so the step does not own it and must leave it. The ten moves bring its left edge to 10.
TEST_F(DOActionTest, AdditionTrimmedOutOfTheHistoryLeavesItsObjectOnTheSite)
{
    TTestRect* added = AddRect({0, 0, 10, 10});
    RecordAdd(added);
    const TWatchedPtr<TDrawObject> watch(added);
    for (int i = 0; i < 10; ++i)
        RecordMove(added, 1, 0);
    EXPECT_EQ(ActionHistory->Count(), 10);
    EXPECT_TRUE(watch);
    EXPECT_EQ(added->Parent(), Site);
    EXPECT_EQ(added->Rect(), (vcl::TRect{10, 0, 20, 10}));
}

TEST_F(DOActionTest, DeletionRecordedWhileRecordingIsOffLeavesTheObjectToItsOwner)
{
    TTestRect* rect = AddRect({0, 0, 10, 10});
    ActionHistory->SetEnabled(false);
    const TWatchedPtr<TDrawObject> watch(rect);
    RecordDelete(rect); // the step is freed at once, before the object leaves the site
    EXPECT_TRUE(watch);
    EXPECT_EQ(ActionHistory->Count(), 0);
    EXPECT_EQ(rect->Owner(), Site);
}

// From top to bottom the order starts as c, b, a, becomes a, c, b by the layer step, and is just a
// once c and b are gone. Undoing the deletion gives a, c and undoing the layer step c, a, with the
// destroyed b skipped.
TEST_F(DOActionTest, StepsForgetObjectsAndSitesFreedBehindTheirBacks)
{
    TTestRect* a = AddRect({0, 0, 10, 10});
    TTestRect* b = AddRect({5, 5, 15, 15});
    TTestRect* c = AddRect({8, 8, 20, 20});
    auto layer = std::make_unique<TDOLayerAction>(Site);
    a->BringToFrontInLayer();
    TDOLayerAction::Commit(std::move(layer), *ActionHistory);
    RecordDelete(c);
    delete b; // its owner frees it; both steps listed it
    ActionHistory->Undo();
    ActionHistory->Undo();
    EXPECT_EQ(Order(), (std::vector<TDrawObject*>{c, a}));

    ActionHistory->Redo();
    ActionHistory->Redo();
    // The site still owns c as a component, so c goes with it. The steps must notice this, or the
    // undos and the Clear would use or free it a second time.
    delete Site; // frees the deleted object the last step owns, too
    // Keeps the fixture from using a dangling pointer.
    Site = nullptr;
    ActionHistory->Undo();
    ActionHistory->Undo();
    ActionHistory->Clear();
}

TEST_F(DOActionTest, LayerActionRestoresTheZOrderAndTheSelection)
{
    TTestRect* a = AddRect({0, 0, 10, 10});
    TTestRect* b = AddRect({5, 5, 15, 15});
    TTestRect* c = AddRect({8, 8, 20, 20});
    // The rectangle in layer group -100 stays at the bottom throughout, as bringing "a" to the
    // front moves it only within its own layer.
    TTestRect* back = AddRect({0, 0, 200, 150}, vcl::clWhite, -100);
    back->SendToBackInLayer();
    a->SetSelected(true);
    const std::vector<TDrawObject*> before = Order();
    EXPECT_EQ(before, (std::vector<TDrawObject*>{c, b, a, back}));

    // Built before the move, because it has to take down the old order and selection.
    auto layer = std::make_unique<TDOLayerAction>(Site);
    a->BringToFrontInLayer();
    layer->SetCaption(QStringLiteral("前面へ移動"));
    TDOLayerAction::Commit(std::move(layer), *ActionHistory);
    const std::vector<TDrawObject*> after = Order();
    EXPECT_EQ(after, (std::vector<TDrawObject*>{a, c, b, back}));

    Site->SelectAll(false);
    ActionHistory->Undo();
    EXPECT_EQ(Order(), before);
    EXPECT_TRUE(a->Selected());
    EXPECT_FALSE(b->Selected());
    ActionHistory->Redo();
    EXPECT_EQ(Order(), after);
}

TEST_F(DOActionTest, GroupOfMovesIsOneStepCaptionedByTheGroup)
{
    TTestRect* a = AddRect({0, 0, 10, 10});
    TTestRect* b = AddRect({20, 20, 30, 30});
    {
        TActionGroupScope group(*ActionHistory, QStringLiteral("移動"));
        RecordMove(a, 3, 0);
        RecordMove(b, 0, 3);
    }
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("移動"));
    ActionHistory->Undo();
    EXPECT_EQ(a->Rect(), (vcl::TRect{0, 0, 10, 10}));
    EXPECT_EQ(b->Rect(), (vcl::TRect{20, 20, 30, 30}));
    // Undo runs through both members, and the selection made by one must not clear that of the
    // other.
    EXPECT_TRUE(a->Selected() && b->Selected());
    ActionHistory->Redo();
    EXPECT_EQ(a->Rect(), (vcl::TRect{3, 0, 13, 10}));
    EXPECT_EQ(b->Rect(), (vcl::TRect{20, 23, 30, 33}));
}

TEST_F(DOActionTest, AddDelActionNeedsAnObjectOnASite)
{
    // Without a site there is no place for the step to remember, so the constructor raises.
    TTestRect loose(nullptr);
    EXPECT_THROW(TDOAddAction action(&loose), vcl::EInvalidOperation);
}

} // namespace
