// The illustration picker's acquisition tabs: a scan from SANE's test device through
// "取り込み", the re-selection of a scanned picture that scans at once, and the picture of
// the test image plug-in.

#include "MaterialPropertyFixture.h"

#include "editor/properties/FIllust2.h"

#include "materials/FPluginImprt.h"
#include "materials/MaterialServices.h"
#include "materials/UTwain.h"

#include "foundation/UVQAppFrameClient.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Notebook.h"

#include "support/ImportTestPlugins.h"
#include "support/SourceWindowDriver.h"

namespace {

class IllustPickerTwain : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        InitializeTwainManager();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"),
                                  QStringLiteral("Software\\IllustPickerTwainTest\\UserImageHistory"));
        Held.Bitmap()->SetSize(10, 10);
        Data.SetPicture(&Held);
    }
    void TearDown() override
    {
        FinalizeTwainManager();
        MaterialPropertyFixture::TearDown();
    }
    // The next source selection picks the first device (or is cancelled), and its window scans.
    static void ScanWhenAsked(bool pick)
    {
        WhenModal([pick](QWidget* selection) {
            ASSERT_EQ(selection->objectName(), QStringLiteral("SourceSelection")) << "the selection comes first";
            selection->findChild<QAbstractButton*>(pick ? QStringLiteral("Select") : QStringLiteral("Cancel"))->click();
            if (pick)
                WhenSourceWindow([] { ClickSourceButton("Scan"); });
        });
    }
    static bool OkEnabled(TfrmIllust2& picker)
    {
        picker.actOK->Update();
        return picker.actOK->Enabled();
    }

    TPictureEx Held;
    TImageData Data;
};

TEST_F(IllustPickerTwain, TheTwainTabTakesTheScan)
{
    TImageSelectSource source{TImageSelectSource::IllustMode, TImageSource::isFile};
    WhenModal([](QWidget* modal) {
        auto* picker = dynamic_cast<TfrmIllust2*>(modal);
        ASSERT_NE(picker, nullptr);
        picker->ShowPage(TfrmIllust2::ipTwain);
        EXPECT_FALSE(OkEnabled(*picker)) << "nothing scanned yet";
        ScanWhenAsked(true);
        picker->btnTwain->Click();
        ASSERT_TRUE(OkEnabled(*picker));
        picker->actOK->Execute();
    });
    ASSERT_TRUE(SelectImageIntoData(&Data, source));
    EXPECT_EQ(source.Source, TImageSource::isTwain);
    EXPECT_GT(Data.Picture()->Width(), 10);
    EXPECT_FALSE(TwainManager().SourceOpen());
}

TEST_F(IllustPickerTwain, AScannedPictureScansAgainAtOnceAndACancelKeepsIt)
{
    TImageSelectSource source{TImageSelectSource::IllustMode, TImageSource::isTwain};
    ScanWhenAsked(false);
    EXPECT_FALSE(SelectImageIntoData(&Data, source));
    EXPECT_EQ(Data.Picture()->Width(), 10);
    EXPECT_EQ(source.Source, TImageSource::isTwain);

    ScanWhenAsked(true);
    ASSERT_TRUE(SelectImageIntoData(&Data, source));
    EXPECT_GT(Data.Picture()->Width(), 10);
    EXPECT_EQ(source.Source, TImageSource::isTwain);
}

class IllustPickerPlugin : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"),
                                  QStringLiteral("Software\\IllustPickerPluginTest\\UserImageHistory"));
        AppFrameClient() = new TVQAppFrameClient;
        LoadImportTestPlugins(Plugins, AppFrameClient().Get(), QStringLiteral(LD_TEST_PLUGIN_DIR));
        MaterialServices().ImportPlugins = &Plugins;
    }
    void TearDown() override
    {
        MaterialServices().ImportPlugins = nullptr;
        AppFrameClient().Reset();
        MaterialPropertyFixture::TearDown();
    }

    TPluginList Plugins{ImportPluginCategory};
};

TEST_F(IllustPickerPlugin, APluginPictureReopensOnThePluginTabAndTakesItsPicture)
{
    TImageData data;
    TImageSelectSource source{TImageSelectSource::IllustMode, TImageSource::isPlugin};
    WhenModal([](QWidget* modal) {
        auto* picker = dynamic_cast<TfrmIllust2*>(modal);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->Notebook1->PageIndex(), TfrmIllust2::ipPlugin);
        picker->actOK->Update();
        EXPECT_FALSE(picker->actOK->Enabled()) << "nothing delivered yet";
        picker->PluginImprt->cmbPlugins->SetItemIndex(Delivers);
        picker->PluginImprt->CallPlugin();
        picker->actOK->Execute();
    });
    ASSERT_TRUE(SelectImageIntoData(&data, source));
    EXPECT_EQ(source.Source, TImageSource::isPlugin);
    EXPECT_EQ(data.Picture()->Width(), 3);
    EXPECT_EQ(data.Picture()->Height(), 2);
}

} // namespace
