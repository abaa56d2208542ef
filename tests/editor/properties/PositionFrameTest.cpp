/*
 * Exercises object placement and blend ratio, each from the object side and from the controls. The
 * first tests pass a TPositionRecord between a drawing object and a TfrmPosition page:
 * GetPositionRecord and SetPositionRecord work on the object, LoadPosition and StorePosition on
 * the page. The later ones put two rectangles and a group on the draw site and let the blend
 * tool's notify catcher follow the selection, so values run from the selected objects into the
 * slider and edit and back again.
 */
#include "PropertyFixture.h"

#include "editor/properties/FBlendTool.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "document/draw/UAction.h"
#include "document/draw/UDSNotifyCatcher.h"
#include "document/objects/ULOGroup.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOText.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/TrackBar.h"

namespace {

using PositionFrame = PropertyFixture;

TEST_F(PositionFrame, TheRecordHoldsWhatTheObjectsCapabilitiesGive)
{
    TLORect rect(nullptr);
    rect.SetLogRect({100, 200, 400, 500});
    rect.SetBlendRatio(60);
    rect.SetAngle(30);
    rect.SetMovable(false);
    rect.SetDontPrint(true);
    const TPositionRecord rec = GetPositionRecord(&rect);
    EXPECT_EQ(rec.Left, 100);
    // The width comes from the edges: 400 - 100 = 300.
    EXPECT_EQ(rec.Width, 300);
    EXPECT_EQ(rec.Angle, 30);
    EXPECT_TRUE(rec.Locked && rec.DontPrint && rec.HasBlend && !rec.HasAutoSize);
    EXPECT_EQ(rec.BlendRatio, 60);

    // Three fields change and the rest stay as read, so the whole-record comparison below also
    // proves that the angle, the print flag and the size survive the write.
    TPositionRecord changed = rec;
    changed.Locked = false;
    changed.Top = 250;
    changed.BlendRatio = 40;
    SetPositionRecord(&rect, changed);
    EXPECT_TRUE(rect.Movable());
    EXPECT_EQ(GetPositionRecord(&rect), changed);

    TDOGroup group(nullptr);
    const TPositionRecord groupRec = GetPositionRecord(&group);
    EXPECT_FALSE(groupRec.HasBlend);
    EXPECT_EQ(groupRec.Angle, 0);
}

TEST_F(PositionFrame, FieldsTheObjectLacksAndEditsLeftAloneTravelBackUnchanged)
{
    TfrmPosition page(nullptr);
    page.AfterConstruction();
    TPositionRecord rec;
    rec.Left = -12000; // beyond the edits' ranges: the object was made elsewhere
    rec.Top = 50;
    rec.Width = 15;    // under 2 mm
    rec.Height = 12000;
    rec.Angle = 400;
    rec.HasBlend = false;
    rec.BlendRatio = 77;
    page.LoadPosition(rec);
    // The page is never shown in this test, so isVisible would be false for every control;
    // isVisibleTo asks whether the control would appear along with the page.
    EXPECT_FALSE(page.seBlend->isVisibleTo(&page));
    EXPECT_FALSE(page.lblBlend->isVisibleTo(&page));
    EXPECT_FALSE(page.cbAutoSize->isVisibleTo(&page));
    // Nothing was typed, so the out-of-range values must come back as loaded and not as an edit's
    // limits.
    EXPECT_EQ(page.StorePosition(), rec);
    // a typed width is limited to 2.0 .. 1000.0 mm
    page.esWidth->SetText(QStringLiteral("0.5"));
    // The record counts tenths of a millimetre. The typed 0.5 mm would be 5 and is raised to 20;
    // 1500 mm would be 15000 and is lowered to 10000. Left was not typed into and keeps its
    // -12000.
    page.esHeight->SetText(QStringLiteral("1500"));
    const TPositionRecord stored = page.StorePosition();
    EXPECT_EQ(stored.Width, 20);
    EXPECT_EQ(stored.Height, 10000);
    EXPECT_EQ(stored.Left, -12000);
    EXPECT_EQ(stored.BlendRatio, 77);
}

TEST_F(PositionFrame, AutomaticSizeDisablesTheSizeAndOnlyValidSizesCallTheHost)
{
    TfrmPosition page(nullptr);
    page.AfterConstruction();
    int calls = 0;
    page.OnPositionChange = [&](vcl::TObject*) { ++calls; };
    TPositionRecord rec;
    rec.Width = 300;
    rec.Height = 200;
    rec.HasAutoSize = true;
    rec.AutoSize = true;
    page.LoadPosition(rec);
    // Filling the controls must not count as an edit, or merely loading a record would call the
    // host.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(page.cbAutoSize->isVisibleTo(&page));
    EXPECT_TRUE(page.cbAutoSize->Checked());
    EXPECT_FALSE(page.esWidth->isEnabled());
    EXPECT_FALSE(page.lblHeight->isEnabled());
    page.cbAutoSize->SetChecked(false);
    EXPECT_TRUE(page.esWidth->isEnabled());
    // Calls is how often the host hears of the typed text. 1000.0 is still a valid size and 1000.1
    // is the first step past it; 1.0 lies under the 2.0 minimum and "abc" is no number.
    struct {
        QString Text;
        int Calls;
    } const cases[] = {{QStringLiteral("25.0"), 1}, {QStringLiteral("1.0"), 0}, {QStringLiteral("abc"), 0},
                       {QStringLiteral("1000.0"), 1}, {QStringLiteral("1000.1"), 0}};
    for (const auto& c : cases) {
        calls = 0;
        page.esWidth->SetText(c.Text);
        EXPECT_EQ(calls, c.Calls) << c.Text.toStdString();
    }
    EXPECT_FALSE(page.StorePosition().AutoSize);
}

// Puts a blend tool on the host form and, in site order, two rectangles and a group on the site.
// Nothing is selected at the start, and a group has no blend ratio of its own.
class BlendFrame : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        Frame = new TframeBlendTool(Host.get());
        Frame->setParent(Host.get());
        // The tests read the controls right after changing the selection, without running events
        // between, so the catcher must not put its notification off until the application is idle.
        Frame->DSNotifyCatcher1->SetWaitIdle(false);
        for (int i = 0; i < 2; ++i) {
            Rects[i] = new TLORect(Site);
            Rects[i]->SetLogRect({10, 10, 100, 100});
            Site->AddObject(Rects[i]);
        }
        Rects[0]->SetBlendRatio(30);
        Group = new TDOGroup(Site);
        Site->AddObject(Group);
        Frame->DSNotifyCatcher1->SetDrawSite(Site);
    }

    // Hides the base fixture's member of the same name: in these tests Frame is the blend tool,
    // not the application frame.
    TframeBlendTool* Frame = nullptr;
    TLORect* Rects[2] = {};
    TDOGroup* Group = nullptr;
};

