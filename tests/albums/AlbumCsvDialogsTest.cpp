/*
 * Drives the editor's CSV export and import dialogs against real files in the scratch folder. The
 * helpers in the fixture queue what each modal dialog has to do, the file choice and the expected
 * message boxes, and then run the editor's action, because the action returns only after its
 * dialogs have closed. Export and Import share the file albums.csv, so what one writes the other
 * reads back. The tests compare the bytes of the file or the albums the editor then holds; the
 * last one drives the import dialog without an editor.
 */
#include "albums/AlbumEditorFixture.h"

#include "albums/FAlbumExportCSV.h"
#include "albums/FAlbumImportCSV.h"
#include "albums/FDeleteAlbum.h"
#include "platform/core/Cp932.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioButton.h"

#include "support/FileSizeLimit.h"

#include <QFile>

namespace {

// Selects an item as a click does.
void Select(vcl::TCustomListBox* list, int index)
{
    // The index is set before the handler runs, so the handler finds the new selection; calling
    // OnClick by hand stands for the mouse.
    list->SetItemIndex(index);
    list->OnClick(list);
}

class AlbumCsvDialogs : public AlbumEditorFixture {
protected:
    QString CsvPath() const { return Folder.Native(QStringLiteral("albums.csv")); }
    void WriteCsv(const QString& text)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. Opening for
        // writing also empties an existing file.
        QFile file(CsvPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vcl::ToCp932(text));
    }
    QByteArray ReadCsv() const
    {
        QFile file(CsvPath());
        // A file that cannot be opened reads as empty, so a missing file and an empty one look the
        // same to the caller.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Exports through the editor's dialog, all albums or the current one.
    void Export(TfrmAlbumData& editor, bool all, bool fieldNames)
    {
        // Queued before the action runs at the end, since Run does not return while the dialog is
        // open.
        WhenModalOf<TfrmAlbumExportCSV>([=, this](TfrmAlbumExportCSV* dialog) {
            ChooseFile(CsvPath());
            dialog->btnBrowse->click();
            // A click flips the box, so it is clicked only when it differs; this makes the helper
            // independent of the state the dialog opens with.
            if (dialog->cbAllAlbums->Checked() != all)
                dialog->cbAllAlbums->click();
            if (dialog->cbFieldNames->Checked() != fieldNames)
                dialog->cbFieldNames->click();
            // The album rows are on for every export made here, as the import needs them to tell
            // where one album ends and the next begins.
            if (!dialog->cbAlbumRow->Checked())
                dialog->cbAlbumRow->click();
            // Must be queued before the click, because the message box comes up while the click is
            // still being handled.
            ExpectMessage(QStringLiteral("正常にCSVファイルへ出力しました"));
            dialog->btnOk->click();
        });
        ASSERT_TRUE(Run(editor.actExportCSV));
    }
    // Imports the CSV file with the kinds tied to the positions (-1: untied).
    void Import(TfrmAlbumData& editor, std::array<int, 5> mapping, const QString& outcome)
    {
        ChooseFile(CsvPath());
        WhenModalOf<TfrmAlbumImportCSV>([=, this](TfrmAlbumImportCSV* dialog) {
            // The file dialog comes up by itself once; the lines are there when it went.
            WhenModal([=, this](QWidget*) {
                // The array index is the kind (number, title, time, artist, album) and the value
                // is the field's position in the line. With {0, 1, -1, 2, -1} kinds 0, 1 and 3 are
                // tied to positions 0, 1 and 2, and time and album stay untied.
                for (int kind = 0; kind < 5; ++kind) {
                    if (mapping[size_t(kind)] < 0)
                        continue;
                    Select(dialog->lbSource, mapping[size_t(kind)]);
                    Select(dialog->lbDest, kind);
                    dialog->btnTie->click();
                }
                // Checks the ties before importing, so that a wrong tie is not mistaken for a
                // wrong import.
                EXPECT_EQ(dialog->Mapping(), mapping);
                ExpectMessage(outcome);
                dialog->btnOk->click();
            });
        });
        ASSERT_TRUE(Run(editor.actImportCSV));
    }
};

} // namespace

