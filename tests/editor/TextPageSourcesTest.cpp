/*
 * Drives the text page's four sources of lines: the album editor, a folder, the bulk editor and
 * the disc import. The fixture puts a page into a bare host form and turns the sources on; each
 * test then calls a button's handler directly and reads the memo back through MemoLines. Where a
 * button opens a dialog, the code that operates the dialog is registered first, because the
 * handler blocks until the dialog closes. The disc import's button is checked here just for being
 * shown.
 */
#include "EditorFixture.h"

// The album tests' modal helpers (tests/albums/).
#include "albums/ModalInput.h"

#include "editor/FEditInputList.h"
#include "editor/properties/FTextEdit.h"

#include "albums/FAlbumData.h"
#include "albums/FSelectAlbumInfo.h"
#include "albums/UAlbumInfo.h"
#include "platform/core/NativePath.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DrawGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/SpeedButton.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

class TextPageSources : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The preference folder is where the album test writes its Albums.dat, so the macro and
        // that test's path must name the same "user" folder.
        Frame->Macro()->SetValues(QStringLiteral("UserPreferenceFolder"), File(QStringLiteral("user")) + '\\');
        CreateMainWindow();
        Host = std::make_unique<vcl::TForm>(nullptr);
        Page = new TfrmTextEdit(Host.get());
        Page->setParent(Host.get());
        Page->EnableSources(true);
    }
    void TearDown() override
    {
        // Resetting Host deletes Page as its child, while the frame of the base fixture still
        // exists.
        Host.reset();
        EditorFixture::TearDown();
    }
    QStringList MemoLines() const
    {
        QStringList lines;
        for (int i = 0; i < Page->memText->Lines()->Count(); ++i)
            lines << Page->memText->Lines()->Strings(i);
        return lines;
    }
    std::unique_ptr<vcl::TForm> Host;
    TfrmTextEdit* Page = nullptr;
};

} // namespace

TEST_F(TextPageSources, TheFourButtonsShow)
{
    EXPECT_FALSE(Page->btnAlbumInfo->isHidden());
    EXPECT_FALSE(Page->btnFolder->isHidden());
    EXPECT_FALSE(Page->btnIkkatsu->isHidden());
    EXPECT_FALSE(Page->btnCDImport->isHidden());
    // The bulk editor needs lines to work on: its button is disabled for an empty memo and follows
    // the memo as soon as a line is added.
    EXPECT_FALSE(Page->btnIkkatsu->isEnabled());
    Page->memText->Lines()->Add(QStringLiteral("line"));
    EXPECT_TRUE(Page->btnIkkatsu->isEnabled());
}

TEST_F(TextPageSources, TheBulkEditorEditsTheMemoLines)
{
    for (const char* line : {"one", "two"})
        Page->memText->Lines()->Add(QString::fromLatin1(line));
    WhenModalOf<TfrmEditInputList>([](TfrmEditInputList* editor) {
        EXPECT_TRUE(editor->RowNumberMode());
        // Row 2 holds the second line, "two", so the lines start at row 1 of the grid.
        editor->gridEditor->SetRow(2);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor->gridEditor, &enter);
        editor->edtInplace->SetText(QStringLiteral("zwei"));
        // The first Return went to the grid, before the text was set; this one goes to the
        // QLineEdit inside edtInplace, the widget that gets the keys when a user types, and takes
        // "zwei" into the row.
        QApplication::sendEvent(editor->edtInplace->findChild<QLineEdit*>(), &enter);
        editor->btnOk->click();
    });
    Page->btnIkkatsu->OnClick(Page->btnIkkatsu);
    EXPECT_EQ(MemoLines(), (QStringList{"one", "zwei"}));
}

TEST_F(TextPageSources, TheAlbumEditorHandsTheChosenLines)
{
    QDir().mkpath(NativeFile(QStringLiteral("user")));
    {
        // The store lives in a block of its own so that it is destroyed before the page opens the
        // same file.
        TAlbums store(File(QStringLiteral("user\\Albums.dat")), false);
        TAlbumInfo album;
        album.SetTitle(QStringLiteral("Album"));
        album.Tracks()->Add()->SetTitle(QStringLiteral("Song"));
        store.StoreAlbum(album, -1);
    }
    Page->memText->Lines()->Add(QStringLiteral("replaced"));
    WhenModalOf<TfrmAlbumData>([](TfrmAlbumData* editor) {
        // The selection dialog is raised by the album editor's OK, so its handler is registered
        // from inside the first one, just before that click.
        WhenModalOf<TfrmSelectAlbumInfo>([](TfrmSelectAlbumInfo* select) { select->btnOk->click(); });
        editor->btnOk->click();
    });
    Page->btnAlbumInfo->OnClick(Page->btnAlbumInfo);
    // The title, an empty line for the artist the album lacks, then the numbered track padded with
    // three spaces.
    EXPECT_EQ(MemoLines(), (QStringList{"Album", "", "1.Song   "}));
}

TEST_F(TextPageSources, AFolderGivesItsTrackLinesWithoutEmptyAlbumLines)
{
    const QString folder = NativeFile(QStringLiteral("music"));
    QDir().mkpath(folder);
    // The files are created in reverse order, so the expected lines also show that the folder is
    // sorted by name. The leading number is the page's own count: "1 One.txt" becomes "1.1 One",
    // without its extension.
    for (const char* name : {"2 Two.txt", "1 One.txt"}) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ChooseFolder(folder);
    Page->btnFolder->OnClick(Page->btnFolder);
    EXPECT_EQ(MemoLines(), (QStringList{"1.1 One   ", "2.2 Two   "}));
}
