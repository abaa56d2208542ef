/*
 * Checks how children with an alignment share out their parent's client area, and when the layout
 * is redone. A host with an adjustable margin serves most tests, and a plain QWidget shows that
 * alignment does not depend on the control class. Children are made with a starting geometry and
 * then given an alignment; the tests compare geometries after resizing, hiding, showing and
 * deleting.
 */
#include "platform/ui/Control.h"
#include "platform/ui/ControlAlign.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {

// A host that keeps a margin of its own out of the alignment.
class TMarginHost : public TCustomControl {
public:
    explicit TMarginHost(int margin) : TCustomControl(nullptr), FMargin(margin)
    {
        resize(200, 100);
        show();
    }

protected:
    // Shrinks the area handed to the children on every side: a margin of 5 leaves 190 x 90 of the
    // 200 x 100 host, starting at 5, 5.
    void AdjustClientRect(TRect& rect) override
    {
        rect.Left += FMargin;
        rect.Top += FMargin;
        rect.Right -= FMargin;
        rect.Bottom -= FMargin;
    }

private:
    int FMargin;
};

QWidget* Child(QWidget* parent, const QRect& geometry, TAlign align)
{
    auto* child = new QWidget(parent);
    child->setGeometry(geometry);
    child->show();
    // The geometry is set before the alignment, because the strip keeps its own thickness from it:
    // the height for top and bottom, the width for left and right.
    SetAlignOf(child, align);
    return child;
}

} // namespace

TEST(ControlAlign, ChildrenTakeTheirStripsInTheClassLibrarysOrder)
{
    TMarginHost host(0);
    QWidget* client = Child(&host, QRect(0, 0, 10, 10), TAlign::alClient);
    QWidget* right = Child(&host, QRect(0, 0, 20, 10), TAlign::alRight);
    QWidget* lowerTop = Child(&host, QRect(0, 50, 10, 10), TAlign::alTop);
    QWidget* upperTop = Child(&host, QRect(0, 0, 10, 15), TAlign::alTop);
    QWidget* bottom = Child(&host, QRect(0, 0, 10, 5), TAlign::alBottom);
    QWidget* left = Child(&host, QRect(0, 0, 30, 10), TAlign::alLeft);
    QWidget* unaligned = Child(&host, QRect(3, 4, 5, 6), TAlign::alNone);

    // Top and bottom strips take the full width before left and right, whatever the order of
    // creation. The tops use 15 + 10 = 25 and the bottom 5, leaving 70 for the sides; the client
    // gets 200 - 30 - 20 = 150 across.
    EXPECT_EQ(upperTop->geometry(), QRect(0, 0, 200, 15));
    EXPECT_EQ(lowerTop->geometry(), QRect(0, 15, 200, 10));
    EXPECT_EQ(bottom->geometry(), QRect(0, 95, 200, 5));
    EXPECT_EQ(left->geometry(), QRect(0, 25, 30, 70));
    EXPECT_EQ(right->geometry(), QRect(180, 25, 20, 70));
    EXPECT_EQ(client->geometry(), QRect(30, 25, 150, 70));
    EXPECT_EQ(unaligned->geometry(), QRect(3, 4, 5, 6));

    host.resize(300, 120);
    EXPECT_EQ(bottom->geometry(), QRect(0, 115, 300, 5));
    EXPECT_EQ(client->geometry(), QRect(30, 25, 250, 90));
}

TEST(ControlAlign, HiddenChildrenTakeNoSpaceUntilShown)
{
    TMarginHost host(5);
    QWidget* top = Child(&host, QRect(0, 0, 10, 20), TAlign::alTop);
    top->hide();
    QWidget* client = Child(&host, QRect(0, 0, 10, 10), TAlign::alClient);
    EXPECT_EQ(client->geometry(), QRect(5, 5, 190, 90));

    top->show();
    EXPECT_EQ(top->geometry(), QRect(5, 5, 190, 20));
    EXPECT_EQ(client->geometry(), QRect(5, 25, 190, 70));

    // Deleting an aligned child gives its strip back to the client, just as hiding it does.
    delete top;
    EXPECT_EQ(client->geometry(), QRect(5, 5, 190, 90));
}

TEST(ControlAlign, DisabledAlignmentWaitsForTheLastEnable)
{
    TMarginHost host(0);
    QWidget* client = Child(&host, QRect(0, 0, 10, 10), TAlign::alClient);
    host.DisableAlign();
    host.DisableAlign();
    host.resize(50, 40);
    // The disabling calls nest: after one of two enables the client still has its old size, and
    // the second applies the resize.
    host.EnableAlign();
    EXPECT_EQ(client->size(), QSize(200, 100));
    host.EnableAlign();
    EXPECT_EQ(client->size(), QSize(50, 40));
}

TEST(ControlAlign, AnyWidgetAlignsItsChildren)
{
    QWidget parent;
    parent.resize(80, 60);
    parent.show();
    QWidget* top = Child(&parent, QRect(0, 0, 10, 12), TAlign::alTop);
    // The alignment is set before there is a parent and must take effect on joining one. The
    // pointer is declared after the parent, so the child is destroyed first and the parent does
    // not delete it again.
    auto client = std::make_unique<QWidget>();
    SetAlignOf(client.get(), TAlign::alClient);
    client->setParent(&parent);
    client->show();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 80, 12));
    EXPECT_EQ(client->geometry(), QRect(0, 12, 80, 48));

    parent.resize(100, 70);
    EXPECT_EQ(client->geometry(), QRect(0, 12, 100, 58));
    delete top;
    EXPECT_EQ(client->geometry(), QRect(0, 0, 100, 70));
}
