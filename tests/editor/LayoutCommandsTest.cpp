// The layout editor's selection commands: group and ungroup, alignment to each other,
// placement on the face, splitting a text and the arrow keys.

#include "LayoutFixture.h"

#include "editor/FAlign.h"
#include "editor/FLocation.h"

#include "document/objects/ULOGroup.h"
#include "document/papers/UPaperInfo.h"
#include "document/objects/ULOText.h"
#include "document/draw/UDSAction.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Region.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/RadioButton.h"

#include <QKeyEvent>

namespace {

// Runs the layout editor's selection commands on objects placed at known coordinates and compares
// their rectangles, angles and undo steps with worked-out values. A test adds and selects objects,
// queues the dialog's answer with ChooseInDialog where the command asks for a kind, executes the
// action and reads the geometry back. The answer must be queued before the action, and the history
// cleared after the objects are added if steps are counted. Tests that loop over kinds delete
// their objects at the end of each round, so that the next one starts from the same site.
class LayoutCommands : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        Layout()->act100->Execute();
        ActionHistory->Clear();
    }
    // The site's objects of the given class, bottom first.
    template <class T>
    std::vector<T*> ObjectsOf() const
    {
        std::vector<T*> found;
        for (TDrawObject* obj : Site()->DrawObjects())
            if (auto* typed = dynamic_cast<T*>(obj))
                found.push_back(typed);
        return found;
    }
    // A rectangle without a frame: its enclosing bounds are its rectangle.
    TLORect* AddBareRect(const vcl::TRect& r)
    {
        TLORect* rect = AddRect(r);
        rect->SetFrameWidth(0);
        return rect;
    }
    static vcl::TRect EncloseOf(TDrawObject* obj)
    {
        vcl::TRect r;
        // Only for objects that implement IDOEncloseBounds; the result of the cast is used without
        // a check.
        dynamic_cast<IDOEncloseBounds*>(obj)->GetEncloseBounds(r);
        return r;
    }
    static vcl::TRect RectOf(TLORect* rect)
    {
        vcl::TRect r;
        rect->GetLogRect(r);
        return r;
    }
    static bool Enabled(vcl::TAction* action)
    {
        // The state is worked out by Update, so a change of selection shows in Enabled only after
        // this call.
        action->Update();
        return action->Enabled();
    }
    // Answers the next chooser dialog with the radio button Name and OK.
    static void ChooseInDialog(const QString& name)
    {
        // The name is copied into the lambda, which runs later, when the dialog is up. ASSERT
        // leaves the lambda only, not the test that queued it.
        WhenModal([name](QWidget* modal) {
            auto* chooser = dynamic_cast<TKindChooser*>(modal);
            ASSERT_NE(chooser, nullptr);
            // The button is looked up by its Qt object name, so the strings in the test tables
            // must match the names given in the dialog.
            chooser->findChild<vcl::TRadioButton*>(name)->SetChecked(true);
            chooser->btnOK->click();
        });
    }
    void SendKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        // sendEvent delivers the key before it returns, so the caller can check the new position
        // on its next line.
        QApplication::sendEvent(Site(), &press);
    }
};

