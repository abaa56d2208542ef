// The text page's "音楽CD(&D)": the album the disc import chose becomes the text's lines.
#include "EditorFixture.h"

#include "albums/ModalInput.h"
#include "albums/MusicDiscScene.h"

#include "editor/properties/FTextEdit.h"

#include "albums/FMusicDiscImport.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/SpeedButton.h"

#include <memory>

namespace {

// Host is Page's Qt parent and deletes it, so Page is a plain pointer that must not be used or
// deleted once Host is reset.
class TextPageMusicDisc : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // ExeDir names the same program folder that the scene below is built on.
        Frame->Macro()->SetValues(QStringLiteral("ExeDir"), File(QStringLiteral("program\\")));
        Scene = std::make_unique<TMusicDiscScene>(NativeFile(QStringLiteral("program")),
                                                  QStringList{QStringLiteral(LD_TEST_PLUGIN_DIR "/music-1.so")});
        Host = std::make_unique<vcl::TForm>(nullptr);
        Page = new TfrmTextEdit(Host.get());
        Page->setParent(Host.get());
        Page->EnableSources(true);
    }
    void TearDown() override
    {
        Host.reset();
        Scene.reset();
        EditorFixture::TearDown();
    }
    // Imports from the source at Index of the three-server importer.
    void ImportFrom(int index) const
    {
        // The handler has to be in place before OnClick, which does not return until the modal
        // dialog has closed.
        WhenModalOf<TfrmMusicDiscImport>([index](TfrmMusicDiscImport* dialog) {
            // Every row is set, not just the wanted one, so the result does not depend on which
            // sources the dialog checks at first.
            for (int i = 0; i < dialog->clbSource->Count(); ++i)
                dialog->clbSource->SetChecked(i, i == index);
            dialog->btnOk->click();
        });
        Page->btnCDImport->OnClick(Page->btnCDImport);
    }

    std::unique_ptr<TMusicDiscScene> Scene;
    std::unique_ptr<vcl::TForm> Host;
    TfrmTextEdit* Page = nullptr;
};

} // namespace

TEST_F(TextPageMusicDisc, TheChosenAlbumBecomesTheTextsLines)
{
    // This line must be gone after the import; had the album been appended, the count below would
    // be five instead of four.
    Page->memText->Lines()->Add(QStringLiteral("replaced"));
    ImportFrom(1);
    QStringList lines;
    for (int i = 0; i < Page->memText->Lines()->Count(); ++i)
        lines << Page->memText->Lines()->Strings(i);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("server2"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("1.曲1"))) << lines[2].toStdString();
}
