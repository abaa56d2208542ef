/*
 * Docks a form into a control, aligns it there and floats it again, then shapes a plain widget
 * with a window region and removes the region.
 */
#include "support/ApplicationFixture.h"

#include "platform/graphics/Region.h"
#include "platform/ui/Control.h"
#include "platform/ui/Docking.h"
#include "platform/ui/Form.h"
#include "platform/ui/WindowRegion.h"

#include <QRegion>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A docking site of known size, so that the client alignment can be checked as 120 by 80.
class TSite : public TCustomControl {
public:
    TSite() : TCustomControl(nullptr) { resize(120, 80); }
};

using Docking = ApplicationFixture;

} // namespace

TEST_F(Docking, ADockedFormIsAChildOfTheSiteUntilFloated)
{
    TSite site;
    site.show();
    TForm form(nullptr);
    form.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    form.resize(50, 30);

    // Without an alignment the form keeps its 50 by 30 size and goes to the site's top left
    // corner.
    ManualDock(&form, &site, nullptr, TAlign::alNone);
    EXPECT_EQ(form.parentWidget(), &site);
    EXPECT_FALSE(form.isWindow());
    EXPECT_EQ(form.geometry(), QRect(0, 0, 50, 30));

    form.show();
    SetAlignOf(&form, TAlign::alClient);
    EXPECT_EQ(form.geometry(), QRect(0, 0, 120, 80));

    // With -1 for all edges the form keeps the size it had while docked, 120 by 80, not its
    // earlier 50 by 30.
    ManualFloat(&form, TRect{-1, -1, -1, -1});
    EXPECT_TRUE(form.isWindow());
    EXPECT_EQ(form.parentWidget(), nullptr);
    EXPECT_EQ(form.size(), QSize(120, 80));
    // The form's frame goes with it: docking and floating change only the window type.
    EXPECT_EQ(form.windowType(), Qt::Window);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(WindowRegion, ARegionShapesTheWidgetAndNoneGivesItBack)
{
    QWidget widget;
    widget.resize(40, 30);
    SetWindowRgn(&widget, CreateRectRgn(0, 0, 20, 10), true);
    EXPECT_EQ(widget.mask(), QRegion(0, 0, 20, 10));
    // A null region removes the mask, and in Qt an empty mask means the whole widget shows.
    SetWindowRgn(&widget, nullptr, true);
    EXPECT_TRUE(widget.mask().isEmpty());
}
