#include "materials/FFrameBrowser.h"

#include "materials/FImageBrowser.h"
#include "materials/MaterialFolderFixture.h"
#include "materials/UShadeList.h"

#include "controls/UFormPanel.h"
#include "imaging/UFileImagePack.h"

#include "platform/core/Cp932.h"
#include "platform/core/StringList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"

#include <gtest/gtest.h>

namespace {

const char* const Catalogue = "[シンプル]\r\n"
                              "Folder=Data\\Illust\\Frame\\Simple\r\n"
                              "File1=s1l.bmp,s1f.bmp,s1s.bmp\r\n"
                              "File2=s2l.bmp,s2f.bmp\r\n"
                              "File3=s3l.bmp\r\n"
                              "[飾り]\r\n"
                              "Folder=Data\\Illust\\Frame\\Deco\r\n"
                              "File1=d1l.bmp,d1f.bmp,d1s.bmp\r\n"
                              "File2=d2l.bmp,,d2s.bmp\r\n";

class FrameBrowserTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("AppName"), QStringLiteral("ラベル"));
        FrameBrowserChoice() = {};
    }
    void TearDown() override
    {
        FrameBrowserChoice() = {};
        MaterialFolderFixture::TearDown();
    }
    void MakeCatalogue()
    {
        MakeFile(QStringLiteral("Data\\Illust\\IlstFram.dat"), vcl::ToCp932(QString::fromUtf8(Catalogue)));
        for (const char* name : {"s1l", "s1f", "s1s", "s2l", "s2f", "s3l"})
            MakeFile(QStringLiteral("Data\\Illust\\Frame\\Simple\\%1.bmp").arg(QLatin1String(name)));
        for (const char* name : {"d1l", "d1f", "d1s", "d2l", "d2s"})
            MakeFile(QStringLiteral("Data\\Illust\\Frame\\Deco\\%1.bmp").arg(QLatin1String(name)));
    }
    std::unique_ptr<TfrmFrameBrowser> MakeBrowser() const
    {
        auto browser = std::make_unique<TfrmFrameBrowser>(nullptr);
        browser->Browser->SetThreaded(false);
        return browser;
    }
    QString FramePath(const QString& name) const { return ProgramFile(QStringLiteral("Data\\Illust\\Frame\\") + name); }
};

} // namespace

TEST_F(FrameBrowserTest, TheGenreShowsItsListedPicturesFromTheLocatedFolder)
{
    MakeCatalogue();
    const auto browser = MakeBrowser();
    EXPECT_TRUE(browser->cmbGenre->isVisibleTo(browser.get()));
    EXPECT_EQ(browser->cmbGenre->Items()->Count(), 2);
    EXPECT_EQ(browser->cmbGenre->ItemIndex(), 0);
    EXPECT_EQ(browser->ImagePack()->FileList()->Count(), 3);
    EXPECT_EQ(browser->ImagePack()->FileList()->Strings(2), FramePath("Simple\\s3l.bmp"));
    EXPECT_FALSE(browser->pnlWarning->isVisibleTo(browser.get()));
    EXPECT_EQ(browser->Browser->GetThumbnailSize(), 100);
    EXPECT_EQ(browser->Browser->TransparentColor, 0x607090);

    browser->cmbGenre->SetItemIndex(1);
    browser->cmbGenre->OnChange(browser->cmbGenre);
    EXPECT_EQ(browser->ImagePack()->FileList()->Strings(0), FramePath("Deco\\d1l.bmp"));
    EXPECT_EQ(FrameBrowserChoice().Genre, 1);
    // The next browser of the run opens on it.
    const auto next = MakeBrowser();
    EXPECT_EQ(next->cmbGenre->ItemIndex(), 1);
    EXPECT_EQ(next->ImagePack()->FileList()->Count(), 2);

    for (const auto& [index, size] : {std::pair{0, 50}, {2, 150}, {3, 200}}) {
        browser->rgSize->SetItemIndex(index);
        EXPECT_EQ(browser->Browser->GetThumbnailSize(), size) << index;
    }
}

