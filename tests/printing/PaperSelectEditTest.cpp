// The paper selection's "新規登録" and "用紙編集": the paper editor on the selected paper,
// what it makes stored in the database and selected.

#include "printing/FEditPaper10.h"
#include "printing/FPaperSelect.h"

#include "printing/PaperEditorFixture.h"

#include "document/papers/UExtraPaperInfo.h"

#include "controls/USpinEdit.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"

namespace {

class PaperSelectEditTest : public PaperEditorFixture {
protected:
    // The dialog works on the papers of Db, so it goes before the base fixture takes its part
    // down.
    void TearDown() override
    {
        Dialog.reset();
        PaperEditorFixture::TearDown();
    }
    // The paper is selected before the dialog is shown, and the dialog is opened without a modal
    // loop, so the test can click its buttons directly.
    TfrmPaperSelect& Open(const QString& selected)
    {
        Dialog = std::make_unique<TfrmPaperSelect>(nullptr, &Db.Papers());
        Dialog->SelectPaper(DatabasePaper(selected));
        Dialog->show();
        return *Dialog;
    }
    QString Company(const QString& paper)
    {
        const auto info = Db.Papers().GetExtraPaperInfo(QStringLiteral("ExtraInfos"), paper);
        const auto* extra = dynamic_cast<const TExPaperInfo*>(info.get());
        return extra ? extra->Company() : QStringLiteral("<none>");
    }
    std::unique_ptr<TfrmPaperSelect> Dialog;
};

// A system paper can be a model for a new one but cannot be edited itself, unless the advanced
// mode is on.
TEST_F(PaperSelectEditTest, EditingNeedsAUserPaperOrTheAdvancedMode)
{
    Open(QStringLiteral("Label A"));
    EXPECT_TRUE(Dialog->btnAdd->isEnabled());
    EXPECT_FALSE(Dialog->btnEdit->isEnabled());
    Dialog->SelectPaper(DatabasePaper(QStringLiteral("ユーザー用紙2")));
    EXPECT_TRUE(Dialog->btnEdit->isEnabled());
    AdvancedPaperMode = true;
    // The button is worked out when a paper is selected, so the paper is selected again after the
    // mode has changed.
    Dialog->SelectPaper(DatabasePaper(QStringLiteral("Label A")));
    EXPECT_TRUE(Dialog->btnEdit->isEnabled());
}

TEST_F(PaperSelectEditTest, ANewPaperModelledOnTheSelectedOneIsStoredAndSelected)
{
    Open(QStringLiteral("ユーザー用紙1"));
    const int count = Db.Papers().GetCount();
    // Registered before the click, which runs the editor modally and comes back after it has
    // closed. Papers 1 and 2 exist already, so the editor proposes the number 3.
    WhenModalIs<TfrmEditPaper10>([this](TfrmEditPaper10* editor) {
        EXPECT_FALSE(Dialog->isVisible());
        EXPECT_EQ(editor->edtPaperName->Text(), QStringLiteral("ユーザー用紙3"));
        editor->cmbMaker->SetText(QStringLiteral("メーカーZ"));
        editor->btnFinish->click();
    });
    Dialog->btnAdd->click();
    EXPECT_TRUE(Dialog->isVisible());
    ASSERT_EQ(Db.Papers().GetCount(), count + 1);
    const TPaperInfo& made = DatabasePaper(QStringLiteral("ユーザー用紙3"));
    // The six faces come from the paper that served as the model. Its own maker must remain, as
    // the maker typed in belongs to the new paper alone.
    EXPECT_EQ(made.GetFaceCount(), 6);
    EXPECT_FALSE(made.ReadOnly());
    EXPECT_EQ(Company(QStringLiteral("ユーザー用紙3")), QStringLiteral("メーカーZ"));
    EXPECT_EQ(Company(QStringLiteral("ユーザー用紙1")), QStringLiteral("メーカーA"));
    ASSERT_NE(Dialog->GetSelectedPaper(), nullptr);
    EXPECT_EQ(Dialog->GetSelectedPaper()->PaperName(), QStringLiteral("ユーザー用紙3"));
}

// The same change is made twice, first cancelled and then finished. The field takes millimetres,
// so 150 is stored as 1500.
TEST_F(PaperSelectEditTest, EditingReplacesThePaperAndCancelChangesNothing)
{
    Open(QStringLiteral("ユーザー用紙2"));
    const int count = Db.Papers().GetCount();
    WhenModalIs<TfrmEditPaper10>([](TfrmEditPaper10* editor) {
        editor->esPaperWidth->SetText(QStringLiteral("150"));
        editor->btnCancel->click();
    });
    Dialog->btnEdit->click();
    EXPECT_EQ(DatabasePaper(QStringLiteral("ユーザー用紙2")).GetWidth(), 2100);

    WhenModalIs<TfrmEditPaper10>([](TfrmEditPaper10* editor) {
        editor->esPaperWidth->SetText(QStringLiteral("150"));
        editor->btnFinish->click();
    });
    Dialog->btnEdit->click();
    // The paper is replaced under its own name: the count does not grow, and the maker, which was
    // not touched, survives.
    EXPECT_EQ(Db.Papers().GetCount(), count);
    EXPECT_EQ(DatabasePaper(QStringLiteral("ユーザー用紙2")).GetWidth(), 1500);
    EXPECT_EQ(Company(QStringLiteral("ユーザー用紙2")), QStringLiteral("メーカーB"));
    ASSERT_NE(Dialog->GetSelectedPaper(), nullptr);
    EXPECT_EQ(Dialog->GetSelectedPaper()->PaperName(), QStringLiteral("ユーザー用紙2"));
}

TEST_F(PaperSelectEditTest, TheModalSelectionStepsAsideForTheEditorAndComesBack)
{
    Open(QStringLiteral("ユーザー用紙1"));
    // Open has already shown the dialog, and a visible form cannot be shown modally.
    Dialog->hide();
    WhenModalIs<TfrmPaperSelect>([](TfrmPaperSelect* dialog) {
        // The inner handler is registered once the selection is running, just before the click
        // that opens the editor. Both modal loops therefore nest, and the inner one ends before
        // the outer handler goes on.
        WhenModalIs<TfrmEditPaper10>([dialog](TfrmEditPaper10* editor) {
            EXPECT_FALSE(dialog->isVisible());
            editor->btnFinish->click();
        });
        dialog->btnAdd->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->GetSelectedPaper()->PaperName(), QStringLiteral("ユーザー用紙3"));
        dialog->btnCancel->click();
    });
    EXPECT_EQ(Dialog->ShowModal(), vcl::mrCancel);
    // Cancelling the selection does not take back the paper that was made in it.
    EXPECT_GE(Db.Papers().IndexOfPaper(QStringLiteral("ユーザー用紙3")), 0);
}

} // namespace
