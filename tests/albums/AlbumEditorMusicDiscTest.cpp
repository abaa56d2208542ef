/*
 * Runs the album editor's two disc commands, importing albums from a disc and registering an
 * album, on top of the disc fixture. SetUp sets the folder and history macros before it makes the
 * editor, and TearDown destroys the editor before the fixture it depends on. Each test queues the
 * dialogs' answers first and then runs the action.
 */
#include "albums/MusicDiscFixture.h"

#include "albums/FAlbumData.h"
#include "albums/FMusicDiscExport.h"
#include "albums/FMusicDiscImport.h"
#include "albums/FMusicDiscResult.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"

namespace {

class AlbumEditorMusicDisc : public MusicDiscFixture {
protected:
    void SetUp() override
    {
        MusicDiscFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("UserPreferenceFolder"), Folder.File(QStringLiteral("user")) + '\\');
        Frame->Macro()->SetValues(QStringLiteral("FindAlbumHistory"), QStringLiteral("$(SysRegistryKey)\\FindAlbum"));
        Editor = Make<TfrmAlbumData>();
        Editor->GoToAlbum(0);
    }
    void TearDown() override
    {
        Editor.reset();
        MusicDiscFixture::TearDown();
    }
    static void Run(vcl::TAction* action)
    {
        action->Update();
        ASSERT_TRUE(action->Enabled());
        action->Execute();
    }

    std::unique_ptr<TfrmAlbumData> Editor;
};

} // namespace

TEST_F(AlbumEditorMusicDisc, AlbumsFromADiscReplaceTheLoneEmptyAlbumAndTheLastIsShown)
{
    Link(2, QStringLiteral("a"));
    WhenModalOf<TfrmMusicDiscImport>([](TfrmMusicDiscImport* dialog) {
        EXPECT_TRUE(dialog->MultiSelect);
        // Queued before OK is clicked, because the result window opens during that click.
        WhenModalOf<TfrmResult>([](TfrmResult* result) { result->btnOk->click(); });
        dialog->btnOk->click();
    });
    Run(Editor->actImportFromCD);
    // The empty album of the new store is gone, not kept in front as with a CSV import.
    EXPECT_EQ(AlbumTitles(*Editor->Albums()), (QStringList{QStringLiteral("一枚目 <&>"), QStringLiteral("二枚目")}));
    EXPECT_EQ(Editor->edtTitle->Text(), QStringLiteral("二枚目"));
}

TEST_F(AlbumEditorMusicDisc, RegistrationNeedsTitleArtistAndEveryTrackTitle)
{
    Link(7, QStringLiteral("a"));
    ExpectMessage(QStringLiteral("タイトル・アーティスト・各トラックタイトルは、必ず設定してください"));
    // The empty album has neither title nor artist, so only the message appears.
    Run(Editor->actSubmitCDDB);

    Editor->edtTitle->SetText(QStringLiteral("題"));
    Editor->edtArtist->SetText(QStringLiteral("歌手"));
    Editor->Album()->Tracks()->Add()->SetTitle(QStringLiteral("曲"));
    WhenModalOf<TfrmMusicDiscExport>([this](TfrmMusicDiscExport* dialog) {
        ExpectMessage(QStringLiteral("情報を登録しました"));
        dialog->btnOk->click();
    });
    Run(Editor->actSubmitCDDB);
    // A track needs just its title; artist and time are registered empty.
    EXPECT_EQ(Attributes(Document(QStringLiteral("RegisterData")), QStringLiteral("track")),
              (QStringList{"artist=", "time=", "title=曲"}));
}
