/*
 * Checks the panel that imports a picture through a plug-in. A successful import adds one fitted,
 * centred and selected image as a single undoable action, while a plug-in that fails or has
 * nothing to give leaves the objects, the selection and the history alone. The fixture publishes
 * its plug-in list through the material services before a frame is created, and each test runs an
 * import from such a frame. The last test checks where the panel sits in the layout window.
 */
#include "LayoutFixture.h"
#include "editor/properties/PropertyFixture.h"

#include "editor/FLayout.h"
#include "controls/UShrinkPanel.h"

#include "editor/FImageImport.h"

#include "materials/MaterialServices.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDSNotifyCatcher.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULORect.h"

#include "foundation/UVQAppFrameClient.h"

#include "platform/core/OleError.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"

#include "support/ImportTestPlugins.h"

namespace {

// The frame on the fixture's site, over the image plug-ins of the test libraries alpha and
// import-faults, with a selected rectangle already on the site.
class ImageImportFrameTest : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        // Must exist before the plug-ins are loaded, since the loader is handed this client.
        AppFrameClient() = new TVQAppFrameClient;
        LoadImportTestPlugins(Plugins, AppFrameClient().Get(), QStringLiteral(LD_TEST_PLUGIN_DIR));
        // Stops here if a test plug-in is missing, because the tests select plug-ins by position
        // and would otherwise pick the wrong one.
        ASSERT_EQ(Plugins.Count(), ImportTestPluginCount);
        // The services keep only a pointer to this member, so TearDown clears them before the
        // fixture is destroyed.
        MaterialServices().ImportPlugins = &Plugins;
        Existing = new TLORect(Site);
        Existing->SetLogRect({10, 10, 50, 50});
        Site->AddObject(Existing);
        // Selected in advance, so that a test can see whether an import takes over the selection
        // or leaves it alone.
        Existing->SetSelected(true);
    }
    void TearDown() override
    {
        MaterialServices() = TMaterialServices();
        AppFrameClient().Reset();
        PropertyFixture::TearDown();
    }
    // A frame bound to the site.
    std::unique_ptr<TframeImageImport> AttachedFrame() const
    {
        auto frame = std::make_unique<TframeImageImport>(nullptr);
        // The tests hold the frame in a local variable, so it is gone before TearDown starts.
        frame->DSNotifyCatcher1->SetDrawSite(Site);
        return frame;
    }
    // Includes the rectangle from SetUp, so 1 means that nothing was imported.
    int ObjectCount() const { return static_cast<int>(Site->DrawObjects().size()); }

    TPluginList Plugins{ImportPluginCategory};
    TLORect* Existing = nullptr;
};

TEST_F(ImageImportFrameTest, AnImportedPictureIsFittedCentredAndTheOnlySelectedObjectAndUndoRemovesIt)
{
    // A site smaller than the new object's least size (30 units).
    Site->SetLogSize(20, 12);
    const std::unique_ptr<TframeImageImport> frame = AttachedFrame();
    ASSERT_EQ(frame->cmbPlugins->Items()->Count(), ImportTestPluginCount);
    EXPECT_EQ(frame->cmbPlugins->ItemIndex(), 0);
    // The plug-in constants double as positions in the combo box.
    EXPECT_EQ(frame->cmbPlugins->Items()->Strings(Delivers), QStringLiteral("テスト画像"));
    // Counted beforehand because only the increase matters, not what the history already holds.
    const int actions = ActionHistory->Count();
    frame->btnImport->Click();

    ASSERT_EQ(ObjectCount(), 2);
    // A new object is appended, so the imported one is last.
    auto* image = dynamic_cast<TLOImage*>(Site->DrawObjects().back());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ImageData()->Picture()->Width(), 3);
    vcl::TRect bounds;
    image->GetEncloseBounds(bounds);
    // fitted into the site's size, centred on the middle of what the site's parent shows
    EXPECT_LE(bounds.Right - bounds.Left, 20);
    EXPECT_LE(bounds.Bottom - bounds.Top, 12);
    // One side has to reach its limit exactly; the two checks above alone would also accept a
    // picture that was placed too small.
    EXPECT_TRUE(bounds.Right - bounds.Left == 20 || bounds.Bottom - bounds.Top == 12);
    // The middle of the parent is first made relative to the site, then turned into the site's
    // units. With a parent 400 wide and the site at x = 50, the device x is 200 - 50 = 150.
    const vcl::TPoint middle = Site->DevToLog({Host->width() / 2 - Site->x(), Host->height() / 2 - Site->y()});
    // One unit of tolerance covers the rounding of the integer divisions and of the conversion.
    EXPECT_NEAR((bounds.Left + bounds.Right) / 2, middle.X, 1);
    EXPECT_NEAR((bounds.Top + bounds.Bottom) / 2, middle.Y, 1);
    EXPECT_EQ(image->Cursor(), vcl::crHandPoint);
    TDOList selected;
    // With true only the selected objects are collected; the site holds two at this point.
    Site->GetObjects(selected, true);
    ASSERT_EQ(selected.Count(), 1);
    EXPECT_EQ(selected.Items(0), image);

    // Adding the image and selecting it make one history entry, so a single Undo is enough.
    EXPECT_EQ(ActionHistory->Count(), actions + 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("インポート"));
    ActionHistory->Undo();
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Site->DrawObjects().front(), Existing);
}

