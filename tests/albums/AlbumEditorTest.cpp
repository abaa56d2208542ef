/*
 * Exercises the album editor as a user would: typing in the track grid, paging, adding, deleting,
 * searching, replacing and handing the result over. Each test that needs albums writes a store
 * file, opens the editor on it and checks the window, or closes it and reads the store again.
 * Dialogs are modal, so their handling is queued before the action that opens them. Some choices,
 * such as the album index and dialog settings, outlive their windows, and several tests rely on
 * that or reset them first.
 */
#include "albums/AlbumEditorFixture.h"

#include "albums/FAddAlbum.h"
#include "albums/FDeleteAlbum.h"
#include "albums/FInputReplace.h"
#include "albums/FSearchAlbum.h"
#include "albums/FSelectAlbumInfo.h"
#include "foundation/UDocFile.h"
#include "platform/core/FileStream.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DrawGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/ScrollBar.h"

#include <QLineEdit>

namespace {

class AlbumEditor : public AlbumEditorFixture {
protected:
    // Five albums "A1" .. "A5" of one track each.
    void MakeFive()
    {
        // The vector owns the albums while MakeStore reads them through plain pointers; the
        // initializer list needs them spelled out one by one.
        std::vector<std::unique_ptr<TAlbumInfo>> albums;
        for (int i = 1; i <= 5; ++i)
            albums.push_back(MakeAlbum(QStringLiteral("A%1").arg(i), QString(), {{"t", "", "", ""}}));
        MakeStore({albums[0].get(), albums[1].get(), albums[2].get(), albums[3].get(), albums[4].get()});
    }
    static void TypeIntoCell(TfrmAlbumData& editor, int col, int row, const QString& text)
    {
        // The text goes to the grid's in-place editor and reaches the album when edit mode is
        // switched off, so the last call must not be left out.
        editor.grdTrack->FocusCell(col, row);
        editor.grdTrack->SetEditorMode(true);
        editor.grdTrack->InplaceEditor()->setText(text);
        editor.grdTrack->SetEditorMode(false);
    }
};

} // namespace

TEST_F(AlbumEditor, AMissingStoreOpensWithOneEmptyAlbum)
{
    TfrmAlbumData& editor = OpenEditor();
    EXPECT_EQ(editor.Caption(), QStringLiteral("アルバム情報"));
    EXPECT_EQ(editor.lblRecNum->Caption(), QStringLiteral("1/1"));
    EXPECT_EQ(editor.Album()->TrackCount(), 0);
    // The heading row and at least one blank row to type the first track into.
    EXPECT_GE(editor.grdTrack->RowCount(), 2);
    // With no track and no text both commands must stay disabled; Run returns false without
    // executing them.
    EXPECT_FALSE(Run(editor.actTrackDelete));
    EXPECT_FALSE(Run(editor.actCharReplace));
    // The extra-functions menu: playlist, CSV import, a line, CSV export.
    QStringList menu;
    for (int i = 0; i < editor.pmExtra->Items()->Count(); ++i)
        menu << editor.pmExtra->Items()->Items(i)->Caption();
    EXPECT_EQ(menu, (QStringList{"プレイリストからのインポート(&P)...", "CSVファイルからのインポート(&I)...", "-",
                                 "CSVファイルへのエクスポート(&X)..."}));
    EXPECT_EQ(editor.actGetFolder->Category(), QStringLiteral("一括取込"));
    // StoredTitles destroys the editor before reading the file, so the reference above must not be
    // used after this.
    EXPECT_EQ(StoredTitles(), QStringList{QString()});
}

TEST_F(AlbumEditor, TypingBelowTheTracksAddsTheMissingOnesAndNavigationStores)
{
    MakeStore({MakeAlbum(QStringLiteral("First"), QString(), {{"one", "", "", ""}}).get(),
               MakeAlbum(QStringLiteral("Second"), QString()).get()});
    TfrmAlbumData& editor = OpenEditor();
    // Row 0 is the heading, so row 4 is the fourth track of an album that has one. Tracks 2 and 3
    // are added empty, and the next call, for the time in column 2, adds no more.
    TypeIntoCell(editor, 1, 4, QStringLiteral("four"));
    TypeIntoCell(editor, 2, 4, QStringLiteral("4:00"));
    ASSERT_EQ(editor.Album()->TrackCount(), 4);
    EXPECT_EQ(editor.Album()->Tracks()->GetItem(1)->Title(), QString());
    EXPECT_EQ(editor.Album()->Tracks()->GetItem(3)->Title(), QStringLiteral("four"));
    EXPECT_EQ(editor.Album()->Tracks()->GetItem(3)->Time(), QStringLiteral("4:00"));
    // One heading row, four tracks and at least one blank row below them.
    EXPECT_EQ(editor.grdTrack->RowCount() >= 6, true);
    editor.edtTitle->SetText(QStringLiteral("Edited"));
    // Paging away stores the edits.
    editor.sbarRecNo->SetPosition(1);
    EXPECT_EQ(editor.lblRecNum->Caption(), QStringLiteral("2/2"));
    EXPECT_EQ(editor.Albums()->GetAlbum(0)->Title(), QStringLiteral("Edited"));
    EXPECT_EQ(editor.Albums()->GetAlbum(0)->TrackCount(), 4);
}

