// The paper editor's first step: the proposed name, the printer forms, the checks and what
// it hands out.

#include "printing/FEditPaper10.h"

#include "printing/PaperEditorFixture.h"

#include "document/papers/UExtraPaperInfo.h"

#include "controls/USpinEdit.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"

namespace {

// Drives the first step alone: Open prepares an editor that is not yet shown, so its fields can be
// read and set directly, and Finish shows it and presses its button.
class PaperEditorStepTest : public PaperEditorFixture {
protected:
    TfrmEditPaper10& Open(const QString& model, bool isNew)
    {
        // Replaces the editor of an earlier call, so a test can open several in turn.
        Editor = std::make_unique<TfrmEditPaper10>(nullptr);
        Editor->AfterConstruction();
        Editor->Init(DatabasePaper(model), &Db.Papers(), isNew);
        return *Editor;
    }
    // Finish on step 1; the editor's result.
    vcl::TModalResult Finish()
    {
        // Queued before ShowModal, which does not return until the window closes.
        WhenModalIs<TfrmEditPaper10>([](TfrmEditPaper10* step) {
            step->btnFinish->click();
            // A refused check leaves the result at mrNone and the window open. Cancel then closes
            // it, so mrCancel from Finish means that the step refused.
            if (step->ModalResult() == vcl::mrNone)
                step->btnCancel->click();
        });
        return Editor->ShowModal();
    }
    std::unique_ptr<TfrmEditPaper10> Editor;
};

TEST_F(PaperEditorStepTest, ANewPaperGetsTheFirstFreeUserPaperName)
{
    Open(QStringLiteral("ユーザー用紙1"), true);
    // Numbers 1 and 2 are taken by the fixture's papers.
    EXPECT_EQ(Editor->edtPaperName->Text(), QStringLiteral("ユーザー用紙3"));
    EXPECT_FALSE(Editor->edtPaperName->ReadOnly());
    EXPECT_EQ(Editor->lblOrgPaperGuid->Caption(), QStringLiteral("元にする用紙"));
    EXPECT_EQ(Editor->lblOrgPaper->Caption(), QStringLiteral("[ユーザー用紙1]"));
    EXPECT_EQ(Editor->cmbMaker->Text(), QStringLiteral("メーカーA"));
    EXPECT_TRUE(Editor->IsMatrix());
}

TEST_F(PaperEditorStepTest, ThePrinterFormOfTheSheetSizeIsSelected)
{
    Open(QStringLiteral("Label A"), true); // 2100 x 2970
    EXPECT_EQ(Editor->cmbPaper->Text(), QStringLiteral("A4"));
    // The last entry stands for a size that matches no printer form.
    EXPECT_EQ(Editor->cmbPaper->Items()->Strings(Editor->cmbPaper->Items()->Count() - 1), QStringLiteral("その他"));
    // The box shows millimetres while the paper keeps tenths, so 211 becomes 2110. No form is that
    // wide, and the selection moves to the last entry.
    Editor->esPaperWidth->SetText(QStringLiteral("211"));
    EXPECT_EQ(Editor->GetPaper()->GetWidth(), 2110);
    EXPECT_EQ(Editor->cmbPaper->Text(), QStringLiteral("その他"));
    Editor->esPaperWidth->SetText(QStringLiteral("9")); // out of range: ignored
    EXPECT_EQ(Editor->GetPaper()->GetWidth(), 2110);
    Editor->cmbPaper->SetItemIndex(Editor->cmbPaper->Items()->IndexOf(QStringLiteral("B5 (JIS)")));
    // Setting the index from code does not count as a user's choice, so the handler is called by
    // hand.
    Editor->cmbPaper->OnChange(Editor->cmbPaper);
    EXPECT_EQ(Editor->GetPaper()->GetWidth(), 1820);
    EXPECT_EQ(Editor->GetPaper()->GetHeight(), 2570);
    // Value() is in tenths like the paper, unlike the text of the box: 257 mm reads as 2570.
    EXPECT_EQ(Editor->esPaperHeight->Value(), 2570);
}

TEST_F(PaperEditorStepTest, EachCheckRefusesWithItsMessage)
{
    // Each row breaks a single rule and fills the other fields, so only the check in question can
    // answer.
    const struct {
        const char* name;
        const char* maker;
        const char* group;
        const char* message;
    } cases[] = {
        {"", "M", "G", "用紙名を入力してください"},
        {"新しい用紙", "", "G", "メーカー名を入力してください"},
        {"新しい用紙", "M", "", "用紙の用途を入力してください"},
        {"Label A", "M", "G", "この用紙名は、すでに登録されています"},
        // The records are found by name without regard to case: a twin in another case is refused.
        {"LABEL a", "M", "G", "この用紙名は、すでに登録されています"},
    };
    for (const auto& c : cases) {
        Open(QStringLiteral("ユーザー用紙1"), true);
        Editor->edtPaperName->SetText(QString::fromUtf8(c.name));
        Editor->cmbMaker->SetText(QString::fromUtf8(c.maker));
        Editor->cmbPaperGroup->SetText(QString::fromUtf8(c.group));
        // Queued before Finish, since the message comes up during the click. If it did not appear,
        // TearDown would report the unused answer.
        ExpectMessage(QString::fromUtf8(c.message), vcl::mrOk);
        EXPECT_EQ(Finish(), vcl::mrCancel) << c.message;
    }
}

TEST_F(PaperEditorStepTest, EditingKeepsTheNameAndNormalModeMakesAUserPaper)
{
    Open(QStringLiteral("Label A"), false);
    EXPECT_TRUE(Editor->edtPaperName->ReadOnly());
    EXPECT_EQ(Editor->lblOrgPaperGuid->Caption(), QStringLiteral("編集する用紙"));
    // Asks whether the box would show once the editor does; plain isVisible() would be false for
    // any control of an unshown window.
    EXPECT_FALSE(Editor->cbReadOnly->isVisibleTo(Editor.get()));
    Editor->cmbPaperGroup->SetText(QStringLiteral("新しい用途"));
    // Editing a paper under its own name passes, though the same name is refused for a new paper.
    ASSERT_EQ(Finish(), vcl::mrOk);
    EXPECT_EQ(Editor->GetPaper()->PaperName(), QStringLiteral("Label A"));
    EXPECT_EQ(Editor->GetPaper()->GroupName(), QStringLiteral("新しい用途"));
    // The stored paper is read-only, but the one handed out in normal mode is not.
    EXPECT_FALSE(Editor->GetPaper()->ReadOnly());
    EXPECT_EQ(Editor->GetExtraInfo().PaperName(), QStringLiteral("Label A"));
    EXPECT_EQ(Editor->GetExtraInfo().Company(), QStringLiteral("メーカーA"));
}

TEST_F(PaperEditorStepTest, ThePurposeIsStoredFromTheAdvancedBoxAndKeptInNormalMode)
{
    TExPaperInfo info(nullptr);
    info.SetPaperName(QStringLiteral("Label A"));
    info.SetCompany(QStringLiteral("メーカーA"));
    info.SetPurpose(QStringLiteral("CDラベル"));
    // Stored before Open, because the editor takes the purpose from the record when it is
    // initialised.
    Db.Papers().StoreExtraPaperInfo(QStringLiteral("ExtraInfos"), info);

    Open(QStringLiteral("Label A"), false);
    ASSERT_EQ(Finish(), vcl::mrOk);
    // Normal mode has to hand the purpose back unchanged.
    EXPECT_EQ(Editor->GetExtraInfo().Purpose(), QStringLiteral("CDラベル"));

    // Set before Open, so that the new editor comes up in advanced mode.
    AdvancedPaperMode = true;
    Open(QStringLiteral("Label A"), false);
    EXPECT_TRUE(Editor->AdvancedMode());
    EXPECT_TRUE(Editor->cbReadOnly->Checked());
    EXPECT_EQ(Editor->cmbPurpose->Text(), QStringLiteral("CDラベル"));
    Editor->cmbPurpose->SetText(QStringLiteral("ケース"));
    ASSERT_EQ(Finish(), vcl::mrOk);
    EXPECT_EQ(Editor->GetExtraInfo().Purpose(), QStringLiteral("ケース"));
    // Advanced mode leaves the read-only mark as its box shows it, where normal mode drops it.
    EXPECT_TRUE(Editor->GetPaper()->ReadOnly());
}

} // namespace
