/*
 * Drives a draw site of 200 by 150 units through whole mouse, key and focus gestures and checks
 * selection, geometry, handles, undo steps and pixels afterwards. A press puts ghosts of the
 * selected objects, or a single rubber band, into the shared GhostList. Moves drag only these
 * ghosts, and the release writes their result to the objects and empties the list, so most checks
 * come in pairs: during the drag and after it. Handles are TPivot controls on the site, four for
 * one selected object, and they are rebuilt from the selection. The remaining tests cover
 * painting, scrolling, notifications and streaming.
 */
#include "document/draw/TestDrawObjects.h"

#include "document/draw/USelectGhost.h"

#include "foundation/USupportUtil.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Mapping.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using DrawSiteTest = DrawSiteFixture;

TEST_F(DrawSiteTest, SizeFollowsTheLogicalSizeAndTheScale)
{
    EXPECT_EQ(Site->Width(), 200);
    EXPECT_EQ(Site->Height(), 150);
    TTestRect* rect = AddRect({10, 20, 30, 40});
    int rescaled = 0;
    Site->OnScalerChanged = [&](vcl::TObject*) { ++rescaled; };
    Site->Scaler()->SetScale(200);
    EXPECT_EQ(Site->Width(), 400);
    EXPECT_EQ(Site->Height(), 300);
    // Bounds are scaled first and widened by one pixel afterwards: the right edge is 30 * 2 + 1 =
    // 61, not (30 + 1) * 2 = 62.
    EXPECT_EQ(rect->BoundsRect(), (vcl::TRect{20, 40, 61, 81}));
    EXPECT_EQ(rescaled, 1);
    // The logical client area is in units, so it stays at 200 by 150 while the pixel size doubles.
    EXPECT_EQ(Site->GetLogClientRect(), (vcl::TRect{0, 0, 200, 150}));
}

TEST_F(DrawSiteTest, ClickSelectsTheTopmostObjectUnderThePointer)
{
    TTestRect* below = AddRect({10, 10, 100, 100});
    // Added later, so it lies above the first one. The two overlap from (50, 50) to (100, 100),
    // and the click at (70, 70) falls into that overlap.
    TTestRect* above = AddRect({50, 50, 150, 120});
    Click({70, 70});
    EXPECT_TRUE(above->Selected());
    EXPECT_FALSE(below->Selected());
    Click({20, 20});
    EXPECT_TRUE(below->Selected());
    EXPECT_FALSE(above->Selected());
    EXPECT_EQ(Site->FindObjectAt({70, 70}), above);
    EXPECT_EQ(Site->FindObjectAt({120, 60}), above);
    EXPECT_EQ(Site->FindObjectAt({20, 20}), below);
    EXPECT_EQ(Site->FindObjectAt({190, 140}), nullptr);
    // The handles of the selected object were built after the click.
    EXPECT_EQ(PivotCount(), 4);
}

TEST_F(DrawSiteTest, ShiftClickAddsAndRemovesWithoutMovement)
{
    TTestRect* a = AddRect({10, 10, 40, 40});
    TTestRect* b = AddRect({60, 10, 90, 40});
    Click({20, 20});
    Click({70, 20}, Qt::ShiftModifier);
    EXPECT_TRUE(a->Selected());
    EXPECT_TRUE(b->Selected());
    // Shift toggles the object under the pointer and leaves the others alone, so only a drops out
    // and b stays selected.
    Click({20, 20}, Qt::ShiftModifier);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    // A plain click on empty space deselects everything.
    Click({150, 120});
    EXPECT_FALSE(b->Selected());
    EXPECT_EQ(GhostList->Count(), 0);
}

