/*
 * Covers three settings of a control: anchors to its parent's sides, limits on its size, and the
 * hint shown as a tool tip. Each test changes the setting or its surroundings and reads back the
 * resulting geometry or tool tip. The hint test also follows the setting inherited from a parent
 * control as it changes.
 */
#include "support/ApplicationFixture.h"

#include "platform/ui/Anchors.h"
#include "platform/ui/Control.h"
#include "platform/ui/SizeConstraints.h"

#include <QWidget>

using namespace vcl;

namespace {

using ControlSettingsTest = ApplicationFixture;
using enum TAnchorKind;

TEST_F(ControlSettingsTest, AnchoredControlsKeepTheirDistancesToTheSidesTheyAreAnchoredTo)
{
    struct Case {
        TAnchors Anchors;
        QRect After; // the parent grown from 200 x 100 to 300 x 150
    };
    // A right anchor keeps the 140 pixels between the control's right edge and the parent's: the
    // control moves to x = 110, or with a left anchor as well widens to 150. With no anchors it
    // moves by half the growth, 50 across and 25 down.
    const Case cases[] = {
        {{akLeft, akTop}, {10, 10, 50, 20}},
        {{akLeft, akTop, akRight}, {10, 10, 150, 20}},
        {{akTop, akRight}, {110, 10, 50, 20}},
        {{akRight, akBottom}, {110, 60, 50, 20}},
        {{akLeft, akTop, akRight, akBottom}, {10, 10, 150, 70}},
        {{}, {60, 35, 50, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Anchors.Bits());
        // The parent is resized while hidden, so Qt tells it only when it shows.
        QWidget parent;
        // The parent gets its first size before the control is placed, since the anchored
        // distances are measured against it.
        parent.resize(200, 100);
        auto* control = new TCustomControl(nullptr);
        control->setParent(&parent);
        control->setGeometry(10, 10, 50, 20);
        control->SetAnchors(c.Anchors);
        EXPECT_EQ(control->Anchors(), c.Anchors);
        parent.resize(300, 150);
        parent.show();
        EXPECT_EQ(control->geometry(), c.After);
    }
}

TEST_F(ControlSettingsTest, ConstraintsHoldTheControlsSize)
{
    TCustomControl control(nullptr);
    TSizeConstraints limits;
    limits.SetMinWidth(30);
    limits.SetMinHeight(20);
    limits.SetMaxWidth(60);
    limits.SetMaxHeight(10); // below the minimum: counts as the minimum
    control.SetConstraints(&limits);
    EXPECT_EQ(control.Constraints()->MaxWidth(), 60);
    control.resize(10, 10);
    EXPECT_EQ(control.size(), QSize(30, 20));
    control.resize(100, 100);
    // The width stops at 60. The height stops at 20, because the lower maximum gives way to the
    // minimum.
    EXPECT_EQ(control.size(), QSize(60, 20));
    // 0 is no limit; a negative one counts as 0.
    control.Constraints()->SetMaxWidth(0);
    control.Constraints()->SetMaxHeight(-5);
    // Sizes the control afresh after the limits are lifted, so the result does not rest on a
    // change of limits resizing it.
    control.resize(100, 100);
    EXPECT_EQ(control.size(), QSize(100, 100));
}

TEST_F(ControlSettingsTest, AHintShowsByShowHintOrAsOnTheParentControl)
{
    QWidget window;
    auto* parent = new TCustomControl(nullptr);
    parent->setParent(&window);
    parent->SetShowHint(false);
    auto* child = new TCustomControl(nullptr);
    child->SetHint("ヒント");
    EXPECT_EQ(child->toolTip(), QStringLiteral("ヒント")); // no parent control: hints show
    // Joining a parent control that hides hints takes the tool tip away, because the child still
    // follows its parent's setting.
    child->setParent(parent);
    EXPECT_TRUE(child->ParentShowHint());
    EXPECT_FALSE(child->ShowHint());
    EXPECT_TRUE(child->toolTip().isEmpty());

    parent->SetShowHint(true);
    EXPECT_EQ(child->toolTip(), QStringLiteral("ヒント"));
    // Setting ShowHint directly also stops the child from following its parent.
    child->SetShowHint(false);
    EXPECT_FALSE(child->ParentShowHint());
    EXPECT_TRUE(child->toolTip().isEmpty());
    // Following again picks up the parent's current value, which is true by now.
    child->SetParentShowHint(true);
    EXPECT_EQ(child->toolTip(), QStringLiteral("ヒント"));

    // A control without a hint keeps the tool tip it was given.
    auto* other = new TCustomControl(nullptr);
    other->setToolTip("自分の");
    other->setParent(parent);
    parent->SetShowHint(false);
    EXPECT_EQ(other->toolTip(), QStringLiteral("自分の"));
    EXPECT_TRUE(child->toolTip().isEmpty());
}

} // namespace
