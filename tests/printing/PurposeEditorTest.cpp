// The purpose editor and the purpose check: shape masks, new IDs, deleting and moving,
// an empty list, the check's findings, its abort, and edits the check does not see.
#include "printing/FCheckPurpose.h"
#include "printing/FEditPurpose.h"

#include "document/papers/PaperPackageFixture.h"

#include "support/ApplicationFixture.h"

#include "platform/core/NativePath.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ProgressBar.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Builds a list with a predictable display name for each ID: "B" becomes "B名". Tests pass the
// result as a temporary that dies with the statement, so the editor has to work on a copy of its
// own.
std::unique_ptr<TPurposeList> PurposesOf(const QStringList& ids)
{
    auto list = std::make_unique<TPurposeList>();
    for (const QString& id : ids) {
        auto* purpose = static_cast<TPurposeInfo*>(list->Add());
        purpose->SetID(id);
        purpose->SetDisplayName(id + QStringLiteral("名"));
    }
    return list;
}

QStringList IDs(const TPurposeList& list)
{
    QStringList ids;
    for (int i = 0; i < list.Count(); ++i)
        ids << list.GetItem(i)->ID();
    return ids;
}

// Holds one editor per test. IDs() reads the edited list and Items() the texts on screen;
// comparing both shows that the two stay in step.
class PurposeEditorTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        RegisterPaperClasses();
        Editor = std::make_unique<TfrmEditPurpose>(nullptr);
        // make_unique runs the constructor alone, so this second step of building the form is
        // called by hand.
        Editor->AfterConstruction();
    }
    void TearDown() override
    {
        // The form goes before the base fixture is taken down.
        Editor.reset();
        ApplicationFixture::TearDown();
    }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < Editor->lbPurpose->Count(); ++i)
            items << Editor->lbPurpose->Items()->Strings(i);
        return items;
    }
    QList<bool> Checks() const
    {
        QList<bool> checks;
        for (int i = 0; i < Editor->clbShape->Count(); ++i)
            checks << Editor->clbShape->Checked(i);
        return checks;
    }

    std::unique_ptr<TfrmEditPurpose> Editor;
};

TEST_F(PurposeEditorTest, AllSixShapesAreStoredAsZeroAndZeroShowsAllSix)
{
    bool all[6] = {true, true, true, true, true, true};
    EXPECT_TRUE(ShapeMaskOf(all).Empty());
    // The position in the array is the bit number: entries 1 and 3 give 0b1010.
    bool some[6] = {false, true, false, true, false, false};
    EXPECT_EQ(ShapeMaskOf(some).Bits(), 0b1010u);

    const auto list = PurposesOf({QStringLiteral("A"), QStringLiteral("B")});
    // Bits 0 and 5 are the first and last shape. Purpose A keeps its empty mask, which must show
    // as six ticks.
    list->GetItem(1)->SetShapeMask(TFaceShapes::FromBits(0b100001));
    Editor->SetPurposes(*list);
    EXPECT_EQ(Editor->clbShape->Items()->CommaText(), TFaceInfo::GetShapeNames());
    EXPECT_EQ(Checks(), (QList<bool>{true, true, true, true, true, true}));
    EXPECT_EQ(Editor->edtID->Text(), QStringLiteral("A"));
    Editor->lbPurpose->SetItemIndex(1);
    // The handler is called by hand after the index is set; it loads the fields of the newly
    // selected purpose.
    Editor->lbPurpose->OnClick(Editor->lbPurpose);
    EXPECT_EQ(Checks(), (QList<bool>{true, false, false, false, false, true}));

    // Adds bit 2 to 0b100001, which gives 0b100101.
    Editor->clbShape->SetChecked(2, true);
    Editor->clbShape->OnClickCheck(Editor->clbShape);
    EXPECT_EQ(Editor->Purposes().GetItem(1)->ShapeMask().Bits(), 0b100101u);
    for (int n = 0; n < 6; ++n)
        Editor->clbShape->SetChecked(n, true);
    // One call after all six ticks are set: the full set is folded to the empty mask, not stored
    // as 0b111111.
    Editor->clbShape->OnClickCheck(Editor->clbShape);
    EXPECT_TRUE(Editor->Purposes().GetItem(1)->ShapeMask().Empty());
}

