/*
 * Checks that a progress bar keeps its position between Min and Max, whether the position or the
 * range is what changes.
 */
#include "platform/ui/ProgressBar.h"

#include "support/ApplicationFixture.h"

#include <gtest/gtest.h>

using ProgressBar = ApplicationFixture;

TEST_F(ProgressBar, ThePositionStaysWithinTheRange)
{
    vcl::TProgressBar bar(nullptr);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Position(), 0);
    // Values beyond an end stop at that end: 140 becomes 100 and -5 becomes 0.
    struct {
        int Position, Expected;
    } const cases[] = {{40, 40}, {140, 100}, {-5, 0}};
    for (const auto& c : cases) {
        bar.SetPosition(c.Position);
        EXPECT_EQ(bar.Position(), c.Expected) << c.Position;
    }
    bar.SetPosition(50);
    bar.StepBy(30);
    EXPECT_EQ(bar.Position(), 80);
    // a narrower range takes the position in
    bar.SetMax(60);
    EXPECT_EQ(bar.Position(), 60);
    // A minimum above the maximum of 60 pushes the maximum up as well, so the range shrinks to the
    // single value 70 and the position follows.
    bar.SetMin(70);
    EXPECT_EQ(bar.Min(), 70);
    EXPECT_EQ(bar.Max(), 70);
    EXPECT_EQ(bar.Position(), 70);
    bar.SetName(QStringLiteral("ProgressBar1"));
    EXPECT_EQ(bar.objectName(), QStringLiteral("ProgressBar1"));
}
