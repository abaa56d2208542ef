#include "materials/UserImageFolderFixture.h"
#include "support/TestMovies.h"

#include "materials/FImageBrowser.h"
#include "materials/FImageFileBrowser2004.h"
#include "materials/FMPSelect.h"
#include "materials/FSelectUserImage.h"
#include "materials/FolderPathBar.h"

#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include "controls/UMiscUtils.h"
#include "controls/UTabPanel.h"

#include "foundation/UHistoryManager.h"

#include "platform/core/NativePath.h"
#include "platform/graphics/Bitmap.h"
#include "platform/pictures/Picture.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

namespace {

class SelectUserImageTest : public UserImageFolderFixture {
protected:
    void TearDown() override
    {
        PhotoCDImport() = TPhotoCDImport();
        UserImageFolderFixture::TearDown();
    }
    // A picture of Width x Height at the relative path.
    QString WritePicture(const QString& relativePath, int width = 64, int height = 48) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = ProgramFile(relativePath);
        QDir().mkpath(QFileInfo(vcl::ToNativePath(path)).path());
        EXPECT_TRUE(image.save(vcl::ToNativePath(path), "PNG"));
        return path;
    }
    static int IndexOf(TfrmImageFileBrowser2004& browser, const QString& name)
    {
        for (int i = 0; i < browser.GetItemCount(); ++i)
            if (browser.GetItem(i)->Caption() == name)
                return i;
        return -1;
    }
    // The picture a colour page holds: 10 x 10, from Source.
    static void HeldPicture(TPictureEx& picture, const QString& source)
    {
        picture.Bitmap()->SetSize(10, 10);
        picture.SetImageID(source);
    }
};

TEST_F(SelectUserImageTest, TheChosenFileIsLoadedAndTheDialogOpensAtThePicturesFolder)
{
    const QString first = WritePicture(QStringLiteral("pics\\a.png"));
    const QString chosen = WritePicture(QStringLiteral("pics\\b.png"), 30, 20);
    TPictureEx picture;
    HeldPicture(picture, first);
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmSelectUserImage*>(modal);
        ASSERT_NE(dialog, nullptr);
        TfrmImageFileBrowser2004& browser = *dialog->FileBrowser;
        // opened on the folder of the picture held, with that file selected
        EXPECT_EQ(browser.ListedFolder(), vcl::ExtractFilePath(browser.GetSelectedFileName()));
        EXPECT_EQ(vcl::ExtractFileName(browser.GetSelectedFileName()), QStringLiteral("a.png"));
        browser.Browser->SetSelectedIndex(IndexOf(browser, QStringLiteral("b.png")));
        dialog->actOK->Update();
        ASSERT_TRUE(dialog->actOK->Enabled());
        dialog->actOK->Execute();
    });
    ASSERT_TRUE(SelectUserImage(nullptr, picture));
    EXPECT_EQ(picture.Width(), 30);
    EXPECT_EQ(picture.ImageID(), chosen);
}

TEST_F(SelectUserImageTest, ACancelledPhotoCDLoadKeepsThePictureHeld)
{
    const QString first = WritePicture(QStringLiteral("pics\\a.png"));
    MakeFile(QStringLiteral("pics\\disc.pcd"), "photo cd");
    // The Photo CD class as the image import would register it, and its dialog cancelled.
    vcl::TPicture::RegisterFileFormat(QStringLiteral("PCD"), QStringLiteral("Photo CD"),
                                      &TSafetyBitmap::StaticClassInfo());
    PhotoCDImport().PictureClass = &TSafetyBitmap::StaticClassInfo();
    PhotoCDImport().ShowDialog = [](vcl::TComponent*, const QString&, vcl::TPicture&) { return false; };
    TPictureEx picture;
    HeldPicture(picture, first);
    bool closedWithOk = false;
    WhenModal([&closedWithOk](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmSelectUserImage*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->FileBrowser->Browser->SetSelectedIndex(IndexOf(*dialog->FileBrowser, QStringLiteral("disc.pcd")));
        dialog->actOK->Execute();
        closedWithOk = dialog->ModalResult() == vcl::mrOk;
        EXPECT_TRUE(dialog->Picture()->Graphic() == nullptr || dialog->Picture()->Graphic()->Empty());
    });
    EXPECT_FALSE(SelectUserImage(nullptr, picture));
    EXPECT_TRUE(closedWithOk);
    EXPECT_EQ(picture.Width(), 10);
    EXPECT_EQ(picture.ImageID(), first);
}