TEST_F(PurposeEditorTest, EditsApplyToTheSelectedPurposeAndItsItem)
{
    Editor->SetPurposes(*PurposesOf({QStringLiteral("A"), QStringLiteral("B")}));
    // Setting the text is enough: the edit reaches the selected purpose at once, without a button
    // or a call to a handler.
    Editor->edtID->SetText(QStringLiteral("A2"));
    Editor->edtDisplayName->SetText(QStringLiteral("新しい名"));
    EXPECT_EQ(Editor->Purposes().GetItem(0)->ID(), QStringLiteral("A2"));
    EXPECT_EQ(Editor->Purposes().GetItem(0)->DisplayName(), QStringLiteral("新しい名"));
    EXPECT_EQ(Items(), (QStringList{QStringLiteral("新しい名"), QStringLiteral("B名")}));
    // Renaming the entry in the list box must not lose the selection, or the next edit would have
    // no purpose to go to.
    EXPECT_EQ(Editor->lbPurpose->ItemIndex(), 0);
}

TEST_F(PurposeEditorTest, AddTakesTheFirstFreeNewIDAndDeleteAndMoveKeepTheSelectionInRange)
{
    // Both spellings count as taken because IDs are compared without regard to case. 1 and 2 are
    // therefore used and the new purpose gets 3, in its ID and in its display name.
    Editor->SetPurposes(*PurposesOf({QStringLiteral("newid1"), QStringLiteral("NewID2"), QStringLiteral("X")}));
    Editor->btnAdd->Click();
    EXPECT_EQ(IDs(Editor->Purposes()).last(), QStringLiteral("NewID3"));
    EXPECT_EQ(Items().last(), QStringLiteral("新規用途3"));
    EXPECT_EQ(Editor->lbPurpose->ItemIndex(), 3);
    EXPECT_EQ(Editor->edtID->Text(), QStringLiteral("NewID3"));

    // The new purpose moves from index 3 to 2 and the selection moves with it, so a second press
    // would move the same purpose again.
    Editor->btnUp->Click();
    EXPECT_EQ(IDs(Editor->Purposes()), (QStringList{"newid1", "NewID2", "NewID3", "X"}));
    EXPECT_EQ(Editor->lbPurpose->ItemIndex(), 2);
    // The buttons act on the list box's current index, so no click handler is needed here.
    Editor->lbPurpose->SetItemIndex(0);
    Editor->btnUp->Click(); // nothing at the top
    EXPECT_EQ(IDs(Editor->Purposes()), (QStringList{"newid1", "NewID2", "NewID3", "X"}));
    Editor->btnDown->Click();
    EXPECT_EQ(IDs(Editor->Purposes()), (QStringList{"NewID2", "newid1", "NewID3", "X"}));
    // The texts on screen must be swapped along with the purposes.
    EXPECT_EQ(Items(), (QStringList{"NewID2名", "newid1名", "新規用途3", "X名"}));

    Editor->lbPurpose->SetItemIndex(3);
    Editor->btnDown->Click(); // nothing at the bottom
    // Deletes X, the last entry, at index 3. The selection steps back to 2, the new last entry.
    Editor->btnDelete->Click();
    EXPECT_EQ(IDs(Editor->Purposes()), (QStringList{"NewID2", "newid1", "NewID3"}));
    EXPECT_EQ(Editor->lbPurpose->ItemIndex(), 2);
    Editor->lbPurpose->SetItemIndex(0);
    // Deleting the first entry leaves the index at 0, which now means the next purpose, and the
    // fields must show that one.
    Editor->btnDelete->Click();
    EXPECT_EQ(Editor->lbPurpose->ItemIndex(), 0);
    EXPECT_EQ(Editor->edtID->Text(), QStringLiteral("newid1"));
}

TEST_F(PurposeEditorTest, AnEmptyListDisablesTheFieldsUntilAPurposeIsAdded)
{
    Editor->SetPurposes(TPurposeList());
    EXPECT_FALSE(Editor->edtID->isEnabled());
    EXPECT_FALSE(Editor->edtDisplayName->isEnabled());
    EXPECT_FALSE(Editor->clbShape->isEnabled());
    EXPECT_FALSE(Editor->btnDelete->isEnabled());
    // With nothing selected there is no purpose to receive the text. This and the press on Delete
    // must leave the list empty, as the single ID after Add confirms.
    Editor->edtID->SetText(QStringLiteral("ignored"));
    Editor->btnDelete->Click();
    Editor->btnAdd->Click();
    EXPECT_EQ(IDs(Editor->Purposes()), QStringList{QStringLiteral("NewID1")});
    EXPECT_TRUE(Editor->edtID->isEnabled());
}

