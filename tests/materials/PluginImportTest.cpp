#include "materials/UserImageFolderFixture.h"

#include "materials/FPluginImprt.h"
#include "materials/FSelectUserImage.h"
#include "materials/MaterialServices.h"

#include "imaging/UPictureEx.h"

#include "foundation/UVQAppFrameClient.h"

#include "platform/core/Exceptions.h"
#include "platform/core/OleError.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"

#include "support/ImportTestPlugins.h"
#include "platform/ui/Panel.h"


#include <QComboBox>

namespace {

// The image plug-ins of the test libraries alpha and import-faults, and a host client of
// the test's own, installed as the run's.
class PluginImportTest : public UserImageFolderFixture {
protected:
    void SetUp() override
    {
        UserImageFolderFixture::SetUp();
        AppFrameClient() = new TVQAppFrameClient;
        LoadImportTestPlugins(Plugins, AppFrameClient().Get(), QStringLiteral(LD_TEST_PLUGIN_DIR));
        ASSERT_EQ(Plugins.Count(), ImportTestPluginCount);
        MaterialServices().ImportPlugins = &Plugins;
    }
    void TearDown() override
    {
        MaterialServices() = TMaterialServices();
        AppFrameClient().Reset();
        UserImageFolderFixture::TearDown();
    }
    // The user chooses the plug-in in the page's combo.
    static void Choose(TfrmPluginImprt& page, int index)
    {
        page.cmbPlugins->SetItemIndex(index);
        page.cmbPlugins->findChild<QComboBox*>()->activated(index);
    }

    TPluginList Plugins{ImportPluginCategory};
};

TEST_F(PluginImportTest, ThePageListsThePluginsAndShowsWhatTheChosenOneDelivers)
{
    TfrmPluginImprt page(nullptr);
    page.AfterConstruction();
    ASSERT_EQ(page.cmbPlugins->Items()->Count(), ImportTestPluginCount);
    EXPECT_EQ(page.cmbPlugins->Items()->Strings(Delivers), QStringLiteral("テスト画像"));
    EXPECT_EQ(page.cmbPlugins->Items()->Strings(NoInterface), QStringLiteral("非対応"));
    EXPECT_FALSE(page.pnlWarning->isVisibleTo(&page));
    EXPECT_TRUE(page.btnCall->isEnabled());
    EXPECT_FALSE(page.HasImage());
    Choose(page, Delivers);
    int ready = 0;
    page.OnImageReady = [&ready] { ++ready; };
    page.btnCall->Click();
    ASSERT_TRUE(page.HasImage());
    EXPECT_EQ(ready, 1);
    auto* bitmap = dynamic_cast<vcl::TBitmap*>(page.GetPicture()->Graphic());
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->Width(), 3);
    ASSERT_EQ(bitmap->Height(), 2);
    // red x * 100, green y * 200, blue 50
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 1), vcl::TColor(200 | 200 << 8 | 50 << 16));
}

TEST_F(PluginImportTest, APluginThatDeliversNothingOrFailsLeavesThePageAsItWas)
{
    struct TCase {
        TImportTestPlugin Plugin;
        bool Raises;
        const char* What;
    };
    // NoImage fails its SaveImage: a call of it would raise.
    const TCase cases[] = {
        {NoImage, false, "HasImage false is not asked for an image"},
        {FailsHasImage, true, "a failing HasImage raises"},
        {WritesNoBitmap, true, "a stream without a bitmap raises"},
        {NoInterface, false, "a server without the interface is not called"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TfrmPluginImprt page(nullptr);
        page.AfterConstruction();
        Choose(page, Delivers);
        page.CallPlugin();
        int ready = 0;
        page.OnImageReady = [&ready] { ++ready; };
        Choose(page, c.Plugin);
        if (c.Raises)
            EXPECT_THROW(page.CallPlugin(), vcl::Exception);
        else
            EXPECT_NO_THROW(page.CallPlugin());
        EXPECT_EQ(ready, 0);
        ASSERT_TRUE(page.HasImage());
        EXPECT_EQ(page.GetPicture()->Width(), 3);
    }
    EXPECT_THROW(ImportPluginBitmap(Plugins, FailsHasImage, AppFrameClient().Get()), vcl::EOleSysError);
    EXPECT_EQ(ImportPluginBitmap(Plugins, NoImage, AppFrameClient().Get()), nullptr);
}

TEST_F(PluginImportTest, APageOpenedLaterStartsOnThePluginChosenLast)
{
    {
        TfrmPluginImprt first(nullptr);
        first.AfterConstruction();
        Choose(first, DeliversUnnamed);
    }
    TfrmPluginImprt later(nullptr);
    later.AfterConstruction();
    EXPECT_EQ(later.cmbPlugins->ItemIndex(), DeliversUnnamed);
    Choose(later, NoInterface);
    // A shorter list than the remembered index starts on the first plug-in.
    TPluginList one(ImportPluginCategory);
    one.LoadFile(QStringLiteral(LD_TEST_PLUGIN_DIR "/beta.so"), AppFrameClient().Get());
    MaterialServices().ImportPlugins = &one;
    TfrmPluginImprt shorter(nullptr);
    shorter.AfterConstruction();
    EXPECT_EQ(shorter.cmbPlugins->ItemIndex(), 0);
    Choose(shorter, 0);
}

TEST_F(PluginImportTest, WithoutPluginsThePageWarnsAndItsControlsAreDisabled)
{
    TPluginList empty(ImportPluginCategory);
    for (TPluginList* list : {static_cast<TPluginList*>(nullptr), &empty}) {
        MaterialServices().ImportPlugins = list;
        TfrmPluginImprt page(nullptr);
        page.AfterConstruction();
        EXPECT_TRUE(page.pnlWarning->isVisibleTo(&page));
        EXPECT_FALSE(page.cmbPlugins->isEnabled());
        EXPECT_FALSE(page.btnCall->isEnabled());
        EXPECT_EQ(page.cmbPlugins->Items()->Count(), 0);
        page.CallPlugin();
        EXPECT_FALSE(page.HasImage());
    }
}

TEST_F(PluginImportTest, TheUserImageDialogTakesThePluginsPicture)
{
    TfrmSelectUserImage dialog(nullptr);
    dialog.AfterConstruction();
    dialog.ShowSource(TfrmSelectUserImage::usPlugin);
    dialog.actOK->Update();
    EXPECT_FALSE(dialog.actOK->Enabled());
    Choose(*dialog.PluginImprt, Delivers);
    dialog.PluginImprt->btnCall->Click();
    dialog.actOK->Update();
    ASSERT_TRUE(dialog.actOK->Enabled());
    dialog.actOK->Execute();
    EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
    EXPECT_EQ(dialog.Picture()->Width(), 3);
    EXPECT_EQ(dialog.Picture()->Height(), 2);
}

} // namespace
