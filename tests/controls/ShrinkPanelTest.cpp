#include "controls/UShrinkPanel.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

void ClickOn(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, widget.height() - 2));
}

} // namespace

TEST(ShrinkPanel, AClickShrinksToTheHeaderAndTheNextReturnsToTheStoredHeight)
{
    TShrinkPanel stored(nullptr);
    stored.SetName(QStringLiteral("ShrinkPanel1"));
    stored.resize(120, 154);
    stored.SetExpandHeight(154);
    TMemoryStream stream;
    WriteComponent(stream, stored);
    stream.SetPosition(0);
    TShrinkPanel panel(nullptr);
    ReadComponent(stream, panel);
    ASSERT_EQ(panel.ExpandHeight(), 154);
    panel.resize(120, 154);

    int clicks = 0;
    panel.OnClick = [&](TObject*) {
        ++clicks;
        EXPECT_TRUE(panel.Shrinked()); // toggled before the event
    };
    const int header = panel.HeaderHeight();
    ASSERT_GT(header, 0);
    ClickOn(panel);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panel.height(), header);

    panel.OnClick = nullptr;
    ClickOn(panel);
    EXPECT_FALSE(panel.Shrinked());
    EXPECT_EQ(panel.height(), 154);
}

TEST(ShrinkPanel, WithoutAnExpandHeightItStaysShrunkAndChildrenStayBelowTheHeader)
{
    TShrinkPanel panel(nullptr);
    panel.resize(120, 100);
    panel.show();
    QWidget child(&panel);
    child.show();
    SetAlignOf(&child, TAlign::alClient);
    const int header = panel.HeaderHeight();
    EXPECT_EQ(child.geometry(), QRect(0, header, 120, 100 - header));

    panel.SetShrinked(true);
    EXPECT_EQ(panel.height(), header);
    panel.SetShrinked(false);
    EXPECT_EQ(panel.height(), header);
    child.setParent(nullptr);
}
