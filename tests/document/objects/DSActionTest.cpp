/*
 * Exercises the drawing-site commands against a live site, its undo history, the clipboard and an
 * edit box. The fixture creates the standard command set on top of the inherited site, and the
 * tests then add objects, select them and drive a command in two steps: UpdateOn, which decides
 * whether it is enabled, and ExecuteOn, which carries it out. Results are read back from the
 * objects, from their stacking order (front-most first) and from the history's count and captions.
 * A few tests use a bare TDrawSiteAction instead, to check the filtering, selection and handler
 * rules without a particular command's own behaviour. Selection, history and clipboard carry over
 * from step to step within a test, so the order of its statements matters.
 */
#include "document/objects/TestDSAObjects.h"

#include "document/draw/UDOAction.h"
#include "document/draw/UDSAStandardSet.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Edit.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A picture class that reads Qt's images from the clipboard, for these tests alone.
class TClipTestBitmap : public vcl::TBitmap {
    // A class info of its own lets the paste test register and later unregister exactly this
    // class, without touching a registration of the plain bitmap class.
    VCL_CLASS(TClipTestBitmap, vcl::TBitmap)

    using vcl::TBitmap::TBitmap;
};

VCL_DEFINE_CLASS(TClipTestBitmap, "TClipTestBitmap")

class DSActionTest : public DrawSiteCommandFixture {
protected:
    // The base set-up has to run first, because it prepares the site and history that the commands
    // are tried on. The set is created anew for each test, so a caption or action string changed
    // by one test does not reach the next.
    void SetUp() override
    {
        DrawSiteCommandFixture::SetUp();
        Set = CreateStandardDSASet(&Owner, &List);
    }

    // Whether the command is enabled for the target (the site) now.
    bool EnabledOn(TDrawSiteActionBase* action, vcl::TObject* target = nullptr)
    {
        // The two answers differ: UpdateOn returns whether the command takes this kind of target
        // at all, Enabled whether it can run on it now. The helper expects the first to be true,
        // so a target that the command refuses must be tested with UpdateOn directly, as the edit
        // box test does for BringToFront. A null target stands for the site.
        EXPECT_TRUE(action->UpdateOn(target ? target : Site));
        return action->Enabled();
    }

    // Owner and List are declared before Set because SetUp passes their addresses to the factory.
    // Members are destroyed in reverse order, so List goes before Owner.
    vcl::TComponent Owner{nullptr};
    vcl::TActionList List{nullptr};
    TStandardDSASet Set{};
};

TEST_F(DSActionTest, TheStandardSetCarriesItsKeysInTheObjectCategory)
{
    // An empty key sequence in the table means that the command must have no shortcut, which is
    // checked just as strictly as a given one.
    const struct {
        vcl::TCustomAction* Command;
        QKeySequence Keys;
    } cases[] = {
        {Set.BringToFront, QKeySequence(QStringLiteral("Ctrl+F"))},
        {Set.SendToBack, QKeySequence(QStringLiteral("Ctrl+B"))},
        {Set.Copy, QKeySequence(QStringLiteral("Ctrl+C"))},
        {Set.Cut, QKeySequence(QStringLiteral("Ctrl+X"))},
        {Set.Clear, QKeySequence(QStringLiteral("Del"))},
        {Set.Paste, QKeySequence(QStringLiteral("Ctrl+V"))},
        {Set.SelectAll, QKeySequence(QStringLiteral("Ctrl+A"))},
        {Set.Undo, QKeySequence(QStringLiteral("Ctrl+Z"))},
        {Set.Redo, QKeySequence(QStringLiteral("Shift+Ctrl+Z"))},
        {Set.Lock, QKeySequence()},
        {Set.TurnLeft90, QKeySequence()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command->Caption().toStdString());
        EXPECT_EQ(vcl::ShortCutToKeySequence(c.Command->ShortCut()), c.Keys);
        EXPECT_EQ(c.Command->Category(), QStringLiteral("オブジェクト"));
        EXPECT_EQ(c.Command->ActionList(), &List);
    }
    // The table samples only eleven commands. This count pins the size of the whole list, so
    // adding a command to the standard set or removing one means changing it here.
    EXPECT_EQ(List.ActionCount(), 19);
    // A left turn is stored as a positive offset, 270 rather than -90, so both directions are
    // carried out by the same addition.
    EXPECT_EQ(Set.TurnLeft90->OffsetAngle(), 270);
}

