/*
 * Tests how a windowed control serves its windowless children: painting them, passing on context
 * menu requests and routing mouse clicks. The painting tests render a host with two overlapping
 * children, buffered and unbuffered, and check that a child that throws leaves the device context
 * restored. The menu and click tests send events to the host alone, which has to find the child by
 * position. Children are detached from their host before the two are destroyed.
 */
#include "support/ApplicationFixture.h"
#include "SentInput.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Mapping.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QRegion>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A child that fills its bounds with its colour.
class TSolidControl : public TControl {
public:
    TSolidControl(TCustomControl* parent, const TRect& bounds, TColor color) : TControl(nullptr), FColor(color)
    {
        SetParent(parent);
        SetBoundsRect(bounds);
    }

protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(FColor);
        Canvas()->FillRect(ClientRect());
    }

private:
    TColor FColor;
};

// A host that fills itself with its colour, with two overlapping children.
class TPaintedHost : public TCustomControl {
public:
    TPaintedHost() : TCustomControl(nullptr)
    {
        resize(60, 40);
        SetColor(RGB(0x20, 0x40, 0x60));
    }
    ~TPaintedHost() override
    {
        // The children are members and are destroyed after this body, so they leave the host while
        // it is still whole.
        Top.SetParent(nullptr);
        Bottom.SetParent(nullptr);
    }

    // Bottom joins the host first, so Top is painted over it where they overlap, from 25, 15 to
    // 35, 30.
    TSolidControl Bottom{this, TRect{5, 5, 35, 30}, clRed};
    TSolidControl Top{this, TRect{25, 15, 55, 37}, clBlue};

protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// The host rendered over a sentinel colour, the paint confined to Region.
QImage Rendered(TPaintedHost& host, const QRegion& region)
{
    QImage image(host.size(), QImage::Format_ARGB32);
    // The fill is transparent and matches no painted colour, so a pixel left untouched can be
    // recognised.
    image.fill(qRgba(1, 2, 3, 0));
    // The empty flags leave out Qt's own background and child widgets, so what appears comes from
    // the control's painting.
    host.render(&image, QPoint(), region, QWidget::RenderFlags());
    return image;
}

TEST(ControlPainting, DoubleBufferedRepaintOfARegionEqualsThePlainOneAndIsOpaque)
{
    TPaintedHost host;
    // Two separate rectangles, with a gap the paint must leave alone: a repaint of their common
    // bounds would be noticed.
    const QRegion region = QRegion(QRect(0, 0, 17, 11)).united(QRect(21, 13, 30, 19));
    const QImage plain = Rendered(host, region);
    host.SetDoubleBuffered(true);
    const QImage buffered = Rendered(host, region);
    EXPECT_EQ(buffered, plain);
    for (int y = 0; y < host.height(); ++y)
        for (int x = 0; x < host.width(); ++x) {
            const QRgb p = buffered.pixel(x, y);
            // Inside the region the pixel must match the plain painting with full alpha, and
            // outside it the fill must survive. The assertion ends the test at the first mismatch
            // instead of reporting up to 2400 pixels.
            ASSERT_EQ(p, region.contains(QPoint(x, y)) ? plain.pixel(x, y) | 0xFF000000u : qRgba(1, 2, 3, 0))
                << x << ", " << y;
        }
    // Sample points for Bottom alone, for the overlap where Top wins, and for the bare host.
    EXPECT_EQ(buffered.pixel(10, 8), qRgb(255, 0, 0));
    EXPECT_EQ(buffered.pixel(30, 20), qRgb(0, 0, 255));
    EXPECT_EQ(buffered.pixel(2, 2), qRgb(0x20, 0x40, 0x60));

    // A later, larger repaint uses the grown buffer and still matches.
    host.SetDoubleBuffered(false);
    const QImage plainWhole = Rendered(host, QRegion(host.rect()));
    host.SetDoubleBuffered(true);
    EXPECT_EQ(Rendered(host, QRegion(host.rect())), plainWhole);
}

// A child whose painting fails, and a host that paints one child on a given DC.
class TFailingControl : public TControl {
public:
    using TControl::TControl;
    bool CanvasHeldDC = false;

protected:
    void Paint() override
    {
        // Noted before the throw, to show that the canvas really had a device context that must be
        // released afterwards.
        CanvasHeldDC = Canvas()->HandleAllocated();
        throw EInvalidOperation(QStringLiteral("paint failed"));
    }
};

// Makes PaintControl public, so a test can call it with a device context of its own.
class TChildPainter : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    using TCustomControl::PaintControl;
};