TEST_F(SelectUserImageTest, TheClipboardPageOffersTheClipboardsPicture)
{
    TfrmSelectUserImage dialog(nullptr);
    dialog.AfterConstruction();
    EXPECT_TRUE(dialog.TabbedPanel1->GetTabEnabled(TfrmSelectUserImage::usFile));
    EXPECT_TRUE(dialog.TabbedPanel1->GetTabEnabled(TfrmSelectUserImage::usClipboard));
    EXPECT_TRUE(dialog.TabbedPanel1->GetTabEnabled(TfrmSelectUserImage::usTwain));
    EXPECT_TRUE(dialog.TabbedPanel1->GetTabEnabled(TfrmSelectUserImage::usPlugin));

    QGuiApplication::clipboard()->clear();
    dialog.ShowSource(TfrmSelectUserImage::usClipboard);
    dialog.actOK->Update();
    EXPECT_FALSE(dialog.actOK->Enabled());
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog.ClipboardPicture().Width(), 12);
    dialog.actOK->Update();
    ASSERT_TRUE(dialog.actOK->Enabled());
    dialog.actOK->Execute();
    EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
    EXPECT_EQ(dialog.Picture()->Height(), 8);
}

TEST_F(SelectUserImageTest, MultipleSelectionCountsAndRunsTheHostsClickAction)
{
    WritePicture(QStringLiteral("pics\\a.png"));
    WritePicture(QStringLiteral("pics\\b.png"));
    TfrmImageFileBrowser2004 browser(nullptr);
    browser.AfterConstruction();
    browser.PathBar->edtPath->SetText(ProgramFile(QStringLiteral("pics")));
    int clicks = 0;
    vcl::TAction click(nullptr);
    click.OnExecute = [&clicks](vcl::TObject*) { ++clicks; };
    browser.SetSingleClickAction(&click);
    browser.show();
    EXPECT_FALSE(browser.pnlMultiSelect->isVisibleTo(&browser));
    browser.SetMultiSelect(true);
    EXPECT_TRUE(browser.pnlMultiSelect->isVisibleTo(&browser));
    browser.btnSelectAll->click();
    EXPECT_EQ(browser.GetSelCount(), 2);
    EXPECT_EQ(browser.lblCount->Caption(), QStringLiteral("選択画像枚数：2"));
    EXPECT_TRUE(browser.btnClearAll->isEnabled());
    browser.btnClearAll->click();
    EXPECT_EQ(browser.GetSelCount(), 0);
    EXPECT_FALSE(browser.btnClearAll->isEnabled());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(browser.btnMovie->isEnabled());
}

TEST_F(SelectUserImageTest, AMovieInTheHistoryListsItsPickedFramesUntilAFolderIsListedAgain)
{
    WritePicture(QStringLiteral("pics\\a.png"));
    // The extension counts in any letter case.
    const QString movie = ProgramFile(QStringLiteral("pics\\scene.AVI"));
    const QString written = vcl::ToNativePath(ProgramFile(QStringLiteral("pics\\scene.avi")));
    WriteTestMovie(written, {TTestMovieKind::Mpeg4Avi, 40, 32, 24, 10, false});
    ASSERT_TRUE(QFile::rename(written, vcl::ToNativePath(movie)));
    TfrmImageFileBrowser2004 browser(nullptr);
    browser.AfterConstruction();
    browser.PathBar->edtPath->SetText(ProgramFile(QStringLiteral("pics")));
    browser.show();
    ASSERT_TRUE(browser.IsFolderMode());
    ASSERT_EQ(browser.GetItemCount(), 1);
    browser.cbViewReport->SetChecked(true);

    // The picker opens on the movie; its OK (four pictures) lists the frames.
    WhenModal([](QWidget* window) {
        auto* picker = dynamic_cast<TfrmMPSelect*>(window);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->PictureCount(), 4);
        picker->btnOk->Click();
    });
    browser.PathBar->OnHistoryChosen(movie);
    EXPECT_FALSE(browser.IsFolderMode());
    ASSERT_EQ(browser.GetItemCount(), 4);
    EXPECT_EQ(browser.PathBar->edtPath->Text(), movie);
    EXPECT_FALSE(browser.cbViewReport->Checked());
    EXPECT_FALSE(browser.cbViewReport->isEnabled());
    ASSERT_NE(browser.GetMovieFrame(3), nullptr);
    EXPECT_EQ(browser.GetMovieFrame(3)->Width(), 32);
    EXPECT_EQ(browser.GetMovieFrame(4), nullptr);
    browser.Browser->SetSelectedIndex(1);
    EXPECT_TRUE(browser.GetSelectedFileName().isEmpty());
    vcl::TPicture picture;
    ASSERT_TRUE(browser.GetSelectedPicture(nullptr, &picture));
    EXPECT_EQ(picture.Height(), 24);

    // A cancelled picker keeps the frames; a folder listing leaves movie mode.
    WhenModal([](QWidget* window) { static_cast<TfrmMPSelect*>(window)->btnCancel->Click(); });
    browser.OpenMovie(movie, false);
    EXPECT_EQ(browser.GetItemCount(), 4);
    browser.PathBar->edtPath->SetText(ProgramFile(QStringLiteral("pics")));
    browser.ListFolder();
    EXPECT_TRUE(browser.IsFolderMode());
    EXPECT_TRUE(browser.cbViewReport->isEnabled());
    EXPECT_EQ(browser.GetItemCount(), 1);
}