// Sets up a paper database whose purpose list holds "CD" and "case", and three papers whose faces
// use known, empty and unknown purposes.
class PurposeCheckTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        RegisterPaperClasses();
        // A fatal failure in SetUp keeps the test body from running without a database.
        ASSERT_TRUE(Scratch.isValid());
        Papers = std::make_unique<TPapersV2>(vcl::FromNativePath(Scratch.filePath(QStringLiteral("p.ppr"))), false, false);
        // The stores are added before the first paper is stored.
        AddPaperStores(*Papers);
        Papers->SetPurposeList(*PurposesOf({QStringLiteral("CD"), QStringLiteral("case")}));
        // "cd" differs from the listed "CD" in case alone and must count as known.
        StoreMatrix(QStringLiteral("行列CD"), QStringLiteral("cd"));
        StoreMatrix(QStringLiteral("行列空"), QString());
        TFreePaperInfo free(nullptr);
        free.SetPaperName(QStringLiteral("自由"));
        free.SetWidth(2100);
        free.SetHeight(2970);
        // Of the three faces only "謎" is missing from the list; "CASE" matches "case".
        for (const char* purpose : {"CD", "謎", "CASE"}) {
            TFaceItem* face = free.Faces()->Add();
            face->SetWidth(100);
            face->SetHeight(100);
            face->SetFacePurpose(QString::fromUtf8(purpose));
        }
        Papers->StorePaper(free);
    }
    void StoreMatrix(const QString& name, const QString& purpose)
    {
        TMatrixPaperInfo paper(nullptr);
        paper.SetPaperName(name);
        paper.SetWidth(2100);
        paper.SetHeight(2970);
        paper.SetFaceWidth(100);
        paper.SetFaceHeight(100);
        paper.SetFacePurpose(purpose);
        Papers->StorePaper(paper);
    }
    // Declared before Papers, so the folder is removed after the database in it has been
    // destroyed.
    QTemporaryDir Scratch;
    std::unique_ptr<TPapersV2> Papers;
};

TEST_F(PurposeCheckTest, ListsEveryFacePurposeTheListLacks)
{
    TfrmCheckPurpose check(nullptr);
    check.AfterConstruction();
    check.SetDatabase(Papers.get());
    check.btnCheck->Click();
    // Each finding is the paper's name and the purpose in brackets, in the order the papers were
    // stored. A face without a purpose is reported too, with empty brackets.
    EXPECT_EQ(check.Memo1->Lines()->Text(), QStringLiteral("行列空:[]\r\n自由:[謎]\r\n"));
    EXPECT_EQ(check.lblInfo->Caption(), QStringLiteral("情報"));
    // The check has ended when Click() returns, so the controls for a running check are switched
    // off again.
    EXPECT_FALSE(check.btnAbort->isEnabled());
    EXPECT_FALSE(check.ProgressBar1->Visible());
}

TEST_F(PurposeCheckTest, AbortStopsTheCheckAtTheNextPaper)
{
    TfrmCheckPurpose check(nullptr);
    check.AfterConstruction();
    check.SetDatabase(Papers.get());
    // The timer cannot fire before the press on Check, which blocks until the check ends. It fires
    // when the check lets events through, and by then Abort must be enabled.
    QTimer::singleShot(0, &check, [&check] {
        EXPECT_TRUE(check.btnAbort->isEnabled());
        check.btnAbort->Click();
    });
    check.btnCheck->Click();
    EXPECT_EQ(check.Memo1->Lines()->Count(), 0); // only the first paper, which is in the list
}

TEST_F(PurposeCheckTest, TheEditorsCheckSeesTheStoredPurposesNotTheEdits)
{
    TfrmEditPurpose editor(nullptr);
    editor.AfterConstruction();
    editor.SetPurposes(*Papers->PurposeList());
    editor.SetDatabase(Papers.get());
    editor.btnAdd->Click();
    // Gives the new purpose the very name that one face lacks. If the check used the edited list,
    // "自由" would not be reported.
    editor.edtID->SetText(QStringLiteral("謎"));
    QString found;
    WhenModal([&found](QWidget* modal) {
        // The press on Check opens a modal form; the cast confirms that it is the purpose check
        // before its controls are used.
        auto* check = dynamic_cast<TfrmCheckPurpose*>(modal);
        ASSERT_NE(check, nullptr);
        check->btnCheck->Click();
        found = check->Memo1->Lines()->Text();
        // Ends the modal form, so that the editor's press below can return.
        check->btnClose->Click();
    });
    editor.btnCheck->Click();
    EXPECT_EQ(found, QStringLiteral("行列空:[]\r\n自由:[謎]\r\n"));
}

} // namespace
