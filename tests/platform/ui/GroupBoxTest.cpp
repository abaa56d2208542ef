/*
 * Checks a group box by its effects: where an aligned child ends up, which pixels the frame
 * paints, and which control its accelerator focuses. Positions are derived from the measured
 * caption height, so they hold for whatever font is in use.
 */
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"

#include <QImage>
#include <QShortcut>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TColor PixelOf(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// Measures one line in the group's own font. A digit is enough, as the height belongs to the font
// and not to the text.
int CaptionHeightOf(TGroupBox& group)
{
    TControlCanvas canvas;
    canvas.SetFont(group.Font());
    return canvas.TextHeight(QStringLiteral("0"));
}

} // namespace

TEST(GroupBox, ChildrenAlignInsideTheFrameBelowTheCaption)
{
    TGroupBox group(nullptr);
    group.resize(200, 100);
    group.show();
    QWidget child(&group);
    child.show();
    SetAlignOf(&child, TAlign::alClient);
    const int caption = CaptionHeightOf(group);
    ASSERT_GT(caption, 0);
    // The frame takes 2 pixels on each side, so the width is 200 - 4. The height also loses the
    // caption: with a caption of 12 the child is at (2, 14) and 84 high.
    EXPECT_EQ(child.geometry(), QRect(2, caption + 2, 196, 96 - caption));
    child.setParent(nullptr);
}

TEST(GroupBox, TheCaptionInterruptsTheEtchedFrame)
{
    TGroupBox group(nullptr);
    group.resize(120, 60);
    // Blanks: the caption leaves its place empty.
    group.SetCaption(QStringLiteral("    "));
    // The top edge runs through the middle of the caption, with shadow in row top - 1 and
    // highlight in row top.
    const int top = CaptionHeightOf(group) / 2;
    const QImage image = group.grab().toImage();
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor highlight = ColorToRGB(clBtnHighlight);
    const TColor face = ColorToRGB(clBtnFace);
    struct TCase {
        int X, Y;
        TColor Color;
    };
    // The points cover the left, right, bottom and top edges, each a shadow line beside a
    // highlight line. The last four must show the face colour: two in the caption's gap at x = 9,
    // one inside the box and one above the top edge.
    for (const TCase& c : {TCase{0, top + 10, shadow}, TCase{1, top + 10, highlight}, TCase{118, top + 10, shadow},
                           TCase{119, top + 10, highlight}, TCase{60, 58, shadow}, TCase{60, 59, highlight},
                           TCase{4, top - 1, shadow}, TCase{4, top, highlight}, TCase{100, top - 1, shadow},
                           TCase{9, top - 1, face}, TCase{9, top, face}, TCase{60, 30, face}, TCase{4, 0, face}})
        EXPECT_EQ(PixelOf(image, c.X, c.Y), c.Color) << c.X << "," << c.Y;
}

TEST(GroupBox, TheAcceleratorFocusesTheFirstControlThatTakesTheFocus)
{
    QWidget window;
    TEdit outside(nullptr);
    outside.setParent(&window);
    TGroupBox group(nullptr);
    group.setParent(&window);
    TEdit disabled(nullptr);
    disabled.setParent(&group);
    disabled.setEnabled(false);
    TCheckBox box(nullptr);
    box.setParent(&group);
    group.SetCaption(QStringLiteral("設定(&S)"));
    window.show();
    outside.setFocus();
    auto* accelerator = group.findChild<QShortcut*>();
    ASSERT_NE(accelerator, nullptr);
    EXPECT_EQ(accelerator->key(), QKeySequence(Qt::ALT | Qt::Key_S));
    // Fires the short cut directly, without a real Alt+S. The focus moves from the outside edit
    // past the disabled one to the check box.
    emit accelerator->activated();
    EXPECT_EQ(window.focusWidget(), &box);

    group.SetCaption(QStringLiteral("設定"));
    // A caption without an accelerator removes the short cut at once, not with a later event.
    EXPECT_EQ(group.findChild<QShortcut*>(), nullptr);
    box.setParent(nullptr);
    disabled.setParent(nullptr);
    group.setParent(nullptr);
    outside.setParent(nullptr);
}