TEST_F(ImageImportFrameTest, APluginThatDeliversNoPictureLeavesTheSiteAndTheHistoryAsTheyWere)
{
    struct TCase {
        TImportTestPlugin Plugin;
        bool Raises;
        const char* What;
    };
    const TCase cases[] = {
        {NoImage, false, "HasImage false (its SaveImage would fail)"},
        {FailsHasImage, true, "a failing HasImage"},
        {WritesNoBitmap, true, "a stream without a bitmap: nothing is left on the site"},
        {NoInterface, false, "a server without the interface"},
    };
    const std::unique_ptr<TframeImageImport> frame = AttachedFrame();
    const int actions = ActionHistory->Count();
    // One frame serves all the cases, so a failed import must also leave it usable for the next
    // one. ImportClick is called directly, so that an exception arrives in the check itself.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        frame->cmbPlugins->SetItemIndex(c.Plugin);
        if (c.Raises)
            EXPECT_THROW(frame->ImportClick(), vcl::Exception);
        else
            EXPECT_NO_THROW(frame->ImportClick());
        EXPECT_EQ(ObjectCount(), 1);
        EXPECT_EQ(ActionHistory->Count(), actions);
        EXPECT_TRUE(Existing->Selected());
    }
    // The loop only checks for the general exception type; a plug-in call that fails must arrive
    // as the more specific system error.
    frame->cmbPlugins->SetItemIndex(FailsHasImage);
    EXPECT_THROW(frame->ImportClick(), vcl::EOleSysError);
}

TEST_F(ImageImportFrameTest, WithoutPluginsTheImportButtonIsDisabled)
{
    // Declared before the frame and therefore destroyed after it, so the list outlives the frame
    // that was built while it was published.
    TPluginList empty(ImportPluginCategory);
    MaterialServices().ImportPlugins = &empty;
    const std::unique_ptr<TframeImageImport> frame = AttachedFrame();
    EXPECT_EQ(frame->cmbPlugins->Items()->Count(), 0);
    EXPECT_FALSE(frame->btnImport->isEnabled());
    // Called in spite of the disabled button: with no plug-in to choose, the handler has to return
    // without adding anything.
    frame->ImportClick();
    EXPECT_EQ(ObjectCount(), 1);
}

} // namespace

namespace {

using LayoutImageImport = LayoutFixture;

TEST_F(LayoutImageImport, TheImportPanelLiesHiddenBelowTheBlendPanelOnTheEditorsSite)
{
    TfrmLayout& layout = *Layout();
    ASSERT_NE(layout.ShrinkPanelImageImport, nullptr);
    EXPECT_EQ(layout.ShrinkPanelImageImport->parentWidget(), layout.ShrinkPanelBlend->parentWidget());
    // Asks whether the panel would show if the window did, so the answer does not depend on the
    // window being on screen.
    EXPECT_FALSE(layout.ShrinkPanelImageImport->isVisibleTo(&layout));
    EXPECT_EQ(layout.frameImageImport1->parentWidget(), layout.ShrinkPanelImageImport);
    EXPECT_EQ(layout.frameImageImport1->GetDrawSite(), Site());
    const QObjectList& panels = layout.ShrinkPanelBlend->parentWidget()->children();
    // Both panels have the same parent, so their positions in its child list can be compared; the
    // import panel has to come later.
    EXPECT_GT(panels.indexOf(layout.ShrinkPanelImageImport), panels.indexOf(layout.ShrinkPanelBlend));
}

} // namespace
