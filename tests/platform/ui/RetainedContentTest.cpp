/*
 * Checks that a host with retained content paints anew only what was invalidated and copies the
 * rest from kept pixels. The first test counts the paints of two child controls while the host is
 * rendered again and again. The second works directly on TRetainedContent, whose cycle is Cover
 * for the shown part, Damaged for what must be painted and Painted once that is done.
 */
#include "support/ApplicationFixture.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Control.h"
#include "platform/ui/RetainedContent.h"

#include <QImage>
#include <QRegion>

#include <functional>
#include <iterator>
#include <utility>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A child that fills its bounds with a colour it reads at each paint, and counts its paints.
class TCountedControl : public TControl {
public:
    TCountedControl(TCustomControl* parent, const TRect& bounds, TColor color) : TControl(nullptr), Color(color)
    {
        SetParent(parent);
        SetBoundsRect(bounds);
    }
    TColor Color;
    // Tells a fresh paint from a copy of kept pixels, which the image alone cannot show.
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Canvas()->Brush()->SetColor(Color);
        Canvas()->FillRect(ClientRect());
    }
};

class TRetainedHost : public TCustomControl {
public:
    TRetainedHost() : TCustomControl(nullptr)
    {
        resize(60, 40);
        SetColor(RGB(0x20, 0x40, 0x60));
        SetDoubleBuffered(true);
    }
    ~TRetainedHost() override
    {
        Left.SetParent(nullptr);
        Right.SetParent(nullptr);
    }

    // The two rectangles do not overlap and leave part of the host free, so a pixel belongs
    // clearly to one child or to the host.
    TCountedControl Left{this, TRect{2, 2, 20, 30}, clRed};
    TCountedControl Right{this, TRect{30, 5, 55, 35}, clBlue};

protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// Renders without the DrawChildren flag, so the children's pixels come from the host's own
// painting. The image starts with a transparent odd colour, so that an area left unpainted would
// stand out.
QImage Rendered(QWidget& host)
{
    QImage image(host.size(), QImage::Format_ARGB32);
    image.fill(qRgba(1, 2, 3, 0));
    host.render(&image, QPoint(), QRegion(host.rect()), QWidget::RenderFlags());
    return image;
}

TEST(RetainedContent, AHostPaintsAnewOnlyWhatChangedThroughTheControlCalls)
{
    TRetainedHost host;
    host.SetRetainedContent(true);
    const QImage first = Rendered(host);
    EXPECT_EQ(first.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(host.Left.Paints, 1);

    // An update that changes nothing of the content (an overlay's) copies the kept pixels:
    // a colour changed behind the host's back does not show.
    host.Left.Color = clLime;
    EXPECT_EQ(Rendered(host), first);
    EXPECT_EQ(host.Left.Paints, 1);

    host.Left.Invalidate();
    const QImage changed = Rendered(host);
    EXPECT_EQ(changed.pixel(10, 10), qRgb(0, 255, 0));
    // The right child keeps its blue although it was not painted again: its count below is still
    // 1.
    EXPECT_EQ(changed.pixel(40, 20), qRgb(0, 0, 255));
    EXPECT_EQ(host.Left.Paints, 2);
    EXPECT_EQ(host.Right.Paints, 1);

    // The same pixels as a host that keeps nothing.
    host.SetRetainedContent(false);
    EXPECT_EQ(Rendered(host), changed);
    host.SetRetainedContent(true);
    // Taken after the render without retention, which painted the children too, so the counts
    // below are relative to this point.
    const int before = host.Right.Paints;

    struct TChange {
        const char* What;
        std::function<void()> Make;
    };
    const TChange changes[] = {
        {"content", [&] { host.InvalidateContent(); }},
        {"colour", [&] { host.SetColor(clWhite); }},
        {"size", [&] { host.resize(61, 40); }},
    };
    // Retention was just switched on again, so the very first render paints everything (before +
    // 1) and the one after the first change makes it before + 2. In later rounds the first render
    // only copies, so each change adds exactly one: + 3, then + 4.
    for (size_t i = 0; i < std::size(changes); ++i) {
        Rendered(host);
        changes[i].Make();
        Rendered(host);
        EXPECT_EQ(host.Right.Paints, before + 2 + static_cast<int>(i)) << changes[i].What;
    }
    // Column 58 lies right of both children, so it shows the host's own new colour.
    EXPECT_EQ(Rendered(host).pixel(58, 2), qRgb(255, 255, 255));
}

TEST(RetainedContent, KeptPixelsFollowTheShownPartWhoseNewPartIsDamaged)
{
    TRetainedContent kept;
    ASSERT_TRUE(kept.Cover(QRect(0, 0, 10, 10)));
    EXPECT_EQ(kept.Damaged(), QRegion(0, 0, 10, 10));
    // Marks the pixel at x 7, y 3 with a recognisable value, to be found again after the shown
    // part has moved.
    reinterpret_cast<uint32_t*>(kept.Pixels().ScanLine(3))[7] = 0xFF123456u;
    kept.Painted(QRegion(0, 0, 10, 10));
    kept.Damage(QRegion(50, 50, 5, 5)); // outside: nothing to keep
    EXPECT_TRUE(kept.Damaged().isEmpty());

    ASSERT_TRUE(kept.Cover(QRect(5, 2, 10, 10)));
    // With the origin now at (5, 2), the marked pixel (7, 3) is found in row 1, column 2.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(std::as_const(kept.Pixels()).ScanLine(1))[2], 0xFF123456u);
    // The old and new parts share x 5 to 9 and y 2 to 9. Those 5 x 8 pixels are kept, and only the
    // rest of the new part needs painting.
    EXPECT_EQ(kept.Damaged(), QRegion(5, 2, 10, 10) - QRegion(5, 2, 5, 8));

    // A part this large is refused, and the pixels kept so far are given up with it.
    EXPECT_FALSE(kept.Cover(QRect(0, 0, 5000, 5000)));
    EXPECT_TRUE(kept.Rect().isEmpty());
    EXPECT_EQ(kept.Pixels().Width(), 0);
}

} // namespace