TEST_F(DSActionTest, AStreamKeepsTheValuesThatDifferFromTheDeclaredDefaults)
{
    // Reading a component back creates it from the class name in the stream, so the classes must
    // be registered before ReadComponent is called below.
    RegisterDrawSiteActionClasses();
    TDSASendToBack sendToBack(nullptr);
    sendToBack.SetActionString(QStringLiteral("最背面"));
    TDSAOffsetAngle turn(nullptr);
    // Written lists property names that must occur in the stream, Left those that must be absent
    // because their values equal the declared defaults.
    struct TCase {
        vcl::TComponent* Command;
        std::vector<const char*> Written, Left;
    };
    // Only ActionString is set by hand, on sendToBack. FromFront, ActionType and OffsetAngle are
    // written all the same, because the values the constructors give them differ from the declared
    // defaults. Making a declared default equal to the constructor's value would drop that
    // property from the stream and fail here.
    const TCase cases[] = {
        {&sendToBack, {"FromFront", "ActionType", "ActionString"}, {"MultiSelect", "SelectedOnly", "TargetClassOnly"}},
        {&turn, {"OffsetAngle", "ActionType"}, {"ActionString", "ClipboardFormat"}},
    };
    for (const TCase& c : cases) {
        vcl::TMemoryStream stream;
        vcl::WriteComponent(stream, *c.Command);
        // Property names stand in the binary stream as plain text, so a byte search is enough to
        // tell whether a property was written.
        const QByteArray bytes(stream.Memory(), static_cast<qsizetype>(stream.Size()));
        for (const char* name : c.Written)
            EXPECT_TRUE(bytes.contains(name)) << name;
        for (const char* name : c.Left)
            EXPECT_FALSE(bytes.contains(name)) << name;
    }

    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, sendToBack);
    // Writing leaves the position at the end of the stream; without the rewind there would be
    // nothing to read.
    stream.SetPosition(0);
    const std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(stream);
    auto* copy = dynamic_cast<TDSASendToBack*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ActionString(), QStringLiteral("最背面"));
    EXPECT_TRUE(copy->FromFront());
    EXPECT_EQ(copy->ActionType(), TDSAUndoType::atLayer);
}