TEST_F(DrawSiteTest, RightClickSelectsAloneWithoutADragAndOnEmptySpaceDeselects)
{
    TTestRect* a = AddRect({10, 10, 40, 40});
    TTestRect* b = AddRect({60, 10, 90, 40});
    a->SetSelected(true);
    // A right click replaces the selection as a plain left click does, but it must leave no ghost
    // in the list.
    Click({70, 20}, Qt::NoModifier, Qt::RightButton);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(GhostList->Count(), 0);
    Click({150, 120}, Qt::NoModifier, Qt::RightButton);
    EXPECT_FALSE(b->Selected());
}

TEST_F(DrawSiteTest, RubberBandSelectsOnlyObjectsWhollyInside)
{
    TTestRect* inside = AddRect({20, 20, 50, 50});
    TTestRect* touched = AddRect({80, 20, 140, 50});
    TTestRect* exact = AddRect({20, 70, 60, 100});
    Press({10, 10});
    ASSERT_TRUE(GhostList->IsRubberBand());
    Move({60, 60});
    Move({100, 100});
    // The band first grows to (100, 100) and then shrinks again. Only the rectangle at release
    // counts, here (10, 10) to (60, 100), so nothing may be selected for good on the way.
    Move({60, 100});
    Release({60, 100});
    EXPECT_TRUE(inside->Selected());
    EXPECT_FALSE(touched->Selected());
    // The band's far edge at 60 covers the object's bounds widened by one pixel.
    EXPECT_TRUE(exact->Selected());
    EXPECT_EQ(GhostList->Count(), 0);

    // Shift keeps the earlier selection; without it the press deselects.
    Press({70, 10}, Qt::ShiftModifier);
    Move({150, 60}, Qt::ShiftModifier);
    Release({150, 60}, Qt::ShiftModifier);
    EXPECT_TRUE(inside->Selected());
    EXPECT_TRUE(touched->Selected());
}

TEST_F(DrawSiteTest, RubberBandStopsAtTheSite)
{
    Press({100, 100});
    ASSERT_TRUE(GhostList->IsRubberBand());
    // The cast relies on the assertion above: IsRubberBand is true only while the list holds a
    // single TSelectGhost.
    auto* band = static_cast<TSelectGhost*>(GhostList->Ghosts(0));
    Move({500, 400});
    // The moving corner is clamped to the site's size, so (500, 400) becomes (200, 150) on both
    // axes.
    EXPECT_EQ(band->MovingCorner(), (vcl::TPoint{200, 150}));
    Release({500, 400});
}

TEST_F(DrawSiteTest, PressOnAnUnselectableObjectStartsARubberBand)
{
    TTestRect* locked = AddRect({10, 10, 100, 100});
    locked->SetSelectable(false);
    int clicks = 0;
    locked->OnClick = [&](vcl::TObject*) { ++clicks; };
    Press({50, 50});
    // For selection an unselectable object counts as empty space, so the press opens a band. The
    // click itself still reaches the object, as the counter below shows.
    EXPECT_TRUE(GhostList->IsRubberBand());
    Release({50, 50});
    EXPECT_FALSE(locked->Selected());
    EXPECT_EQ(clicks, 1);
}

TEST_F(DrawSiteTest, DraggingAnObjectMovesItOnlyOnRelease)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    Press({20, 20});
    ASSERT_EQ(GhostList->Count(), 1);
    // The handles are taken away for the length of the drag and come back after the release, where
    // four are counted again.
    EXPECT_EQ(PivotCount(), 0);
    Move({50, 60});
    EXPECT_EQ(rect->Rect(), (vcl::TRect{10, 10, 40, 40}));
    EXPECT_TRUE(GhostList->Shown());
    Release({50, 60});
    // The offset is the release point minus the press point, (50 - 20, 60 - 20) = (30, 40). It is
    // added to both corners, so the size is kept.
    EXPECT_EQ(rect->Rect(), (vcl::TRect{40, 50, 70, 80}));
    EXPECT_EQ(rect->BoundsRect(), (vcl::TRect{40, 50, 71, 81}));
    EXPECT_EQ(GhostList->Count(), 0);
    EXPECT_FALSE(rect->ApplyingGhost());
    EXPECT_EQ(PivotCount(), 4);
}

