#include "controls/UTabPanel.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TColor PixelOf(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// The panel of the property dialogs, 230 x 25, with the given tabs.
struct TTabsFixture {
    explicit TTabsFixture(std::initializer_list<const char*> captions)
    {
        Panel.resize(230, 25);
        Panel.SetEndMargin(4);
        Panel.SetSelectedColor(0xE6E6E6);
        Panel.SetUnSelectedColor(0xB4B4B4);
        for (const char* caption : captions)
            Panel.Tabs()->Add(QString::fromUtf8(caption));
        Panel.OnChange = [this](TObject*) { ++Changes; };
    }
    void Click(int x, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&Panel, button, Qt::NoModifier, QPoint(x, 10));
    }

    TTabbedPanel Panel{nullptr};
    int Changes = 0;
};

} // namespace

TEST(TabbedPanel, TabsShareTheWidthAndTheWindowIsCutToThem)
{
    TTabsFixture f{"一般", "詳細"};
    EXPECT_EQ(f.Panel.TabRects(), (std::vector<TRect>{TRect{0, 2, 113, 27}, TRect{113, 2, 226, 27}}));
    const QRegion mask = f.Panel.mask();
    EXPECT_TRUE(mask.contains(QPoint(50, 10)));
    EXPECT_TRUE(mask.contains(QPoint(200, 2)));
    EXPECT_FALSE(mask.contains(QPoint(200, 1))); // no tab is raised
    EXPECT_FALSE(mask.contains(QPoint(228, 10))); // the end margin belongs to the parent
    EXPECT_TRUE(mask.contains(QPoint(228, 24)));  // except for the bottom row

    // TabIndex -1 shows every tab unselected.
    const QImage none = f.Panel.grab().toImage();
    EXPECT_EQ(PixelOf(none, 20, 5), TColor(0xB4B4B4));
    EXPECT_EQ(PixelOf(none, 150, 5), TColor(0xB4B4B4));

    // Set by code: raised and repainted, but no change event.
    f.Panel.SetTabIndex(1);
    EXPECT_EQ(f.Changes, 0);
    EXPECT_TRUE(f.Panel.mask().contains(QPoint(150, 0)));
    EXPECT_FALSE(f.Panel.mask().contains(QPoint(50, 0)));
    const QImage selected = f.Panel.grab().toImage();
    EXPECT_EQ(PixelOf(selected, 20, 5), TColor(0xB4B4B4));
    EXPECT_EQ(PixelOf(selected, 150, 5), TColor(0xE6E6E6));
    EXPECT_EQ(PixelOf(selected, 150, 1), TColor(0xE6E6E6));
}

TEST(TabbedPanel, AClickSelectsTheTabInItsSlotAndReportsOnlyRealChanges)
{
    TTabsFixture f{"A", "B", "C"};
    f.Panel.SetTabEnabled(0, false);
    f.Panel.SetTabEnabled(7, false); // no such tab: ignored
    EXPECT_FALSE(f.Panel.GetTabEnabled(0));
    EXPECT_TRUE(f.Panel.GetTabEnabled(7));

    f.Click(10); // the first slot shows the second tab
    EXPECT_EQ(f.Panel.TabIndex(), 1);
    EXPECT_EQ(f.Changes, 1);
    f.Click(100); // the second slot shows the third
    EXPECT_EQ(f.Panel.TabIndex(), 2);
    EXPECT_EQ(f.Changes, 2);
    // The last slot is empty now: only two tabs are shown.
    EXPECT_FALSE(f.Panel.mask().contains(QPoint(200, 10)));

    f.Click(100); // the selected tab
    f.Click(10, Qt::RightButton);
    f.Click(200); // the empty slot
    EXPECT_EQ(f.Panel.TabIndex(), 2);
    EXPECT_EQ(f.Changes, 2);

    f.Panel.setEnabled(false);
    f.Click(10);
    EXPECT_EQ(f.Changes, 2);
}

TEST(TabbedPanel, NewTabsAndMarginsRebuildTheSlots)
{
    TTabsFixture f{};
    EXPECT_TRUE(f.Panel.TabRects().empty());
    EXPECT_EQ(f.Panel.mask(), QRegion(0, 24, 230, 1));
    f.Panel.Tabs()->Add(QStringLiteral("A"));
    f.Panel.SetStartMargin(10);
    EXPECT_EQ(f.Panel.TabRects(), (std::vector<TRect>{TRect{10, 2, 226, 27}}));
    f.Panel.show(); // a hidden widget hears of its new size when it is shown
    f.Panel.resize(110, 25);
    EXPECT_EQ(f.Panel.TabRects(), (std::vector<TRect>{TRect{10, 2, 106, 27}}));
}
