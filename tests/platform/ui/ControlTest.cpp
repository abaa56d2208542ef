#include "platform/ui/Control.h"

#include <QImage>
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
        Top.SetParent(nullptr);
        Bottom.SetParent(nullptr);
    }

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
    image.fill(qRgba(1, 2, 3, 0));
    host.render(&image, QPoint(), region, QWidget::RenderFlags());
    return image;
}

TEST(ControlPainting, DoubleBufferedRepaintOfARegionEqualsThePlainOneAndIsOpaque)
{
    TPaintedHost host;
    const QRegion region = QRegion(QRect(0, 0, 17, 11)).united(QRect(21, 13, 30, 19));
    const QImage plain = Rendered(host, region);
    host.SetDoubleBuffered(true);
    const QImage buffered = Rendered(host, region);
    EXPECT_EQ(buffered, plain);
    for (int y = 0; y < host.height(); ++y)
        for (int x = 0; x < host.width(); ++x) {
            const QRgb p = buffered.pixel(x, y);
            ASSERT_EQ(p, region.contains(QPoint(x, y)) ? plain.pixel(x, y) | 0xFF000000u : qRgba(1, 2, 3, 0))
                << x << ", " << y;
        }
    EXPECT_EQ(buffered.pixel(10, 8), qRgb(255, 0, 0));
    EXPECT_EQ(buffered.pixel(30, 20), qRgb(0, 0, 255));
    EXPECT_EQ(buffered.pixel(2, 2), qRgb(0x20, 0x40, 0x60));

    // A later, larger repaint uses the grown buffer and still matches.
    host.SetDoubleBuffered(false);
    const QImage plainWhole = Rendered(host, QRegion(host.rect()));
    host.SetDoubleBuffered(true);
    EXPECT_EQ(Rendered(host, QRegion(host.rect())), plainWhole);
}

} // namespace