// Keeps what a release raises from Qt's event dispatch, as the application's event
// handling does.
class TGuardedReleaseSite : public TDrawSite {
public:
    using TDrawSite::TDrawSite;
    // Message of the last exception caught during a release; empty as long as none was raised.
    QString Failure;

protected:
    // Catches only vcl::Exception. Anything else still leaves the handler and would pass through
    // Qt's event dispatch, which does not support exceptions.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        try {
            TDrawSite::mouseReleaseEvent(event);
        } catch (const vcl::Exception& e) {
            Failure = e.Message();
        }
    }
};

TEST_F(DrawSiteTest, AFailedWriteBackEndsTheDragAndRestoresTheHandles)
{
    // The fixture's site is replaced by one that catches the failure. Site has to point to the new
    // one because the checks and gestures below go through it, while the local pointer keeps the
    // derived type for reading Failure.
    delete Site;
    auto* site = new TGuardedReleaseSite(nullptr);
    Site = site;
    // With the unit DPI equal to the screen's, one logical unit is one pixel at 100 %, so the
    // mouse points below can be read as logical coordinates.
    Site->Scaler()->SetUnitDPI(vcl::ScreenLogPixels());
    Site->SetLogSize(200, 150);
    Site->show();
    TTestRect* rect = AddRect({10, 10, 40, 40});
    // The object refuses the ghost's result.
    TListener refuse([rect](vcl::TObject*, const vcl::TGUID& id) {
        // Throws only while a ghost is being written back. Other change notifications pass, so the
        // press and the moves run normally and the failure comes in the middle of the release.
        if (id == NID_Changed && rect->ApplyingGhost())
            throw vcl::EInvalidOperation(QStringLiteral("refused"));
    });
    refuse.Attach(&rect->ChangeNotify());
    Press({20, 20});
    Move({50, 60});
    Release({50, 60});
    EXPECT_EQ(site->Failure, QStringLiteral("refused"));
    EXPECT_FALSE(rect->ApplyingGhost());
    EXPECT_EQ(GhostList->Count(), 0);
    // The failed release has to clean up as fully as a good one: no clicked object, no ghost, the
    // handles back, and no undo step for a move that was refused.
    EXPECT_EQ(Site->ClickedObject(), nullptr);
    EXPECT_EQ(PivotCount(), 4);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(DrawSiteTest, AMoveIsOneUndoStepAndAClickRecordsNone)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    // Starts the count at zero whatever adding the rectangle may have recorded.
    ActionHistory->Clear();
    Click({20, 20});
    EXPECT_EQ(ActionHistory->Count(), 0);
    Press({20, 20});
    Move({30, 25});
    Move({50, 60});
    Release({50, 60});
    // Two moves but one step: what is recorded is the result at release, not each position on the
    // way. Undo therefore returns straight to the starting rectangle.
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("移動"));
    ActionHistory->Undo();
    EXPECT_EQ(rect->Rect(), (vcl::TRect{10, 10, 40, 40}));
    ActionHistory->Redo();
    EXPECT_EQ(rect->Rect(), (vcl::TRect{40, 50, 70, 80}));
}

TEST_F(DrawSiteTest, AClickWithoutMovementAppliesNothing)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    // Adding an object sets the flag, so it is cleared first; otherwise the check below could not
    // tell whether the click had changed anything.
    Site->SetModified(false);
    int cleared = 0;
    Site->OnClearGhost = [&](vcl::TObject*) { ++cleared; };
    Click({20, 20});
    EXPECT_EQ(rect->Rect(), (vcl::TRect{10, 10, 40, 40}));
    EXPECT_FALSE(Site->Modified());
    // The ghost made by the press is cleared once even though it was never applied.
    EXPECT_EQ(cleared, 1);
}

