// The design wizard run from the main window: its frame, the genre page and the paper page.
#include "WizardFixture.h"

#include "materials/FImageBrowser.h"
#include "materials/FLabelDataBrowser.h"
#include "materials/FOpenFile.h"
#include "materials/FWizardBase.h"
#include "materials/FWizardPaper.h"
#include "materials/FWizardStart.h"
#include "materials/FolderPathBar.h"

#include "controls/UBitmapButton.h"
#include "controls/UFormPanel.h"

#include "document/faces/UPurpose.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"

#include "platform/core/NativePath.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioButton.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Drives the design wizard in two ways. Some tests build TfrmWizardBase on the fixture's Papers,
// call AfterConstruction, show and ShowPage(0), and work on the pages directly. Others start it
// modally through the main window's actStartMenu; Execute then blocks, so the callback that
// operates the wizard, or the expected message, has to be queued beforehand. ChooseGenre presses a
// genre button by index and hands back the paper page, SelectRow picks a paper there, and the
// checks read the page, the wizard's label data or the main window's document.
const QString ReadOnlyPaperName = QStringLiteral("既製用紙");

class MainWizard : public WizardFixture {
protected:
    void SetUp() override
    {
        // The lines below use the fixture's Frame and Papers, so the base set-up comes first.
        WizardFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("SysMsgCDNotFound"), QStringLiteral("%sが見つかりません"));
        // Marked read-only before it is stored; genre button 9 is expected to list this paper and
        // nothing else.
        auto paper = MatrixPaper(ReadOnlyPaperName, 1, 1);
        paper->SetReadOnly(true);
        Papers->StorePaper(*paper);
    }
    // Calls Action with the modal window once one of the class is up.
    template <class TWindow>
    static void WhenModalIs(std::function<void(TWindow*)> action)
    {
        // WhenModal hands over one modal window. If that is of another class, the callback queues
        // itself again, so action runs once, for the first window that is a TWindow. Action is
        // captured by value because the callback runs after this function has returned.
        WhenModal([action](QWidget* modal) {
            if (auto* window = qobject_cast<TWindow*>(modal))
                action(window);
            else
                WhenModalIs<TWindow>(action);
        });
    }
};

} // namespace

TEST_F(MainWizard, EachGenreButtonListsThePapersOfItsGenre)
{
    TfrmWizardBase wizard(nullptr, Papers.get());
    wizard.AfterConstruction();
    ASSERT_TRUE(wizard.IsWizardInfoAvailable());
    // Shown with show(), which returns at once, so the loop can press buttons and read pages
    // without a callback.
    wizard.show();
    for (size_t index = 0; index < 11; ++index) {
        // ChooseGenre needs the genre page, and the round before left the paper page up.
        wizard.ShowPage(0);
        TfrmWizardPaper* page = ChooseGenre(wizard, index);
        ASSERT_NE(page, nullptr) << index;
        EXPECT_EQ(page->Genre(), static_cast<int>(index) + 1) << "a genre name the page knows";
        // Buttons 0 to 8 list nothing, 9 the read-only paper and 10 the two other papers, in this
        // order.
        const QStringList expected = index == 9    ? QStringList{ReadOnlyPaperName}
                                     : index == 10 ? QStringList{MatrixPaperName, FreePaperName}
                                                   : QStringList{};
        EXPECT_EQ(Rows(*page), expected) << index;
    }
    // The fit columns: the shipped catalogue's purposes and no matching-set purposes.
    TfrmWizardPaper* page = PageOf<TfrmWizardPaper>(wizard);
    // The loop ended on button 10, so row 0 is the matrix paper.
    EXPECT_EQ(page->ListView1->Items()->Item(0)->SubItems()->Strings(0), QStringLiteral("2x1"));
    EXPECT_EQ(page->ListView1->Items()->Item(0)->SubItems()->Strings(5), QString());
    // The wizard buttons follow the fit columns of the selected row.
    page->actLabelWizard->Update();
    // Enabled is settled in Update, so both actions are updated by hand before it is read.
    page->actSheetWizard->Update();
    // Compared with the mark in the row rather than a fixed value, so the check holds whether or
    // not the catalogue has a design for this paper.
    EXPECT_EQ(page->actLabelWizard->Enabled(),
              page->ListView1->Items()->Item(0)->SubItems()->Strings(4) == QStringLiteral("○"));
    EXPECT_FALSE(page->actSheetWizard->Enabled());
}

