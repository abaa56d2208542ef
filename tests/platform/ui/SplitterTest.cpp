/*
 * Drags a splitter and checks the size of the panel beside it, the room left for the rest and the
 * number of OnMoved calls. Build sets up a host with a side panel, a bar and a filling panel for
 * one alignment, and Drag sends the bar a press, a move and a release. Build may be called
 * repeatedly in one test, since each call replaces the host and everything on it.
 */
#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include "platform/ui/Panel.h"
#include "platform/ui/Splitter.h"

#include <map>

using namespace vcl;

namespace {

// A 400 x 300 host: a panel, the bar beside it and a panel filling the rest.
class SplitterTest : public ApplicationFixture {
protected:
    // Size is given for both directions, but the alignment decides the one along the edge, so only
    // the other one counts.
    void Build(TAlign side, int size)
    {
        Host = std::make_unique<TPanel>(nullptr);
        Host->resize(400, 300);
        Side = new TPanel(Host.get());
        Side->setParent(Host.get());
        Side->resize(size, size);
        Side->SetAlign(side);
        Bar = new TSplitter(Host.get());
        Bar->setParent(Host.get());
        // Placed beyond the panel, as a form lays it out: the aligner keeps that order.
        const std::map<TAlign, QPoint> beyond = {{TAlign::alLeft, {size + 1, 0}}, {TAlign::alTop, {0, size + 1}},
                                                 {TAlign::alRight, {400 - size - 10, 0}},
                                                 {TAlign::alBottom, {0, 300 - size - 10}}};
        Bar->move(beyond.at(side));
        Bar->SetAlign(side);
        Bar->OnMoved = [this](TObject*) { ++Moves; };
        Rest = new TPanel(Host.get());
        Rest->setParent(Host.get());
        Rest->SetAlign(TAlign::alClient);
        Host->show();
    }
    // A drag of the bar by Delta (in the host's coordinates).
    void Drag(QPoint delta)
    {
        const QPoint start(1, 1);
        SendMouse(Bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // A move carries no button of its own, only the left one as held down.
        SendMouse(Bar, QEvent::MouseMove, start + delta, Qt::NoButton, Qt::LeftButton);
        SendMouse(Bar, QEvent::MouseButtonRelease, start + delta, Qt::LeftButton, Qt::NoButton);
    }
    void TearDown() override
    {
        // Takes the widgets away before the fixture's own TearDown runs.
        Host.reset();
        ApplicationFixture::TearDown();
    }

    std::unique_ptr<TPanel> Host;
    // Side, Bar and Rest belong to Host, so these pointers hold only until the next Build or
    // TearDown.
    TPanel* Side = nullptr;
    TSplitter* Bar = nullptr;
    TPanel* Rest = nullptr;
    int Moves = 0;
};

} // namespace

TEST_F(SplitterTest, DraggingTheBarResizesTheControlBesideItWithinItsLimits)
{
    struct TCase {
        TAlign Side;
        QPoint Delta;
        // Width of the side panel for left and right, height for top and bottom. It starts at 100:
        // -90 would give 10 and stops at 30, and 400 stops at 398 - 3 - 30 = 365. In height the
        // limit is 298 - 3 - 30 = 265. On the right and bottom a negative delta enlarges the
        // panel, and movement along the bar, such as the 7, has no effect.
        int Expected;
    };
    // Within the border: 398 x 298 less the 3-pixel bar and MinSize 30 for the rest.
    const TCase cases[] = {
        {TAlign::alLeft, {50, 7}, 150},   {TAlign::alLeft, {-90, 0}, 30},  {TAlign::alLeft, {400, 0}, 365},
        {TAlign::alRight, {-50, 0}, 150}, {TAlign::alTop, {9, 40}, 140},   {TAlign::alBottom, {0, 500}, 30},
        {TAlign::alBottom, {0, -500}, 265},
    };
    for (const TCase& c : cases) {
        Build(c.Side, 100);
        const bool horizontal = c.Side == TAlign::alLeft || c.Side == TAlign::alRight;
        EXPECT_EQ(Bar->Cursor(), horizontal ? crHSplit : crVSplit);
        EXPECT_EQ(horizontal ? Bar->width() : Bar->height(), 3);
        // Starts the count afresh for this case, so that the check after the drag sees one drag
        // only.
        Moves = 0;
        Drag(c.Delta);
        EXPECT_EQ(horizontal ? Side->width() : Side->height(), c.Expected) << static_cast<int>(c.Side);
        EXPECT_EQ(Moves, 1);
        EXPECT_GE(horizontal ? Rest->width() : Rest->height(), 30) << "the rest keeps MinSize";
        const QRect bar = Bar->geometry();
        const QRect side = Side->geometry();
        // The panel grown by one pixel meets the bar while the panel itself does not, so the two
        // touch without a gap or an overlap.
        EXPECT_TRUE(bar.intersects(side.adjusted(-1, -1, 1, 1)) && !bar.intersects(side)) << "the bar follows its control";
    }
}

TEST_F(SplitterTest, ABarWithoutATouchingControlOrMovementChangesNothing)
{
    Build(TAlign::alLeft, 100);
    // Runs along the upright bar, so the panel's width stays the same.
    Drag({0, 20});
    EXPECT_EQ(Moves, 0) << "no change, no OnMoved";
    // The panel goes to the other edge while the bar stays aligned left, so the bar has no control
    // touching it to resize.
    Side->SetAlign(TAlign::alRight);
    Drag({50, 0});
    EXPECT_EQ(Side->width(), 100);
    EXPECT_EQ(Moves, 0);
}