TEST_F(DrawSiteTest, ACancelledDragLeavesNothingBehind)
{
    TTestRect* rect = AddRect({10, 10, 40, 40}, vcl::clBlue);
    Site->SetBorder(false);
    Site->setFocus();
    // Taken with nothing selected, so the final comparison also requires that neither ghost nor
    // handles leave a pixel behind.
    const QImage before = Shot();
    int cleared = 0;
    Site->OnClearGhost = [&](vcl::TObject*) { ++cleared; };
    Press({20, 20});
    Move({120, 100});
    EXPECT_NE(Shot(), before);
    // Focus goes elsewhere: the drag ends without applying.
    Site->clearFocus();
    // Sent directly as well, because clearFocus raises the event only if the site really had the
    // focus. Should both arrive, the second finds no drag to end, and the clear handler still runs
    // just once.
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(Site, &focusOut);
    EXPECT_EQ(GhostList->Count(), 0);
    EXPECT_FALSE(GhostList->Shown());
    EXPECT_EQ(cleared, 1);
    // The drag is already over, so this late release must not move the rectangle by (100, 80).
    Release({120, 100});
    EXPECT_EQ(rect->Rect(), (vcl::TRect{10, 10, 40, 40}));
    // The press selected the rectangle, and cancelling does not undo that. Selection and handles
    // have to go before the picture can equal the first one.
    rect->SetSelected(false);
    Site->UpdatePivots();
    EXPECT_EQ(Shot(), before);
}

TEST_F(DrawSiteTest, DraggingAHandleOfOneOfSeveralSelectedObjectsMovesThemAll)
{
    TTestRect* a = AddRect({10, 10, 40, 40});
    TTestRect* b = AddRect({60, 10, 90, 40});
    std::vector<QString> log;
    auto* recorder = new TTestDesigner(QStringLiteral("rec"), &log, false);
    DesignerList->RegisterDesigner(recorder);
    Click({20, 20});
    Click({70, 20}, Qt::ShiftModifier);
    ASSERT_EQ(PivotCount(), 8);
    for (int i = 0; i < Site->ControlCount(); ++i) {
        if (auto* pivot = dynamic_cast<TPivot*>(Site->Controls(i))) {
            // With several objects selected a handle can only move them, so it shows the default
            // cursor.
            EXPECT_EQ(pivot->Cursor(), vcl::crDefault);
        }
    }
    log.clear();
    // The bottom-right handle of b sits centred on (90, 40).
    Press({90, 40});
    // One ghost is requested for each selected object, and with index -1 instead of the index of
    // the handle pressed. This makes the gesture a move of both.
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("rec: ghost -1"), QStringLiteral("rec: ghost -1")}));
    Move({100, 60});
    Release({100, 60});
    // Both objects shift by (100 - 90, 60 - 40) = (10, 20) and keep their size, although only a
    // handle of b was dragged.
    EXPECT_EQ(a->Rect(), (vcl::TRect{20, 30, 50, 60}));
    EXPECT_EQ(b->Rect(), (vcl::TRect{70, 30, 100, 60}));
}

TEST_F(DrawSiteTest, ASingleSelectionPassesTheHandleIndexAndImmovableObjectsMakeNoGhost)
{
    TTestRect* a = AddRect({10, 10, 40, 40});
    std::vector<QString> log;
    DesignerList->RegisterDesigner(new TTestDesigner(QStringLiteral("rec"), &log, false));
    Click({20, 20});
    ASSERT_EQ(PivotCount(), 4);
    log.clear();
    Press({40, 40});
    Release({40, 40});
    // With one object selected the handle's own index is passed on; the bottom-right handle at
    // (40, 40) has index 2.
    EXPECT_EQ(log.front(), QStringLiteral("rec: ghost 2"));

    a->SetMovable(false);
    Site->UpdatePivots();
    log.clear();
    Press({20, 20});
    // For an immovable object the designer is not even asked for a ghost. The empty list below
    // shows that the press does not fall back to a rubber band either.
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const QString& s) { return s.startsWith("rec: ghost"); }));
    EXPECT_EQ(GhostList->Count(), 0);
    Release({20, 20});
}