TEST_F(LayoutCommands, GroupingNeedsTwoObjectsAndUndoOfUngroupingBringsTheGroupBack)
{
    TLORect* a = AddRect({50, 50, 150, 100});
    TLORect* b = AddRect({200, 120, 300, 200});
    // Measures through a and b themselves, which stay alive while the group holds them, although
    // the site no longer lists them.
    const auto members0Bounds = [a, b](vcl::TRect& first, vcl::TRect& second) {
        a->GetEncloseBounds(first);
        b->GetEncloseBounds(second);
    };
    a->SetSelected(true);
    EXPECT_FALSE(Enabled(Layout()->actGroup));
    EXPECT_FALSE(Enabled(Layout()->actUngroup));
    b->SetSelected(true);
    ASSERT_TRUE(Enabled(Layout()->actGroup));

    ASSERT_TRUE(Layout()->actGroup->Execute());
    ASSERT_EQ(ObjectsOf<TDOGroup>().size(), 1u);
    // Grouping moves the rectangles from the site's list into the group, so a search by class does
    // not find them until they are ungrouped.
    EXPECT_TRUE(ObjectsOf<TLORect>().empty());
    TDOGroup* group = ObjectsOf<TDOGroup>().front();
    EXPECT_TRUE(group->Selected());
    vcl::TRect bounds;
    group->GetEncloseBounds(bounds);
    vcl::TRect first;
    vcl::TRect second;
    members0Bounds(first, second);
    // The corner of the first and the opposite corner of the second are enough for the union,
    // because a lies wholly to the left of and above b.
    EXPECT_EQ(bounds, (vcl::TRect{first.Left, first.Top, second.Right, second.Bottom}));
    EXPECT_EQ(ActionHistory->Count(), 1);

    ASSERT_TRUE(Enabled(Layout()->actUngroup));
    ASSERT_TRUE(Layout()->actUngroup->Execute());
    EXPECT_TRUE(ObjectsOf<TDOGroup>().empty());
    // Looked up again on the site, where ungrouping must put both members back in their old order
    // and selected.
    std::vector<TLORect*> members = ObjectsOf<TLORect>();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_TRUE(members[0]->Selected() && members[1]->Selected());
    EXPECT_EQ(RectOf(members[0]), (vcl::TRect{50, 50, 150, 100}));
    EXPECT_EQ(ActionHistory->Count(), 2);

    // The steps come off in reverse: this undo takes back the ungrouping, so the group returns,
    // and the next one takes back the grouping, so both rectangles stand alone again.
    ActionHistory->Undo();
    EXPECT_EQ(ObjectsOf<TDOGroup>().size(), 1u);
    EXPECT_TRUE(ObjectsOf<TLORect>().empty());
    ActionHistory->Undo();
    EXPECT_EQ(ObjectsOf<TLORect>().size(), 2u);
    EXPECT_TRUE(ObjectsOf<TDOGroup>().empty());
}

TEST_F(LayoutCommands, EachAlignmentKindMovesTheObjectsInOneUndoStep)
{
    // Three rectangles; the union is (0, 0, 400, 300).
    const vcl::TRect start[] = {{0, 0, 100, 50}, {150, 100, 200, 300}, {300, 20, 400, 60}};
    // Each row holds the results in the order of start, with sizes unchanged. For rbLRCenter the
    // union's centre is x = 200, so a width of 100 gives 150 to 250 and a width of 50 gives 175 to
    // 225; for rbTBCenter it is y = 150, so a height of 50 gives 125 to 175.
    struct {
        const char* Button;
        vcl::TRect Expected[3];
    } const cases[] = {
        {"rbLeft", {{0, 0, 100, 50}, {0, 100, 50, 300}, {0, 20, 100, 60}}},
        {"rbRight", {{300, 0, 400, 50}, {350, 100, 400, 300}, {300, 20, 400, 60}}},
        {"rbTop", {{0, 0, 100, 50}, {150, 0, 200, 200}, {300, 0, 400, 40}}},
        {"rbBottom", {{0, 250, 100, 300}, {150, 100, 200, 300}, {300, 260, 400, 300}}},
        {"rbLRCenter", {{150, 0, 250, 50}, {175, 100, 225, 300}, {150, 20, 250, 60}}},
        {"rbTBCenter", {{0, 125, 100, 175}, {150, 50, 200, 250}, {300, 130, 400, 170}}},
        // Widths 250 of 400: gaps of 75, the middle one centred between the others.
        {"rbHorizontal", {{0, 0, 100, 50}, {175, 100, 225, 300}, {300, 20, 400, 60}}},
        // Heights 50 + 200 + 40 of 300, ordered by centre (25, 40, 200): gaps of 5.
        {"rbVertical", {{0, 0, 100, 50}, {150, 100, 200, 300}, {300, 55, 400, 95}}},
    };
    // The order of the rows matters at the end: rbVertical runs last, and its number, 7 counted
    // from 0, is what the dialog must remember after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        std::vector<TLORect*> rects;
        // New rectangles for each kind, all selected. Those of the round before have to be gone by
        // now, or they would widen the union that the expected values are based on.
        for (const vcl::TRect& r : start) {
            rects.push_back(AddRect(r));
            rects.back()->SetSelected(true);
        }
        // Drops what adding the rectangles may have recorded, so the count of 1 below stands for
        // all three moves together.
        ActionHistory->Clear();
        ASSERT_TRUE(Enabled(Layout()->actOrder));
        ChooseInDialog(QString::fromLatin1(c.Button));
        Layout()->actOrder->Execute();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(RectOf(rects[static_cast<size_t>(i)]), c.Expected[i]) << i;
        EXPECT_EQ(ActionHistory->Count(), 1);
        ActionHistory->Undo();
        // Undoing a move acts on the same objects, so the pointers in rects still hold here and
        // can be deleted next.
        EXPECT_EQ(RectOf(rects[1]), start[1]);
        for (TLORect* rect : rects)
            delete rect;
    }
    // The next dialog opens on the last kind chosen.
    EXPECT_EQ(TfrmAlign::Remembered(), 7);
}