// Commas, quotes, Japanese text, empty fields and an album without tracks go out, all albums are
// deleted, and the import must bring back equal ones.
TEST_F(AlbumCsvDialogs, AwkwardAlbumsComeBackAsTheyWent)
{
    const auto first = MakeAlbum(QStringLiteral("Best, Vol.1"), QStringLiteral("X"), {{"A", "", "3:00", ""}});
    const auto second = MakeAlbum(QStringLiteral("12\" single"), QStringLiteral("\"quoted\", and more"),
                                  {{"7\" EP", "a,b", "1:02", "\"q\""}, {"日本語", "歌手", "", "盤"}});
    const auto third = MakeAlbum(QStringLiteral("empty"), QString());
    MakeStore({first.get(), second.get(), third.get()});
    TfrmAlbumData& editor = OpenEditor(1);
    // Exported without the header row, since the import would take that row for a track.
    Export(editor, true, false);
    EXPECT_TRUE(ReadCsv().endsWith("\r\n"));
    // A field with a comma or a quote is put in quotes and its own quotes are doubled, so "q" with
    // its quotes becomes three quotes, q, three quotes. The time 1:02 needs none.
    EXPECT_TRUE(ReadCsv().contains("1,\"7\"\" EP\",1:02,\"a,b\",\"\"\"q\"\"\"\r\n"));

    WhenModalOf<TfrmDeleteAlbum>([](TfrmDeleteAlbum* dialog) {
        dialog->rbAll->click();
        dialog->btnOk->click();
    });
    ExpectMessage(QStringLiteral("すべてのアルバムを削除します。よろしいですか？"));
    ASSERT_TRUE(Run(editor.actDeleteAlbum));
    Import(editor, {0, 1, 2, 3, 4}, QStringLiteral("正常にCSVファイルから入力しました"));
    // Deleting everything leaves one empty album, and the three imported ones are added behind it:
    // 1 + 3 = 4. The editor stays at the first.
    ASSERT_EQ(editor.Albums()->GetCount(), 4);
    EXPECT_EQ(editor.lblRecNum->Caption(), QStringLiteral("1/4"));
    EXPECT_EQ(editor.Albums()->GetAlbum(0)->Title(), QString());
    EXPECT_TRUE(editor.Albums()->GetAlbum(1)->IsSame(*first));
    EXPECT_TRUE(editor.Albums()->GetAlbum(2)->IsSame(*second));
    EXPECT_TRUE(editor.Albums()->GetAlbum(3)->IsSame(*third));
}

TEST_F(AlbumCsvDialogs, ExportOfTheCurrentAlbumWithItsHeader)
{
    // The temporary albums live until the end of this statement, long enough for MakeStore to read
    // them through the plain pointers.
    MakeStore({MakeAlbum(QStringLiteral("Best, Vol.1"), QStringLiteral("X"), {{"A", "", "3:00", ""}}).get(),
               MakeAlbum(QStringLiteral("other"), QString()).get()});
    TfrmAlbumData& editor = OpenEditor();
    Export(editor, false, true);
    // The number column has an empty heading, and the album row carries the word for album in its
    // place. The second album must not appear.
    EXPECT_EQ(ReadCsv(), vcl::ToCp932(u",タイトル,時間,アーティスト,アルバム\r\nアルバム,\"Best, Vol.1\",,X,\r\n1,A,3:00,,\r\n"));

    // Columns moved and switched off show in the preview; a file that cannot be made is reported.
    WhenModalOf<TfrmAlbumExportCSV>([this](TfrmAlbumExportCSV* dialog) {
        // Moving the title up swaps it with the number column, so the track line begins "A,1"
        // instead of "1,A".
        Select(dialog->clbFields, 1);
        dialog->btnUp->click();
        Select(dialog->clbFields, 4);
        dialog->clbFields->SetChecked(4, false);
        // The handler is called by hand after SetChecked, as in Select, so that the preview
        // follows the change.
        dialog->clbFields->OnClickCheck(dialog->clbFields);
        EXPECT_FALSE(dialog->btnDown->isEnabled());
        EXPECT_EQ(dialog->memPreview->Lines()->Strings(0), QStringLiteral("タイトル,,時間,アーティスト"));
        EXPECT_EQ(dialog->memPreview->Lines()->Strings(2), QStringLiteral("A,1,3:00,"));
        ChooseFile(Folder.Native(QStringLiteral("x.csv")));
        dialog->btnBrowse->click();
        // A folder takes the chosen name only after the file dialog has accepted it, so that
        // creating the file fails at OK.
        QDir().mkdir(Folder.Native(QStringLiteral("x.csv")));
        ExpectMessage(QStringLiteral("ファイルの作成に失敗しました"));
        dialog->btnOk->click();
    });
    ASSERT_TRUE(Run(editor.actExportCSV));
    // The file of the first export still has its five columns in the old order.
    EXPECT_EQ(ReadCsv(), vcl::ToCp932(u",タイトル,時間,アーティスト,アルバム\r\nアルバム,\"Best, Vol.1\",,X,\r\n1,A,3:00,,\r\n"));
}

TEST_F(AlbumCsvDialogs, AnExportThatFailsKeepsTheFileItWouldReplace)
{
    auto album = MakeAlbum(QStringLiteral("big"), QString());
    // 200 titles of 40 characters make at least 8000 bytes, well over the limit of 4096 set below.
    for (int i = 0; i < 200; ++i)
        album->Tracks()->Add()->SetTitle(QString(40, QLatin1Char('x')));
    MakeStore({album.get()});
    TfrmAlbumData& editor = OpenEditor();
    WhenModalOf<TfrmAlbumExportCSV>([this](TfrmAlbumExportCSV* dialog) {
        // Chosen while it does not exist yet, so that the save dialog asks nothing.
        ChooseFile(CsvPath());
        dialog->btnBrowse->click();
        WriteCsv(QStringLiteral("old\r\n"));
        ExpectMessage(QStringLiteral("CSVファイルへ出力に失敗しました"));
        // Set only now, after the store and the old file were written, and gone when the lambda
        // ends, so that it covers just the export.
        const TFileSizeLimit diskFull(4096);
        dialog->btnOk->click();
    });
    ASSERT_TRUE(Run(editor.actExportCSV));
    EXPECT_EQ(ReadCsv(), QByteArray("old\r\n"));
    // No half-written or temporary file may stay beside the old one.
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files), QStringList{QStringLiteral("albums.csv")});
}

