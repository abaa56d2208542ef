#include "foundation/USupportUtil.h"

#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"
#include "support/ApplicationFixture.h"

#include <QCoreApplication>

using namespace vcl;

namespace {

using SupportUtilInputTest = ApplicationFixture;

TEST_F(SupportUtilInputTest, ASimulatedClickReachesTheControlThroughItsHost)
{
    TCustomControl host(nullptr);
    host.resize(60, 40);
    host.show();
    auto* child = new TControl(&host);
    child->SetParent(&host);
    child->SetBounds(10, 5, 20, 10);
    int hostClicks = 0;
    int childClicks = 0;
    host.OnClick = [&](TObject*) { ++hostClicks; };
    child->OnClick = [&](TObject*) { ++childClicks; };

    SimulateClick(child);
    EXPECT_EQ(childClicks, 0); // posted, not sent
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(childClicks, 1);
    EXPECT_EQ(hostClicks, 0);

    SimulateClick(&host);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(hostClicks, 1);

    // A windowless control without a host has nowhere to go.
    TControl orphan(nullptr);
    SimulateClick(&orphan);
    SimulateClick(nullptr);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(hostClicks + childClicks, 2);
}

TEST_F(SupportUtilInputTest, ExecutingAMenuItemAnswersWhetherItsWholePathWasEnabled)
{
    TMainMenu menu(nullptr);
    auto* top = new TMenuItem(&menu);
    auto* item = new TMenuItem(&menu);
    menu.Items()->Add(top);
    top->Add(item);
    QStringList clicked;
    top->OnClick = [&](TObject*) { clicked << QStringLiteral("top"); };
    item->OnClick = [&](TObject*) { clicked << QStringLiteral("item"); };

    EXPECT_TRUE(ExecuteMenuItem(item));
    EXPECT_EQ(clicked, (QStringList{QStringLiteral("top"), QStringLiteral("item")}));
    item->SetEnabled(false);
    EXPECT_FALSE(ExecuteMenuItem(item));
    EXPECT_EQ(clicked.size(), 3);
    top->SetEnabled(false);
    EXPECT_FALSE(ExecuteMenuItem(item));
    EXPECT_EQ(clicked.size(), 3);
}

} // namespace