TEST_F(DrawSiteTest, ModifierChangeDuringADragCountsAsMovement)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    Press({20, 20});
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // The pointer has not moved, but the changed modifier alone marks the drag as moved, so the
    // release applies the ghost instead of dropping it.
    QApplication::sendEvent(Site, &ctrl);
    EXPECT_TRUE(GhostList->Moved());
    Release({20, 20}, Qt::ControlModifier);
    // Applied, at a zero offset.
    EXPECT_EQ(rect->Rect(), (vcl::TRect{10, 10, 40, 40}));
    EXPECT_EQ(GhostList->Count(), 0);
}

TEST_F(DrawSiteTest, DoubleClickReachesTheObjectButStartsNothing)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    int doubleClicks = 0;
    rect->OnDblClick = [&](vcl::TObject*) { ++doubleClicks; };
    Click({20, 20});
    // The second press raises the double click but makes no ghost, so a hand that moves slightly
    // during a double click cannot drag the object.
    DoublePress({20, 20});
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(GhostList->Count(), 0);
    Release({20, 20});
    EXPECT_TRUE(rect->Selected());
}

TEST_F(DrawSiteTest, FitScale)
{
    vcl::TCanvas& canvas = *Site->Canvas();
    const vcl::TRect area{0, 0, 100, 300};
    // The site of 200 by 150 fits a width of 100 at 50 % and a height of 300 at 200 %. The two
    // flags choose which axis counts: with neither the scale stays 100, with both the smaller one
    // wins.
    EXPECT_EQ(Site->GetFitScale(canvas, area, false, false), 100);
    EXPECT_EQ(Site->GetFitScale(canvas, area, true, false), 50);
    EXPECT_EQ(Site->GetFitScale(canvas, area, false, true), 200);
    EXPECT_EQ(Site->GetFitScale(canvas, area, true, true), 50);
}

TEST_F(DrawSiteTest, PaintShowsObjectsInZOrderWithTheBorder)
{
    AddRect({10, 10, 60, 60}, vcl::clRed);
    AddRect({40, 40, 90, 90}, vcl::clBlue);
    Site->SetColor(vcl::clWhite);
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::red));
    // Both rectangles cover (50, 50), and the one added later is painted over the other.
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(150, 100), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(0, 75), QColor(Qt::black));

    Site->SetDoubleBuffered(true);
    EXPECT_EQ(Shot(), shot);
}

// The site rendered over a sentinel into a larger image, at Offset, through a painter
// scaled by Scale, the paint confined to Region.
QImage RenderedAt(TDrawSite& site, const QPoint& offset, const QRegion& region, qreal scale)
{
    // Large enough for the site at twice its size plus the offsets used below: 2 * (200 + 3) = 406
    // of 420 columns and 2 * (150 + 9) = 318 of 320 rows.
    QImage image(2 * site.width() + 20, 2 * site.height() + 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(0, 0, 0, 0));
    QPainter painter(&image);
    painter.scale(scale, scale);
    // The empty flags replace Qt's default ones, which would also draw the window background and
    // the child widgets. What the site does not paint itself keeps the transparent sentinel.
    site.render(&painter, offset, region, QWidget::RenderFlags());
    return image;
}