TEST_F(AlbumCsvDialogs, ImportedRowsBecomeAlbumsAtTheEnd)
{
    struct Case {
        const char* what;
        const char16_t* csv;
        std::array<int, 5> mapping;
        QStringList titles;
        QList<int> trackCounts;
        QString outcome;
    };
    const QString ok = QStringLiteral("正常にCSVファイルから入力しました");
    const QString failed = QStringLiteral("CSVファイルからの入力に失敗しました");
    // Tracks before any album row go to an untitled album, and CR LF, LF and a missing last break
    // are all accepted. In the last case position 2 is tied but "2,u" has only two fields: A,
    // finished when the row of B came, stays, while B, still open, is dropped.
    const Case cases[] = {
        {"tracks only", u"1,a\r\n2,b\n3,c", {0, 1, -1, -1, -1}, {"kept", ""}, {0, 3}, ok},
        {"an album row first", u"アルバム,\"A, B\"\r\n1,t\r\nアルバム,Empty\r\n", {0, 1, -1, -1, -1}, {"kept", "A, B", "Empty"},
         {0, 1, 0}, ok},
        {"a header row is a track", u",タイトル,時間\r\n1,x,1:00\r\n", {0, 1, 2, -1, -1}, {"kept", ""}, {0, 2}, ok},
        {"no No. tied: album rows are tracks", u"アルバム,A\r\n1,t\r\n", {-1, 1, -1, -1, -1}, {"kept", ""}, {0, 2}, ok},
        {"a short line stops the import", u"アルバム,A,x\r\n1,t,y\r\nアルバム,B,z\r\n2,u\r\n", {0, 1, -1, 2, -1},
         {"kept", "A"}, {0, 1}, failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from a store with the single album "kept".
        QFile::remove(Folder.Native(QStringLiteral("user/Albums.dat")));
        MakeStore({MakeAlbum(QStringLiteral("kept"), QString()).get()});
        WriteCsv(QString::fromUtf16(c.csv));
        TfrmAlbumData& editor = OpenEditor();
        Import(editor, c.mapping, c.outcome);
        EXPECT_EQ(AlbumTitles(*editor.Albums()), c.titles);
        QList<int> counts;
        for (int i = 0; i < editor.Albums()->GetCount(); ++i)
            counts << editor.Albums()->GetAlbum(i)->TrackCount();
        EXPECT_EQ(counts, c.trackCounts);
    }
}

TEST_F(AlbumCsvDialogs, ImportViewTiesAndUnties)
{
    WriteCsv(QStringLiteral("a,\"b,c\"\r\nx\r\n"));
    TfrmAlbumImportCSV dialog(nullptr);
    dialog.AfterConstruction();
    TAlbums albums(Folder.File(QStringLiteral("a.dat")), false);
    dialog.SetAlbums(&albums);
    ChooseFile(CsvPath());
    // As in Import, the checks wait one modal step longer, until the file dialog that opens by
    // itself has gone.
    WhenModal([&](QWidget*) {
        WhenModal([&](QWidget*) {
            EXPECT_EQ(dialog.lblRecNum->Caption(), QStringLiteral("1/2"));
            // Positions are shown counted from 1, and the field keeps its quotes; the comma inside
            // them does not split it.
            EXPECT_EQ(dialog.lbSource->Items()->Strings(1), QStringLiteral("項目2：\"b,c\""));
            EXPECT_FALSE(dialog.btnOk->isEnabled());
            Select(dialog.lbSource, 1);
            Select(dialog.lbDest, 1);
            dialog.btnTie->click();
            EXPECT_EQ(dialog.lbDest->Items()->Strings(1), QStringLiteral("タイトル：項目2"));
            EXPECT_TRUE(dialog.btnOk->isEnabled());
            // A tied position takes no second kind.
            Select(dialog.lbDest, 3);
            EXPECT_FALSE(dialog.btnTie->isEnabled());
            Select(dialog.lbDest, 1);
            dialog.btnUntie->click();
            EXPECT_EQ(dialog.lbDest->Items()->Strings(1), QStringLiteral("タイトル："));
            // Without a tied kind there is nothing to import, so OK is disabled again after the
            // last tie is undone.
            EXPECT_FALSE(dialog.btnOk->isEnabled());
            dialog.btnCancel->click();
        });
    });
    EXPECT_EQ(dialog.ShowModal(), vcl::mrCancel);
}
