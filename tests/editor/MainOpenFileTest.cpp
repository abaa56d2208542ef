// "ファイルを開く": the open dialog over the label-data browser and what the main window
// opens of its choice.
#include "EditorFixture.h"

#include "albums/ModalInput.h"

#include "materials/FImageBrowser.h"
#include "materials/FLabelDataBrowser.h"
#include "materials/FOpenFile.h"
#include "materials/FolderPathBar.h"
#include "materials/UTemplateList.h"

#include "controls/ULabelEx.h"

#include "document/label/ULabelData.h"

#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Runs the open dialog and the browser inside it over files written into a "docs" folder. SetUp
// clears the state that outlives a dialog: the last choice, the stored view style and the folder
// history. A test adds its folder to the history, and the dialog made next starts there. Dialogs
// opened by the main window are worked through WhenOpenDialog, which has to be called before the
// command because the modal run blocks; other tests build the dialog or the bare browser
// themselves and show it without a modal run.
class MainOpenFile : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // LastChoice is shared by all dialogs of the process, so a choice made in an earlier test
        // would otherwise be selected again here.
        FOpenFile::LastChoice() = TTemplateInfo();
        WriteSettingBool(QStringLiteral("LabelDataViewStyle"), false);
        QDir(Folder.path()).mkdir(QStringLiteral("docs"));
        History().ClearHistory();
    }
    // A manager of the test's own, apart from the one in the browser's path bar. Entries pass
    // between the two through the registry key they share. It is built on first use, which is the
    // call in SetUp, after the base fixture is ready.
    THistoryManager& History()
    {
        if (!FHistory) {
            FHistory = std::make_unique<THistoryManager>(nullptr);
            FHistory->SetRegistryKey(QStringLiteral("$(LabelDataHistory)"));
        }
        return *FHistory;
    }
    QString Docs() const { return File(QStringLiteral("docs\\")); }
    // The next open dialog: Action runs on it once it lists its folder.
    static void WhenOpenDialog(std::function<void(TfrmOpenFile&)> action)
    {
        WhenModal([action](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmOpenFile*>(modal);
            // A failed fatal assertion only returns from this lambda; the test itself goes on.
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
            // An action that neither accepts nor cancels would leave the modal loop running, so
            // the dialog is cancelled for it.
            if (dialog->ModalResult() == vcl::mrNone)
                dialog->SetModalResult(vcl::mrCancel);
        });
    }
    static int ItemCount(const TfrmOpenFile& dialog)
    {
        return dialog.LabelBrowser->Browser->ListView1->Items()->Count();
    }
    static void ChooseEntry(TfrmOpenFile& dialog, int index)
    {
        dialog.LabelBrowser->Browser->SetSelectedIndex(index);
        // The action works out its enabled state in Update; calling it here avoids waiting for the
        // idle update after the selection changed.
        dialog.actOK->Update();
        ASSERT_TRUE(dialog.actOK->Enabled());
        dialog.actOK->Execute();
    }

    std::unique_ptr<THistoryManager> FHistory;
};

TEST_F(MainOpenFile, OpensTheChosenFaceAndSelectsItAgainNextTime)
{
    TfrmMain& main = CreateMainWindow();
    const QString fileName = WriteDocument(QStringLiteral("docs\\two.vxf"), 2);
    History().Add(Docs());
    WhenOpenDialog([&](TfrmOpenFile& dialog) {
        EXPECT_EQ(dialog.LabelBrowser->PathBar->edtPath->Text(), Docs());
        // two sheets of two faces: four thumbnails of one caption
        ASSERT_EQ(ItemCount(dialog), 4);
        EXPECT_EQ(dialog.LabelBrowser->Browser->ListView1->Items()->Item(3)->Caption(), QStringLiteral("two.vxf"));
        // Nothing is selected yet in the first dialog, so there is nothing to accept.
        dialog.actOK->Update();
        EXPECT_FALSE(dialog.actOK->Enabled());
        ChooseEntry(dialog, 3);
    });
    ASSERT_TRUE(main.OpenFile(QString()));
    EXPECT_EQ(main.FileName(), fileName);
    // Entries run sheet by sheet with two faces each, so entry 3 is sheet 3 / 2 = 1 and face 3 % 2
    // = 1, both counted from 0.
    EXPECT_EQ(main.Document()->CurrentSheetNo(), 1);
    EXPECT_EQ(main.Document()->CurrentLabelNo(), 1);
    EXPECT_EQ(FOpenFile::LastChoice().FileName, fileName);

    // the next opening selects the last choice; cancelling keeps the document
    const TLabelData* document = main.Document();
    // The same document pointer afterwards shows that cancelling did not load the file a second
    // time.
    WhenOpenDialog([](TfrmOpenFile& dialog) {
        EXPECT_EQ(dialog.LabelBrowser->Browser->GetSelectedIndex(), 3);
        dialog.btnCancel->click();
    });
    main.actOpen->Execute();
    EXPECT_EQ(main.Document(), document);
}