TEST_F(LayoutCommands, AlignmentIsOfferedForTwoObjectsAndEqualGapsKeepTwoThatSpanTheUnion)
{
    TLORect* a = AddRect({0, 0, 100, 50});
    a->SetSelected(true);
    EXPECT_FALSE(Enabled(Layout()->actOrder));
    TLORect* b = AddRect({300, 0, 400, 50});
    b->SetSelected(true);
    ChooseInDialog(QStringLiteral("rbHorizontal"));
    Layout()->actOrder->Execute();
    // The union is 400 wide and the two widths take 200, which leaves one gap of 200. That is the
    // distance they already have, from 100 to 300, so neither moves.
    EXPECT_EQ(RectOf(a), (vcl::TRect{0, 0, 100, 50}));
    EXPECT_EQ(RectOf(b), (vcl::TRect{300, 0, 400, 50}));
}

TEST_F(LayoutCommands, PlacementMovesOntoTheFaceAndTurnsTowardsItsCentre)
{
    // The two centring kinds are measured against the site's logical size, the four side kinds
    // against the box of the face region.
    const int width = Site()->LogWidth();
    const int height = Site()->LogHeight();
    // The face shape of the fixture is a rectangle: its region, at the site's origin, is
    // the box the first four kinds go to; w and h are the rectangle's enclosing size.
    vcl::TRect margin;
    Layout()->FaceInfo().GetMarginRect(margin);
    vcl::TRect face;
    vcl::GetRgnBox(Layout()->FaceInfo().CreateRegion(nullptr, false), face);
    // The region comes in coordinates that include the margin's offset; subtracting its corner
    // brings the box to the site's origin, where the objects are measured.
    vcl::OffsetRect(face, -margin.Left, -margin.Top);
    // Measured once and thrown away: the enclosing size may differ from the 100 x 50 given, and
    // the targets below need the real one.
    TLORect* probe = AddBareRect({200, 100, 300, 150});
    const vcl::TRect e0 = EncloseOf(probe);
    delete probe;
    const int w = e0.Right - e0.Left;
    const int h = e0.Bottom - e0.Top;
    // Each kind changes one coordinate and keeps the other from e0. For rbRight the left edge is
    // the face's right edge less the width w; rbVertCenter alters Top only and rbHorizCenter Left
    // only.
    struct {
        const char* Button;
        vcl::TPoint TopLeft;
    } const moves[] = {
        {"rbLeft", {face.Left, e0.Top}},
        {"rbRight", {face.Right - w, e0.Top}},
        {"rbTop", {e0.Left, face.Top}},
        {"rbBottom", {e0.Left, face.Bottom - h}},
        {"rbVertCenter", {e0.Left, (height - h) / 2}},
        {"rbHorizCenter", {(width - w) / 2, e0.Top}},
    };
    for (const auto& c : moves) {
        SCOPED_TRACE(c.Button);
        TLORect* rect = AddBareRect({200, 100, 300, 150});
        rect->SetSelected(true);
        ActionHistory->Clear();
        ChooseInDialog(QString::fromLatin1(c.Button));
        Layout()->actAlign->Execute();
        // A rectangle's enclosing bounds round its outline outwards, by one unit at the
        // face's left and top edges.
        const vcl::TRect e = EncloseOf(rect);
        EXPECT_NEAR(e.Left, c.TopLeft.X, 1);
        EXPECT_NEAR(e.Top, c.TopLeft.Y, 1);
        EXPECT_EQ(ActionHistory->Count(), 1);
        delete rect;
    }
    // Right of the centre, then below it: across the radius 90 and 180 degrees, along it 0 and 90.
    struct {
        const char* Button;
        int Right;
        int Below;
    } const turns[] = {{"rbCenter", 90, 180}, {"rbCenterHorz", 0, 90}};
    for (const auto& c : turns) {
        SCOPED_TRACE(c.Button);
        // Both are 40 x 20 with their near side 100 units from the face's centre, and each is
        // centred on an axis through it, up to rounding. Their directions from the centre are
        // therefore square to each other and the angles come out as whole quarter turns.
        TLORect* right = AddRect({width / 2 + 100, height / 2 - 10, width / 2 + 140, height / 2 + 10});
        TLORect* below = AddRect({width / 2 - 20, height / 2 + 100, width / 2 + 20, height / 2 + 120});
        right->SetSelected(true);
        below->SetSelected(true);
        ChooseInDialog(QString::fromLatin1(c.Button));
        Layout()->actAlign->Execute();
        EXPECT_EQ(right->Angle(), c.Right);
        EXPECT_EQ(below->Angle(), c.Below);
        delete right;
        delete below;
    }
}