TEST_F(DSActionTest, CommandsAreEnabledByWhatTheSiteHolds)
{
    // Arrange is a function because it must run inside the loop, after the objects of the previous
    // case are gone and the two standard labels exist. It acts on whatever the site holds at that
    // moment.
    struct TCase {
        const char* Name;
        std::function<TDrawSiteActionBase*()> Command;
        std::function<void()> Arrange;
        bool Enabled;
    };
    // The cases that change a setting share one rule: the command is enabled only if it would
    // change something. Lock is off when both labels are already fixed, PrintOn is off for a label
    // that prints, and VertText is off for a vertical label while HorzText is on for the same one.
    // An object without the setting, such as a plain rectangle for PrintOff or a turn, does not
    // enable the command either.
    const TCase cases[] = {
        {"front, nothing selected", [&] { return Set.BringToFront; }, [] {}, false},
        {"front, one selected", [&] { return Set.BringToFront; }, [&] { Select({AddRect({0, 0, 9, 9})}); }, true},
        {"select all, nothing selected", [&] { return Set.SelectAll; }, [] {}, true},
        {"select all, only unselectable",
         [&] { return Set.SelectAll; },
         [&] {
             // SelectAll looks for objects that can be selected, not for objects in general, so
             // two unselectable labels leave it disabled.
             for (TDrawObject* obj : Order())
                 obj->SetSelectable(false);
         },
         false},
        {"lock, all locked",
         [&] { return Set.Lock; },
         [&] {
             for (TDrawObject* obj : Order())
                 obj->SetMovable(false);
             // The fixed labels are still selected here, so the command is disabled because
             // nothing is left to lock and not because the selection is empty.
             Site->SelectAll(true);
         },
         false},
        {"lock, one movable", [&] { return Set.Lock; }, [&] { Select({AddRect({0, 0, 9, 9})}); }, true},
        {"unlock, all movable", [&] { return Set.Unlock; }, [&] { Site->SelectAll(true); }, false},
        {"properties, two labels", [&] { return Set.EditProperty; }, [&] { Site->SelectAll(true); }, false},
        {"properties, one label", [&] { return Set.EditProperty; }, [&] { Select({AddLabel({0, 0, 9, 9})}); }, true},
        {"print off, a plain object", [&] { return Set.PrintOff; }, [&] { Select({AddRect({0, 0, 9, 9})}); }, false},
        {"print off, a label", [&] { return Set.PrintOff; }, [&] { Select({AddLabel({0, 0, 9, 9})}); }, true},
        {"print on, a printing label", [&] { return Set.PrintOn; }, [&] { Select({AddLabel({0, 0, 9, 9})}); }, false},
        {"vertical, a vertical label",
         [&] { return Set.VertText; },
         [&] {
             TTurnLabel* label = AddLabel({0, 0, 9, 9});
             label->Vertical = true;
             Select({label});
         },
         false},
        {"horizontal, a vertical label",
         [&] { return Set.HorzText; },
         [&] {
             TTurnLabel* label = AddLabel({0, 0, 9, 9});
             label->Vertical = true;
             Select({label});
         },
         true},
        {"turn, an object that cannot turn", [&] { return Set.TurnRight90; }, [&] { Select({AddRect({0, 0, 9, 9})}); },
         false},
        {"copy, one selected", [&] { return Set.Copy; }, [&] { Select({AddRect({0, 0, 9, 9})}); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (TDrawObject* obj : Order())
            delete obj;
        // Each case starts with these two unselected labels. A case that calls SelectAll(true)
        // therefore works on exactly two objects, while one that selects a newly added object has
        // a selection of one.
        AddLabel({50, 50, 60, 60});
        AddLabel({70, 70, 80, 80});
        Site->SelectAll(false);
        c.Arrange();
        EXPECT_EQ(EnabledOn(c.Command()), c.Enabled);
    }
}

TEST_F(DSActionTest, CommandsChangeTheSelectionInOneUndoGroupThatUndoesAndRedoes)
{
    // Group is set as the command's action string and expected back as the undo caption. Done must
    // hold for both labels after the command, so it is written as a conjunction.
    struct TCase {
        const char* Name;
        std::function<TDrawSiteActionBase*()> Command;
        QString Group;
        std::function<bool(TTurnLabel*, TTurnLabel*)> Done; // the two selected labels
    };
    const TCase cases[] = {
        {"lock", [&] { return Set.Lock; }, QStringLiteral("オブジェクト固定"),
         [](TTurnLabel* a, TTurnLabel* b) { return !a->Movable() && !b->Movable(); }},
        {"print off", [&] { return Set.PrintOff; }, QStringLiteral("設定変更"),
         [](TTurnLabel* a, TTurnLabel* b) { return a->DontPrint() && b->DontPrint(); }},
        {"vertical", [&] { return Set.VertText; }, QStringLiteral("設定変更"),
         [](TTurnLabel* a, TTurnLabel* b) { return a->Vertical && b->Vertical; }},
        {"turn 180", [&] { return Set.Turn180; }, QStringLiteral("設定変更"),
         [](TTurnLabel* a, TTurnLabel* b) { return a->Angle == 180 && b->Angle == 180; }},
        {"cut", [&] { return Set.Cut; }, QStringLiteral("切り取り"),
         [](TTurnLabel* a, TTurnLabel* b) { return !a->Site() && !b->Site(); }},
        {"clear", [&] { return Set.Clear; }, QStringLiteral("クリア"),
         [](TTurnLabel* a, TTurnLabel* b) { return !a->Site() && !b->Site(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing the history makes the count of 1 below belong to this case alone.
        ActionHistory->Clear();
        TTurnLabel* a = AddLabel({10, 10, 20, 20});
        TTurnLabel* b = AddLabel({30, 30, 40, 40});
        TTurnLabel* other = AddLabel({50, 50, 60, 60});
        Select({a, b});
        // Taken before the command runs, so that after the undo it shows whether cut or cleared
        // labels return to their old places below the third label and not on top of it.
        const std::vector<TDrawObject*> stacking = Order();
        TDrawSiteActionBase* command = c.Command();
        command->SetActionString(c.Group);
        ASSERT_TRUE(command->ExecuteOn(Site));
        EXPECT_TRUE(c.Done(a, b));
        // The unselected label must be untouched. This also proves that the condition is not one
        // that holds for every label.
        EXPECT_FALSE(c.Done(other, other));
        // Two objects were changed but there is one entry: the command gathers the steps of all
        // its objects in a single group, so one undo reverts them together.
        ASSERT_EQ(ActionHistory->Count(), 1);
        EXPECT_EQ(ActionHistory->GetUndoCaption(), c.Group);

        ActionHistory->Undo();
        // Each label is passed twice to test it alone. Done(a, b) would already be false if only
        // one of the two had been restored.
        EXPECT_FALSE(c.Done(a, a));
        EXPECT_FALSE(c.Done(b, b));
        EXPECT_EQ(a->Site(), Site);
        EXPECT_EQ(Order(), stacking) << "objects come back in their stacking order";
        ActionHistory->Redo();
        EXPECT_TRUE(c.Done(a, b));
        // For cut and clear the redo has taken both labels off the site again. This undo brings
        // them back, so that the loop below finds and deletes them along with the third label.
        ActionHistory->Undo();
        for (TDrawObject* obj : Order())
            delete obj;
    }
}

TEST_F(DSActionTest, StackingKeepsTheMutualOrderOfTheSelection)
{
    TTestRect* r1 = AddRect({0, 0, 9, 9});
    TTestRect* r2 = AddRect({0, 0, 9, 9});
    TTestRect* r3 = AddRect({0, 0, 9, 9});
    TTestRect* r4 = AddRect({0, 0, 9, 9});
    using TOrder = std::vector<TDrawObject*>;
    // A new object goes in front of the older ones, and Order lists from the front, so the last
    // one added comes first.
    ASSERT_EQ(Order(), (TOrder{r4, r3, r2, r1}));

    Select({r1, r2, r3});
    Set.BringToFront->SetActionString(QStringLiteral("最前面"));
    Set.BringToFront->ExecuteOn(Site);
    // Bringing r1, r2 and r3 to the front has to start with the rear-most, r1, so that r3 ends up
    // foremost. Starting with r3 would leave r1 in front and reverse the group.
    EXPECT_EQ(Order(), (TOrder{r3, r2, r1, r4}));

    // Select adds to the current selection, so the old one must be dropped first.
    Site->SelectAll(false);
    Select({r2, r1, r4});
    Set.SendToBack->SetActionString(QStringLiteral("最背面"));
    Set.SendToBack->ExecuteOn(Site);
    // The selection r2, r1, r4 is already at the back in this order, so nothing may change. That
    // holds only if it is worked through from the front: r2 goes to the back, then r1 behind it,
    // then r4 behind both. The opposite direction would give r4, r1, r2.
    EXPECT_EQ(Order(), (TOrder{r3, r2, r1, r4}));
    Site->SelectAll(false);
    Select({r3});
    Set.SendToBack->ExecuteOn(Site);
    EXPECT_EQ(Order(), (TOrder{r2, r1, r4, r3}));

    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("最背面"));
    // Three commands were run, so three undos lead back to the order the objects were added in.
    ActionHistory->Undo();
    ActionHistory->Undo();
    ActionHistory->Undo();
    EXPECT_EQ(Order(), (TOrder{r4, r3, r2, r1}));
}

TEST_F(DSActionTest, TurningAsksTheObjectForTheSumAndItsSetterDecides)
{
    TTurnLabel* label = AddLabel({10, 10, 20, 20});
    label->Angle = 300;
    Select({label});
    Set.TurnRight90->ExecuteOn(Site);
    // The command passes on the plain sum 300 + 90 = 390 without reducing it. The label's setter
    // brings it to 390 - 360 = 30, so an object is free to apply its own rule for angles.
    EXPECT_EQ(label->AskedAngle, 390);
    EXPECT_EQ(label->Angle, 30);
    Set.TurnLeft90->ExecuteOn(Site);
    // The left turn adds 270 to the reduced angle: 30 + 270 = 300, the starting value.
    EXPECT_EQ(label->AskedAngle, 300);
}

TEST_F(DSActionTest, TheClassFilterDropsOtherObjectsOrWithTargetClassOnlyEverything)
{
    TTurnLabel* label = AddLabel({10, 10, 20, 20});
    AddRect({30, 30, 40, 40});
    Site->SelectAll(true);
    TDrawSiteAction action(nullptr);
    std::vector<TDrawObject*> processed;
    action.OnEachObject = [&](vcl::TObject* sender, TDrawObject* obj) {
        EXPECT_EQ(sender, &action);
        processed.push_back(obj);
    };
    // With only the name set, the filter works per object: the label passes, and the rectangle is
    // skipped although it is selected too.
    action.SetTargetClassName(QStringLiteral("TTestLORect"));
    action.ExecuteOn(Site);
    EXPECT_EQ(processed, std::vector<TDrawObject*>{label});

    processed.clear();
    // Now one selected object of another class blocks the whole command. UpdateOn still returns
    // true, since the site remains a valid target; only Enabled turns false. ExecuteOn applies the
    // same rule itself and processes nothing when it is called all the same.
    action.SetTargetClassOnly(true);
    EXPECT_TRUE(action.UpdateOn(Site));
    EXPECT_FALSE(action.Enabled());
    action.ExecuteOn(Site);
    EXPECT_TRUE(processed.empty());

    // A name no class carries filters nothing.
    action.SetTargetClassName(QStringLiteral("TNoSuchClass"));
    // TargetClassOnly is still on from the step above, yet both objects are processed: a name that
    // cannot be resolved switches off the strict rule together with the filter.
    action.ExecuteOn(Site);
    EXPECT_EQ(processed.size(), 2u);
}

TEST_F(DSActionTest, OneSelectedObjectOnlyWithoutMultiSelect)
{
    TDrawSiteAction action(nullptr);
    action.SetMultiSelect(false);
    TTestRect* a = AddRect({10, 10, 20, 20});
    TTestRect* b = AddRect({30, 30, 40, 40});
    Select({a});
    EXPECT_TRUE(action.UpdateOn(Site));
    EXPECT_TRUE(action.Enabled());
    // This adds b to the selection and leaves a selected, so two objects are selected and the
    // command without MultiSelect must be disabled.
    Select({b});
    action.UpdateOn(Site);
    EXPECT_FALSE(action.Enabled());
}

TEST_F(DSActionTest, AFormCommandRunsItsHandlersInOrderAndTheGroupClosesOnAnError)
{
    TTestRect* a = AddRect({10, 10, 20, 20});
    TTestRect* b = AddRect({30, 30, 40, 40});
    Site->SelectAll(true);
    TDrawSiteAction action(nullptr);
    // With this type the command itself records each object's state around the handler call, so
    // the handler only changes the object and does no undo work.
    action.SetActionType(TDSAUndoType::atChange);
    action.SetActionString(QStringLiteral("色"));
    QStringList calls;
    action.OnMakeList = [&](vcl::TObject*) { calls << "list"; };
    action.OnExecuteFirst = [&](vcl::TObject*) { calls << "first"; };
    action.OnEachObject = [&](vcl::TObject*, TDrawObject* obj) {
        calls << (obj == a ? "a" : "b");
        static_cast<TTestRect*>(obj)->SetColor(vcl::clBlue);
        // The throw comes after the colour was set, so a is changed but its change is never
        // committed to the history.
        if (obj == a)
            throw vcl::EInvalidOperation(QStringLiteral("failed"));
    };
    // Bottom-most first: a, the older object, fails after b's change was recorded.
    action.SetFromFront(true);
    EXPECT_THROW(action.ExecuteOn(Site), vcl::EInvalidOperation);
    EXPECT_EQ(calls, (QStringList{"list", "first", "b", "a"}));
    // The group must be closed even when a handler throws. A level left above 0 would pull later,
    // unrelated commands into the same undo step.
    EXPECT_EQ(ActionHistory->GroupLevel(), 0);
    ASSERT_EQ(ActionHistory->Count(), 1);
    auto* group = dynamic_cast<TActionGroup*>(ActionHistory->GetItem(0));
    ASSERT_NE(group, nullptr);
    // Only b's change is in the group, so the undo turns b back to red while a keeps the blue it
    // had when its handler failed.
    EXPECT_EQ(group->GetCount(), 1);
    ActionHistory->Undo();
    EXPECT_EQ(b->Color(), vcl::clRed);
    EXPECT_EQ(a->Color(), vcl::clBlue);

    // Without an execute handler nothing runs.
    calls.clear();
    // OnMakeList is still assigned, but the list stays empty: that handler is not called either
    // when there is neither an OnExecuteFirst nor an OnEachObject to work for.
    action.OnExecuteFirst = nullptr;
    action.OnEachObject = nullptr;
    action.ExecuteOn(Site);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DSActionTest, UndoAndRedoNameTheStepOfTheHistory)
{
    TTestRect* rect = AddRect({10, 10, 20, 20});
    EXPECT_FALSE(EnabledOn(Set.Undo));
    // With nothing to undo or redo the captions are the bare command names. Once there is a step,
    // its caption is put in front, as the checks further down show.
    EXPECT_EQ(Set.Undo->Caption(), QStringLiteral("取り消し(&U)"));
    EXPECT_FALSE(EnabledOn(Set.Redo));
    EXPECT_EQ(Set.Redo->Caption(), QStringLiteral("やり直し(&R)"));

    // The change action must be created before the move, as it takes the old state of the
    // rectangle; Commit then adds it to the history with the new one. Created after MoveBy, it
    // would have no difference to undo.
    auto move = std::make_unique<TDOChangeAction>(rect);
    rect->MoveBy(5, 0);
    move->SetCaption(QStringLiteral("移動"));
    TDOChangeAction::Commit(std::move(move), *ActionHistory);
    EXPECT_TRUE(EnabledOn(Set.Undo));
    EXPECT_EQ(Set.Undo->Caption(), QStringLiteral("移動の取り消し(&U)"));

    Select({rect});
    Set.Undo->ExecuteOn(Site);
    // The move by 5 took the left edge from 10 to 15, so 10 proves the undo and 15 below the redo.
    EXPECT_EQ(rect->Rect().Left, 10);
    EXPECT_FALSE(EnabledOn(Set.Undo));
    EXPECT_TRUE(EnabledOn(Set.Redo));
    EXPECT_EQ(Set.Redo->Caption(), QStringLiteral("移動のやり直し(&R)"));
    Set.Redo->ExecuteOn(Site);
    EXPECT_EQ(rect->Rect().Left, 15);
}

TEST_F(DSActionTest, PasteAddsTheCopiedObjectsSelectedInTheirOrderAndInsideTheSite)
{
    TTestRect* low = AddRect({10, 10, 20, 20}, vcl::clGreen);
    TTestRect* high = AddRect({185, 135, 215, 165}, vcl::clBlue);
    EXPECT_FALSE(EnabledOn(Set.Paste));
    Site->SelectAll(true);
    Set.Copy->ExecuteOn(Site);
    EXPECT_TRUE(EnabledOn(Set.Paste));
    // Copying changes nothing on the site, so it must not leave an undo step.
    EXPECT_EQ(ActionHistory->Count(), 0);

    Set.Paste->SetActionString(QStringLiteral("貼り付け"));
    Set.Paste->ExecuteOn(Site);
    const std::vector<TDrawObject*> order = Order();
    ASSERT_EQ(order.size(), 4u);
    // The pasted objects lie in front of the originals and keep their mutual order: the copy of
    // high comes first, then the copy of low, then the two originals.
    auto* pastedHigh = dynamic_cast<TTestRect*>(order[0]);
    auto* pastedLow = dynamic_cast<TTestRect*>(order[1]);
    ASSERT_TRUE(pastedHigh && pastedLow);
    EXPECT_EQ(pastedHigh->Color(), vcl::clBlue);
    EXPECT_EQ(pastedLow->Color(), vcl::clGreen);
    // The centre (15, 15) lies well inside the site, so this copy is placed exactly over its
    // original, without an offset.
    EXPECT_EQ(pastedLow->Rect(), (vcl::TRect{10, 10, 20, 20}));
    // The centre (200, 150) moves 10 units inside the 200 x 150 site.
    EXPECT_EQ(pastedHigh->Rect(), (vcl::TRect{175, 125, 205, 155}));
    EXPECT_TRUE(pastedHigh->Selected() && pastedLow->Selected());
    // The selection moves from the originals to the copies, so a following command acts on what
    // was just pasted.
    EXPECT_FALSE(low->Selected() || high->Selected());
    EXPECT_EQ(pastedHigh->Owner(), Site);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("貼り付け"));

    ActionHistory->Undo();
    EXPECT_EQ(Order().size(), 2u);
    ActionHistory->Redo();
    EXPECT_EQ(Order().size(), 4u);
}

TEST_F(DSActionTest, PasteOfTextOrAPictureAsksTheDesignersAndRecordsNoGroup)
{
    struct TCase {
        const char* Name;
        std::function<void(QMimeData&)> Fill;
        QString Created;
    };
    const TCase cases[] = {
        {"text", [](QMimeData& data) { data.setText(QStringLiteral("abc")); }, QStringLiteral("log: create TLOTextPaste")},
        {"picture",
         [](QMimeData& data) {
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             data.setImageData(image);
         },
         QStringLiteral("log: create TLOImagePaste")},
    };
    // The registration is global to the picture class and would outlive this test, which is why it
    // is taken back at the end. It lets the paste command recognise the image as a picture it can
    // read.
    vcl::TPicture::RegisterClipboardFormat(vcl::CF_BITMAP, &TClipTestBitmap::StaticClassInfo());
    Set.Paste->SetActionString(QStringLiteral("貼り付け"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Emptied for each case, so the comparison below demands exactly one entry, the creation
        // this paste caused.
        DesignerLog.clear();
        auto* data = new QMimeData;
        c.Fill(*data);
        // The clipboard takes ownership of the mime data, so it is created with new and not
        // deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        EXPECT_TRUE(EnabledOn(Set.Paste));
        Set.Paste->ExecuteOn(Site);
        EXPECT_EQ(DesignerLog, std::vector<QString>{c.Created});
        // Unlike pasted objects, which are recorded as a group, these pastes leave the history
        // empty; the command hands the creation over to the designer.
        EXPECT_EQ(ActionHistory->Count(), 0);
    }
    vcl::TPicture::UnregisterGraphicClass(&TClipTestBitmap::StaticClassInfo());
}

TEST_F(DSActionTest, EditingCommandsServeTheFocusedEditBox)
{
    vcl::TEdit edit(nullptr);
    edit.SetText(QStringLiteral("hello"));
    // The clipboard outlives single tests, so it is emptied to make sure that Paste is disabled
    // for want of content and not by accident of what ran before.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(Set.Copy->UpdateOn(&edit));
    EXPECT_FALSE(Set.Copy->Enabled());
    EXPECT_TRUE(Set.Paste->UpdateOn(&edit));
    EXPECT_FALSE(Set.Paste->Enabled());
    // Stacking has no meaning for an edit box, so the command refuses the target altogether
    // instead of taking it and being disabled.
    EXPECT_FALSE(Set.BringToFront->UpdateOn(&edit));

    // The start counts from 0: three characters from position 1 of "hello" are "ell". Cutting them
    // leaves "ho" with the caret between the two letters, so the paste below puts them back in the
    // same place.
    edit.SetSelStart(1);
    edit.SetSelLength(3);
    EXPECT_TRUE(EnabledOn(Set.Cut, &edit));
    Set.Cut->ExecuteOn(&edit);
    EXPECT_EQ(edit.Text(), QStringLiteral("ho"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ell"));
    EXPECT_TRUE(EnabledOn(Set.Paste, &edit));
    Set.Paste->ExecuteOn(&edit);
    EXPECT_EQ(edit.Text(), QStringLiteral("hello"));
    EXPECT_TRUE(EnabledOn(Set.Undo, &edit));
    // An edit box has no named steps, so the caption stays bare, whereas on the site it carries
    // the name of the step.
    EXPECT_EQ(Set.Undo->Caption(), QStringLiteral("取り消し(&U)"));
    Set.Undo->ExecuteOn(&edit);
    EXPECT_EQ(edit.Text(), QStringLiteral("ho"));
    // The undo just made does not enable Redo here: for an edit box the command set offers undo
    // but no redo.
    EXPECT_FALSE(EnabledOn(Set.Redo, &edit));
}

} // namespace