TEST_F(BlendFrame, ASelectionWithoutBlendDisablesTheControlsAndShowingChangesNothing)
{
    EXPECT_FALSE(Frame->seBlend->isEnabled());
    Group->SetSelected(true);
    EXPECT_FALSE(Frame->TrackBar1->isEnabled());
    // The second rectangle is selected first on purpose. Were the order of selection what counts,
    // the controls would show its 100 and not the 30 of the first one.
    Rects[1]->SetSelected(true);
    Rects[0]->SetSelected(true);
    EXPECT_TRUE(Frame->TrackBar1->isEnabled());
    // the first in the site's order, bottom first
    EXPECT_EQ(Frame->seBlend->Value(), 30);
    EXPECT_EQ(Frame->TrackBar1->Position(), 30);
    // Showing 30 for a mixed selection must not write 30 into the other rectangle.
    EXPECT_EQ(Rects[1]->BlendRatio(), 100);
    // The rectangles stay selected, but without a site the tool has nothing to act on.
    Frame->DSNotifyCatcher1->SetDrawSite(nullptr);
    EXPECT_FALSE(Frame->seBlend->isEnabled());
}

TEST_F(BlendFrame, TheSliderSetsEverySelectedRatioWithoutUndoAndBadTextTouchesNothing)
{
    Rects[0]->SetSelected(true);
    Rects[1]->SetSelected(true);
    // Starts the history from zero, so the count below covers just the slider's change.
    ActionHistory->Clear();
    Frame->TrackBar1->SetPosition(55);
    EXPECT_EQ(Rects[0]->BlendRatio(), 55);
    EXPECT_EQ(Rects[1]->BlendRatio(), 55);
    EXPECT_EQ(ActionHistory->Count(), 0);
    // Not a number, one past the top ratio of 100, and empty: each leaves the 55 set by the
    // slider.
    for (const QString& text : {QStringLiteral("abc"), QStringLiteral("101"), QString()}) {
        Frame->seBlend->SetText(text);
        EXPECT_EQ(Rects[0]->BlendRatio(), 55) << text.toStdString();
    }
    Frame->seBlend->SetText(QStringLiteral("20"));
    EXPECT_EQ(Rects[1]->BlendRatio(), 20);
    EXPECT_EQ(Frame->TrackBar1->Position(), 20);
}

} // namespace
