// The label wizard's text page takes a disc's album through the music-disc import.
#include "LabelWizardFixture.h"

#include "albums/ModalInput.h"
#include "albums/MusicDiscScene.h"

#include "albums/FMusicDiscImport.h"

#include "controls/UBitmapButton.h"

#include "materials/FWizardDesign.h"
#include "materials/FWizardText.h"
#include "materials/UWizardTextSupport.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Edit.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// Adds the three-server importer to the wizard's fixture; the scene is built on the same program
// folder that the wizard uses.
class WizardTextMusicDisc : public LabelWizardFixture {
protected:
    void SetUp() override
    {
        LabelWizardFixture::SetUp();
        Scene = std::make_unique<TMusicDiscScene>(NativeFile(QStringLiteral("program")),
                                                  QStringList{QStringLiteral(LD_TEST_PLUGIN_DIR "/music-1.so")});
    }
    void TearDown() override
    {
        // The scene goes before the base fixture, the reverse of the order in SetUp.
        Scene.reset();
        LabelWizardFixture::TearDown();
    }
    // The importer of three data servers.
    std::unique_ptr<TMusicDiscScene> Scene;
};

} // namespace

TEST_F(WizardTextMusicDisc, TheDiscsAlbumFillsTheInputs)
{
    TfrmWizardDesign* design = DesignPage();
    ASSERT_NE(design, nullptr);
    // Template 1, simple.vxt, has the wizard texts that become inputs; on a page without inputs
    // the import action is disabled.
    design->ApplyTemplate(1);
    design->btnNext->Click();
    auto* page = WaitForPage<TfrmWizardTextInput>(*Wizard);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Enabled(page->actCDImport)) << "the page has inputs";
    // Registered before the action is executed, because Execute opens the dialog and waits for it
    // to close.
    WhenModalOf<TfrmMusicDiscImport>([](TfrmMusicDiscImport* dialog) {
        ASSERT_EQ(dialog->clbSource->Count(), 3);
        // The first two of the three sources are unchecked and the third is left as the dialog
        // sets it, so the album comes from the third server, whose title "server3" is expected
        // below.
        for (int i = 0; i < 2; ++i)
            dialog->clbSource->SetChecked(i, false);
        dialog->btnOk->click();
    });
    page->actCDImport->Execute();
    // Input 2 is the title. The cast gives null if the control were anything but a one-line edit,
    // which the next assertion catches before the text is read.
    const auto* title = dynamic_cast<vcl::TEdit*>(page->Support().Info(2).EditControl.data());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), QStringLiteral("server3"));
}