TEST_F(FrameBrowserTest, ThePickedFileIsTheChosenVariantOfTheSelectedEntry)
{
    MakeCatalogue();
    const auto browser = MakeBrowser();
    struct TCase {
        int Genre;
        int Index;
        bool Soft;
        bool CanSoftEdge;
        const char* Expected;
    };
    const TCase cases[] = {
        {0, 0, false, true, "Simple\\s1f.bmp"},
        {0, 0, true, true, "Simple\\s1s.bmp"},
        // No soft-edged variant: the box is disabled and the frame picture is picked, checked or not.
        {0, 1, false, false, "Simple\\s2f.bmp"},
        {0, 1, true, false, "Simple\\s2f.bmp"},
        {0, 2, false, false, "Simple\\s3l.bmp"},
        {0, 2, true, false, "Simple\\s3l.bmp"},
        // No frame picture: the listed one, or the soft-edged one.
        {1, 1, false, true, "Deco\\d2l.bmp"},
        {1, 1, true, true, "Deco\\d2s.bmp"},
    };
    for (const TCase& c : cases) {
        browser->cmbGenre->SetItemIndex(c.Genre);
        browser->cmbGenre->OnChange(browser->cmbGenre);
        browser->Browser->SetSelectedIndex(c.Index);
        browser->Browser->ClickAction->Execute();
        browser->cbShade->SetChecked(c.Soft);
        EXPECT_TRUE(browser->HasSelection());
        EXPECT_EQ(browser->CanSoftEdge(), c.CanSoftEdge) << c.Expected;
        EXPECT_EQ(browser->cbShade->isEnabled(), c.CanSoftEdge) << c.Expected;
        EXPECT_EQ(browser->GetSelectedFileName(), FramePath(QString::fromUtf8(c.Expected))) << c.Expected;
    }
    browser->Browser->SetSelectedIndex(-1);
    EXPECT_FALSE(browser->HasSelection());
    EXPECT_EQ(browser->GetSelectedFileName(), QString());
}

TEST_F(FrameBrowserTest, SelectingAFileShowsItsGenreAndSelectsItsListedThumbnail)
{
    MakeCatalogue();
    FrameBrowserChoice().SoftEdge = true;
    const auto browser = MakeBrowser();
    struct TCase {
        QString File;
        int Genre;
        int Selected;
    };
    const TCase cases[] = {
        {FramePath("Deco\\d2s.bmp"), 1, 1},
        {ProgramFile("DATA\\ILLUST\\FRAME\\SIMPLE\\s2f.bmp"), 0, 1},
        {"E:\\Disc\\DATA\\Illust\\Frame\\Deco\\d1l.bmp", 1, 0},
        // Found in no genre: the shown genre is searched by name.
        {ProgramFile("Elsewhere\\d2l.bmp"), 1, 1},
    };
    for (const TCase& c : cases) {
        browser->SelectFile(c.File);
        EXPECT_EQ(browser->cmbGenre->ItemIndex(), c.Genre) << c.File.toStdString();
        EXPECT_EQ(browser->Browser->GetSelectedIndex(), c.Selected) << c.File.toStdString();
        EXPECT_TRUE(browser->cbShade->Checked()) << c.File.toStdString();
    }
}

TEST_F(FrameBrowserTest, MissingMaterialShowsTheWarningInsteadOfThumbnails)
{
    {
        const auto browser = MakeBrowser();
        EXPECT_EQ(browser->Catalogue(), nullptr);
        EXPECT_TRUE(browser->pnlWarning->isVisibleTo(browser.get()));
        EXPECT_FALSE(browser->pnlBrowser->isVisibleTo(browser.get()));
        EXPECT_EQ(browser->lblWarning->Caption(),
                  QStringLiteral("フレームデータが見つかりません。\n\nラベルの\nCDを正しくセットしてください。"));
        browser->SelectFile(FramePath("Simple\\s1f.bmp"));
        EXPECT_FALSE(browser->HasSelection());
        EXPECT_FALSE(browser->cbShade->isEnabled());
    }
    MakeFile(QStringLiteral("Data\\Illust\\IlstFram.dat"), vcl::ToCp932(QString::fromUtf8(Catalogue)));
    MakeFile(QStringLiteral("Data\\Illust\\Frame\\Simple\\s1l.bmp"));
    FrameBrowserChoice().Genre = 5;  // beyond the genres: the first
    const auto browser = MakeBrowser();
    EXPECT_EQ(browser->cmbGenre->ItemIndex(), 0);
    EXPECT_FALSE(browser->pnlWarning->isVisibleTo(browser.get()));
    browser->cmbGenre->SetItemIndex(1);
    browser->cmbGenre->OnChange(browser->cmbGenre);
    EXPECT_TRUE(browser->pnlWarning->isVisibleTo(browser.get()));
    EXPECT_EQ(browser->ImagePack()->FileList()->Count(), 0);
    EXPECT_FALSE(browser->HasSelection());
}