TEST_F(DrawSiteTest, DoubleBufferedPaintEqualsThePlainOneWhereverItLands)
{
    AddRect({10, 10, 60, 60}, vcl::clRed);
    AddRect({40, 40, 90, 90}, vcl::clBlue);
    Site->SetColor(vcl::clWhite);
    const QRegion part = QRegion(5, 5, 50, 30).united(QRegion(30, 45, 100, 40));
    const struct {
        QPoint Offset;
        QRegion Region;
        qreal Scale;
    } cases[] = {
        {{0, 0}, QRegion(), 1},    // the whole site, straight into the image
        {{13, 7}, part, 1},        // two rectangles, shifted
        {{3, 9}, part, 2},         // through a scaled painter, which Qt draws
        {{-20, -10}, QRegion(), 1}, // partly outside the image
    };
    for (const auto& c : cases) {
        Site->SetDoubleBuffered(false);
        const QImage plain = RenderedAt(*Site, c.Offset, c.Region, c.Scale);
        Site->SetDoubleBuffered(true);
        const QImage buffered = RenderedAt(*Site, c.Offset, c.Region, c.Scale);
        // Compares the whole image, sentinel included, so a buffer copied to the wrong place or
        // beyond the region fails even where the site's own pixels are right.
        EXPECT_EQ(buffered, plain) << c.Offset.x() << ", " << c.Offset.y() << " x" << c.Scale;
        const QPoint red = (c.Offset + QPoint(20, 20)) * c.Scale;
        // An empty region means the whole site to render. The red point is looked up only where it
        // is painted: with the offset (-20, -10) it lands on (0, 10), still inside the image.
        if (c.Region.isEmpty() || c.Region.contains(QPoint(20, 20))) {
            EXPECT_EQ(buffered.pixel(red), qRgb(255, 0, 0));
        }
        const QPoint outside = (c.Offset + QPoint(190, 10)) * c.Scale;
        // The point (190, 10) lies in neither rectangle of the partial region, so there the
        // sentinel must have survived.
        if (!c.Region.isEmpty()) {
            EXPECT_EQ(buffered.pixel(outside), qRgba(0, 0, 0, 0));
        }
    }
}

TEST_F(DrawSiteTest, ModifiedFlagAndItsEvent)
{
    int changes = 0;
    Site->OnModifyChanged = [&](vcl::TObject*) { ++changes; };
    TTestRect* rect = AddRect({10, 10, 20, 20});
    EXPECT_TRUE(Site->Modified());
    Site->SetModified(false);
    Site->SetModified(false);
    // Adding the rectangle raised the first event and the first reset the second. The repeated
    // reset changes nothing and raises none.
    EXPECT_EQ(changes, 2);
    rect->SetColor(vcl::clBlue);
    EXPECT_TRUE(Site->Modified());
    EXPECT_EQ(changes, 3);
}

TEST_F(DrawSiteTest, TheSitePassesObjectNotificationsOnToItsListeners)
{
    TTestRect* rect = AddRect({10, 10, 20, 20});
    std::vector<std::pair<vcl::TObject*, vcl::TGUID>> heard;
    TListener listener([&](vcl::TObject* sender, const vcl::TGUID& id) { heard.emplace_back(sender, id); });
    const vcl::TIntf<IBroadcaster> broadcaster = vcl::Supports<IBroadcaster>(Site);
    ASSERT_TRUE(broadcaster);
    // Attached after the rectangle was added, so only the two changes made below are heard.
    listener.Attach(broadcaster.Get());
    rect->SetSelected(true);
    rect->SetColor(vcl::clBlue);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, rect);
    EXPECT_EQ(heard[0].second, NID_SelectionChanged);
    EXPECT_EQ(heard[1].second, NID_Changed);
    // The selection changed but nobody has called UpdatePivots yet, so the site only notes that
    // its handles are out of date.
    EXPECT_TRUE(Site->PivotsDirty());
}