TEST_F(LayoutCommands, OnARoundFaceTheSidesAreTheCirclesInnermostPointOverTheObject)
{
    auto paper = std::make_unique<TFreePaperInfo>(nullptr);
    paper->SetPaperName(QStringLiteral("円"));
    paper->SetWidth(1280);
    paper->SetHeight(1280);
    TFaceItem* disc = paper->Faces()->Add();
    // The disc leaves 40 units on every side of the paper: 40 + 1200 + 40 = 1280. Its radius of
    // 600 is the one used in the figures below.
    disc->SetLeft(40);
    disc->SetTop(40);
    disc->SetWidth(1200);
    disc->SetHeight(1200);
    disc->SetFaceShape(TFaceShape::fsEllipse);
    Document()->SetPaperInfo(paper.get());
    Document()->SetCurrentLabelNo(0);
    // Loaded after the paper and the label number are set, so that the editor takes up the round
    // face and not the one it showed before.
    Layout()->LoadFace();
    // The expected columns hold only if the site counts 1200 units across the disc, so there is no
    // point in going on otherwise.
    ASSERT_EQ(Site()->LogWidth(), 1200);
    // Rows 100 to 150 of a circle of radius 600 about (600, 600): its sides lie innermost at
    // row 100, 600 -+ sqrt(600^2 - 500^2) = 268.3 and 931.7.
    struct {
        const char* Button;
        bool Right;
        int Expected;
    } const cases[] = {{"rbLeft", false, 268}, {"rbRight", true, 932}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        TLORect* rect = AddBareRect({500, 100, 600, 150});
        rect->SetSelected(true);
        ChooseInDialog(QString::fromLatin1(c.Button));
        Layout()->actAlign->Execute();
        const vcl::TRect e = EncloseOf(rect);
        // At the object's lower row, 150, the circle's left side would be at 600 - sqrt(600^2 -
        // 450^2) = 203.1, far outside the tolerance, so the check tells which row was used.
        EXPECT_NEAR(c.Right ? e.Right : e.Left, c.Expected, 2);
        EXPECT_EQ(e.Top, 100);
        delete rect;
    }
}

