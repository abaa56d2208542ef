/*
 * Tests dragging between two controls without a real system drag. A mouse press or BeginDrag on
 * the source leads to the drag runner, which the fixture replaces with one that sends Qt drag
 * events to the target. The target answers through OnDragOver and OnDragDrop, and the source hears
 * the outcome in OnEndDrag. A test fills Moves and DropAt before it starts the drag, because the
 * whole script runs inside the starting call.
 */
#include "platform/ui/Control.h"
#include "platform/ui/DragDrop.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace vcl;

namespace {

class TPlainControl : public TCustomControl {
public:
    explicit TPlainControl(QWidget* parent, const QRect& geometry) : TCustomControl(nullptr)
    {
        setParent(parent);
        setGeometry(geometry);
    }
};

// A window with a source and a target control, whose drags are run by a script of drag
// events sent to the target: an enter at the first point, moves to the others, a drop.
class DragDrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window.resize(200, 100);
        Window.show();
        // The runner owns the mime data until it returns. The events only borrow the pointer, so
        // they are all sent from in here.
        SetDragRunner([this](TCustomControl*, std::unique_ptr<QMimeData> data) {
            ++Runs;
            for (size_t i = 0; i < Moves.size(); ++i) {
                if (i == 0) {
                    QDragEnterEvent enter(Moves[i], Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(&Target, &enter);
                    // The enter is accepted even where OnDragOver refuses the point, as at x 5 in
                    // the first test, or where there is no handler. Qt sends no moves to a widget
                    // that ignored the enter, so a refusal there would be final.
                    EXPECT_TRUE(enter.isAccepted());
                } else {
                    QDragMoveEvent move(Moves[i], Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(&Target, &move);
                }
            }
            // Without a drop point the drag just ends after the last move.
            if (DropAt) {
                QDropEvent drop(*DropAt, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&Target, &drop);
            }
        });
        Source.OnEndDrag = [this](TObject*, TObject* target, int x, int y) {
            Ended.push_back({target, QPoint(x, y)});
        };
    }
    // The runner captures this fixture, so it must not stay set when the fixture is gone.
    void TearDown() override { SetDragRunner(nullptr); }

    // Also sends releases. The buttons still held are then none, since Qt leaves the released
    // button out of that set.
    void Press(QWidget& widget, const QPoint& p, QEvent::Type type = QEvent::MouseButtonPress)
    {
        QMouseEvent event(type, p, widget.mapToGlobal(p), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    // A move has no button of its own; the left button is only reported as held.
    void MoveHeld(QWidget& widget, const QPoint& p)
    {
        QMouseEvent event(QEvent::MouseMove, p, widget.mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    // One call of OnEndDrag. Target is null when nobody took the drop.
    struct TEnd {
        TObject* Target;
        QPoint At;
    };
    // Declared before its two children, so it is destroyed after them. They are members and must
    // have left the window by then, or it would delete them as its children.
    QWidget Window;
    TPlainControl Source{&Window, QRect(0, 0, 100, 100)};
    TPlainControl Target{&Window, QRect(100, 0, 100, 100)};
    std::vector<QPoint> Moves;
    std::optional<QPoint> DropAt;
    int Runs = 0;
    std::vector<TEnd> Ended;
};

} // namespace

TEST_F(DragDrop, AnAutomaticDragDropsOnTheAcceptingTarget)
{
    // In this mode the press itself starts the drag, which is why OnMouseDown is expected to stay
    // silent.
    Source.SetDragMode(TDragMode::dmAutomatic);
    bool mouseDown = false;
    Source.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { mouseDown = true; };
    std::vector<TDragState> states;
    Target.OnDragOver = [&](TObject* sender, TObject* source, int x, int, TDragState state, bool& accept) {
        EXPECT_EQ(sender, &Target);
        EXPECT_EQ(source, &Source);
        // The flag comes in as true, so a handler that leaves it alone accepts.
        EXPECT_TRUE(accept);
        states.push_back(state);
        // Refuses the enter at x 5 and accepts the move at x 20. The latest answer counts for the
        // drop.
        accept = x >= 10;
    };
    QPoint dropped;
    Target.OnDragDrop = [&](TObject*, TObject* source, int x, int y) {
        EXPECT_EQ(source, &Source);
        // The drag is still under way during the drop and ends only after it.
        EXPECT_TRUE(Source.Dragging());
        dropped = QPoint(x, y);
    };
    Moves = {QPoint(5, 5), QPoint(20, 30)};
    DropAt = QPoint(20, 30);

    Press(Source, QPoint(10, 10));

    EXPECT_FALSE(mouseDown);
    EXPECT_EQ(Runs, 1);
    // A target that took the drop gets no dsDragLeave.
    EXPECT_EQ(states, (std::vector<TDragState>{TDragState::dsDragEnter, TDragState::dsDragMove}));
    EXPECT_EQ(dropped, QPoint(20, 30));
    ASSERT_EQ(Ended.size(), 1u);
    EXPECT_EQ(Ended[0].Target, &Target);
    EXPECT_EQ(Ended[0].At, QPoint(20, 30));
    EXPECT_FALSE(Source.Dragging());
    EXPECT_EQ(CurrentDragObject(), nullptr);
}

TEST_F(DragDrop, ARefusingTargetTakesNoDrop)
{
    std::vector<TDragState> states;
    Target.OnDragOver = [&](TObject*, TObject*, int x, int, TDragState state, bool& accept) {
        states.push_back(state);
        accept = x >= 10;
    };
    bool dropped = false;
    Target.OnDragDrop = [&](TObject*, TObject*, int, int) { dropped = true; };
    // The reverse of the first test: accepted at x 20, then refused at x 5, where the drop is
    // made.
    Moves = {QPoint(20, 5), QPoint(5, 5)};
    DropAt = QPoint(5, 5);

    // True starts the drag at once, without a mouse press.
    Source.BeginDrag(true);

    EXPECT_FALSE(dropped);
    // The target left at the end hears the leaving.
    EXPECT_EQ(states, (std::vector<TDragState>{TDragState::dsDragEnter, TDragState::dsDragMove,
                                               TDragState::dsDragLeave}));
    ASSERT_EQ(Ended.size(), 1u);
    EXPECT_EQ(Ended[0].Target, nullptr);
}

// The accepting default holds only for a handler that is called; with no OnDragOver the target
// refuses.
TEST_F(DragDrop, ATargetWithoutDragOverRefuses)
{
    Moves = {QPoint(20, 5)};
    DropAt = QPoint(20, 5);
    Source.BeginDrag(true);
    ASSERT_EQ(Ended.size(), 1u);
    EXPECT_EQ(Ended[0].Target, nullptr);
}

TEST_F(DragDrop, TheStartDragObjectIsTheSourceTheTargetsSee)
{
    // Lives on the stack, so the drag may use it but not delete it.
    TDragObject object;
    Source.OnStartDrag = [&](TObject*, TDragObject*& dragObject) { dragObject = &object; };
    TObject* seen = nullptr;
    Target.OnDragOver = [&](TObject*, TObject* source, int, int, TDragState, bool&) { seen = source; };
    Moves = {QPoint(20, 5)};
    Source.BeginDrag(true);
    EXPECT_EQ(seen, &object);
    // The position is in screen coordinates, while the event carried the target's own.
    EXPECT_EQ(object.DragPos, (TPoint{Target.mapToGlobal(QPoint(20, 5)).x(), Target.mapToGlobal(QPoint(20, 5)).y()}));
}

TEST_F(DragDrop, ADeferredDragRunsOncePastTheThreshold)
{
    int started = 0;
    Source.OnStartDrag = [&](TObject*, TDragObject*&) { ++started; };
    // Releases the button however the test is left, so that no held button reaches the next test.
    const auto release = qScopeGuard([this] { Press(Source, QPoint(10, 10), QEvent::MouseButtonRelease); });
    // Sent events do not move the real cursor, so it is put where the press is sent.
    QCursor::setPos(Source.mapToGlobal(QPoint(10, 10)));
    Press(Source, QPoint(10, 10));
    Source.BeginDrag(false, 4);
    // OnStartDrag comes with BeginDrag and not when the threshold is passed; by then it has been
    // called once already.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Source.Dragging());

    // From x 10 to 14 is exactly the threshold of 4 and is not enough. The next move goes from y
    // 10 to 15, a distance of 5, and runs the drag.
    MoveHeld(Source, QPoint(14, 10));
    EXPECT_EQ(Runs, 0);
    MoveHeld(Source, QPoint(10, 15));
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Ended.size(), 1u);
}

// The runner is never reached, yet the source still gets its one OnEndDrag, so a started drag is
// closed in this case too.
TEST_F(DragDrop, AReleaseBeforeTheThresholdEndsTheDragWithoutTarget)
{
    Press(Source, QPoint(10, 10));
    Source.BeginDrag(false);
    Press(Source, QPoint(10, 10), QEvent::MouseButtonRelease);
    EXPECT_EQ(Runs, 0);
    ASSERT_EQ(Ended.size(), 1u);
    EXPECT_EQ(Ended[0].Target, nullptr);
    EXPECT_FALSE(Source.Dragging());
}