TEST_F(DrawSiteTest, DrawToPaintsTheObjectsOnABitmapAtTheGivenScaleAndPutsEverythingBack)
{
    AddRect({10, 10, 30, 20}, vcl::clRed);
    AddRect({20, 15, 40, 40}, vcl::clBlue);
    // The site's own scale differs from both scales drawn below, so a scale left behind by DrawTo
    // would show at the end.
    Site->Scaler()->SetScale(50);
    Site->SetBorder(false);
    const QSize size = Site->size();
    int progress = 0;
    Site->OnDrawToProgress = [&](vcl::TObject*, int) { ++progress; };

    struct Case {
        int Scale;
        vcl::TPoint Origin;
    };
    for (const Case c : {Case{100, {5, 7}}, Case{200, {0, 0}}}) {
        vcl::TBitmap bitmap;
        bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        bitmap.SetSize(120, 120);
        vcl::TCanvas& canvas = *bitmap.Canvas();
        Site->DrawTo(canvas, c.Origin, c.Scale);
        const QImage image = bitmap.Image();
        const int k = c.Scale / 100;
        // Maps a logical point to a bitmap pixel. The origin is in pixels and is not scaled: at
        // 100 % with origin (5, 7) the point (12, 12) is pixel (17, 19).
        auto at = [&](int x, int y) { return image.pixelColor(c.Origin.X + x * k, c.Origin.Y + y * k); };
        EXPECT_EQ(at(12, 12), QColor(Qt::red)) << c.Scale;
        EXPECT_EQ(at(25, 17), QColor(Qt::blue)) << c.Scale;
        EXPECT_EQ(at(35, 35), QColor(Qt::blue)) << c.Scale;
        EXPECT_EQ(at(9, 12), QColor(Qt::white)) << c.Scale;
        EXPECT_EQ(at(41, 35), QColor(Qt::white)) << c.Scale;
        // The caller's canvas must come back with its mapping mode and window origin untouched, or
        // later drawing on it would be shifted or scaled.
        EXPECT_EQ(vcl::GetMapMode(canvas.Handle()), vcl::MM_TEXT);
        vcl::TPoint org;
        vcl::GetWindowOrgEx(canvas.Handle(), &org);
        EXPECT_EQ(org, (vcl::TPoint{0, 0}));
    }
    EXPECT_EQ(Site->Scaler()->Scale(), 50);
    EXPECT_EQ(Site->size(), size);
    // Two objects in each of two drawings, with one progress call per object.
    EXPECT_EQ(progress, 4);
}

TEST_F(DrawSiteTest, HandlesInvertWhatLiesBelowUnlessTheirObjectIsImmovable)
{
    TTestRect* rect = AddRect({20, 20, 60, 60}, vcl::clRed);
    Site->SetColor(vcl::clWhite);
    rect->SetSelected(true);
    Site->UpdatePivots();
    ASSERT_EQ(PivotCount(), 4);
    QImage shot = Shot();
    // The top-left handle covers 18..22 around the corner.
    EXPECT_EQ(shot.pixelColor(21, 21), QColor(Qt::cyan));
    EXPECT_EQ(shot.pixelColor(18, 18), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(25, 25), QColor(Qt::red));

    rect->SetMovable(false);
    Site->UpdatePivots();
    shot = Shot();
    EXPECT_EQ(shot.pixelColor(18, 18), QColor(Qt::black));
    // The centre of the handle tells the two kinds apart: inverting the red below would give cyan
    // here, while an immovable object's handle shows white inside a black edge.
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::white));
    for (int i = 0; i < Site->ControlCount(); ++i) {
        if (auto* pivot = dynamic_cast<TPivot*>(Site->Controls(i))) {
            EXPECT_FALSE(pivot->CanDrag());
            EXPECT_EQ(pivot->Cursor(), vcl::crDefault);
        }
    }

    // Returns whether there was anything to hide, hence false the second time.
    EXPECT_TRUE(Site->HidePivots());
    EXPECT_FALSE(Site->HidePivots());
    EXPECT_EQ(Shot().pixelColor(20, 20), QColor(Qt::red));
}

