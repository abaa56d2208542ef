// The paper command of the main window: the paper select dialog, then the sheet's new paper.
#include "EditorFixture.h"

#include "printing/FPaperSelect.h"

#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UAppFrame.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/SentInput.h"

#include <gtest/gtest.h>

namespace {

// Changes the sheet's paper through the main window's paper command and checks the document
// afterwards. Pick queues the work for the next paper dialog: it selects a row by its caption,
// confirms that the dialog agrees, and lets the caller's function end it. It must therefore be
// called before the command that opens the dialog. The tests cover cancel and OK, the default for
// new labels, and the question asked when labels would be lost.
class MainSelectPaper : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Keeps the history of used papers in the test's own folder. It follows the base SetUp,
        // which prepares the folder and the macros.
        Frame->Macro()->SetValues(QStringLiteral("UsedPaperHistory"), File(QStringLiteral("UsedPaperHistory")));
    }
    // The next paper dialog selects the row of Name, then Finish ends it.
    void Pick(const QString& name, std::function<void(TfrmPaperSelect&)> finish)
    {
        // The handler runs after Pick has returned, so the name and the function are held by
        // value.
        WhenModal([name, finish = std::move(finish)](QWidget* window) {
            auto* dialog = qobject_cast<TfrmPaperSelect*>(window);
            ASSERT_NE(dialog, nullptr);
            vcl::TListItems& rows = *dialog->ListView1->Items();
            for (int i = 0; i < rows.Count(); ++i)
                if (rows.Item(i)->Caption() == name)
                    dialog->ListView1->SetSelected(rows.Item(i));
            // Catches a name that is not in the list, where the loop selects nothing and an
            // earlier selection would remain.
            EXPECT_EQ(dialog->GetSelectedPaper()->PaperName(), name);
            finish(*dialog);
        });
    }
    // The same, then the default box set as MakeDefault and the dialog ended with Ending.
    void PickFreePaper(vcl::TModalResult ending, bool makeDefault)
    {
        Pick(FreePaperName, [ending, makeDefault](TfrmPaperSelect& dialog) {
            dialog.chkDefault->SetChecked(makeDefault);
            (ending == vcl::mrOk ? dialog.btnOK : dialog.btnCancel)->click();
        });
    }
};

} // namespace

TEST_F(MainSelectPaper, TheMenuAndTheButtonChangeTheSheetsPaper)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    ASSERT_EQ(main.Document()->GetPaperInfo()->PaperName(), MatrixPaperName);

    PickFreePaper(vcl::mrCancel, false);
    main.actSelectPaper->Execute();
    EXPECT_EQ(main.Document()->GetPaperInfo()->PaperName(), MatrixPaperName) << "cancelled";

    auto* button = main.findChild<vcl::TSpeedButton*>(QStringLiteral("SpeedButton1"));
    ASSERT_NE(button, nullptr);
    PickFreePaper(vcl::mrOk, false);
    // A real mouse click on the button, so its link to the command is tested as well, not just the
    // action.
    SendClick(button, button->rect().center());
    EXPECT_EQ(main.Document()->GetPaperInfo()->PaperName(), FreePaperName);
    EXPECT_TRUE(main.Document()->SeparatelyDesign());
}

TEST_F(MainSelectPaper, TheDefaultPaperIsTheNextNewLabelsPaper)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    PickFreePaper(vcl::mrOk, true);
    main.actSelectPaper->Execute();
    // A modified document would make the new command ask about saving, a question this test has no
    // answer queued for.
    main.Document()->SetModified(false);
    main.actNew->Execute();
    EXPECT_EQ(main.Document()->GetPaperInfo()->PaperName(), FreePaperName);
}

TEST_F(MainSelectPaper, DataThatWillNotFitIsAskedAboutAndNoKeepsTheDialogOpen)
{
    const QString onePaper = QStringLiteral("試験用紙 1x1");
    // Stored before the dialog opens so that it is listed. It has room for one label, while the
    // sheet written below has two, so the second would not fit.
    Papers->StorePaper(*MatrixPaper(onePaper, 1, 1));
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.OpenFile(WriteDocument(QStringLiteral("two.lbl"), 1)));
    const QString question = QStringLiteral("選択された用紙に入りきらないラベルデータは削除されます\r\nよろしいですか？");

    // Answering No returns to the dialog with its result still mrNone, so the handler has to
    // cancel it to let the command end.
    ExpectMessage(question, vcl::mrNo);
    Pick(onePaper, [](TfrmPaperSelect& dialog) {
        dialog.btnOK->click();
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone) << "the dialog stays open";
        dialog.btnCancel->click();
    });
    main.actSelectPaper->Execute();
    EXPECT_EQ(main.Document()->GetPaperInfo()->PaperName(), MatrixPaperName);

    // With Yes the dialog closes by its OK button, and the smaller paper takes the place of the
    // old one.
    ExpectMessage(question, vcl::mrYes);
    Pick(onePaper, [](TfrmPaperSelect& dialog) { dialog.btnOK->click(); });
    main.actSelectPaper->Execute();
    EXPECT_EQ(main.Document()->GetPaperInfo()->PaperName(), onePaper);
}
