#include "controls/UScaleScrollBox.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A box of the given client size (no scroll bars are needed for a smaller base) holding a
// base control.
struct TBoxFixture {
    TBoxFixture(int boxWidth, int boxHeight, int baseWidth, int baseHeight)
    {
        Box.resize(boxWidth, boxHeight);
        Box.show();
        Base.setParent(&Box);
        Base.resize(baseWidth, baseHeight);
        Base.show();
        Box.OnAdjustBaseControl = [this](TObject*) { ++Adjusts; };
        Box.SetBaseControl(&Base);
    }
    // The point of the scrolled area at the centre of the view, relative to the base.
    QPoint CentreOnBase() const
    {
        return QPoint(Box.ClientWidth() / 2 - Base.x(), Box.ClientHeight() / 2 - Base.y());
    }

    TExScrollBox Box{nullptr};
    TCustomControl Base{nullptr};
    int Adjusts = 0;
};

} // namespace

TEST(ExScrollBox, ASmallBaseIsCentredAndALargeOneKeepsTheEdge)
{
    TBoxFixture f(500, 400, 300, 200);
    EXPECT_EQ(f.Base.pos(), QPoint(100, 100));
    EXPECT_GE(f.Adjusts, 1);
    EXPECT_FALSE(f.Box.HorzScrollBar()->IsScrollBarVisible());

    f.Box.resize(250, 400);
    EXPECT_EQ(f.Base.x(), 10);
    EXPECT_TRUE(f.Box.HorzScrollBar()->IsScrollBarVisible());
    // The corner marker keeps the edge open after the base.
    EXPECT_EQ(f.Box.CornerMarker()->geometry(), QRect(310, f.Base.y() + 200, 10, 10));
    EXPECT_EQ(f.Box.HorzScrollBar()->Range(), 320);
    f.Box.HorzScrollBar()->SetPosition(1000);
    EXPECT_EQ(f.Box.HorzScrollBar()->Position(), 320 - f.Box.ClientWidth());
    EXPECT_EQ(f.Base.x(), 10 - f.Box.HorzScrollBar()->Position());

    f.Box.SetEdge(20);
    EXPECT_EQ(f.Base.x(), 20 - f.Box.HorzScrollBar()->Position());
}

TEST(ExScrollBox, ZoomingKeepsThePointAtTheCentreOfTheView)
{
    TBoxFixture f(300, 300, 1000, 800);
    f.Box.HorzScrollBar()->SetPosition(200);
    f.Box.VertScrollBar()->SetPosition(100);
    const QPoint before = f.CentreOnBase();
    f.Box.SetScale(200);
    EXPECT_EQ(f.Box.Scale(), 200);
    EXPECT_EQ(f.Base.size(), QSize(2000, 1600));
    EXPECT_EQ(f.CentreOnBase(), before * 2);
    EXPECT_EQ(f.Base.x(), 10 - f.Box.HorzScrollBar()->Position());

    f.Box.SetScale(0); // refused
    f.Box.SetScale(-5);
    EXPECT_EQ(f.Box.Scale(), 200);
    EXPECT_EQ(f.Base.size(), QSize(2000, 1600));
}

TEST(ExScrollBox, WithoutABaseZoomingScalesTheChildren)
{
    TExScrollBox box(nullptr);
    box.resize(300, 300);
    QWidget child(&box);
    child.setGeometry(10, 20, 30, 40);
    box.SetScale(50);
    EXPECT_EQ(child.geometry(), QRect(5, 10, 15, 20));
    child.setParent(nullptr);
}
