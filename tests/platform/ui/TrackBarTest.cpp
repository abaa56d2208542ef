#include "platform/ui/TrackBar.h"

#include "support/ApplicationFixture.h"
#include "platform/ui/SentInput.h"

#include <gtest/gtest.h>

using TrackBar = ApplicationFixture;

TEST_F(TrackBar, OnChangeFollowsEveryMoveByCodeOrUser)
{
    vcl::TTrackBar bar(nullptr);
    EXPECT_EQ(bar.Max(), 10);
    EXPECT_EQ(bar.PageSize(), 2);
    std::vector<int> seen;
    bar.OnChange = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, &bar);
        seen.push_back(bar.Position());
    };
    bar.SetMax(100);
    bar.SetPosition(40);
    bar.SetPosition(40); // unchanged: nothing
    bar.SetLineSize(5);
    SendKey(&bar, Qt::Key_Right);
    // a narrower range moves the position, and that is a change too
    bar.SetMax(30);
    bar.SetPosition(500);
    EXPECT_EQ(seen, (std::vector<int>{40, 45, 30}));
    bar.SetMin(50);
    EXPECT_EQ(bar.Min(), 50);
    EXPECT_EQ(bar.Max(), 50);
    EXPECT_EQ(bar.Position(), 50);
}

TEST_F(TrackBar, TickMarksAndOrientationMapOntoTheSlider)
{
    vcl::TTrackBar bar(nullptr);
    bar.SetTickMarks(vcl::TTickMark::tmTopLeft);
    EXPECT_EQ(bar.tickPosition(), QSlider::TicksAbove);
    bar.SetTickMarks(vcl::TTickMark::tmBoth);
    EXPECT_EQ(bar.tickPosition(), QSlider::TicksBothSides);
    bar.SetOrientation(vcl::TTrackBarOrientation::trVertical);
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    EXPECT_EQ(bar.Orientation(), vcl::TTrackBarOrientation::trVertical);
    bar.SetHint(QStringLiteral("hint"));
    EXPECT_EQ(bar.toolTip(), QStringLiteral("hint"));
}