TEST_F(AlbumEditor, TrackCommandsFollowTheCurrentRow)
{
    MakeStore({MakeAlbum(QStringLiteral("A"), QString(), {{"1", "", "", ""}, {"2", "", "", ""}, {"3", "", "", ""}}).get()});
    TfrmAlbumData& editor = OpenEditor();
    // Reads the titles from the album itself at each call, so the checks do not depend on what the
    // grid shows.
    const auto titles = [&] {
        QStringList list;
        for (int i = 0; i < editor.Album()->TrackCount(); ++i)
            list << editor.Album()->Tracks()->GetItem(i)->Title();
        return list;
    };
    // Rows count from 1 below the heading, so this is the first track, which cannot move up.
    editor.grdTrack->SetRow(1);
    EXPECT_FALSE(Run(editor.actMoveUp));
    ASSERT_TRUE(Run(editor.actMoveDown));
    EXPECT_EQ(titles(), (QStringList{"2", "1", "3"}));
    // The current row goes along with the moved track, so that moving up at once undoes the step.
    EXPECT_EQ(editor.grdTrack->Row(), 2);
    ASSERT_TRUE(Run(editor.actMoveUp));
    EXPECT_EQ(titles(), (QStringList{"1", "2", "3"}));
    editor.grdTrack->SetRow(3);
    EXPECT_FALSE(Run(editor.actMoveDown));
    // The new track goes in before the current one: at row 3 it takes the third place and "3"
    // becomes the fourth.
    ASSERT_TRUE(Run(editor.actTrackInsert));
    EXPECT_EQ(titles(), (QStringList{"1", "2", "", "3"}));
    editor.grdTrack->SetRow(1);
    ASSERT_TRUE(Run(editor.actTrackDelete));
    EXPECT_EQ(titles(), (QStringList{"2", "", "3"}));
    // Three tracks are left, so row 4 is the blank row below them, where there is no track to
    // insert before.
    editor.grdTrack->SetRow(4);
    EXPECT_FALSE(Run(editor.actTrackInsert));
}