TEST_F(LayoutCommands, APlacementCancelledStillRemembersTheKindClicked)
{
    AddRect({200, 100, 300, 150})->SetSelected(true);
    WhenModal([](QWidget* modal) {
        auto* chooser = dynamic_cast<TKindChooser*>(modal);
        ASSERT_NE(chooser, nullptr);
        // The kind is noted when the button is checked, before any closing button, which is why
        // Cancel does not lose it.
        chooser->findChild<vcl::TRadioButton*>(QStringLiteral("rbRight"))->SetChecked(true);
        chooser->btnCancel->click();
    });
    Layout()->actAlign->Execute();
    // Kinds count from 0 in the dialog's order, so rbRight is 1. Nothing moved, hence no undo
    // step.
    EXPECT_EQ(TfrmLocation::Remembered(), 1);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(LayoutCommands, SplittingAFourLineTextStacksFourNewTextsAtTheFaceCentre)
{
    TLOText* single = AddText({0, 0, 200, 60}, {QStringLiteral("一行")});
    single->SetSelected(true);
    // One line leaves nothing to split, so the action has to be disabled for this selection.
    Layout()->DSASeparateText->Update();
    EXPECT_FALSE(Layout()->DSASeparateText->Enabled());
    single->SetSelected(false);

    TLOText* text = AddText({20, 20, 220, 260},
                            {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四")});
    text->SetSelected(true);
    ActionHistory->Clear();
    Layout()->DSASeparateText->ExecuteTarget(Site());
    std::vector<TLOText*> texts = ObjectsOf<TLOText>();
    // The single line, the original text and four new ones. The original stays, only deselected,
    // and the new texts lie on top, so they take the indices 2 to 5.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_FALSE(text->Selected());
    // One text a line, in order, each below the one before.
    int lastTop = INT_MIN;
    for (int i = 0; i < 4; ++i) {
        TLOText* part = texts[static_cast<size_t>(2 + i)];
        EXPECT_TRUE(part->Selected());
        EXPECT_EQ(part->Text()->Count(), 1);
        EXPECT_EQ(part->Text()->Strings(0), text->Text()->Strings(i));
        EXPECT_GT(part->Top(), lastTop) << i;
        lastTop = part->Top();
    }
    EXPECT_EQ(ActionHistory->Count(), 1);
    ActionHistory->Undo();
    // One undo removes all four new texts and leaves the two that were there before.
    EXPECT_EQ(ObjectsOf<TLOText>().size(), 2u);
}

TEST_F(LayoutCommands, ArrowKeysMoveTheSelectionWithoutUndoAndKeepItsCentreInside)
{
    TLORect* rect = AddRect({100, 100, 200, 150});
    rect->SetSelected(true);
    Site()->setFocus();
    SendKey(Qt::Key_Right);
    EXPECT_EQ(RectOf(rect), (vcl::TRect{110, 100, 210, 150}));
    SendKey(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(RectOf(rect), (vcl::TRect{110, 99, 210, 149}));
    EXPECT_EQ(ActionHistory->Count(), 0);

    // Its centre (x 25) may come no closer than 1 mm to the left edge.
    TLORect* edge = AddRect({0, 300, 50, 350});
    // Deselected first, since the keys would otherwise move this rectangle along with the other.
    rect->SetSelected(false);
    edge->SetSelected(true);
    // The limit of 1 mm is 10 units. The first press moves the centre from 25 to 15; the second
    // would reach 5 and is held at 10, so the left edge stops at 10 - 25 = -15; the third changes
    // nothing.
    SendKey(Qt::Key_Left);
    SendKey(Qt::Key_Left);
    SendKey(Qt::Key_Left);
    EXPECT_EQ(RectOf(edge), (vcl::TRect{-15, 300, 35, 350}));
}

} // namespace
