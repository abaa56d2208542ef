/*
 * Runs an operation object's handlers over the objects of a draw site and checks what lands in the
 * undo history; a last test checks a catcher that turns site notifications into events. The
 * operation tests put rectangles on the fixture's Site, attach lambdas and call Execute, which
 * asks for the list first and then visits the objects. Where the history matters, Undo and Redo on
 * the shared ActionHistory show what the group recorded. The lambdas capture test locals by
 * reference, so they work only while the test body runs.
 */
#include "document/objects/TestDSAObjects.h"

#include "document/draw/UDSNotifyCatcher.h"
#include "document/draw/UDSOperation.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using DSOperationTest = DrawSiteCommandFixture;

TEST_F(DSOperationTest, ExecuteRunsTheHandlersInOneGroupThatUndoes)
{
    TTestRect* a = AddRect({10, 10, 20, 20});
    TTestRect* b = AddRect({30, 30, 40, 40});
    // Stays unselected, so the "2" logged below shows that the list takes selected objects only.
    AddRect({50, 50, 60, 60});
    Select({a, b});
    TDSOperation operation(nullptr);
    EXPECT_EQ(operation.History(), ActionHistory);
    operation.SetActionType(TDSOActionType::atChange);
    operation.SetActionString(QStringLiteral("色"));
    QStringList calls;
    operation.OnMakeList = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, &operation);
        calls << "list";
    };
    // Runs after the list is built and before the first object is visited, so the count is already
    // 2.
    operation.OnExecute = [&](vcl::TObject*) { calls << QString::number(operation.ObjectList().Count()); };
    operation.OnEachObject = [&](vcl::TObject*, TDrawObject* obj) {
        calls << (obj == a ? "a" : "b");
        static_cast<TTestRect*>(obj)->SetColor(vcl::clBlue);
    };
    operation.Execute(Site);
    // Bottom-most first.
    EXPECT_EQ(calls, (QStringList{"list", "2", "a", "b"}));
    // Two colour changes give one history entry, which is why a single Undo turns both rectangles
    // red again.
    EXPECT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("色"));
    ActionHistory->Undo();
    EXPECT_EQ(a->Color(), vcl::clRed);
    EXPECT_EQ(b->Color(), vcl::clRed);
}

TEST_F(DSOperationTest, NothingRunsWithoutHandlersOrWhenTheCountDoesNotFit)
{
    TTestRect* a = AddRect({10, 10, 20, 20});
    TTestRect* b = AddRect({30, 30, 40, 40});
    TDSOperation operation(nullptr);
    int made = 0;
    // A list handler alone does not make the operation run: made stays 0 until OnEachObject is set
    // as well.
    operation.OnMakeList = [&](vcl::TObject*) { ++made; };
    operation.Execute(Site);
    EXPECT_EQ(made, 0);

    int each = 0;
    operation.OnEachObject = [&](vcl::TObject*, TDrawObject*) { ++each; };
    // Nothing is selected yet, so the list is asked for (made is 1) but comes out empty (each
    // stays 0).
    operation.Execute(Site);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(each, 0);

    // Two selected objects are too many for a single-object operation. With SelectedOnly off the
    // count no longer blocks it, and both objects are visited although MultiSelect is still false.
    operation.SetMultiSelect(false);
    Select({a, b});
    EXPECT_FALSE(operation.CanExecute(Site));
    operation.SetSelectedOnly(false);
    EXPECT_TRUE(operation.CanExecute(Site));
    operation.Execute(Site);
    EXPECT_EQ(each, 2);
}

