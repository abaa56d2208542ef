/*
 * Runs actions through their handler chain and checks how their values and clicks travel between
 * an action and what it is linked to. Most tests build an action, attach it to a list or link it
 * to a menu item or control, change a property, and read the result from the other side. The
 * fixture's application object takes part in that chain, standing between the action list and the
 * action itself. Links are tested from both ends, because either the action or its client may be
 * freed first. The last test needs no application and checks how stored shortcut numbers turn into
 * key sequences.
 */
#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"

#include <QAction>

#include <memory>

using namespace vcl;

namespace {

using ActnListTest = ApplicationFixture;

TEST_F(ActnListTest, ExecutingAsksTheListThenTheApplicationThenTheAction)
{
    // The list frees the actions that are in it, so the action created with a null owner below
    // needs no delete.
    TActionList list(nullptr);
    auto* action = new TCustomAction(nullptr);
    action->SetActionList(&list);
    QStringList calls;
    bool listHandles = false;
    bool applicationHandles = false;
    list.OnExecute = [&](TBasicAction* a, bool& handled) {
        EXPECT_EQ(a, action);
        calls << "list";
        handled = listHandles;
    };
    FApplication->OnActionExecute = [&](TBasicAction*, bool& handled) {
        calls << "application";
        handled = applicationHandles;
    };
    action->OnExecute = [&](TObject* sender) {
        EXPECT_EQ(sender, action);
        calls << "action";
    };
    action->OnUpdate = [&](TObject*) { calls << "update"; };

    // A row holds the answers of the list and the application and the calls that must follow. In
    // the second row the list answers false and the application true, so the action's own handler
    // is never reached. Execute returns true in each row, since somebody handled it every time.
    const struct {
        bool List, Application;
        QStringList Calls;
    } cases[] = {
        {true, false, {"update", "list"}},
        {false, true, {"update", "list", "application"}},
        {false, false, {"update", "list", "application", "action"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        listHandles = c.List;
        applicationHandles = c.Application;
        EXPECT_TRUE(action->Execute());
        EXPECT_EQ(calls, c.Calls);
    }

    // The update before executing may disable the action, which then does nothing.
    action->OnUpdate = [&](TObject*) { action->SetEnabled(false); };
    // Both flags are still false from the last row, so an enabled action would pass through list
    // and application. The empty log shows that Execute gave up right after the update, before
    // asking either of them.
    calls.clear();
    EXPECT_FALSE(action->Execute());
    EXPECT_TRUE(calls.isEmpty());
    // The handler refers to locals of this test, and the fixture's application outlives them, so
    // it is detached before they go out of scope.
    FApplication->OnActionExecute = nullptr;
}

TEST_F(ActnListTest, TheListKeepsItsActionsAndFreesThem)
{
    auto list = std::make_unique<TActionList>(nullptr);
    int changes = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    auto* first = new TCustomAction(nullptr);
    auto* second = new TCustomAction(nullptr);
    first->SetActionList(list.get());
    second->SetActionList(list.get());
    EXPECT_EQ(list->ActionCount(), 2);
    EXPECT_EQ(second->Index(), 1);
    // Joining the list fires OnChange once per action, which gives two for the two calls above.
    EXPECT_EQ(changes, 2);

    // An action freed on its own must take itself out of the list, or the list would free it a
    // second time. The remaining action moves up from index 1 to 0.
    delete first;
    EXPECT_EQ(list->ActionCount(), 1);
    EXPECT_EQ(second->Index(), 0);

    // The action is freed with its list (ASan sees a leak or a double free otherwise).
    list.reset();
}

TEST_F(ActnListTest, CheckingAnActionOfAGroupUnchecksTheOthers)
{
    TActionList list(nullptr);
    TCustomAction* actions[3];
    for (auto*& action : actions) {
        action = new TCustomAction(nullptr);
        action->SetActionList(&list);
    }
    actions[0]->SetGroupIndex(1);
    actions[1]->SetGroupIndex(1);
    actions[0]->SetChecked(true);
    actions[2]->SetChecked(true);   // group 0 is no group

    // The first two actions share group 1, so checking the second clears the first. The third
    // keeps its check because group 0 ties it to nothing.
    actions[1]->SetChecked(true);
    EXPECT_FALSE(actions[0]->Checked());
    EXPECT_TRUE(actions[1]->Checked());
    EXPECT_TRUE(actions[2]->Checked());
}

TEST_F(ActnListTest, ALinkedMenuItemShowsTheActionAndExecutesIt)
{
    TMenuItem item(nullptr);
    // A caption set beforehand shows that linking replaces what the item had.
    item.SetCaption("古い");
    auto action = std::make_unique<TCustomAction>(nullptr);
    action->SetCaption("コピー(&C)");
    action->SetShortCut(scCtrl | 'C');
    action->SetHint("コピーします");
    action->SetImageIndex(11);
    action->SetEnabled(false);
    int executed = 0;
    action->OnExecute = [&](TObject*) { ++executed; };

    // Linking copies the action's present values at once. The changes further down then show that
    // later setters are passed on as well.
    SetMenuItemAction(&item, action.get());
    EXPECT_EQ(MenuItemAction(&item), action.get());
    EXPECT_EQ(item.Caption(), QStringLiteral("コピー(&C)"));
    EXPECT_EQ(item.ShortCut(), scCtrl | 'C');
    EXPECT_EQ(item.MenuAction()->statusTip(), QStringLiteral("コピーします"));
    EXPECT_EQ(item.ImageIndex(), 11);
    EXPECT_FALSE(item.Enabled());

    action->SetImageIndex(12);
    EXPECT_EQ(item.ImageIndex(), 12);
    // The item was linked while disabled. It has to be enabled again here, because a disabled
    // QAction ignores the trigger that follows.
    action->SetEnabled(true);
    action->SetChecked(true);
    action->SetVisible(false);
    EXPECT_TRUE(item.Enabled());
    EXPECT_TRUE(item.Checked());
    EXPECT_FALSE(item.Visible());

    // The item is hidden at this point, yet triggering its QAction still leads to the action's
    // OnExecute.
    item.MenuAction()->trigger();
    EXPECT_EQ(executed, 1);

    // The action goes: the item stays, unlinked, and its click does nothing.
    action.reset();
    EXPECT_EQ(MenuItemAction(&item), nullptr);
    item.MenuAction()->trigger();
    EXPECT_EQ(executed, 1);
}

TEST_F(ActnListTest, AMenuItemLetsGoOfItsActionWhenFreedOrUnlinked)
{
    TCustomAction action(nullptr);
    auto item = std::make_unique<TMenuItem>(nullptr);
    SetMenuItemAction(item.get(), &action);
    EXPECT_EQ(action.ClientCount(), 1);
    // The freed item must remove its link from the action, which would otherwise pass later
    // changes to an object that is gone.
    item.reset();
    EXPECT_EQ(action.ClientCount(), 0);

    TMenuItem other(nullptr);
    SetMenuItemAction(&other, &action);
    // Linking to null is how an item is unlinked; it drops the client entry just as freeing the
    // item does.
    SetMenuItemAction(&other, nullptr);
    EXPECT_EQ(action.ClientCount(), 0);
    EXPECT_EQ(MenuItemAction(&other), nullptr);
}

TEST_F(ActnListTest, ALinkedControlFollowsItsActionAndWhileLoadingKeepsItsOwnValues)
{
    TCustomControl host(nullptr);
    host.resize(50, 50);
    auto* control = new TControl(&host);
    control->SetParent(&host);
    // The bounds cover 0 to 20 in both directions, so the click sent later at (5, 5) lands on this
    // control.
    control->SetBounds(0, 0, 20, 20);
    control->SetHint("自分のヒント");
    TCustomAction action(nullptr);
    action.SetHint("アクションのヒント");
    action.SetEnabled(false);
    int executed = 0;
    action.OnExecute = [&](TObject*) { ++executed; };

    // An action being loaded from a form's stream leaves values the control has set.
    action.Loading();
    // The hint is kept because the control has set one. Enabled has not been touched on the
    // control, so the action's false is taken over even while loading.
    SetControlAction(control, &action);
    EXPECT_EQ(ControlAction(control), &action);
    EXPECT_EQ(control->Hint(), QStringLiteral("自分のヒント"));
    EXPECT_FALSE(control->Enabled());
    action.Loaded();

    // Linking the same action again after Loaded copies its values without that restraint, and now
    // the control's own hint is overwritten.
    SetControlAction(control, &action);
    EXPECT_EQ(control->Hint(), QStringLiteral("アクションのヒント"));
    action.SetEnabled(true);
    action.SetVisible(false);
    EXPECT_TRUE(control->Enabled());
    EXPECT_FALSE(control->Visible());
    // The control has to be visible and enabled again before the click, or the host would have
    // nothing there to pass it to.
    action.SetVisible(true);
    // The click goes to the host widget, which finds the control at that position and lets it run
    // the linked action.
    SendClick(&host, QPoint(5, 5));
    EXPECT_EQ(executed, 1);

    SetControlAction(control, nullptr);
    EXPECT_EQ(ControlAction(control), nullptr);
    EXPECT_EQ(action.ClientCount(), 0);
}

TEST_F(ActnListTest, ALinkedWidgetControlShowsItsActionsHintAndStatesUntilTheActionGoes)
{
    QWidget parent;
    auto* control = new TCustomControl(nullptr);
    control->setParent(&parent);
    control->resize(20, 20);
    control->SetName("Button1");
    auto action = std::make_unique<TCustomAction>(nullptr);
    action->SetCaption("保存");
    action->SetHint("保存します");
    action->SetEnabled(false);
    int executed = 0;
    action->OnExecute = [&](TObject*) { ++executed; };

    // Without a caption of its own the control takes none; the rest it shows.
    SetWidgetControlAction(control, action.get());
    EXPECT_EQ(WidgetControlAction(control), action.get());
    EXPECT_EQ(control->toolTip(), QStringLiteral("保存します"));
    EXPECT_FALSE(control->Enabled());
    action->SetVisible(false);
    EXPECT_FALSE(control->Visible());
    // Both states are restored before the click below, since Qt gives no mouse input to a disabled
    // widget.
    action->SetVisible(true);
    action->SetEnabled(true);
    EXPECT_TRUE(control->Enabled());
    parent.show();
    SendClick(control, QPoint(5, 5));
    EXPECT_EQ(executed, 1);

    // Freeing the action first must clear the control's link. The click that follows has no result
    // to compare; it must simply not reach the freed action.
    action.reset();
    EXPECT_EQ(WidgetControlAction(control), nullptr);
    SendClick(control, QPoint(5, 5));
    // A Qt child that is deleted by hand leaves its parent's child list, so the parent does not
    // delete it again.
    delete control;
}

TEST_F(ActnListTest, ALinkedBitButtonFollowsItsActionInADisabledParent)
{
    QWidget parent;
    auto* button = new TBitBtn(nullptr);
    button->setParent(&parent);
    button->SetCaption("▼");
    TCustomAction action(nullptr);
    action.SetCaption("履歴");
    action.SetHint("履歴を表示します");
    int executed = 0;
    action.OnExecute = [&](TObject*) { ++executed; };

    SetBitBtnAction(button, &action);
    EXPECT_EQ(BitBtnAction(button), &action);
    EXPECT_EQ(button->Caption(), QStringLiteral("履歴"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("履歴を表示します"));
    // Its own state follows the action also while the parent disables it.
    parent.setEnabled(false);
    // With the parent disabled, isEnabled() is false whatever the button's own state is. A link
    // that relied on that answer would see nothing to change, and the button would come back
    // enabled together with its parent.
    action.SetEnabled(false);
    parent.setEnabled(true);
    EXPECT_FALSE(button->isEnabled());
    action.SetVisible(false);
    // The parent has not been shown yet, so isVisible() would be false in any case. isHidden()
    // reports the button's own state.
    EXPECT_TRUE(button->isHidden());
    action.SetVisible(true);
    action.SetEnabled(true);
    parent.show();
    SendClick(button, QPoint(5, 5));
    EXPECT_EQ(executed, 1);

    delete button;
    EXPECT_EQ(action.ClientCount(), 0);
}

TEST_F(ActnListTest, ALinkedSpeedButtonIsDownWhileItsActionIsChecked)
{
    QWidget parent;
    auto* button = new TSpeedButton(nullptr);
    button->setParent(&parent);
    button->SetAllowAllUp(true);   // else a down button of a group does not go up
    TCustomAction action(nullptr);
    action.SetCaption("太字");
    action.SetGroupIndex(3);
    action.SetChecked(true);
    int executed = 0;
    action.OnExecute = [&](TObject*) { ++executed; };

    // Group and checked state are carried over together with the caption, so the button is down
    // from the moment it is linked.
    SetSpeedButtonAction(button, &action);
    EXPECT_EQ(SpeedButtonAction(button), &action);
    EXPECT_EQ(button->Caption(), QStringLiteral("太字"));
    EXPECT_EQ(button->GroupIndex(), 3);
    EXPECT_TRUE(button->Down());

    // Unchecking has to release the button although it belongs to group 3 and no other button of
    // the group goes down in its place.
    action.SetChecked(false);
    action.SetEnabled(false);
    action.SetVisible(false);
    EXPECT_FALSE(button->Down());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isHidden());
    action.SetEnabled(true);
    action.SetVisible(true);
    parent.show();
    SendClick(button, QPoint(5, 5));
    EXPECT_EQ(executed, 1);

    // The button goes first: the action lets go of its link.
    delete button;
    EXPECT_EQ(action.ClientCount(), 0);
}

} // namespace

namespace {

// An action that works on one control and notes what it was asked to do there.
class TTargetAction : public TCustomAction {
public:
    TTargetAction(TComponent* owner, TObject* handled) : TCustomAction(owner), FHandled(handled) {}

    // Compares identity alone, so the action accepts the one object given to the constructor and
    // refuses any other.
    bool HandlesTarget(TObject* target) override { return target == FHandled; }
    void ExecuteTarget(TObject* target) override { Calls.push_back({"execute", target}); }
    void UpdateTarget(TObject* target) override { Calls.push_back({"update", target}); }

    // Keeps the calls in order with their target, so that a test can check both the sequence and
    // the object that was reached.
    std::vector<std::pair<QString, TObject*>> Calls;

private:
    // Not owned, and used for comparison only.
    TObject* FHandled;
};

// Takes its place in the Qt widget tree through setParent while having no component owner, so a
// test can keep it on the stack inside a window.
class THostControl : public TCustomControl {
public:
    explicit THostControl(QWidget* parent) : TCustomControl(nullptr) { setParent(parent); }
};

TEST_F(ActnListTest, AnActionUnhandledByEventsGoesToTheFocusedControlOrAParentOfIt)
{
    QWidget window;
    window.resize(100, 100);
    THostControl host(&window);
    host.setGeometry(0, 0, 100, 100);
    // A plain QWidget is no TObject and so cannot be a target itself. The search has to start at
    // this focused widget and climb to the host.
    QWidget inner(&host);
    inner.setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    inner.setFocus();
    // Focus depends on the window becoming active, which arrives through the event queue. The
    // assertion below stops the test if that did not happen, as later results would mean nothing.
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &inner);

    TActionList list(nullptr);
    auto* action = new TTargetAction(nullptr, &host);
    action->SetActionList(&list);
    using TCalls = std::vector<std::pair<QString, TObject*>>;
    // Neither the list nor the application has a handler here, so the action is offered to the
    // controls. Execute updates first, which is why the host sees update before execute.
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(action->Calls, (TCalls{{"update", &host}, {"execute", &host}}));

    // An event that handles the action keeps it from the controls.
    action->Calls.clear();
    list.OnUpdate = [](TBasicAction*, bool& handled) { handled = true; };
    EXPECT_TRUE(action->Update());
    EXPECT_TRUE(action->Calls.empty());

    // Offered to a given target, the action takes only the one it handles.
    TActionList other(nullptr);
    // ExecuteOn skips the chain and the preceding update: the log afterwards holds a single
    // execute for the host and nothing for the two refused targets.
    EXPECT_FALSE(action->ExecuteOn(&other));
    EXPECT_FALSE(action->ExecuteOn(nullptr));
    EXPECT_TRUE(action->ExecuteOn(&host));
    EXPECT_EQ(action->Calls, (TCalls{{"execute", &host}}));

    // Without a target that it handles, nothing takes it.
    inner.clearFocus();
    // The list's handler is removed as well, because it would answer true for the update and hide
    // that no target was found.
    list.OnUpdate = nullptr;
    action->Calls.clear();
    EXPECT_FALSE(action->Update());
    EXPECT_TRUE(action->Calls.empty());
}

TEST_F(ActnListTest, EveryActionListUpdatesItsActionsWhenTheApplicationGoesIdle)
{
    auto first = std::make_unique<TActionList>(nullptr);
    TActionList second(nullptr);
    int updates[2] = {0, 0};
    int index = 0;
    for (TActionList* list : {first.get(), &second}) {
        auto* action = new TCustomAction(nullptr);
        action->SetActionList(list);
        // The index is captured by value so that each handler keeps its own slot, 0 or 1, while
        // the counters are shared by reference.
        action->OnUpdate = [&updates, index](TObject*) { ++updates[index]; };
        ++index;
    }
    EXPECT_EQ(updates[0], 0);
    RunEventsFor(60);
    EXPECT_GE(updates[0], 1);
    // Equal counts show that both lists are updated in the same idle round, not one list per
    // round.
    EXPECT_EQ(updates[1], updates[0]);

    // An action list freed in between is left out.
    first.reset();
    updates[0] = updates[1] = 0;
    RunEventsFor(60);
    EXPECT_EQ(updates[0], 0);
    EXPECT_GE(updates[1], 1);
}

TEST_F(ActnListTest, AnActionThatNothingWouldExecuteDisablesItselfOnItsUpdate)
{
    TActionList list(nullptr);
    // Rows give which handlers are assigned, whether the list claims the update, the state before,
    // and the state expected after. In the fifth row OnExecute is assigned, but OnUpdate runs and
    // sets Enabled to not true, so the action ends up disabled.
    const struct {
        bool Execute, OwnUpdate, ListUpdate, StartEnabled;
        bool Enabled;
    } cases[] = {
        {false, false, false, true, false}, // no handler: disabled
        {true, false, false, true, true},   // OnExecute keeps it enabled
        {true, false, false, false, false}, // ... but does not enable a disabled action
        {false, true, false, true, true},   // its own OnUpdate decides
        {true, true, false, true, false},
        {false, false, true, true, true},   // the list handled the update
    };
    for (const auto& c : cases) {
        auto* action = new TAction(nullptr);
        action->SetActionList(&list);
        action->SetEnabled(c.StartEnabled);
        int ownUpdates = 0;
        if (c.Execute)
            action->OnExecute = [](TObject*) {};
        if (c.OwnUpdate)
            action->OnUpdate = [&, action](TObject*) {
                ++ownUpdates;
                action->SetEnabled(!c.Execute);
            };
        // Assigned anew in each pass because the handler refers to the current row.
        list.OnUpdate = [&](TBasicAction*, bool& handled) { handled = c.ListUpdate; };
        // The result tells whether some handler took the update. Disabling itself for lack of
        // OnExecute does not count: the first row returns false.
        EXPECT_EQ(action->Update(), c.OwnUpdate || c.ListUpdate);
        EXPECT_EQ(action->Enabled(), c.Enabled) << (&c - cases);
        // The list's Handled keeps the action's own update from running.
        EXPECT_EQ(ownUpdates, c.OwnUpdate && !c.ListUpdate ? 1 : 0);
        // Leaves the shared list empty for the next row.
        delete action;
    }

    // A custom action keeps its state; so does a TAction that a list executes, but it
    // is disabled before it gets there.
    TCustomAction custom(nullptr);
    custom.Update();
    EXPECT_TRUE(custom.Enabled());
    TAction action(nullptr);
    // This action is on the stack and declared after the list, so it is destroyed first and leaves
    // the list before the list frees what it still holds.
    action.SetActionList(&list);
    list.OnUpdate = nullptr;
    int listExecutes = 0;
    list.OnExecute = [&](TBasicAction*, bool& handled) { handled = true, ++listExecutes; };
    // Execute updates first, and with no OnExecute that update disables the action. The list's
    // OnExecute, which would have handled it, is therefore not asked.
    EXPECT_FALSE(action.Execute());
    EXPECT_EQ(listExecutes, 0);
    EXPECT_FALSE(action.Enabled());
}

TEST_F(ActnListTest, TheActionOfFormsIsRegisteredWithItsPublishedValues)
{
    // The lookup by name must yield the very same class info object, so addresses are compared.
    EXPECT_EQ(GetClass(u"TAction"), &TAction::StaticClassInfo());
    EXPECT_EQ(GetClass(u"TActionList"), &TActionList::StaticClassInfo());
    QStringList names;
    for (const TPropInfo* p : TAction::StaticClassInfo().Properties())
        names << p->Name;
    // The comparison covers the order too: a property that is added, dropped or moved makes this
    // fail.
    EXPECT_EQ(names, (QStringList{"Name", "Tag", "Category", "Caption", "Checked", "Enabled", "GroupIndex",
                                  "HelpContext", "Hint", "ImageIndex", "ShortCut", "Visible", "OnExecute",
                                  "OnUpdate"}));
}

TEST(ShortCut, TheStoredShortCutsOfTheEditingCommandsAreTheirKeySequences)
{
    // A stored value is a key code plus modifier bits. 16454 is 16384 + 70, with 70 being the code
    // of F and 16384 standing for Ctrl; 24666 is 16384 + 8192 + 90, where 8192 adds Shift to
    // Ctrl+Z.
    const struct {
        TShortCut Stored;
        QKeySequence Keys;
    } cases[] = {
        {16454, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {16450, QKeySequence(Qt::CTRL | Qt::Key_B)},
        {16451, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {16472, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {46, QKeySequence(Qt::Key_Delete)},
        {16470, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {16449, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {16474, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {24666, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)},
        {scAlt | 0x70, QKeySequence(Qt::ALT | Qt::Key_F1)},
        {scNone, QKeySequence()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortCutToKeySequence(c.Stored), c.Keys) << c.Stored;
}

} // namespace
