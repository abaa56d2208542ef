#include "platform/ui/Timer.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(Timer, TheSystemTimerRunsWhileEnabledWithAnInterval)
{
    TTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_TRUE(timer.Running());
    struct TCase {
        bool Enabled;
        int Interval;
        bool Running;
    };
    for (const TCase& c : {TCase{false, 1000, false}, TCase{true, 0, false}, TCase{true, -5, false},
                           TCase{true, 50, true}, TCase{false, 0, false}, TCase{true, 1, true}}) {
        timer.SetEnabled(c.Enabled);
        timer.SetInterval(c.Interval);
        EXPECT_EQ(timer.Running(), c.Running) << c.Enabled << " " << c.Interval;
    }
}

TEST(Timer, ATickFiresOnTimer)
{
    TComponent owner(nullptr);
    auto* timer = new TTimer(&owner);
    timer->Timer(); // nothing set: nothing happens
    std::vector<TObject*> ticks;
    timer->OnTimer = [&](TObject* sender) { ticks.push_back(sender); };
    timer->Timer();
    timer->Timer();
    EXPECT_EQ(ticks, (std::vector<TObject*>{timer, timer}));
}