TEST_F(SelectUserImageTest, AMovieAsTheFirstHistoryEntryOpensAsItsFramesWithoutThePicker)
{
    const QString movie = ProgramFile(QStringLiteral("pics\\scene.avi"));
    const QString gone = ProgramFile(QStringLiteral("pics\\gone.avi"));
    const QString unreadable = ProgramFile(QStringLiteral("pics\\broken.avi"));
    WritePicture(QStringLiteral("pics\\a.png"));
    WriteTestMovie(vcl::ToNativePath(movie), {TTestMovieKind::Mpeg4Avi, 40, 32, 24, 10, false});
    WriteTestMovie(vcl::ToNativePath(gone), {TTestMovieKind::Mpeg4Avi, 40, 32, 24, 10, false});
    ASSERT_TRUE(QFile::remove(vcl::ToNativePath(gone)));
    QFile broken(vcl::ToNativePath(unreadable));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a movie");
    broken.close();

    struct Case {
        QString Entry;
        bool Frames; // else listed as a missing folder is
    };
    for (const Case& c : {Case{movie, true}, Case{gone, false}, Case{unreadable, false}}) {
        THistoryManager history(nullptr);
        history.SetRegistryKey(QStringLiteral("$(UserImageHistory)"));
        history.ClearHistory();
        history.Add(c.Entry);
        TfrmImageFileBrowser2004 browser(nullptr);
        browser.AfterConstruction();
        browser.show();
        EXPECT_EQ(browser.PathBar->edtPath->Text(), c.Entry);
        if (!c.Frames) {
            EXPECT_TRUE(browser.IsFolderMode()) << c.Entry.toStdString();
            EXPECT_EQ(browser.ListedFolder(), c.Entry + u'\\');
            EXPECT_EQ(browser.GetItemCount(), 0);
            continue;
        }
        // As many frames as the picker starts with: the count of its last OK.
        const int frames = TfrmMPSelect::PictureCountMemory();
        EXPECT_FALSE(browser.IsFolderMode());
        ASSERT_EQ(browser.GetItemCount(), frames);
        ASSERT_NE(browser.GetMovieFrame(frames - 1), nullptr);
        EXPECT_EQ(browser.GetMovieFrame(frames - 1)->Width(), 32);
        EXPECT_FALSE(browser.cbViewReport->isEnabled());
        EXPECT_EQ(browser.PathBar->HistoryManager1->GetItems(), QStringList{movie});
    }
}

TEST_F(SelectUserImageTest, AFilesFolderIsRecordedInTheHistorysSpellingAndAMissingFileShowsNothing)
{
    WritePicture(QStringLiteral("pics\\a.png"));
    TfrmImageFileBrowser2004 browser(nullptr);
    browser.AfterConstruction();
    browser.show();
    const QString folder = ProgramFile(QStringLiteral("pics\\"));
    browser.ShowFolderOfFile(ProgramFile(QStringLiteral("pics\\missing.png")));
    EXPECT_NE(browser.ListedFolder(), folder);
    browser.ShowFolderOfFile(ProgramFile(QStringLiteral("pics\\a.png")));
    EXPECT_EQ(browser.ListedFolder(), folder);
    EXPECT_EQ(browser.GetSelectedIndex(), 0);
    EXPECT_EQ(browser.PathBar->HistoryManager1->GetItems(), QStringList{folder});

    // a history entry naming the folder in other letters gives its spelling
    const QString spelled = folder.toUpper();
    browser.PathBar->HistoryManager1->ClearHistory();
    browser.PathBar->HistoryManager1->Add(spelled.chopped(1));
    browser.ShowFolderOfFile(ProgramFile(QStringLiteral("pics\\a.png")));
    EXPECT_EQ(browser.PathBar->edtPath->Text(), spelled);
}

} // namespace