// Both ways of closing return mrCancel, yet neither discards what was typed.
TEST_F(AlbumEditor, CancelAndTheCloseBoxStoreTheEditsAndTheIndexOutlivesTheWindow)
{
    MakeFive();
    struct Case {
        const char* what;
        std::function<void(TfrmAlbumData&)> close;
    };
    const Case cases[] = {
        {"cancel", [](TfrmAlbumData& editor) { editor.btnCancel->click(); }},
        {"close box", [](TfrmAlbumData& editor) { editor.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmAlbumData& editor = OpenEditor(3);
        WhenModal([&](QWidget*) {
            // The case's own name serves as the artist, so the second case cannot pass on the text
            // stored by the first.
            editor.edtArtist->SetText(QString::fromUtf8(c.what));
            c.close(editor);
        });
        EXPECT_EQ(editor.ShowModal(), vcl::mrCancel);
        Editor.reset();
        // With -1 no album is chosen, so the editor opens where the last one stood: index 3, shown
        // as "4/5".
        TfrmAlbumData& again = OpenEditor(-1);
        EXPECT_EQ(again.lblRecNum->Caption(), QStringLiteral("4/5"));
        EXPECT_EQ(again.Album()->Artist(), QString::fromUtf8(c.what));
    }
}

TEST_F(AlbumEditor, TheRememberedIndexIsClampedToTheLastAlbum)
{
    MakeFive();
    OpenEditor(4);
    Editor.reset();
    {
        // The editor is closed before the store is opened here, and the block closes the store
        // again before the next editor needs it.
        TAlbums store(StoreFile(), false);
        // Deleted from the back, so that the first deletion does not shift the second index.
        store.DeleteAlbum(4);
        store.DeleteAlbum(3);
    }
    TfrmAlbumData& editor = OpenEditor(-1);
    // The remembered index is 4, but three albums are left, so the editor shows index 2, the last.
    EXPECT_EQ(editor.lblRecNum->Caption(), QStringLiteral("3/3"));
    EXPECT_EQ(editor.Album()->Title(), QStringLiteral("A3"));
}

TEST_F(AlbumEditor, AddingByPlaceAndCopy)
{
    struct Case {
        const char* what;
        int place;
        bool copy;
        QStringList titles;
        QString shown;
    };
    // The places are 0 for the end, 1 for the current position and 2 for the top. The editor
    // stands at index 2, so the copy of A3 goes in at that index, moves the old A3 behind it, and
    // the label reads "3/6".
    const Case cases[] = {
        {"at the end", 0, false, {"A1", "A2", "A3", "A4", "A5", ""}, "6/6"},
        {"at the current position, a copy", 1, true, {"A1", "A2", "A3", "A3", "A4", "A5"}, "3/6"},
        {"at the top", 2, false, {"", "A1", "A2", "A3", "A4", "A5"}, "1/6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFive();
        TfrmAlbumData& editor = OpenEditor(2);
        WhenModalOf<TfrmAddAlbum>([&](TfrmAddAlbum* dialog) {
            dialog->rbPlace[c.place]->click();
            // The box may still be set from the case before, so it is clicked only when it
            // differs.
            if (dialog->cbCopy->Checked() != c.copy)
                dialog->cbCopy->click();
            dialog->btnOk->click();
        });
        ASSERT_TRUE(Run(editor.actNewRecord));
        EXPECT_EQ(editor.lblRecNum->Caption(), c.shown);
        EXPECT_EQ(StoredTitles(), c.titles);
        // StoredTitles has already closed the editor. Without the removal the next MakeFive would
        // find the albums of this case in the store.
        QFile::remove(Folder.Native(QStringLiteral("user/Albums.dat")));
    }
    // The dialog opens with the last choice, also after a cancel.
    OpenEditor();
    WhenModalOf<TfrmAddAlbum>([](TfrmAddAlbum* dialog) {
        // Place 2 is the choice of the last case above.
        EXPECT_TRUE(dialog->rbPlace[2]->Checked());
        dialog->rbPlace[1]->click();
        dialog->btnCancel->click();
    });
    // The action counts as executed even though its dialog is cancelled.
    EXPECT_TRUE(Run(Editor->actNewRecord));
    TfrmAddAlbum next(nullptr);
    // The place clicked before the cancel is remembered all the same, and the copy box is still
    // off from the last case.
    EXPECT_EQ(next.AddPlace(), 1);
    EXPECT_FALSE(next.CopyCurrent());
}

TEST_F(AlbumEditor, DeletingTheLastOrAllAlbums)
{
    MakeFive();
    TfrmAlbumData& editor = OpenEditor(4);
    // OK without touching the choices deletes just the current album.
    WhenModalOf<TfrmDeleteAlbum>([](TfrmDeleteAlbum* dialog) { dialog->btnOk->click(); });
    ASSERT_TRUE(Run(editor.actDeleteAlbum));
    // Index 4 no longer exists after the deletion, so the editor falls back to the new last album,
    // A4.
    EXPECT_EQ(editor.lblRecNum->Caption(), QStringLiteral("4/4"));
    EXPECT_EQ(editor.Album()->Title(), QStringLiteral("A4"));

    // Answering the question with Cancel keeps the dialog open.
    WhenModalOf<TfrmDeleteAlbum>([this](TfrmDeleteAlbum* dialog) {
        dialog->rbAll->click();
        ExpectMessage(QStringLiteral("すべてのアルバムを削除します。よろしいですか？"), vcl::mrCancel);
        dialog->btnOk->click();
        EXPECT_TRUE(dialog->isVisible());
        // The same question is answered twice, first with Cancel and then with OK; the second
        // answer is queued only after the first has been used up.
        ExpectMessage(QStringLiteral("すべてのアルバムを削除します。よろしいですか？"), vcl::mrOk);
        dialog->btnOk->click();
    });
    ASSERT_TRUE(Run(editor.actDeleteAlbum));
    // The editor never shows an empty list: one untitled album takes the place of the deleted
    // ones, and it is stored as well.
    EXPECT_EQ(editor.lblRecNum->Caption(), QStringLiteral("1/1"));
    EXPECT_EQ(StoredTitles(), QStringList{QString()});
}

TEST_F(AlbumEditor, SearchingLooksOnlyAfterTheCurrentAlbum)
{
    MakeStore({MakeAlbum(QStringLiteral("あいう"), QString()).get(), MakeAlbum(QStringLiteral("x"), QString()).get(),
               MakeAlbum(QStringLiteral("y"), QString(), {{"t", "", "", "イアン"}}).get(),
               MakeAlbum(QStringLiteral("ABC"), QString()).get()});
    TfrmAlbumData& editor = OpenEditor(1);
    const auto search = [&](const QString& keyword, bool strict) {
        WhenModalOf<TfrmSearchAlbum>([=](TfrmSearchAlbum* dialog) {
            TypeInto(dialog->cmbKeyword, keyword);
            (strict ? dialog->rbStrict : dialog->rbVague)->click();
            dialog->btnSearch->click();
            // A search that finds nothing leaves the dialog open, and it must be cancelled or the
            // action would not return.
            if (dialog->isVisible())
                dialog->btnCancel->click();
        });
        Run(editor.actSearch);
    };
    // Half-width katakana finds hiragana and katakana; the track's album is searched too.
    search(QStringLiteral("ｱ"), false);
    // The search starts behind index 1, so the first album, which would match as well, is not
    // considered.
    EXPECT_EQ(editor.lblRecNum->Caption(), QStringLiteral("3/4"));
    // The hit is in the first track, so the grid goes to row 1.
    EXPECT_EQ(editor.grdTrack->Row(), 1);
    // The vague search ignores case and finds "ABC"; the strict one further down, started from the
    // first album, does not.
    search(QStringLiteral("abc"), false);
    EXPECT_EQ(editor.lblRecNum->Caption(), QStringLiteral("4/4"));
    // From the last album nothing is found, not even earlier matches.
    ExpectMessage(QStringLiteral("あいうは見つかりませんでした"));
    search(QStringLiteral("あいう"), true);
    EXPECT_EQ(editor.lblRecNum->Caption(), QStringLiteral("4/4"));
    editor.GoToAlbum(0);
    ExpectMessage(QStringLiteral("abcは見つかりませんでした"));
    search(QStringLiteral("abc"), true);
    // The keyword heads the history even when nothing was found.
    TfrmSearchAlbum next(nullptr);
    next.AfterConstruction();
    EXPECT_EQ(next.Keyword(), QStringLiteral("abc"));
    // Four searches used three different keywords; the repeated "abc" moves to the front and is
    // not listed twice.
    EXPECT_EQ(next.cmbKeyword->Items()->Count(), 3);
    EXPECT_TRUE(next.Strict());
}

TEST_F(AlbumEditor, OkHandsTheAlbumOrTheChosenLines)
{
    MakeStore({MakeAlbum(QStringLiteral("Album"), QStringLiteral("Band"), {{"Song", "Singer", "3:00", "From"}}).get()});
    TfrmAlbumData& editor = OpenEditor();
    editor.AlbumOnly = true;
    // With AlbumOnly set, OK closes the editor at once and no selection dialog comes up.
    WhenModal([&](QWidget*) { editor.btnOk->click(); });
    EXPECT_EQ(editor.ShowModal(), vcl::mrOk);

    editor.AlbumOnly = false;
    WhenModal([&](QWidget*) {
        WhenModalOf<TfrmSelectAlbumInfo>([](TfrmSelectAlbumInfo* dialog) {
            // The title, the artist and one track make three lines.
            EXPECT_EQ(dialog->memPreview->Lines()->Count(), 3);
            dialog->btnCancel->click();
        });
        // Cancelling the selection leads back to the editor, which stays open for a second try.
        editor.btnOk->click();
        EXPECT_TRUE(editor.isVisible());
        WhenModalOf<TfrmSelectAlbumInfo>([](TfrmSelectAlbumInfo* dialog) {
            // Switches the album's title off, so the result begins with the artist.
            dialog->cbItems[0]->click();
            // The word for tab in the list stands for the tab character, as the result below
            // shows.
            TypeInto(dialog->cmbSeparator, QStringLiteral("タブ"));
            dialog->btnOk->click();
        });
        editor.btnOk->click();
    });
    EXPECT_EQ(editor.ShowModal(), vcl::mrOk);
    EXPECT_EQ(editor.TextLines(), (QStringList{QStringLiteral("Band"), QStringLiteral("1.Song\t3:00\tSinger\tFrom")}));
}

TEST_F(AlbumEditor, ItemSelectionPreview)
{
    TfrmSelectAlbumInfo dialog(nullptr);
    dialog.AfterConstruction();
    // The choices of earlier dialogs of the run are put back to the defaults.
    for (vcl::TCheckBox* box : dialog.cbItems)
        if (!box->Checked())
            box->click();
    dialog.rbOrder[0]->click();
    TypeInto(dialog.cmbSeparator, QStringLiteral("スペース"));
    dialog.SetAlbum(*MakeAlbum(QStringLiteral("T"), QStringLiteral("A"), {{"s", "a", "1:00", "b"}, {"u", "", "", ""}}));
    EXPECT_EQ(dialog.Caption(), QStringLiteral("アルバム情報の選択"));
    struct Case {
        const char* what;
        std::function<void()> change;
        QStringList lines;
    };
    // The cases build on each other: the separator " / " typed in the second stays for the third
    // and fourth. Empty items keep their separators, so a track with only the title "u" gives
    // "2.u" and three separators. Order 5 puts time and artist before the title.
    const Case cases[] = {
        {"defaults", [] {}, {"T", "A", "1.s 1:00 a b", "2.u   "}},
        {"a typed separator", [&] { TypeInto(dialog.cmbSeparator, QStringLiteral(" / ")); },
         {"T", "A", "1.s / 1:00 / a / b", "2.u /  /  / "}},
        {"order type 5", [&] { dialog.rbOrder[5]->click(); }, {"T", "A", "1.1:00 / a / s / b", "2. /  / u / "}},
        {"no track items", [&] {
             // Items 0 and 1 are the album's title and artist, 2 to 6 those of a track including
             // its number. With these off each track still gives a line, an empty one.
             for (int i = 2; i < 7; ++i)
                 dialog.cbItems[i]->click();
         },
         {"T", "A", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(dialog.Lines(), c.lines);
        EXPECT_EQ(dialog.memPreview->Lines()->Count(), c.lines.size());
    }
    // The next dialog starts with these choices.
    TfrmSelectAlbumInfo next(nullptr);
    EXPECT_TRUE(next.rbOrder[5]->Checked());
    EXPECT_FALSE(next.cbItems[2]->Checked());
    EXPECT_EQ(next.cmbSeparator->Text(), QStringLiteral(" / "));
}

TEST_F(AlbumEditor, ReplacingTextGoesThroughTheLinesOfTheAlbum)
{
    MakeStore({MakeAlbum(QStringLiteral("Aa"), QStringLiteral("b"), {{"aa", "x", "1:00", "A"}, {"b", "", "", ""}}).get()});
    TfrmAlbumData& editor = OpenEditor();
    WhenModalOf<TfrmInputReplace>([](TfrmInputReplace* dialog) {
        // The title and the artist come first, then one line for each track with title, time,
        // artist and album parted by tabs. Empty fields keep their tabs, so that each line can be
        // taken apart again.
        EXPECT_EQ(dialog->GetLines(), (QStringList{"Aa", "b", "aa\t1:00\tx\tA", "b\t\t\t"}));
        dialog->edtSearch->SetText(QStringLiteral("a"));
        dialog->edtReplace->SetText(QStringLiteral("z"));
        dialog->btnReplace->click();
        dialog->btnOk->click();
    });
    ASSERT_TRUE(Run(editor.actCharReplace));
    // The replacement ignores case: both letters of "Aa" become "z".
    EXPECT_EQ(editor.edtTitle->Text(), QStringLiteral("zz"));
    EXPECT_EQ(editor.Album()->Tracks()->GetItem(0)->Title(), QStringLiteral("zz"));
    EXPECT_EQ(editor.Album()->Tracks()->GetItem(0)->Album(), QStringLiteral("z"));
    // Unchanged text stays in its own field, which shows that the columns were not shifted on the
    // way back.
    EXPECT_EQ(editor.Album()->Tracks()->GetItem(0)->Artist(), QStringLiteral("x"));
}

TEST_F(AlbumEditor, DamagedAlbumsAreSetAsideWithOneMessage)
{
    MakeStore({MakeAlbum(QStringLiteral("kept"), QString()).get()});
    {
        TFileStorage root(StoreFile(), vcl::fmOpenReadWrite | vcl::fmShareExclusive);
        // Six bytes that form no album are put beside the good one; the block then closes the
        // storage, opened exclusively, before the editor needs the file.
        TDocStream garbage(root, QStringLiteral("Albums\\$00000009"), vcl::fmCreate);
        garbage.WriteBuffer("broken", 6);
    }
    ExpectMessage(QStringLiteral("読み込めないアルバム情報（1件）を別の場所に移しました"));
    EXPECT_EQ(OpenEditor().lblRecNum->Caption(), QStringLiteral("1/1"));
    Editor.reset();
    // No message is queued for this second opening, and an unexpected one fails the test, so the
    // damaged entry must really be gone from the store.
    EXPECT_EQ(OpenEditor().Album()->Title(), QStringLiteral("kept"));
}