TEST_F(MainOpenFile, DetailViewListsEachFileOnceAndIsRemembered)
{
    CreateMainWindow();
    WriteDocument(QStringLiteral("docs\\a.vxf"), 2);
    WriteDocument(QStringLiteral("docs\\b.vxf"), 1);
    History().Add(Docs());
    {
        // The inner scope destroys this dialog before the next one is made, so the second can only
        // learn the view style from the stored setting.
        TfrmOpenFile dialog(nullptr);
        dialog.AfterConstruction();
        dialog.show();
        // Thumbnails count faces: 2 sheets of 2 in a.vxf and 1 sheet of 2 in b.vxf give 6. The
        // detail view below has one row for each file, hence 2.
        EXPECT_EQ(ItemCount(dialog), 6);
        TfrmLabelDataBrowser& browser = *dialog.LabelBrowser;
        browser.cbViewReport->SetChecked(true);
        // The handler is called directly after the state is set, standing in for the user's click.
        browser.cbViewReport->OnClick(browser.cbViewReport);
        EXPECT_EQ(ItemCount(dialog), 2);
        EXPECT_FALSE(browser.rgSize->isEnabled());
        EXPECT_FALSE(browser.Browser->IsThumbnailView());
    }
    TfrmOpenFile dialog(nullptr);
    dialog.AfterConstruction();
    dialog.show();
    // No click happened on this dialog; the checked box comes from what the first one saved.
    EXPECT_TRUE(dialog.LabelBrowser->cbViewReport->Checked());
    EXPECT_EQ(ItemCount(dialog), 2);
}

TEST_F(MainOpenFile, EmptyFolderShowsTheWarningOnlyWithLines)
{
    CreateMainWindow();
    History().Add(Docs());
    TfrmOpenFile dialog(nullptr);
    dialog.AfterConstruction();
    dialog.show();
    EXPECT_EQ(ItemCount(dialog), 0);
    EXPECT_TRUE(dialog.LabelBrowser->pnlWarning->isVisible());
    EXPECT_EQ(dialog.LabelBrowser->lblWarning->Lines()->Strings(0), QStringLiteral("ラベル試験のデータが"));

    // The browser without the open dialog around it: its list is just as empty, but its warning
    // panel stays hidden.
    TfrmLabelDataBrowser bare(nullptr);
    bare.AfterConstruction();
    bare.show();
    EXPECT_EQ(bare.Templates().GetCount(), 0);
    EXPECT_FALSE(bare.pnlWarning->isVisible());
}

TEST_F(MainOpenFile, FolderChoiceRefreshesAndRecordsOnlyAnotherFolder)
{
    WriteDocument(QStringLiteral("docs\\a.vxf"), 1);
    TfrmLabelDataBrowser browser(nullptr);
    browser.AfterConstruction();
    // the folder spelled in other letters lists nothing here
    browser.PathBar->edtPath->SetText(Docs().toUpper());
    browser.show();
    EXPECT_EQ(browser.Templates().GetCount(), 0);
    // The chosen folder differs from the shown path in case only and counts as the same folder.
    // The list therefore stays at 0 entries, although docs holds a file, and the history stays
    // empty.
    ChooseFolder(vcl::ToNativePath(Docs()));
    browser.PathBar->btnReference->click();
    EXPECT_EQ(browser.Templates().GetCount(), 0);
    EXPECT_TRUE(History().GetItems().isEmpty());

    // Moving the path to the parent first makes docs a different folder. The same choice now lists
    // the two faces of a.vxf and is recorded.
    browser.PathBar->edtPath->SetText(File(QString()));
    browser.Refresh();
    ChooseFolder(vcl::ToNativePath(Docs()));
    browser.PathBar->btnReference->click();
    EXPECT_EQ(browser.PathBar->edtPath->Text(), Docs());
    EXPECT_EQ(browser.Templates().GetCount(), 2);
    EXPECT_EQ(History().GetItems(), QStringList{Docs()});

    // a history entry lists its folder without being recorded again
    browser.PathBar->HistoryManager1->OnMenuClick(nullptr, File(QString()));
    // The parent has only the docs subfolder and no label file of its own, so a count of 0 proves
    // that the list was made anew.
    EXPECT_EQ(browser.Templates().GetCount(), 0);
    EXPECT_EQ(History().GetItems(), QStringList{Docs()});
}

TEST_F(MainOpenFile, FixedModeListsFacesOfThePurposeAndLeavesTheSettingAlone)
{
    WriteDocument(QStringLiteral("docs\\a.vxf"), 1);
    // The stored style asks for the detail view, so the unchecked box below shows that the fixed
    // mode overrides it.
    WriteSettingBool(QStringLiteral("LabelDataViewStyle"), true);
    History().Add(Docs());
    {
        TfrmLabelDataBrowser browser(nullptr);
        browser.AfterConstruction();
        browser.SetPurposeFilter(QStringLiteral("NOSUCH"));
        browser.SetFixedThumbnails();
        EXPECT_FALSE(browser.cbViewReport->Checked());
        // The browser is never shown, so isVisible would be false in any case; isVisibleTo tells
        // whether the group itself was hidden.
        EXPECT_FALSE(browser.gbViewStyle->isVisibleTo(&browser));
        // no face of that purpose, and no whole-file entry for a purpose filter
        EXPECT_EQ(browser.Templates().GetCount(), 0);
        // The "*" filter lets faces of any purpose through, which gives the one sheet's two faces
        // after Refresh.
        browser.SetPurposeFilter(QStringLiteral("*"));
        browser.Refresh();
        EXPECT_EQ(browser.Templates().GetCount(), 2);
    }
    // The fallback is false, so true can only be the value stored above: the fixed mode did not
    // write its own style back.
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("LabelDataViewStyle"), false));
}

} // namespace
