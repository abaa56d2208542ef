/*
 * Checks draw objects with and without a site: their notifications, capabilities, stacking order
 * and painting. Notifications are counted through a listener on the object or on the site.
 * Painting is checked by taking a shot of the site and reading single pixels, with colours chosen
 * so that each outcome gives a different value. Objects made with a null owner stand alone, while
 * those from AddRect belong to the fixture's site.
 */
#include "document/draw/TestDrawObjects.h"

#include "document/draw/UDOList.h"

#include <gtest/gtest.h>

namespace {

// Counts the notifications one broadcaster sends, by ID.
struct NotificationLog {
    // The listener's callback captures this, so a log must stay where it was built and must not be
    // copied or moved.
    explicit NotificationLog(IBroadcaster& source)
        : Listener([this](vcl::TObject*, const vcl::TGUID& id) { Ids.push_back(id); })
    {
        Listener.Attach(&source);
    }
    int Count(const vcl::TGUID& id) const { return static_cast<int>(std::count(Ids.begin(), Ids.end(), id)); }

    // Declared before Listener, so it exists before the first notification can arrive and is
    // destroyed after the listener.
    std::vector<vcl::TGUID> Ids;
    TListener Listener;
};

} // namespace

using DrawObjectTest = DrawSiteFixture;

TEST_F(DrawObjectTest, PublishesItsPropertiesInTheStoredOrder)
{
    QStringList names;
    for (const vcl::TPropInfo* p : TDrawObject::StaticClassInfo().Properties())
        names << p->Name;
    // The whole list is compared, so a property that is added, renamed or moved fails here.
    EXPECT_EQ(names, (QStringList{"Name", "Tag", "Left", "Top", "Width", "Height", "Border", "PopupMenu", "Movable",
                                  "Selectable", "LayerGroup", "OnModify", "Appendix"}));
}

TEST_F(DrawObjectTest, SelectionIsRefusedForUnselectableObjectsAndAlwaysBroadcastOtherwise)
{
    TTestRect rect(nullptr);
    NotificationLog log(rect.ChangeNotify());

    rect.SetSelected(false);
    rect.SetSelected(false);
    // Both calls leave the object unselected, yet each is broadcast: listeners cannot take the
    // notification as proof of a change.
    EXPECT_EQ(log.Count(NID_SelectionChanged), 2);

    rect.SetSelectable(false);
    rect.SetSelected(true);
    EXPECT_FALSE(rect.Selected());
    // The refused selection sends nothing, and neither does making an unselected object
    // unselectable.
    EXPECT_EQ(log.Count(NID_SelectionChanged), 2);

    rect.SetSelectable(true);
    rect.SetSelected(true);
    rect.SetSelectable(false);
    EXPECT_FALSE(rect.Selected());
    // One more for the selection and one because SetSelectable(false) drops an existing selection:
    // 2 + 1 + 1.
    EXPECT_EQ(log.Count(NID_SelectionChanged), 4);
}

TEST_F(DrawObjectTest, MovableBroadcastsOnlyWhenItChanges)
{
    TTestRect rect(nullptr);
    NotificationLog log(rect.ChangeNotify());
    rect.SetMovable(true);
    rect.SetMovable(false);
    rect.SetMovable(false);
    // A new object is already movable, so the first call changes nothing; the second does, and the
    // third repeats it.
    EXPECT_EQ(log.Count(NID_MovableChanged), 1);
    EXPECT_FALSE(rect.Movable());
}

TEST_F(DrawObjectTest, AssignSendsOneChangeAndMarksTheSiteModified)
{
    TTestRect* onSite = AddRect({10, 10, 30, 30});
    // Adding the object may have marked the site, so the flag is cleared before the assignment is
    // observed.
    Site->SetModified(false);
    NotificationLog log(onSite->ChangeNotify());
    int modifies = 0;
    onSite->OnModify = [&](vcl::TObject*) { ++modifies; };

    TTestRect source(nullptr);
    source.SetRect({40, 40, 60, 70});
    source.SetColor(vcl::clBlue);
    source.Appendix()->Add(QStringLiteral("note"));
    onSite->Assign(&source);

    // Rectangle, colour and appendix all change, but listeners and OnModify hear of it once, after
    // the copy and not per property.
    EXPECT_EQ(log.Count(NID_Changed), 1);
    EXPECT_EQ(modifies, 1);
    EXPECT_TRUE(Site->Modified());
    EXPECT_EQ(onSite->Rect(), (vcl::TRect{40, 40, 60, 70}));
    EXPECT_EQ(onSite->Appendix()->Strings(0), QStringLiteral("note"));
    // Bounds follow: logical 40..60 x 40..70 at one pixel per unit, widened by one.
    EXPECT_EQ(onSite->BoundsRect(), (vcl::TRect{40, 40, 61, 71}));
}

