/*
 * Runs the album editor's folder and playlist imports on small files written for each case, and
 * checks the replace function and its dialog. An editor case queues the answer for the chooser
 * first and then runs the action, since the chooser is modal and comes up inside the action. The
 * resulting track titles are read back from the editor's album, and the folder's title and artist
 * from the edits.
 */
#include "albums/AlbumEditorFixture.h"
#include "albums/MusicFileBytes.h"

#include "albums/FInputReplace.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

#include <QDir>
#include <QTest>

using namespace musicbytes;

namespace {

class AlbumSources : public AlbumEditorFixture {
protected:
    static QStringList TrackTitles(const TAlbumInfo& album)
    {
        QStringList titles;
        for (int i = 0; i < album.TrackCount(); ++i)
            titles << album.Tracks()->GetItem(i)->Title();
        return titles;
    }
};

} // namespace

TEST_F(AlbumSources, AFolderFillsTheAlbumAndShiftTakesPlainNames)
{
    // The folder convention puts the artist before the brackets and the title inside them, so this
    // name should give artist "Band" and title "Live".
    const QString folder = Folder.Native(QStringLiteral("Band「Live」"));
    QDir().mkpath(folder);
    // The content is no audio, yet the file still becomes a track, because its title and artist
    // can be taken from the name: "(Guest)Song" gives "Song" by "Guest".
    WriteFile(folder + QStringLiteral("/(Guest)Song.wav"), "not music");
    WriteFile(folder + QStringLiteral("/1 Intro.mp3"), MpegAudio(16000));
    TfrmAlbumData& editor = OpenEditor();
    // The key events below go to windowHandle(), which is null until the widget has a native
    // window, so the editor has to be shown.
    editor.show();
    ChooseFolder(folder);
    ASSERT_TRUE(Run(editor.actGetFolder));
    EXPECT_EQ(TrackTitles(*editor.Album()), (QStringList{"1 Intro", "Song"}));
    EXPECT_EQ(editor.Album()->Tracks()->GetItem(1)->Artist(), QStringLiteral("Guest"));
    EXPECT_EQ(editor.edtTitle->Text(), QStringLiteral("Live"));
    EXPECT_EQ(editor.edtArtist->Text(), QStringLiteral("Band"));

    // With Shift held at the click: names as they are, and no folder convention; appended.
    editor.edtTitle->SetText(QString());
    editor.edtArtist->SetText(QString());
    // Shift has to be down while the action runs and is released afterwards, so that it does not
    // reach into later cases.
    QTest::keyPress(editor.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    ChooseFolder(folder);
    ASSERT_TRUE(Run(editor.actGetFolder));
    QTest::keyRelease(editor.windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    // The second import keeps the first two tracks. Within each import the order fits the
    // resulting titles: "(Guest)Song" now comes before "1 Intro", while plain "Song" came after
    // it.
    EXPECT_EQ(TrackTitles(*editor.Album()), (QStringList{"1 Intro", "Song", "(Guest)Song", "1 Intro"}));
    EXPECT_EQ(editor.edtTitle->Text(), QString());
}

TEST_F(AlbumSources, APlaylistFillsTheAlbumOrIsRefused)
{
    const QString playlist = Folder.Native(QStringLiteral("list.m3u"));
    // The first entry brings its own length and title, 125 seconds becoming 2:05, and nothing
    // creates its file. The second has no info line, so its title comes from the tag and its time
    // from the audio data.
    WriteFile(playlist, "#EXTM3U\n#EXTINF:125,First\nC:\\Music\\first.mp3\nsecond.mp3\n");
    WriteFile(Folder.Native(QStringLiteral("second.mp3")),
              ID3v2(3, {{"TIT2", Text("Second")}}) + MpegAudio(3200000));
    TfrmAlbumData& editor = OpenEditor();
    ChooseFile(playlist);
    ASSERT_TRUE(Run(editor.actImportPlayList));
    EXPECT_EQ(TrackTitles(*editor.Album()), (QStringList{"First", "Second"}));
    EXPECT_EQ(editor.Album()->Tracks()->GetItem(0)->Time(), QStringLiteral("2:05"));
    EXPECT_EQ(editor.Album()->Tracks()->GetItem(1)->Time(), QStringLiteral("3:20"));

    // A list with a header but no entries counts as a failure: the message appears and the two
    // tracks already there stay.
    const QString empty = Folder.Native(QStringLiteral("empty.m3u"));
    WriteFile(empty, "#EXTM3U\n");
    ChooseFile(empty);
    ExpectMessage(QStringLiteral("プレイリストの読み込みに失敗したか、内容が正しくありません"));
    ASSERT_TRUE(Run(editor.actImportPlayList));
    EXPECT_EQ(editor.Album()->TrackCount(), 2);
}

TEST(InputReplace, ReplacingComparesWithoutCaseOrKanaUnlessStrict)
{
    struct Case {
        const char* line;
        const char* search;
        const char* replacement;
        bool strict;
        const char* result;
    };
    // Loose matching takes "A" for "a" and "ア" for "あ", but full-width "ａ" still differs from "a".
    // In "aaa" the search for "aa" goes on behind the replaced pair, so the single "a" left over
    // stays and the result is "xa".
    const Case cases[] = {
        {"Aaあア", "a", "b", false, "bbあア"},
        {"Aaあア", "あ", "x", false, "Aaxx"},
        {"Aaあア", "a", "b", true, "Abあア"},
        {"Aaあア", "ア", "", false, "Aa"},
        {"aaa", "aa", "x", false, "xa"},
        {"a\tb", "a\tb", "c", false, "c"},
        {"ａ", "a", "x", false, "ａ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceInLine(QString::fromUtf8(c.line), QString::fromUtf8(c.search),
                                QString::fromUtf8(c.replacement), c.strict),
                  QString::fromUtf8(c.result))
            << c.line << " " << c.search;
}

TEST_F(AlbumSources, TheReplaceDialogConvertsUndoesAndRemembersItsTexts)
{
    {
        TfrmInputReplace dialog(nullptr);
        dialog.AfterConstruction();
        dialog.SetLines({QStringLiteral("abc\tﾃｽﾄ"), QStringLiteral("x")});
        EXPECT_FALSE(dialog.btnUndo->isEnabled());
        dialog.edtSearch->SetText(QString());
        EXPECT_FALSE(dialog.btnReplace->isEnabled());
        // The first line has one tab, which makes two columns, although the second line has only
        // one.
        EXPECT_EQ(dialog.ColumnWidths().size(), 2u);
        EXPECT_EQ(dialog.lbLines->Count(), 2);
        dialog.edtSearch->SetText(QStringLiteral("b"));
        dialog.edtReplace->SetText(QStringLiteral("B"));
        dialog.cbStrict->click();
        dialog.btnReplace->click();
        dialog.btnZen->click();
        // Replacing gives "aBc", and widening then turns letters and half-width kana to full width
        // while the tab stays a tab.
        EXPECT_EQ(dialog.GetLines(), (QStringList{QStringLiteral("ａＢｃ\tテスト"), QStringLiteral("ｘ")}));
        dialog.btnHan->click();
        dialog.btnUpper->click();
        EXPECT_EQ(dialog.GetLines(), (QStringList{QStringLiteral("ABC\tﾃｽﾄ"), QStringLiteral("X")}));
        dialog.btnLower->click();
        EXPECT_EQ(dialog.GetLines().at(0), QStringLiteral("abc\tﾃｽﾄ"));
        // Back to the lines given, not to those of the replacement.
        dialog.btnUpper->click();
        dialog.btnUndo->click();
        EXPECT_EQ(dialog.GetLines(), (QStringList{QStringLiteral("abc\tﾃｽﾄ"), QStringLiteral("x")}));
        EXPECT_FALSE(dialog.btnUndo->isEnabled());
    }
    // A new dialog starts with the texts and the strict switch of the one before; with a search
    // text present, its replace button is enabled at once.
    TfrmInputReplace next(nullptr);
    EXPECT_EQ(next.edtSearch->Text(), QStringLiteral("b"));
    EXPECT_EQ(next.edtReplace->Text(), QStringLiteral("B"));
    EXPECT_TRUE(next.cbStrict->Checked());
    EXPECT_TRUE(next.btnReplace->isEnabled());
}
