#include "materials/MaterialFolderFixture.h"

#include "materials/FImageBrowser.h"
#include "materials/FImageFileBrowser.h"
#include "materials/FImageSelector.h"
#include "materials/FolderPathBar.h"

#include "foundation/UHistoryManager.h"

#include "platform/core/NativePath.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RadioGroup.h"

#include <QDir>

namespace {

class ImageSelectorTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"),
                                  QStringLiteral(".bmp;.jpg;.jpeg;.pcd;.wmf;.emf;.cbm;.gif;.png"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"),
                                  QStringLiteral("Software\\MaterialTest\\UserImageHistory"));
        THistoryManager history(nullptr);
        history.SetRegistryKey(QStringLiteral("$(UserImageHistory)"));
        history.ClearHistory();
        WriteSettingBool(QStringLiteral("ImageFileViewStyle"), false);
    }
    QStringList Names(const QStringList& files) const
    {
        QStringList names;
        for (const QString& file : files)
            names << vcl::ExtractFileName(file);
        names.sort();
        return names;
    }
};

TEST_F(ImageSelectorTest, ListsImageFilesByExtensionAsSubstringOfTheList)
{
    for (const char* name : {"a.bmp", "b.JPG", "c.peg", "d.Png", "e.txt", "noext", "f.jp", "g.pcd"})
        MakeFile(QStringLiteral("pics\\") + QString::fromUtf8(name), "x");
    MakeFile(QStringLiteral("pics\\sub.bmp\\inner.bmp"), "x");
    // An extension counts with its dot and a ";": ".PEG" and ".JP" lie inside ".JPEG;" only without them.
    EXPECT_EQ(Names(ListImageFolder(ProgramFile(QStringLiteral("pics")))),
              (QStringList{"a.bmp", "b.JPG", "d.Png", "g.pcd"}));
    EXPECT_TRUE(ListImageFolder(ProgramFile(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(ListImageFolder(QString()).isEmpty());
}

TEST_F(ImageSelectorTest, StartsAtTheFirstHistoryEntryAndListsOnFirstShow)
{
    MakeFile(QStringLiteral("pics\\a.bmp"), "x");
    MakeFile(QStringLiteral("pics\\b.gif"), "x");
    {
        THistoryManager history(nullptr);
        history.SetRegistryKey(QStringLiteral("$(UserImageHistory)"));
        history.Add(ProgramFile(QStringLiteral("pics")));
    }
    TfrmImageSelector dialog(nullptr);
    dialog.AfterConstruction();
    TfrmImageFileBrowser& browser = *dialog.FileBrowser;
    EXPECT_EQ(browser.PathBar->edtPath->Text(), ProgramFile(QStringLiteral("pics")));
    EXPECT_EQ(browser.Browser->ListView1->Items()->Count(), 0);
    dialog.show();
    EXPECT_EQ(browser.ListedFolder(), ProgramFile(QStringLiteral("pics\\")));
    ASSERT_EQ(browser.Browser->ListView1->Items()->Count(), 2);

    dialog.actOK->Update();
    EXPECT_FALSE(dialog.actOK->Enabled());
    EXPECT_TRUE(dialog.GetFileName().isEmpty());
    browser.Browser->SetSelectedIndex(1);
    dialog.actOK->Update();
    EXPECT_TRUE(dialog.actOK->Enabled());
    EXPECT_EQ(vcl::ExtractFilePath(dialog.GetFileName()), ProgramFile(QStringLiteral("pics\\")));
    EXPECT_EQ(browser.Browser->DblClickAction, dialog.actOK);
}

TEST_F(ImageSelectorTest, HistoryEntryListsItsFolderAndTheReportViewDisablesTheSizes)
{
    MakeFile(QStringLiteral("one\\a.bmp"), "x");
    MakeFile(QStringLiteral("two\\b.bmp"), "x");
    MakeFile(QStringLiteral("two\\c.bmp"), "x");
    TfrmImageFileBrowser browser(nullptr);
    browser.AfterConstruction();
    browser.PathBar->edtPath->SetText(ProgramFile(QStringLiteral("one")));
    browser.show();
    EXPECT_EQ(browser.Browser->ListView1->Items()->Count(), 1);
    browser.PathBar->HistoryManager1->OnMenuClick(nullptr, ProgramFile(QStringLiteral("two")));
    EXPECT_EQ(browser.PathBar->edtPath->Text(), ProgramFile(QStringLiteral("two")));
    EXPECT_EQ(browser.Browser->ListView1->Items()->Count(), 2);
    EXPECT_TRUE(browser.Browser->IsThumbnailView());

    browser.cbViewReport->SetChecked(true);
    browser.cbViewReport->OnClick(browser.cbViewReport);
    EXPECT_FALSE(browser.rgSize->isEnabled());
    EXPECT_FALSE(browser.Browser->IsThumbnailView());
    EXPECT_EQ(browser.Browser->ListView1->Items()->Count(), 2);
}

TEST_F(ImageSelectorTest, ReportViewSettingSurvivesTheBrowser)
{
    {
        TfrmImageFileBrowser browser(nullptr);
        browser.AfterConstruction();
        EXPECT_FALSE(browser.cbViewReport->Checked());
        browser.cbViewReport->SetChecked(true);
    }
    TfrmImageFileBrowser browser(nullptr);
    browser.AfterConstruction();
    EXPECT_TRUE(browser.cbViewReport->Checked());
    EXPECT_FALSE(browser.rgSize->isEnabled());
}

} // namespace