TEST_F(DrawObjectTest, CapabilitiesAreAnsweredOrRefusedAtRunTime)
{
    TTestRect rect(nullptr);
    EXPECT_TRUE(GetCapability<IDOEncloseBounds>(&rect));
    EXPECT_TRUE(GetCapability<IBroadcaster>(&rect));
    EXPECT_FALSE(GetCapability<IDORotate>(&rect));
    // Blending is refused while nothing is blended and is answered once a ratio of 50 is set, so a
    // caller has to ask again after the ratio changes.
    EXPECT_FALSE(GetCapability<IDOBlend>(&rect));
    EXPECT_FALSE(rect.NeedsBlend());

    rect.SetBlendRatio(50);
    const vcl::TIntf<IDOBlend> blend = GetCapability<IDOBlend>(&rect);
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend->GetBlendRatio(), 50);
    EXPECT_TRUE(rect.NeedsBlend());

    // The capability moves the object through its interface.
    GetCapability<IDOEncloseBounds>(&rect)->MoveBy(5, 7);
    vcl::TRect r;
    GetCapability<IDOEncloseBounds>(&rect)->GetEncloseBounds(r);
    // The rectangle was never set and is empty at the origin. It still moves, and its bounds are
    // reported without being widened.
    EXPECT_EQ(r, (vcl::TRect{5, 7, 5, 7}));
}

TEST_F(DrawObjectTest, LayerGroupsKeepTheirOrder)
{
    TTestRect* user1 = AddRect({0, 0, 10, 10});
    TTestRect* top = AddRect({0, 0, 10, 10}, vcl::clRed, 1);
    TTestRect* background = AddRect({0, 0, 10, 10}, vcl::clRed, -100);
    TTestRect* user2 = AddRect({0, 0, 10, 10});
    TTestRect* paper = AddRect({0, 0, 10, 10}, vcl::clRed, -50);

    auto order = [&] {
        std::vector<TDrawObject*> objects;
        // Index 0 is the bottom of the stack, so the vector reads from back to front.
        for (int i = 0; i < Site->ControlCount(); ++i)
            objects.push_back(static_cast<TDrawObject*>(Site->Controls(i)));
        return objects;
    };
    // Objects are inserted by their group and not by the order of the calls: -100, -50, 0, 0, 1.
    // Within group 0 the later one lies on top.
    EXPECT_EQ(order(), (std::vector<TDrawObject*>{background, paper, user1, user2, top}));

    // Groups 0, 0, 1: the bottom user object goes just below the group-1 object.
    user1->BringToFrontInLayer();
    EXPECT_EQ(order(), (std::vector<TDrawObject*>{background, paper, user2, user1, top}));
    user1->SendToBackInLayer();
    EXPECT_EQ(order(), (std::vector<TDrawObject*>{background, paper, user1, user2, top}));
    // An object alone in its group has nowhere to go, so this call and the one for the background
    // leave the order as it is.
    top->SendToBackInLayer();
    EXPECT_EQ(order(), (std::vector<TDrawObject*>{background, paper, user1, user2, top}));
    background->BringToFrontInLayer();
    EXPECT_EQ(order()[0], background);
}

TEST_F(DrawObjectTest, ObjectsWithoutSiteWorkAndAreNeverHit)
{
    TTestRect rect(nullptr);
    rect.SetRect({0, 0, 50, 50});
    // Both calls need a site to have any effect and must do nothing without one.
    rect.BringToFrontInLayer();
    rect.UpdateBounds();
    EXPECT_FALSE(rect.IsOnDrawSite());
    // The clone has no owner, so the unique_ptr is what frees it.
    std::unique_ptr<TDrawObject> copy = CloneDrawObject(rect);
    EXPECT_EQ(static_cast<TTestRect*>(copy.get())->Rect(), rect.Rect());
    EXPECT_EQ(Site->FindObjectAt({10, 10}), nullptr);
}

TEST_F(DrawObjectTest, AFailedPaintIsReportedOnceAndShowsTheFailurePatternFromThenOn)
{
    auto* failing = new TFailingRect(Site);
    failing->SetRect({20, 20, 120, 80});
    Site->AddObject(failing);

    Shot();
    // The error is not reported from within the paint but queued; it arrives when Drain runs the
    // pending events.
    EXPECT_TRUE(Reported.empty());
    Drain();
    ASSERT_EQ(Reported.size(), 1u);
    EXPECT_EQ(Reported[0], QStringLiteral("paint failed"));
    EXPECT_TRUE(failing->PaintFailed());

    // The failure is remembered by the object. Even though painting would now succeed, it is not
    // tried again, and nothing more is reported.
    failing->Fail = false;
    QImage later = Shot();
    Drain();
    EXPECT_EQ(Reported.size(), 1u);
    EXPECT_TRUE(failing->PaintFailed());
    // The red frame of the pattern over the control, not the object's own fill.
    EXPECT_EQ(later.pixelColor(20, 50), QColor(Qt::red));
    EXPECT_EQ(failing->PaintCount(), 0);
}

