// The label wizard's text page takes a disc's album through the music-disc import.
#include "LabelWizardFixture.h"

#include "albums/ModalInput.h"

#include "albums/FMusicDiscImport.h"

#include "foundation/UVQAppFrameClient.h"

#include "materials/FWizardDesign.h"
#include "materials/FWizardText.h"
#include "materials/UWizardTextSupport.h"

#include "platform/optical/OpticalDrives.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Edit.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The importer of three data servers in the program folder's plug-ins, a disc image as the
// only drive and the host object.
class WizardTextMusicDisc : public LabelWizardFixture {
protected:
    void SetUp() override
    {
        LabelWizardFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(NativeFile(QStringLiteral("program/Plugins"))));
        ASSERT_TRUE(QFile::link(QStringLiteral(LD_TEST_PLUGIN_DIR "/music-1.so"),
                                NativeFile(QStringLiteral("program/Plugins/three.so"))));
        QFile image(NativeFile(QStringLiteral("disc.cue")));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
        qputenv(vcl::OpticalDrivesVariable, NativeFile(QStringLiteral("disc.cue")).toLocal8Bit());
        AppFrameClient() = new TVQAppFrameClient;
    }
    void TearDown() override
    {
        AppFrameClient().Reset();
        qunsetenv(vcl::OpticalDrivesVariable);
        LabelWizardFixture::TearDown();
    }
};

} // namespace

TEST_F(WizardTextMusicDisc, TheDiscsAlbumFillsTheInputs)
{
    TfrmWizardDesign* design = DesignPage();
    ASSERT_NE(design, nullptr);
    design->ApplyTemplate(1);
    design->btnNext->click();
    auto* page = WaitForPage<TfrmWizardTextInput>(*Wizard);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Enabled(page->actCDImport)) << "the page has inputs";
    WhenModalOf<TfrmMusicDiscImport>([](TfrmMusicDiscImport* dialog) {
        ASSERT_EQ(dialog->clbSource->Count(), 3);
        for (int i = 0; i < 2; ++i)
            dialog->clbSource->SetChecked(i, false);
        dialog->btnOk->click();
    });
    page->actCDImport->Execute();
    const auto* title = dynamic_cast<vcl::TEdit*>(page->Support().Info(2).EditControl.data());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), QStringLiteral("server3"));
}
