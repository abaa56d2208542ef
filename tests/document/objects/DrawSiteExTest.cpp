/*
 * Exercises two TDrawSiteEx controls in one window: a drag from one to the other, the published
 * drag properties, and actions that follow the focused site. The fixture builds and shows both
 * sites before a test starts. The drag test replaces the drag loop with a callback that sends Qt
 * events by hand, so it needs no real mouse. The action test depends on real focus and on running
 * the event loop before it reads enabled states.
 */
#include "document/objects/TestDSAObjects.h"

#include "document/draw/UDSAStandardSet.h"
#include "document/draw/UDrawSiteEx.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/DragDrop.h"

#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Two layout-editor sites side by side in one window.
class DrawSiteExTest : public DrawSiteCommandFixture {
protected:
    void SetUp() override
    {
        DrawSiteCommandFixture::SetUp();
        Window.resize(420, 200);
        Left = new TDrawSiteEx(nullptr);
        Right = new TDrawSiteEx(nullptr);
        for (TDrawSiteEx* site : {Left, Right}) {
            site->setParent(&Window);
            // With the unit DPI equal to the screen's, tests can use the same numbers for logical
            // and pixel positions, as the drop at (50, 50) over the rectangle from 20 to 80 does.
            site->Scaler()->SetUnitDPI(vcl::ScreenLogPixels());
            site->SetLogSize(200, 150);
        }
        Right->move(210, 0);
        Window.show();
        Drain();
    }
    void TearDown() override
    {
        // The runner is global and its lambda refers to locals of the finished test, so it has to
        // go first. The sites are deleted while Window still lives, which takes them out of its
        // children and avoids a second delete.
        vcl::SetDragRunner(nullptr);
        delete Left;
        delete Right;
        DrawSiteCommandFixture::TearDown();
    }

    QWidget Window;
    TDrawSiteEx* Left = nullptr;
    TDrawSiteEx* Right = nullptr;
};

TEST_F(DrawSiteExTest, ADragFromOneSiteDropsOnTheOtherOverItsObjects)
{
    auto* rect = new TTestRect(Right);
    rect->SetRect({20, 20, 80, 80});
    Right->AddObject(rect);
    const QPoint overObject(50, 50);
    // Takes the place of the drag loop: it sends one enter and one drop straight to Right. The
    // lambda owns the mime data, which outlives both events that point to it.
    vcl::SetDragRunner([&](vcl::TCustomControl*, std::unique_ptr<QMimeData> data) {
        QDragEnterEvent enter(overObject, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Right, &enter);
        QDropEvent drop(overObject, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Right, &drop);
    });
    std::vector<vcl::TDragState> states;
    Right->OnDragOver = [&](vcl::TObject* sender, vcl::TObject* source, int x, int y, vcl::TDragState state,
                            bool& accept) {
        EXPECT_EQ(sender, Right);
        EXPECT_EQ(source, Left);
        EXPECT_EQ(QPoint(x, y), overObject);
        states.push_back(state);
        accept = true;
    };
    // Empty until a drop arrives, so a missing drop cannot be mistaken for one at (0, 0).
    std::optional<QPoint> dropped;
    Right->OnDragDrop = [&](vcl::TObject* sender, vcl::TObject* source, int x, int y) {
        EXPECT_EQ(sender, Right);
        EXPECT_EQ(source, Left);
        dropped = QPoint(x, y);
    };
    vcl::TObject* endTarget = nullptr;
    Left->OnEndDrag = [&](vcl::TObject*, vcl::TObject* target, int, int) { endTarget = target; };

    Left->BeginDrag(true);
    // The runner has finished when BeginDrag returns. It sends no move event, so the enter state
    // is the only one expected.
    EXPECT_EQ(states, std::vector<vcl::TDragState>{vcl::TDragState::dsDragEnter});
    EXPECT_EQ(dropped, overObject);
    EXPECT_EQ(endTarget, Right);
}

TEST_F(DrawSiteExTest, PublishesItsDragCursorAndEvents)
{
    const vcl::TPropInfo* cursor = TDrawSiteEx::StaticClassInfo().FindProperty(QStringLiteral("DragCursor"));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->Default, vcl::crDrag);
    EXPECT_EQ(Left->DragCursor(), vcl::crDrag);
    for (const char* name : {"OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"})
        EXPECT_NE(TDrawSiteEx::StaticClassInfo().FindProperty(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(DrawSiteExTest, TheFocusedSiteUpdatesAndRunsTheCommandsOfAnActionList)
{
    vcl::TComponent owner(nullptr);
    vcl::TActionList list(nullptr);
    const TStandardDSASet set = CreateStandardDSASet(&owner, &list);
    auto* rect = new TTestRect(Left);
    rect->SetRect({20, 20, 80, 80});
    Left->AddObject(rect);
    Window.activateWindow();
    Left->setFocus();
    Drain();
    // The rest depends on Left having the focus, so the test stops here without it.
    ASSERT_EQ(QApplication::focusWidget(), Left);

    // Action states are refreshed while events run. With one unselected object there is something
    // to select but nothing to bring to front.
    RunEventsFor(50);
    EXPECT_FALSE(set.BringToFront->Enabled());
    EXPECT_TRUE(set.SelectAll->Enabled());

    EXPECT_TRUE(set.SelectAll->Execute());
    EXPECT_TRUE(rect->Selected());
    // The new selection shows in the actions only after another refresh; Unlock stays off because
    // the selected object is not locked.
    RunEventsFor(50);
    EXPECT_TRUE(set.BringToFront->Enabled());
    EXPECT_TRUE(set.Lock->Enabled());
    EXPECT_FALSE(set.Unlock->Enabled());
}

} // namespace