TEST_F(DSOperationTest, DeletionsAndAdditionsAreRecordedAndAFailureClosesTheGroup)
{
    TTestRect* a = AddRect({10, 10, 20, 20});
    TTestRect* b = AddRect({30, 30, 40, 40});
    Select({a, b});
    TDSOperation operation(nullptr);
    operation.SetActionType(TDSOActionType::atDelete);
    operation.SetActionString(QStringLiteral("削除"));
    operation.OnEachObject = [&](vcl::TObject*, TDrawObject* obj) {
        obj->NotifyChange();
        // Clearing the parent takes the object off the site, so Order() is empty until the undo
        // brings both back.
        obj->SetParent(nullptr);
    };
    operation.Execute(Site);
    EXPECT_EQ(Order().size(), 0u);
    ActionHistory->Undo();
    EXPECT_EQ(Order().size(), 2u);

    // Each object the handler puts on the site is recorded as an addition.
    Site->SelectAll(false);
    // Uses a again after the undo, which holds only because undo puts back the same object, not a
    // copy.
    Select({a});
    operation.SetActionType(TDSOActionType::atAdd);
    operation.SetActionString(QStringLiteral("複製"));
    std::vector<TDrawObject*> added;
    operation.OnEachObject = [&](vcl::TObject*, TDrawObject* obj) {
        auto* copy = new TTestRect(Site);
        copy->SetRect(static_cast<TTestRect*>(obj)->Rect());
        Site->AddObject(copy);
        added.push_back(copy);
        // Swaps the visited object for its copy while the list is being walked. The list keeps one
        // entry, and the size check on added shows that the copy is not visited in turn.
        operation.ObjectList().Delete(0);
        operation.ObjectList().Add(copy);
    };
    operation.Execute(Site);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(Order().size(), 3u);
    ActionHistory->Undo();
    EXPECT_EQ(Order().size(), 2u);
    ActionHistory->Redo();
    EXPECT_EQ(Order().size(), 3u);

    // A failure passes on; the group closes with what was recorded before it.
    Site->SelectAll(false);
    Select({a, b});
    operation.SetActionType(TDSOActionType::atChange);
    operation.SetActionString(QStringLiteral("色"));
    std::vector<TTestRect*> changed;
    operation.OnEachObject = [&](vcl::TObject*, TDrawObject* obj) {
        // Noted before the throw, so changed holds both objects in the order they were visited.
        changed.push_back(static_cast<TTestRect*>(obj));
        changed.back()->SetColor(vcl::clBlue);
        if (changed.size() == 2)
            throw vcl::EInvalidOperation(QStringLiteral("failed"));
    };
    EXPECT_THROW(operation.Execute(Site), vcl::EInvalidOperation);
    ASSERT_EQ(changed.size(), 2u);
    // Level 0 shows that the group was closed although the exception left Execute early.
    EXPECT_EQ(ActionHistory->GroupLevel(), 0);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("色"));
    ActionHistory->Undo();
    // Only the first change had been recorded when the second call threw: undo turns the first
    // object red, while the second keeps its blue.
    EXPECT_EQ(changed[0]->Color(), vcl::clRed);
    EXPECT_EQ(changed[1]->Color(), vcl::clBlue);
}

TEST_F(DSOperationTest, TheNotifyCatcherFiresOncePerIdleTimeOrAtOnce)
{
    TTestRect* a = AddRect({10, 10, 20, 20});
    TTestRect* b = AddRect({30, 30, 40, 40});
    TTestRect* c = AddRect({50, 50, 60, 60});
    TDSNotifyCatcher catcher(nullptr);
    QStringList events;
    catcher.OnSelectChanged = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, &catcher);
        events << "select";
    };
    catcher.OnMovableChanged = [&](vcl::TObject*) { events << "movable"; };
    catcher.OnDrawSiteAttached = [&](vcl::TObject*) { events << "attached"; };
    catcher.OnDrawSiteDetached = [&](vcl::TObject*) { events << "detached"; };
    catcher.SetDrawSite(Site);
    // Attaching is reported at once, even though selection and movable changes wait for idle time.
    EXPECT_EQ(events, QStringList{"attached"});

    events.clear();
    Select({a, b, c});
    a->SetMovable(false);
    EXPECT_TRUE(events.isEmpty());
    // Three selections and one movable change are pending; once events run, they come out as one
    // event of each kind.
    RunEventsFor(50);
    EXPECT_EQ(events, (QStringList{"select", "movable"}));

    events.clear();
    catcher.SetWaitIdle(false);
    Site->SelectAll(false);
    // Without the wait nothing is merged: three objects lose their selection, so three events
    // arrive inside the call.
    EXPECT_EQ(events, (QStringList{"select", "select", "select"}));

    events.clear();
    delete Site;
    // The test has freed the site itself, so the fixture's pointer must not keep pointing at it.
    Site = nullptr;
    EXPECT_EQ(events, QStringList{"detached"});
    EXPECT_EQ(catcher.DrawSite(), nullptr);
}

} // namespace
