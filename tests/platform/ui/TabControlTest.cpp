#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TabControl.h"

#include <QWidget>

using namespace vcl;

namespace {

class TabControlTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Tabs = std::make_unique<TTabControl>(nullptr);
        Tabs->resize(300, 120);
        for (const char* caption : {"シート1", "シート2", "シート3"})
            Tabs->Tabs()->Add(QString::fromUtf8(caption));
        Tabs->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, Tabs.get());
            Events << QStringLiteral("change %1").arg(Tabs->TabIndex());
        };
        Tabs->OnChanging = [this](TObject*, bool& allowChange) {
            Events << QStringLiteral("changing %1").arg(Tabs->TabIndex());
            allowChange = Allow;
        };
        Tabs->show();
    }
    void TearDown() override
    {
        Tabs.reset();
        ApplicationFixture::TearDown();
    }
    QPoint CentreOfTab(int index) const
    {
        const TRect r = Tabs->TabRect(index);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    std::unique_ptr<TTabControl> Tabs;
    QStringList Events;
    bool Allow = true;
};

TEST_F(TabControlTest, AClickOnATabAsksOnChangingThenSelectsItAndFiresOnChange)
{
    EXPECT_EQ(Tabs->TabIndex(), -1);
    // In code: no events; out of range: ignored.
    Tabs->SetTabIndex(0);
    Tabs->SetTabIndex(3);
    Tabs->SetTabIndex(-2);
    EXPECT_EQ(Tabs->TabIndex(), 0);
    EXPECT_TRUE(Events.isEmpty());

    SendClick(Tabs.get(), CentreOfTab(2));
    EXPECT_EQ(Tabs->TabIndex(), 2);
    EXPECT_EQ(Events, (QStringList{"changing 0", "change 2"}));

    Events.clear();
    Allow = false;
    SendClick(Tabs.get(), CentreOfTab(1));
    EXPECT_EQ(Tabs->TabIndex(), 2);
    EXPECT_EQ(Events, QStringList{"changing 2"});

    // The selected tab and the client area select nothing.
    Events.clear();
    Allow = true;
    SendClick(Tabs.get(), CentreOfTab(2));
    SendClick(Tabs.get(), QPoint(150, 80));
    EXPECT_TRUE(Events.isEmpty());

    // The arrow keys go to the neighbours, as far as there are tabs.
    EXPECT_TRUE(SendKey(Tabs.get(), Qt::Key_Left));
    EXPECT_TRUE(SendKey(Tabs.get(), Qt::Key_Right));
    EXPECT_TRUE(SendKey(Tabs.get(), Qt::Key_Right));
    EXPECT_EQ(Tabs->TabIndex(), 2);
    EXPECT_EQ(Events, (QStringList{"changing 2", "change 1", "changing 1", "change 2"}));

    // Fewer tabs keep the index in range.
    Tabs->Tabs()->Delete(2);
    EXPECT_EQ(Tabs->TabIndex(), 1);
    Tabs->Tabs()->Clear();
    EXPECT_EQ(Tabs->TabIndex(), -1);
}

TEST_F(TabControlTest, TheClientAreaLiesOnTheOtherSideOfTheTabsAndHoldsTheChildren)
{
    TPanel child(nullptr);
    child.setParent(Tabs.get());
    child.SetAlign(TAlign::alClient);
    child.show();
    const auto geometryOf = [](const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); };

    const TRect top = Tabs->DisplayRect();
    EXPECT_GT(top.Top, Tabs->TabRect(0).Bottom);
    EXPECT_EQ(top.Bottom, 120 - 4);
    EXPECT_EQ(child.geometry(), geometryOf(top));

    Tabs->SetTabPosition(TTabPosition::tpBottom);
    const TRect bottom = Tabs->DisplayRect();
    EXPECT_EQ(bottom.Top, 4);
    EXPECT_LT(bottom.Bottom, Tabs->TabRect(0).Top);
    EXPECT_GT(Tabs->TabRect(0).Top, 90);
    EXPECT_EQ(child.geometry(), geometryOf(bottom));
    SendClick(Tabs.get(), CentreOfTab(1));
    EXPECT_EQ(Tabs->TabIndex(), 1);
    child.setParent(nullptr);
}

