// The background dialog's acquisition choices: a scan from SANE's test device through
// "取り込み" and the picture of the test image plug-in, each applied at once.

#include "BackGroundDialogFixture.h"

#include "materials/FPluginImprt.h"
#include "materials/MaterialServices.h"
#include "materials/UTwain.h"

#include "controls/UImagePanel.h"
#include "foundation/USupportUtil.h"
#include "foundation/UVQAppFrameClient.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/RadioButton.h"

#include "support/ImportTestPlugins.h"
#include "support/SourceWindowDriver.h"

namespace {

// Checks that a picture from a scan or from an import plug-in reaches the background at once,
// without OK. One fixture runs the Twain manager around each test, the other loads the test
// plug-ins and hands their list to the material services. The tests open the dialog on the
// matching method, find OK disabled, fetch the picture, and then find it in Back with OK enabled.
class BackGroundTwain : public BackGroundDialogFixture {
protected:
    void SetUp() override
    {
        BackGroundDialogFixture::SetUp();
        InitializeTwainManager();
    }
    void TearDown() override
    {
        FinalizeTwainManager();
        BackGroundDialogFixture::TearDown();
    }
    static bool OkEnabled(TfrmBackGround2002& dialog)
    {
        // Without Update the answer could still be the state from before the last step.
        dialog.actOK->Update();
        return dialog.actOK->Enabled();
    }
};

TEST_F(BackGroundTwain, AScanIsTheBackgroundsPictureAtOnce)
{
    BackGroundDialogValues().Method = TfrmBackGround2002::bmTwain;
    TfrmBackGround2002& dialog = Open(*Back);
    EXPECT_EQ(dialog.GetMethod(), TfrmBackGround2002::bmTwain);
    EXPECT_TRUE(dialog.pnlTwain->isVisibleTo(&dialog));
    EXPECT_FALSE(OkEnabled(dialog)) << "nothing scanned yet";
    EXPECT_FALSE(dialog.btnImageEditor->isEnabled());

    // a cancelled selection brings nothing
    WhenModal([](QWidget* selection) { selection->findChild<QAbstractButton*>(QStringLiteral("Cancel"))->click(); });
    dialog.btnTwain->Click();
    EXPECT_FALSE(OkEnabled(dialog));
    EXPECT_TRUE(IsPictureEmpty(Back->FillColor()->ImageData()->Picture()));

    // Two windows come in turn. The handler for the source's own window is registered inside the
    // first one, because that window follows only once a source has been selected.
    WhenModal([](QWidget* selection) {
        selection->findChild<QAbstractButton*>(QStringLiteral("Select"))->click();
        WhenSourceWindow([] { ClickSourceButton("Scan"); });
    });
    dialog.btnTwain->Click();
    ASSERT_TRUE(OkEnabled(dialog));
    EXPECT_TRUE(dialog.btnImageEditor->isEnabled());
    EXPECT_EQ(Back->FillColor()->Kind(), TColorSpecKind::cskBitmap);
    EXPECT_EQ(Back->FillColor()->ImageData()->Picture()->Width(), dialog.pnlTwain->Picture()->Width());
    // The width above is compared with the panel's picture and not with a fixed number; this check
    // keeps two widths of 0 from counting as a match.
    EXPECT_GT(dialog.pnlTwain->Picture()->Width(), 0);
    EXPECT_FALSE(TwainManager().SourceOpen());
}

// Lends the dialog a plug-in list that lives in the fixture. MaterialServices holds only its
// address, so the address must be withdrawn before the fixture is destroyed.
class BackGroundPlugin : public BackGroundDialogFixture {
protected:
    void SetUp() override
    {
        BackGroundDialogFixture::SetUp();
        // The client must exist before the plug-ins are loaded, since loading hands them a pointer
        // to it.
        AppFrameClient() = new TVQAppFrameClient;
        LoadImportTestPlugins(Plugins, AppFrameClient().Get(), QStringLiteral(LD_TEST_PLUGIN_DIR));
        MaterialServices().ImportPlugins = &Plugins;
    }
    void TearDown() override
    {
        // The dialog goes first, while the list and the client are still in place; then the list
        // is withdrawn, and the client is released last.
        Dialog.reset();
        MaterialServices().ImportPlugins = nullptr;
        AppFrameClient().Reset();
        BackGroundDialogFixture::TearDown();
    }

    TPluginList Plugins{ImportPluginCategory};
};

TEST_F(BackGroundPlugin, ThePluginsPictureIsTheBackgroundsPictureAtOnce)
{
    BackGroundDialogValues().Method = TfrmBackGround2002::bmPlugin;
    TfrmBackGround2002& dialog = Open(*Back);
    EXPECT_EQ(dialog.GetMethod(), TfrmBackGround2002::bmPlugin);
    EXPECT_EQ(dialog.Notebook1->PageIndex(), 4);
    dialog.actOK->Update();
    EXPECT_FALSE(dialog.actOK->Enabled()) << "nothing delivered yet";
    dialog.PluginImprt->cmbPlugins->SetItemIndex(Delivers);
    // Choosing a plug-in does not fetch anything yet; the picture comes with CallPlugin.
    EXPECT_FALSE(dialog.btnImageEditor->isEnabled());
    dialog.PluginImprt->CallPlugin();
    dialog.actOK->Update();
    ASSERT_TRUE(dialog.actOK->Enabled());
    EXPECT_TRUE(dialog.btnImageEditor->isEnabled());
    EXPECT_EQ(Back->FillColor()->Kind(), TColorSpecKind::cskBitmap);
    EXPECT_EQ(Back->FillColor()->ImageData()->Picture()->Width(), 3);
    EXPECT_EQ(Back->FillColor()->ImageData()->Picture()->Height(), 2);
}

} // namespace
