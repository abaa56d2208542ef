/*
 * Checks when a spin button fires its up and down events: at the press, on repeats while it is
 * held, and no longer after release, hiding or disabling. The tests call RepeatTick themselves
 * instead of waiting for time to pass, so they depend only on the state of the button. Each event
 * adds a letter to Fired, which gives both number and order.
 */
#include "platform/ui/SpinButton.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace vcl;

namespace {

// A shown 20 x 40 button that records its events as "u" and "d".
class SpinButtonTest : public ::testing::Test {
protected:
    SpinButtonTest()
    {
        Button.resize(20, 40);
        Button.OnUpClick = [this](TObject*) { Fired += 'u'; };
        Button.OnDownClick = [this](TObject*) { Fired += 'd'; };
        Button.show();
    }

    TSpinButton Button{nullptr};
    std::string Fired;
};

// The button is 40 high, so y 5 lies in its upper half and y 35 in its lower one.
const QPoint UpHalf(10, 5);
const QPoint DownHalf(10, 35);

} // namespace

TEST_F(SpinButtonTest, APressStepsAtOnceAndHoldingRepeatsAfterTheInitialPause)
{
    QTest::mousePress(&Button, Qt::LeftButton, Qt::NoModifier, DownHalf);
    EXPECT_EQ(Fired, "d");
    ASSERT_TRUE(Button.Repeating());
    // The first wait is the longer-lived start value; the tick that follows switches to the pause
    // used between repeats.
    EXPECT_EQ(Button.RepeatInterval(), TSpinButton::InitRepeatPause);
    Button.RepeatTick();
    EXPECT_EQ(Button.RepeatInterval(), TSpinButton::RepeatPause);
    Button.RepeatTick();
    // One step from the press and one from each of the two ticks.
    EXPECT_EQ(Fired, "ddd");

    QTest::mouseRelease(&Button, Qt::LeftButton, Qt::NoModifier, DownHalf);
    EXPECT_FALSE(Button.Repeating());
    Button.RepeatTick();
    EXPECT_EQ(Fired, "ddd");
}

TEST_F(SpinButtonTest, TheRepeatPausesWhileTheMouseIsOffTheHeldHalf)
{
    QTest::mousePress(&Button, Qt::LeftButton, Qt::NoModifier, UpHalf);
    QTest::mouseMove(&Button, DownHalf);
    Button.RepeatTick();
    // Below the 40-pixel button, so outside it altogether, whereas the move before stayed inside
    // but on the wrong half. Neither tick fires.
    QTest::mouseMove(&Button, QPoint(10, 60));
    Button.RepeatTick();
    EXPECT_EQ(Fired, "u");
    QTest::mouseMove(&Button, UpHalf);
    Button.RepeatTick();
    EXPECT_EQ(Fired, "uu");
    QTest::mouseRelease(&Button, Qt::LeftButton, Qt::NoModifier, UpHalf);
}

TEST_F(SpinButtonTest, HidingOrDisablingEndsTheRepeat)
{
    for (const bool hide : {true, false}) {
        // Undoes what the previous pass did, as a hidden or disabled button would not take the
        // press.
        Button.show();
        Button.setEnabled(true);
        QTest::mousePress(&Button, Qt::LeftButton, Qt::NoModifier, UpHalf);
        ASSERT_TRUE(Button.Repeating());
        if (hide)
            Button.hide();
        else
            Button.setEnabled(false);
        EXPECT_FALSE(Button.Repeating()) << (hide ? "hidden" : "disabled");
        Button.RepeatTick();
    }
    // One step per press, two passes; the ticks after hiding and disabling added nothing.
    EXPECT_EQ(Fired, "uu");
}

TEST_F(SpinButtonTest, OnlyTheLeftButtonSteps)
{
    QTest::mousePress(&Button, Qt::RightButton, Qt::NoModifier, UpHalf);
    EXPECT_EQ(Fired, "");
    EXPECT_FALSE(Button.Repeating());
    QTest::mouseRelease(&Button, Qt::RightButton, Qt::NoModifier, UpHalf);
}
