/*
 * Tests a check box's state changes from clicks, input events and code, and where its box is
 * drawn. The click tests work on a box whose OnClick raises a counter, so each can compare the
 * state and the number of events together. The alignment test instead grabs the widget as an image
 * and looks for pixels that differ from the background at either edge.
 */
#include "platform/ui/CheckBox.h"

#include "SentInput.h"

#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

using enum TCheckBoxState;

// The check box with its clicks counted.
struct TCountedBox {
    // The handler captures this, so the struct has to stay at the address where it was built.
    TCountedBox() { Box.OnClick = [this](TObject*) { ++Clicks; }; }
    TCheckBox Box{nullptr};
    int Clicks = 0;
};

// Whether any pixel of the columns [Left, Right) differs from the background, which the
// middle of the top row shows.
bool HasInk(const QImage& image, int left, int right)
{
    // The sample point must be free of drawing, or the comparison turns round. The caller's 200
    // pixel wide box with a two-letter caption leaves the middle empty.
    const QRgb background = image.pixel(image.width() / 2, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

TEST(CheckBox, AClickTogglesTheStateAndFiresOnClickOnce)
{
    struct TCase {
        bool AllowGrayed;
        TCheckBoxState From, To;
    };
    // Without AllowGrayed a click on a grayed box checks it, and the other two states alternate.
    // With it the cycle runs unchecked, grayed, checked and back to unchecked.
    for (const TCase& c : {TCase{false, cbUnchecked, cbChecked}, TCase{false, cbChecked, cbUnchecked},
                           TCase{false, cbGrayed, cbChecked}, TCase{true, cbUnchecked, cbGrayed},
                           TCase{true, cbGrayed, cbChecked}, TCase{true, cbChecked, cbUnchecked}}) {
        SCOPED_TRACE(testing::Message() << c.AllowGrayed << " " << static_cast<int>(c.From));
        TCountedBox counted;
        counted.Box.SetAllowGrayed(c.AllowGrayed);
        counted.Box.SetState(c.From);
        // SetState can fire OnClick itself, so the count restarts just before the click under
        // test.
        counted.Clicks = 0;
        counted.Box.click();
        EXPECT_EQ(counted.Box.State(), c.To);
        EXPECT_EQ(counted.Box.Checked(), c.To == cbChecked);
        EXPECT_EQ(counted.Clicks, 1);
    }
}

TEST(CheckBox, TheMouseAndTheSpaceKeyToggleIt)
{
    TCountedBox counted;
    counted.Box.SetCaption(QStringLiteral("使用する(&U)"));
    counted.Box.resize(120, 20);
    counted.Box.show();
    SendClick(&counted.Box, QPoint(6, 10));
    EXPECT_TRUE(counted.Box.Checked());
    counted.Box.setFocus();
    SendKey(&counted.Box, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // The key's release is sent as well, and the state is checked only after the whole stroke.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&counted.Box, &release);
    EXPECT_FALSE(counted.Box.Checked());
    EXPECT_EQ(counted.Clicks, 2);
}

TEST(CheckBox, ChangesByCodeFireOnClickOnlyWhenTheStateChanges)
{
    TCountedBox counted;
    counted.Box.SetChecked(true);
    // The state is already checked, so this second call adds nothing to the count.
    counted.Box.SetChecked(true);
    EXPECT_EQ(counted.Clicks, 1);
    // A grayed state needs no AllowGrayed when code sets it.
    counted.Box.SetState(cbGrayed);
    EXPECT_EQ(counted.Box.State(), cbGrayed);
    EXPECT_FALSE(counted.Box.Checked());
    // Grayed already reads as not checked. This call and the next both aim at unchecked and add
    // one click between them: 1 for checking, 1 for graying and 1 here make 3.
    counted.Box.SetChecked(false);
    counted.Box.SetState(cbUnchecked);
    EXPECT_EQ(counted.Clicks, 3);
}

TEST(CheckBox, AlignmentPutsTheBoxOnTheOtherSide)
{
    for (TAlignment alignment : {TAlignment::taRightJustify, TAlignment::taLeftJustify}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        TCheckBox box(nullptr);
        box.resize(200, 20);
        box.SetCaption(QStringLiteral("AB"));
        box.SetAlignment(alignment);
        EXPECT_EQ(box.Alignment(), alignment);
        QStyleOptionButton option;
        option.initFrom(&box);
        // The width comes from the style in use, so the strips examined below fit its box whatever
        // its size.
        const int indicator = box.style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, &box);
        const QImage image = box.grab().toImage();
        // The alignment names the side of the text, so taLeftJustify puts the box on the right.
        const bool boxRight = alignment == TAlignment::taLeftJustify;
        // The short caption lies next to its box; the far side stays empty.
        EXPECT_EQ(HasInk(image, 0, indicator), !boxRight);
        EXPECT_EQ(HasInk(image, image.width() - indicator, image.width()), boxRight);
    }
}