TEST_F(MainWizard, TheDetailsNameTheSheetTheFacesTheirPurposesAndShapes)
{
    TPurposeList purposes;
    TPurposeInfo disc(nullptr);
    disc.SetID(QStringLiteral("CD"));
    disc.SetDisplayName(QStringLiteral("CDラベル"));
    purposes.AddPurpose(disc);
    auto matrix = MatrixPaper(QStringLiteral("細目"), 2, 1);
    // Lower case against the ID "CD" above: the expected line still shows CDラベル, so the purpose is
    // looked up without regard to case.
    matrix->SetFacePurpose(QStringLiteral("cd"));
    matrix->SetFaceShape(TFaceShape::fsRoundRect);
    // Lengths are in tenths of a millimetre: 605 shows as 60.5, while a whole value such as 40
    // shows no decimal.
    matrix->SetFaceWidth(605);
    EXPECT_EQ(PaperDetailLines(*matrix, nullptr, &purposes),
              (QStringList{"用紙グループ：", "台紙：その他(210×297mm)", "面数：横2面×縦1面(2面)",
                           "サイズ：60.5×40mm CDラベル(角丸型)"}));
    // The faces of this paper differ in size, so the count stands without columns and rows and
    // each face gets a numbered size line. With no purpose list, the place before the shape stays
    // blank.
    const TPaperInfo& free = *Papers->GetPaper(Papers->IndexOfPaper(FreePaperName));
    EXPECT_EQ(PaperDetailLines(free, nullptr, nullptr),
              (QStringList{"用紙グループ：", "台紙：その他(128×182mm)", "面数：2面", "サイズ1：120×120mm (CD型)",
                           "サイズ2：91×55mm (角型)"}));

    // The page shows them for the selected paper.
    TfrmWizardBase wizard(nullptr, Papers.get());
    wizard.AfterConstruction();
    wizard.show();
    wizard.ShowPage(0);
    TfrmWizardPaper* page = ChooseGenre(wizard, 10);
    ASSERT_NE(page, nullptr);
    SelectRow(*page, FreePaperName);
    EXPECT_TRUE(page->memPaperInfo->isVisibleTo(page));
    // The third line tells the papers apart: the matrix paper on row 0 would give columns and rows
    // here, so this proves that the details follow the selection.
    EXPECT_EQ(page->memPaperInfo->Lines()->Strings(2), QStringLiteral("面数：2面"));
}

TEST_F(MainWizard, GoingBackKeepsThePaperOfTheDocument)
{
    TfrmWizardBase wizard(nullptr, Papers.get());
    wizard.AfterConstruction();
    wizard.show();
    wizard.ShowPage(0);
    TfrmWizardPaper* page = ChooseGenre(wizard, 10);
    ASSERT_NE(page, nullptr);
    SelectRow(*page, FreePaperName);
    wizard.actNext->Update();
    ASSERT_TRUE(wizard.actNext->Enabled());
    wizard.actNext->Execute();
    // Next has put the selected paper into the label data; the return to the paper page has to
    // find it there.
    ASSERT_EQ(wizard.GetLabelData()->GetPaperInfo()->PaperName(), FreePaperName);

    wizard.NaviTabs[0]->Click();
    ASSERT_NE(PageOf<TfrmWizardStart>(wizard), nullptr);
    EXPECT_EQ(wizard.PageCount(), 2) << "the page above the tab's is gone, the pushed paper page stays";
    // No SelectRow this time: the selection has to come from the document's paper. A page that
    // fell back to row 0 would give the matrix paper.
    page = ChooseGenre(wizard, 10);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->SelectedPaper(), nullptr);
    EXPECT_EQ(page->SelectedPaper()->PaperName(), FreePaperName) << "not the first row";
}

TEST_F(MainWizard, FinishGivesTheMainWindowALabelOnTheTurnedPaper)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    WhenModal([](QWidget* window) {
        auto* wizard = qobject_cast<TfrmWizardBase*>(window);
        ASSERT_NE(wizard, nullptr);
        TfrmWizardPaper* page = ChooseGenre(*wizard, 10);
        ASSERT_NE(page, nullptr);
        SelectRow(*page, FreePaperName);
        page->rgHoriz->SetChecked(true);
        // Finishes straight from the paper page, without a design step.
        page->btnDone->Click();
    });
    main.actStartMenu->Execute();
    // Fetched after Execute, because finishing the wizard gives the main window its label.
    const TPaperInfo* paper = main.Document()->GetPaperInfo();
    EXPECT_EQ(paper->PaperName(), FreePaperName);
    EXPECT_TRUE(paper->Landscape());
    EXPECT_FALSE(Papers->GetPaper(Papers->IndexOfPaper(FreePaperName))->Landscape()) << "the database's stays";
    // A separate manager on the same key reads back what the wizard stored: one entry, the paper
    // it was finished with.
    THistoryManager history(nullptr);
    history.SetRegistryKey(QStringLiteral("$(UsedPaperHistory)"));
    EXPECT_EQ(history.GetItems(), QStringList{FreePaperName});
}