TEST(ControlPainting, AFailingChildLeavesTheDCAndItsCanvasAsTheyWere)
{
    TChildPainter host(nullptr);
    TFailingControl child(nullptr);
    child.SetParent(&host);
    child.SetBounds(3, 4, 10, 10);
    auto dc = TDeviceContext::CreateMemory(96, 96);
    TPoint origin;
    EXPECT_THROW(host.PaintControl(dc.get(), &child), EInvalidOperation);
    EXPECT_TRUE(child.CanvasHeldDC);
    // The canvas must let go of the context even though painting ended in an exception.
    EXPECT_FALSE(child.Canvas()->HandleAllocated());
    GetViewportOrgEx(dc.get(), &origin);
    // The child sits at 3, 4, so an origin still shifted for it would show here.
    EXPECT_EQ(origin, (TPoint{0, 0}));
    // SaveDC returns the new depth of the save stack, so 1 means it was empty before this call.
    EXPECT_EQ(SaveDC(dc.get()), 1); // nothing left on the save stack
    child.SetParent(nullptr);
}

// The menu that is showing, if any.
QMenu* ShownMenu(std::initializer_list<TPopupMenu*> menus)
{
    for (TPopupMenu* menu : menus)
        if (menu->Items()->SubMenu()->isVisible())
            return menu->Items()->SubMenu();
    return nullptr;
}

using ControlMenuTest = ApplicationFixture;

TEST_F(ControlMenuTest, AContextRequestShowsTheChildsMenuElseTheHostsElseGoesOn)
{
    TCustomControl host(nullptr);
    host.resize(60, 40);
    TControl child(nullptr);
    child.SetParent(&host);
    child.SetBounds(5, 5, 20, 20);
    TPopupMenu childMenu(nullptr);
    TPopupMenu hostMenu(nullptr);
    child.SetPopupMenu(&childMenu);
    host.SetPopupMenu(&hostMenu);

    // Sends a request to the host and returns the menu that opened, with whether the event was
    // accepted. The menu is closed again so that the next request does not find it still visible.
    auto request = [&](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, host.mapToGlobal(at));
        QCoreApplication::sendEvent(&host, &event);
        QMenu* shown = ShownMenu({&childMenu, &hostMenu});
        if (shown)
            shown->close();
        return std::make_pair(shown, event.isAccepted());
    };
    const QPoint onChild(10, 10);
    const QPoint offChild(40, 30);
    EXPECT_EQ(request(onChild).first, childMenu.Items()->SubMenu());
    EXPECT_EQ(request(offChild).first, hostMenu.Items()->SubMenu());
    // With its automatic popup off, the child's menu is passed over and the host's menu takes the
    // request.
    childMenu.SetAutoPopup(false);
    EXPECT_EQ(request(onChild).first, hostMenu.Items()->SubMenu());
    hostMenu.SetAutoPopup(false);
    const auto [shown, accepted] = request(onChild);
    EXPECT_EQ(shown, nullptr);
    // With both menus off the event stays unaccepted, which lets Qt offer it to a parent widget.
    EXPECT_FALSE(accepted);
    child.SetParent(nullptr);
}

using ControlClickTest = ApplicationFixture;

// A double click is a click, then a double click: its second press and release click nothing,
// for the host and for a windowless child alike.
TEST_F(ControlClickTest, ADoubleClickClicksOnceThenDoubleClicks)
{
    TCustomControl host(nullptr);
    host.resize(60, 40);
    TControl child(nullptr);
    child.SetParent(&host);
    child.SetBounds(5, 5, 20, 20);
    QString events;
    host.OnClick = [&](TObject*) { events += "host click;"; };
    host.OnDblClick = [&](TObject*) { events += "host double;"; };
    child.OnClick = [&](TObject*) { events += "child click;"; };
    child.OnDblClick = [&](TObject*) { events += "child double;"; };

    // The first point lies in the child and the second on the bare host. Clicks on the child must
    // not reach the host's handlers as well.
    for (const QPoint at : {QPoint(10, 10), QPoint(40, 30)}) {
        SendClick(&host, at);
        // Qt delivers the second press as a double click event, followed by an ordinary release.
        SendMouse(&host, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(&host, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    EXPECT_EQ(events, "child click;child double;host click;host double;");
    child.SetParent(nullptr);
}

} // namespace