TEST_F(TabControlTest, TabsThatDoNotFitScrollInOneRow)
{
    Tabs->SetMultiLine(true); // kept, still one row
    for (int i = 4; i <= 20; ++i)
        Tabs->Tabs()->Add(QStringLiteral("シート%1").arg(i));
    ASSERT_TRUE(Tabs->ScrollButtonsShown());
    const int rowTop = Tabs->TabRect(0).Top;
    int shown = 0;
    while (Tabs->TabRect(shown).Right > Tabs->TabRect(shown).Left) {
        EXPECT_EQ(Tabs->TabRect(shown).Top, rowTop) << "one row";
        EXPECT_LE(Tabs->TabRect(shown).Right, Tabs->ScrollButtonRect(false).Left);
        ++shown;
    }
    EXPECT_GT(shown, 1);
    EXPECT_LT(shown, 20);

    const auto centreOf = [](const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
    SendClick(Tabs.get(), centreOf(Tabs->ScrollButtonRect(false)));
    EXPECT_EQ(Tabs->FirstVisibleTab(), 0) << "nothing to the left";
    SendClick(Tabs.get(), centreOf(Tabs->ScrollButtonRect(true)));
    EXPECT_EQ(Tabs->FirstVisibleTab(), 1);
    EXPECT_TRUE(Tabs->TabRect(0).Right <= Tabs->TabRect(0).Left);
    EXPECT_EQ(Tabs->IndexOfTabAt(Tabs->TabRect(1).Left + 2, rowTop + 2), 1);
    EXPECT_TRUE(Events.isEmpty()) << "scrolling selects nothing";

    // The selected tab comes into view, at either end.
    Tabs->SetTabIndex(19);
    EXPECT_GT(Tabs->TabRect(19).Right, Tabs->TabRect(19).Left);
    Tabs->SetTabIndex(0);
    EXPECT_EQ(Tabs->FirstVisibleTab(), 0);

    // Enough room: no buttons.
    Tabs->resize(3000, 120);
    EXPECT_FALSE(Tabs->ScrollButtonsShown());
}

TEST_F(TabControlTest, OwnerDrawnTabsArePaintedByOnDrawTab)
{
    Tabs->SetTabIndex(1);
    struct TDrawn {
        int Index;
        TRect Rect;
        bool Active;
    };
    std::vector<TDrawn> drawn;
    Tabs->OnDrawTab = [&](TTabControl* control, int index, const TRect& rect, bool active) {
        EXPECT_EQ(control, Tabs.get());
        drawn.push_back({index, rect, active});
        control->Canvas()->Brush()->SetColor(clRed);
        control->Canvas()->FillRect(rect);
    };
    Tabs->grab();
    EXPECT_TRUE(drawn.empty()) << "not owner-drawn yet";
    Tabs->SetOwnerDraw(true);
    const QImage image = Tabs->grab().toImage();
    ASSERT_EQ(drawn.size(), 3u);
    for (const TDrawn& d : drawn) {
        EXPECT_EQ(d.Active, d.Index == 1);
        const TRect tab = Tabs->TabRect(d.Index);
        EXPECT_TRUE(d.Rect.Left >= tab.Left - 2 && d.Rect.Right <= tab.Right + 2) << d.Index;
        const QPoint centre((d.Rect.Left + d.Rect.Right) / 2, (d.Rect.Top + d.Rect.Bottom) / 2);
        EXPECT_EQ(image.pixelColor(centre), QColor(Qt::red)) << d.Index;
    }
}

TEST_F(TabControlTest, TheControlIsATabStopUnlessToldAndIsRegistered)
{
    EXPECT_TRUE(Tabs->TabStop());
    EXPECT_EQ(Tabs->focusPolicy(), Qt::StrongFocus);
    Tabs->SetTabStop(false);
    EXPECT_EQ(Tabs->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(GetClass(u"TTabControl"), &TTabControl::StaticClassInfo());
}

} // namespace