TEST_F(MainWizard, CancelKeepsTheDocumentAndStoresTheStartUpChoice)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    // Kept as a pointer: after a cancel the main window must hold the same object, not an equal
    // one.
    const TLabelData* before = main.Document();
    WhenModal([](QWidget* window) {
        auto* wizard = qobject_cast<TfrmWizardBase*>(window);
        ASSERT_NE(wizard, nullptr);
        // Changed before the cancel, because the choice has to be stored even when the wizard is
        // given up.
        wizard->chkEverytime->SetChecked(false);
        wizard->ClickCancel();
    });
    main.actStartMenu->Execute();
    EXPECT_EQ(main.Document(), before);
    // The default passed is true, so false can only come from a stored value.
    EXPECT_FALSE(ReadSettingBool(QStringLiteral("StartWizard"), true));
    main.btnStartupFinished->click(); // the wizard does not come up: nothing waits for it
    EXPECT_EQ(main.Document(), before);
}

TEST_F(MainWizard, ExitEndsTheProgramsWindow)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    // Shown first, so that the window being hidden at the end is the effect of the exit button.
    main.show();
    WhenModal([](QWidget* window) {
        auto* wizard = qobject_cast<TfrmWizardBase*>(window);
        ASSERT_NE(wizard, nullptr);
        PageOf<TfrmWizardStart>(*wizard)->btnExit->Click();
    });
    main.actStartMenu->Execute();
    EXPECT_FALSE(main.isVisible());
}

TEST_F(MainWizard, OpenShowsTheOpenDialogAndTheWizardAgainWhenItOpensNothing)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    const TLabelData* before = main.Document();
    int wizards = 0;
    const QString document = WriteDocument(QStringLiteral("saved.vxf"), 1);
    // The wizard: open; the open dialog: cancelled; the wizard again: open; the dialog: a file.
    std::function<void(const QString&)> openThen = [&](const QString& chosen) {
        // Chosen is captured by value because openThen has returned by the time the callback runs.
        // The other captures are references to locals of the test, which live until Execute has
        // returned.
        WhenModalIs<TfrmWizardBase>([&, chosen](TfrmWizardBase* wizard) {
            ++wizards;
            PageOf<TfrmWizardStart>(*wizard)->btnOpen->Click();
            // Queued after the click, when the wizard can still be the modal window; WhenModalIs
            // passes over it until the open dialog is up.
            WhenModalIs<TfrmOpenFile>([&, chosen](TfrmOpenFile* dialog) {
                if (!chosen.isEmpty()) {
                    // The order matters: the folder first, then Refresh to list it, then the first
                    // entry, which is the document written above, and OK last.
                    dialog->LabelBrowser->PathBar->edtPath->SetText(vcl::ExtractFilePath(chosen));
                    dialog->LabelBrowser->Refresh();
                    dialog->LabelBrowser->Browser->SetSelectedIndex(0);
                    dialog->actOK->Execute();
                    return;
                }
                dialog->btnCancel->click();
                // The wizard comes back after the cancel, so the second round, this time with a
                // file, is queued here.
                openThen(document);
            });
        });
    };
    // The first round has no file and takes the cancel branch, which queues the second; hence the
    // two wizards counted below.
    openThen(QString());
    main.actStartMenu->Execute();
    EXPECT_EQ(wizards, 2);
    EXPECT_NE(main.Document(), before);
    EXPECT_EQ(main.FileName(), document);
}

TEST_F(MainWizard, WithoutTheCatalogueTheMissingFileIsReported)
{
    // Redirected before the main window is made, to a folder where no catalogue is found.
    Frame->Macro()->SetValues(QStringLiteral("ExeDir"), File(QStringLiteral("empty\\")));
    TfrmMain& main = CreateMainWindow();
    ExpectMessage(QStringLiteral("ウイザード情報が見つかりません"));
    // No WhenModal callback is queued: the message comes up in place of the wizard.
    main.actStartMenu->Execute();
}