TEST_F(DrawObjectTest, DestroyingASelectedObjectTellsTheSiteListenersAndFreesItsHandles)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    NotificationLog log(Site->Broadcaster());
    rect->SetSelected(true);
    Site->UpdatePivots();
    ASSERT_EQ(PivotCount(), 4);
    // The selection above was counted too, so the check below compares with this number instead of
    // a fixed one.
    const int before = log.Count(NID_SelectionChanged);
    delete rect;
    EXPECT_EQ(PivotCount(), 0);
    EXPECT_EQ(Site->ControlCount(), 0);
    // Listeners that hold the selected object learn of its end through one more selection change.
    EXPECT_EQ(log.Count(NID_SelectionChanged), before + 1);
}

TEST_F(DrawObjectTest, ABlendedObjectIsMixedIntoTheBufferAndPaintsPlainlyWithoutOne)
{
    TTestRect* rect = AddRect({20, 20, 80, 80}, vcl::clRed);
    rect->SetBlendRatio(50);
    Site->SetColor(vcl::clWhite);
    Site->SetBorder(false);
    // Without double buffering the screen has no DIB section: plain paint.
    EXPECT_EQ(Shot().pixelColor(50, 50), QColor(Qt::red));
    Site->SetDoubleBuffered(true);
    const QColor mixed = Shot().pixelColor(50, 50);
    EXPECT_EQ(mixed.red(), 255);
    // Half red over white: green is (0 + 255) / 2, about 128. The tolerance of 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(mixed.green(), 128, 2);
    EXPECT_NEAR(mixed.blue(), 128, 2);
    EXPECT_EQ(Shot().pixelColor(10, 10), QColor(Qt::white));

    // Drawn onto a bitmap (a print band, a thumbnail) of either depth it blends as well.
    for (vcl::TPixelFormat format : {vcl::TPixelFormat::pf24bit, vcl::TPixelFormat::pf32bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        vcl::TBitmap band;
        band.SetPixelFormat(format);
        band.SetSize(100, 100);
        Site->DrawTo(*band.Canvas(), vcl::TPoint{0, 0}, 100);
        const QColor banded = band.Image().pixelColor(50, 50);
        EXPECT_EQ(banded.red(), 255);
        EXPECT_NEAR(banded.green(), 128, 2);
        EXPECT_EQ(band.Image().pixelColor(10, 10).rgb(), QColor(Qt::white).rgb());
    }

    // A full ratio covers the background completely, so the buffered shot looks like plain paint.
    rect->SetBlendRatio(100);
    EXPECT_EQ(Shot().pixelColor(50, 50), QColor(Qt::red));
}

TEST_F(DrawObjectTest, AnOpaqueControlAboveIsLeftOutOfTheObjectsBelowItAndCountedByTheSite)
{
    Site->SetColor(vcl::clWhite);
    Site->SetBorder(false);
    Site->SetDoubleBuffered(true);
    TTestRect* lower = AddRect({20, 20, 80, 80}, vcl::clRed);
    // Half blended, the upper one shows what was painted below it.
    TTestRect* upper = AddRect({40, 40, 60, 60}, vcl::clBlue);
    upper->SetBlendRatio(50);
    // Half blue over red has no green at all. Over the white site it would have about 128, so
    // green alone tells what lies below the upper object.
    EXPECT_NEAR(Shot().pixelColor(50, 50).green(), 0, 2);

    // Once opaque, the upper object's area is cut out of what is painted below it. Its blend then
    // mixes with the white site and not with red, and green rises to about 128.
    upper->SetControlStyle(vcl::TControlStyle{vcl::TControlStyleFlag::csOpaque});
    EXPECT_EQ(Site->OpaqueControlCount(), 1);
    const QImage covered = Shot();
    EXPECT_NEAR(covered.pixelColor(50, 50).green(), 128, 2);
    EXPECT_EQ(covered.pixelColor(30, 30), QColor(Qt::red));
    // Opaque but lying below: it hides nothing.
    lower->SetControlStyle(vcl::TControlStyle{vcl::TControlStyleFlag::csOpaque});
    EXPECT_EQ(Site->OpaqueControlCount(), 2);
    lower->SetControlStyle({});
    EXPECT_NEAR(Shot().pixelColor(50, 50).green(), 128, 2);

    // A hidden control must not cut anything out, or a white hole would stay in the lower object.
    upper->SetVisible(false);
    EXPECT_EQ(Shot().pixelColor(50, 50), QColor(Qt::red));
    // The site's count has to go down when an opaque control is destroyed, not only when its style
    // changes.
    delete upper;
    EXPECT_EQ(Site->OpaqueControlCount(), 0);
}