TEST_F(DrawSiteTest, DraggingPastTheVisiblePartScrollsOneStepPerMove)
{
    QScrollArea area;
    area.resize(120, 100);
    Site->hide();
    area.setWidget(Site);
    area.show();
    Drain();
    QScrollBar* vertical = area.verticalScrollBar();
    // The rest of the test needs a site taller than the viewport; without a scroll range each
    // later check would be meaningless.
    ASSERT_GT(vertical->maximum(), 0);
    const int viewportHeight = area.viewport()->height();

    AddRect({10, 10, 40, 40});
    Press({20, 20});
    Move({20, viewportHeight + 5});
    // One move scrolls by one step, however far the pointer is outside. The x of 20 stays within
    // the visible width, so the horizontal bar keeps its place.
    EXPECT_EQ(vertical->value(), vertical->singleStep());
    EXPECT_EQ(area.horizontalScrollBar()->value(), 0);
    // The pointer stays below the viewport; the site moved up under it.
    const int y = viewportHeight + 6 + vertical->value();
    // Mouse points are relative to the site. With the bar at one step s, this point lies 6 pixels
    // below the viewport, so the bar goes on to 2s.
    Move({20, y});
    EXPECT_EQ(vertical->value(), 2 * vertical->singleStep());
    // Inside the viewport again: no more scrolling.
    Move({20, y - 20});
    EXPECT_EQ(vertical->value(), 2 * vertical->singleStep());
    Release({20, y - 20});
    // The scroll area owns its widget and would delete the site on leaving the test, so the site
    // is taken out first.
    area.takeWidget();
}

TEST_F(DrawSiteTest, ASiteStreamKeepsItsLogicalSizeAndTheObjectsItOwns)
{
    // The reader creates components by their registered class, so the site's class must be known
    // before the stream is read. It is unregistered at the end to leave the shared registry as it
    // was.
    vcl::RegisterClass(TDrawSite::StaticClassInfo());
    AddRect({10, 10, 40, 40}, vcl::clBlue);
    AddRect({50, 20, 90, 60}, vcl::clLime, 1);
    Site->SetLogSize(300, 250);
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, *Site);
    stream.SetPosition(0);
    std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(stream);
    auto* copy = dynamic_cast<TDrawSite*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LogWidth(), 300);
    EXPECT_EQ(copy->LogHeight(), 250);
    EXPECT_EQ(copy->Width(), 300);
    // The writing site was modified, but a site just read counts as unmodified even though reading
    // added objects to it.
    EXPECT_FALSE(copy->Modified());
    ASSERT_EQ(copy->ControlCount(), 2);
    auto* second = dynamic_cast<TTestRect*>(copy->Controls(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Owner(), copy);
    EXPECT_EQ(second->LayerGroup(), 1);
    EXPECT_EQ(second->Rect(), (vcl::TRect{50, 20, 90, 60}));
    EXPECT_EQ(second->BoundsRect(), (vcl::TRect{50, 20, 91, 61}));
    read.reset();
    vcl::UnRegisterClass(TDrawSite::StaticClassInfo());
}

TEST_F(DrawSiteTest, ReleaseDeliversTheClickBeforeMouseUp)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    std::vector<QString> events;
    Site->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { events.push_back("down"); };
    Site->OnClick = [&](vcl::TObject*) { events.push_back("site click"); };
    Site->OnMouseUp = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { events.push_back("up"); };
    rect->OnClick = [&](vcl::TObject*) { events.push_back("object click"); };
    Click({20, 20});
    Click({150, 120});
    // The click comes between down and up. On an object it goes to that object and not to the site
    // as well; on empty space the site receives it.
    EXPECT_EQ(events, (std::vector<QString>{"down", "object click", "up", "down", "site click", "up"}));
}

TEST_F(DrawSiteTest, TheShiftStateIsThatOfTheSiteLastInputEvent)
{
    using vcl::TShiftStateFlag;
    Move({10, 10}, Qt::ShiftModifier);
    EXPECT_TRUE(GetShiftState().Contains(TShiftStateFlag::ssShift));
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(Site, &ctrlA);
    // The state is replaced by each event, not accumulated: Shift from the move before is gone.
    EXPECT_EQ(GetShiftState(), vcl::TShiftState{TShiftStateFlag::ssCtrl});
    Move({10, 10});
    // The Move helper reports the left button as held, so a move without modifiers leaves exactly
    // that flag.
    EXPECT_EQ(GetShiftState(), vcl::TShiftState{TShiftStateFlag::ssLeft});
}
