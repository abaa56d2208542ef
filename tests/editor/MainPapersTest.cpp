// The main window's picture export and the backup and restore of the user's papers: sizes,
// filled corners, empty backups, files that are no backup, and failing writes that keep the
// file that was there.
#include "EditorFixture.h"

#include "support/FileSizeLimit.h"

#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULORect.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "platform/core/NativePath.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/ui/ActnList.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Exports the label face as a picture and backs up and restores the user's papers through the main
// window's actions, then judges the files left on disk. File dialogs are answered by ChooseFile
// and messages by ExpectMessage, both arranged before the action runs because it blocks on them.
// Pictures are checked by size and sample pixels, and backups by opening them again as a paper
// database. Failure cases check that neither the earlier file nor the paper list has changed.
const QString Saved = QStringLiteral("ユーザー用紙情報を保存しました");
const QString Restored = QStringLiteral("ユーザー用紙情報を取り込みました");

class MainPapers : public EditorFixture {
protected:
    // The next file dialog takes the native path with filter Filter (1-based).
    static void ChooseFile(const QString& nativePath, int filter = 1)
    {
        WhenModal([nativePath, filter](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Filters are counted from 1 here and from 0 in the list. An index out of range gives
            // an empty string from value() instead of stopping the test.
            dialog->selectNameFilter(dialog->nameFilters().value(filter - 1));
            // Several tests write over an existing file; a question about replacing it would be
            // one more dialog with no handler waiting.
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            dialog->selectFile(nativePath);
            // The accept slot is protected in QFileDialog, hence the call through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
    }

    // The main window on the free paper, its disc face covered by a black box.
    TfrmMain& MainWithDisc()
    {
        TfrmMain& main = CreateMainWindow();
        EXPECT_TRUE(main.NewLabelData(true));
        main.ChangeSheetPaper(*Papers->GetPaper(Papers->IndexOfPaper(FreePaperName)), true);
        TDOList list;
        auto* box = new TLORect(nullptr);
        // Lengths are in tenths of a millimetre, 254 to the inch, so the box is 120 mm square and
        // covers the whole face, corners and hole included.
        box->SetLogRect({0, 0, 1200, 1200});
        box->FillColor()->SetColor(vcl::clBlack);
        box->SetFillInside(true);
        list.Add(box);
        main.Document()->WriteFace(0, list);
        // The face was written from the list, but the list's own objects still have to be freed
        // here.
        list.FreeObjects();
        // The face was changed behind the editor's back, so the editor has to load it again.
        main.RefreshEditor();
        return main;
    }

    // A file that is missing or cannot be read gives an empty array. The callers compare with text
    // that is not empty, so a lost file fails the test as well.
    static QByteArray Contents(const QString& nativePath)
    {
        QFile file(nativePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void WriteContents(const QString& nativePath, const QByteArray& bytes)
    {
        QFile file(nativePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Counts what the file really holds by opening it as a paper database, not by what the window
    // reports.
    int PaperCount(const QString& nativePath) const
    {
        TPapersV2 papers(vcl::FromNativePath(nativePath), true, false);
        return papers.GetCount();
    }
};

} // namespace

TEST_F(MainPapers, TheFaceExportsAtItsScreenSizeWithItsCornersAndHoleFilledOver)
{
    TfrmMain& main = MainWithDisc();
    // At 96 dpi, for example, 1200 * 96 / 254 = 453.5, rounded to 454 pixels.
    const int side = qRound(1200.0 * vcl::ScreenLogPixels() / 254);
    for (const auto& [name, filter] : {std::pair{"face.bmp", 1}, std::pair{"face.jpg", 2}}) {
        SCOPED_TRACE(name);
        const QString path = NativeFile(QString::fromLatin1(name));
        ChooseFile(path, filter);
        main.actExport->Execute();
        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(side, side));
        // The box is black right into the corners and across the middle, so light pixels there
        // come from the export filling them over. The wide limits of 200 and 60 leave room for
        // JPEG losses.
        EXPECT_GT(qGray(image.pixel(2, 2)), 200);               // a corner
        EXPECT_GT(qGray(image.pixel(side / 2, side / 2)), 200); // the hole
        // An eighth of the side down the middle line, pixel (227, 56) of 454, lies between the
        // outer edge and the hole.
        EXPECT_LT(qGray(image.pixel(side / 2, side / 8)), 60);  // the ring
    }
    EXPECT_TRUE(QFile::exists(NativeFile(QStringLiteral("face.jpg"))));
}

TEST_F(MainPapers, AFailingWriteKeepsTheFileThatWasThere)
{
    TfrmMain& main = MainWithDisc();
    const QString picture = NativeFile(QStringLiteral("face.bmp"));
    const QString backup = NativeFile(QStringLiteral("papers.ppb"));
    WriteContents(picture, "old picture");
    WriteContents(backup, "old backup");
    {
        // A compound file takes at least three sectors of 512 bytes.
        const TFileSizeLimit full(1024);
        // The limit of 1024 bytes stops both writes: three sectors need 1536, and a picture some
        // 450 pixels square takes far more.
        ChooseFile(picture);
        EXPECT_ANY_THROW(main.actExport->Execute());
        ChooseFile(backup);
        EXPECT_ANY_THROW(main.actExportPaper->Execute());
    }
    EXPECT_EQ(Contents(picture), "old picture");
    EXPECT_EQ(Contents(backup), "old backup");
    // No partly written file may stay behind under the ".new" name either.
    EXPECT_FALSE(QFile::exists(picture + QStringLiteral(".new")));
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral(".new")));
}

TEST_F(MainPapers, BackupsHoldTheUsersPapersAndRestoringThemAddsNothingTwice)
{
    TfrmMain& main = CreateMainWindow();
    const QString backup = NativeFile(QStringLiteral("papers.ppb"));
    WriteContents(backup, "old backup"); // replaced
    ChooseFile(backup);
    ExpectMessage(Saved);
    main.actExportPaper->Execute();
    EXPECT_EQ(PaperCount(backup), 2);
    // The same papers are still installed when their backup is read back, so the count must stay
    // at 2 instead of growing to 4.
    ChooseFile(backup);
    ExpectMessage(Restored);
    main.actImportPaper->Execute();
    EXPECT_EQ(Papers->GetCount(), 2);

    // Without user papers the backup is an empty database, and restoring it changes nothing.
    for (int i = 0; i < Papers->GetCount(); ++i) {
        // A read-only paper does not count as the user's own. Storing it again puts the mark into
        // the database, so the next backup finds nothing to save.
        Papers->GetPaper(i)->SetReadOnly(true);
        Papers->StorePaper(*Papers->GetPaper(i));
    }
    const QString empty = NativeFile(QStringLiteral("empty.ppb"));
    ChooseFile(empty);
    ExpectMessage(Saved);
    main.actExportPaper->Execute();
    EXPECT_EQ(PaperCount(empty), 0);
    ChooseFile(empty);
    ExpectMessage(Restored);
    main.actImportPaper->Execute();
    EXPECT_EQ(Papers->GetCount(), 2);
}

TEST_F(MainPapers, AFileThatIsNoBackupFailsAndMergesNothing)
{
    TfrmMain& main = CreateMainWindow();
    // WriteTextFile returns the program's form of the path, while the file dialog needs the native
    // one.
    const QString text = vcl::ToNativePath(WriteTextFile(QStringLiteral("notes.ppb")));
    ChooseFile(text);
    EXPECT_ANY_THROW(main.actImportPaper->Execute());
    EXPECT_EQ(Papers->GetCount(), 2);
}
