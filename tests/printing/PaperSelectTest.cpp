/*
 * Drives the paper selection dialog against a database of six papers that the fixture fills before
 * each test. A test opens the dialog, hands it a document's paper or works its controls, then
 * reads the outcome from the list rows, the genre index, the selected paper and the database's
 * count. Message boxes go through the frame to a queue of expected texts and answers, so a test
 * queues them before the click that raises them. Control handlers that a plain setter might not
 * fire are called by hand.
 */
#include "printing/FPaperSelect.h"

#include "printing/PaperDatabaseFixture.h"
#include "printing/PaperDialogFrame.h"
#include "printing/UPapersUI.h"

#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"

#include "platform/registry/Registry.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/TabControl.h"

#include "support/ApplicationFixture.h"

#include <deque>

namespace {

// Written without a leading backslash, as the frame takes it. TearDown adds one for DeleteKey,
// which in VCL style makes the path start at the root key.
const QString RegistryKey = QStringLiteral("Software\\PaperSelectTest");

// The dialog works on pointers into Db and reports through Frame, so both must outlive it.
// TearDown and the order of the members see to that.
class PaperSelectTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Frame = PaperDialogFrame(RegistryKey);
        // Takes the answers strictly in the order queued. An unexpected message fails the test and
        // answers mrCancel, so the dialog goes on without carrying out what it asked about.
        Frame->OnMessageBox = [this](const QString& message, const TBitBtnKinds&, int, int) {
            if (Answers.empty()) {
                ADD_FAILURE() << "unexpected message: " << message.toStdString();
                return vcl::mrCancel;
            }
            // Copies the pair. A reference would dangle after pop_front, while the expected text
            // and the result are still needed below.
            const auto [expected, result] = Answers.front();
            Answers.pop_front();
            EXPECT_EQ(message, expected);
            return result;
        };
        // Genres: GA the labels (1), GC the cases (2), GZ a genre name that is none, GH genre 0.
        Db.SetGlobalInfo(QStringLiteral("GenreInfo"), {QStringLiteral("GA=CD-R・DVDラベル"),
                                                       QStringLiteral("GC=CD・DVDケース"), QStringLiteral("GZ=ない分類"),
                                                       QStringLiteral("GH=★最近使った用紙★")});
        // With the next entry this forms a chain of two steps: 旧ラベル becomes 中ラベル here, and 中ラベル
        // becomes 新ラベル A there. A lookup that stops after one step finds no paper, as none is
        // called 中ラベル.
        Db.SetGlobalInfo(QStringLiteral("V1ToV2PaperInfo"), {QStringLiteral("旧ラベル=中ラベル")});
        Db.SetGlobalInfo(QStringLiteral("V2ToV3PaperInfo"), {QStringLiteral("中ラベル=新ラベル A")});
        // Converts the group of the unknown user paper, whose document names 旧用途, to GA.
        Db.SetGlobalInfo(QStringLiteral("V2ToV3GroupInfo"), {QStringLiteral("旧用途=GA")});
        Db.SetGlobalInfo(QStringLiteral("SearchExtKeyInfo"),
                         {QStringLiteral("ディスク"), QStringLiteral("ＣＤ"), QStringLiteral("ケース"), QStringLiteral("X")});
        // After name, group and maker come the read-only flag and the face counts across and down.
        // Papers that leave the flag out are read-only too, which the twin test relies on for 迷子.
        Db.Add({QStringLiteral("新ラベル A"), QStringLiteral("GA"), QStringLiteral("メーカーA"), true, 2, 1});
        Db.Add({QStringLiteral("CDラベル 10面"), QStringLiteral("GA"), QStringLiteral("メーカーB"), true, 10, 1});
        Db.Add({QStringLiteral("ケース用"), QStringLiteral("GC"), QStringLiteral("メーカーA")});
        // GZ has a genre line, but the name on it is no genre, so this paper has no row in any
        // genre.
        Db.Add({QStringLiteral("迷子"), QStringLiteral("GZ"), QString()});
        Db.Add({QStringLiteral("履歴の分類"), QStringLiteral("GH"), QString()});
        Db.Add({QStringLiteral("分類なし"), QStringLiteral("G?"), QString()});
    }
    // The dialog goes before the frame that handles its messages, and the registry key is deleted
    // after both, so that anything they write while closing goes with it. An answer still queued
    // here means an expected message never came up, which fails the test.
    void TearDown() override
    {
        Dialog.reset();
        EXPECT_TRUE(Answers.empty()) << "messages expected but not shown: " << Answers.size();
        Frame.reset();
        vcl::TRegistry().DeleteKey(QStringLiteral("\\") + RegistryKey);
        ApplicationFixture::TearDown();
    }
    // The assignment builds the new dialog before it destroys the old one, so in a loop the two
    // overlap for a moment, and the reference from the previous call is dead afterwards. The
    // database is shared by both, so papers stored by one are seen by the next.
    TfrmPaperSelect& Open()
    {
        Dialog = std::make_unique<TfrmPaperSelect>(nullptr, &Db.Papers());
        return *Dialog;
    }
    // A paper as a document holds it.
    static std::unique_ptr<TMatrixPaperInfo> DocumentPaper(const QString& name, const QString& group, bool readOnly)
    {
        // Sizes are in tenths of a millimetre, so this is 128 x 182 mm with a single face. No
        // maker is set, which the list later shows as 未設定. The tests pass the result as a
        // temporary, so what they check afterwards is the dialog and the database.
        auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
        paper->SetPaperName(name);
        paper->SetGroupName(group);
        paper->SetReadOnly(readOnly);
        paper->SetWidth(1280);
        paper->SetHeight(1820);
        paper->SetFaceCountX(1);
        paper->SetFaceCountY(1);
        return paper;
    }
    // Captions in the order shown, so comparing them checks filtering and sorting at once.
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < Dialog->ListView1->Items()->Count(); ++i)
            rows << Dialog->ListView1->Items()->Item(i)->Caption();
        return rows;
    }
    // No selection gives an empty string, which lets a case table write "" for a paper that must
    // not be selected.
    QString SelectedName() const
    {
        const TPaperInfo* paper = Dialog->GetSelectedPaper();
        return paper ? paper->PaperName() : QString();
    }

    // Declared first and therefore destroyed last, since the dialog is given a pointer to its
    // papers.
    TPaperDatabaseFixture Db;
    std::unique_ptr<TAppFrame> Frame;
    std::unique_ptr<TfrmPaperSelect> Dialog;
    // Expected text and the button to answer with, used from the front.
    std::deque<std::pair<QString, vcl::TModalResult>> Answers;
};

} // namespace

// Read-only document papers must be found by name, by renaming or by dropping the first word, and
// take the genre of the paper found. 旧 ケース用 loses 旧 and matches ケース用, so genre 2 opens although
// the document names no group.
TEST_F(PaperSelectTest, DocumentPapersResolveAgainstTheDatabase)
{
    struct TCase {
        const char* What;
        const char* Name;
        const char* Group;
        bool ReadOnly;
        const char* Selected;
        int Genre;
    };
    for (const TCase& c : {
             TCase{"same name", "ケース用", "古い用途", true, "ケース用", 2},
             TCase{"renamed twice", "旧ラベル", "", true, "新ラベル A", 1},
             TCase{"first word dropped", "旧 ケース用", "", true, "ケース用", 2},
             TCase{"group in no genre goes to others", "分類なし", "G?", true, "分類なし", 10},
             TCase{"group of genre 0 goes to others, where it is not listed", "履歴の分類", "GH", true, "", 10},
         }) {
        // A new dialog for each case, so a selection left by the case before can't satisfy the
        // check.
        TfrmPaperSelect& dialog = Open();
        dialog.SelectPaper(*DocumentPaper(QString::fromUtf8(c.Name), QString::fromUtf8(c.Group), c.ReadOnly));
        EXPECT_EQ(SelectedName(), QString::fromUtf8(c.Selected)) << c.What;
        EXPECT_EQ(dialog.lstGenre->ItemIndex(), c.Genre) << c.What;
        EXPECT_TRUE(dialog.btnDelete->isVisibleTo(&dialog)) << c.What;
        // The first character is 0 just for the empty name, so OK is expected to be enabled
        // exactly when a paper is selected.
        EXPECT_EQ(dialog.btnOK->isEnabled(), *c.Selected != 0) << c.What;
    }
    EXPECT_EQ(Db.Papers().GetCount(), 6) << "nothing was stored";
}

// A paper that is not read-only and has no match by name joins the database as the seventh. Its
// group is converted to GA, yet the dialog opens genre 11 rather than GA's genre 1, because a
// user's paper is listed by its flag and not by its group.
TEST_F(PaperSelectTest, AnUnknownUserPaperIsStoredAndShownAmongTheUsersPapers)
{
    TfrmPaperSelect& dialog = Open();
    dialog.SelectPaper(*DocumentPaper(QStringLiteral("わたしの用紙"), QStringLiteral("旧用途"), false));
    ASSERT_EQ(Db.Papers().GetCount(), 7);
    const int stored = Db.Papers().IndexOfPaper(QStringLiteral("わたしの用紙"));
    // Stops the test on -1, which would otherwise go to GetPaper as an index.
    ASSERT_GE(stored, 0);
    EXPECT_EQ(Db.Papers().GetPaper(stored)->GroupName(), QStringLiteral("GA")) << "the group converted";
    EXPECT_EQ(dialog.lstGenre->ItemIndex(), 11);
    EXPECT_EQ(SelectedName(), QStringLiteral("わたしの用紙"));
    EXPECT_EQ(dialog.ListView1->Selected()->SubItems()->Strings(3), QStringLiteral("未設定"));
}

// The name alone decides that the paper is known: a differing flag or group in the document
// neither adds a second entry nor overwrites the first.
TEST_F(PaperSelectTest, ATwinOfADatabasePaperDoesNotReplaceIt)
{
    struct TCase {
        const char* Name;
        int Genre;
        const char* Selected;
    };
    // The document's copy is the user's while the database's is read-only: the database's
    // genre shows it (labels), or no row when its genre is none.
    for (const TCase& c : {TCase{"新ラベル A", 1, "新ラベル A"}, TCase{"迷子", 11, ""}}) {
        TfrmPaperSelect& dialog = Open();
        dialog.SelectPaper(*DocumentPaper(QString::fromUtf8(c.Name), QStringLiteral("GA"), false));
        EXPECT_EQ(Db.Papers().GetCount(), 6) << c.Name;
        // The document's copy has the flag false, so a true flag here shows that the database's
        // own paper was kept.
        const TPaperInfo* kept = Db.Papers().GetPaper(Db.Papers().IndexOfPaper(QString::fromUtf8(c.Name)));
        EXPECT_TRUE(kept->ReadOnly()) << c.Name;
        EXPECT_EQ(dialog.lstGenre->ItemIndex(), c.Genre) << c.Name;
        EXPECT_EQ(SelectedName(), QString::fromUtf8(c.Selected)) << c.Name;
    }
}

// A recently used paper opens in genre 0 even though its group GC belongs to genre 2. The entry is
// written by a separate manager before the dialog opens, and the registry key is what the two have
// in common.
TEST_F(PaperSelectTest, RecentlyUsedPapersOpenInTheHistoryGenre)
{
    THistoryManager history(nullptr);
    history.SetRegistryKey(QStringLiteral("$(UsedPaperHistory)"));
    history.Add(QStringLiteral("ケース用"));
    TfrmPaperSelect& dialog = Open();
    dialog.SelectPaper(*DocumentPaper(QStringLiteral("ケース用"), QStringLiteral("GC"), true));
    EXPECT_EQ(dialog.lstGenre->ItemIndex(), 0);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("ケース用")});

    // An empty search of the whole database lists the recently used papers.
    dialog.tpSearch->SetTabIndex(1);
    // The search box was left empty. The rows no longer belong to a genre then, which is why the
    // genre list loses its selection.
    dialog.frameSearchPaper1->btnSearch->click();
    EXPECT_EQ(dialog.lstGenre->ItemIndex(), -1);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("ケース用")});
}

// Covers the two ways to find a paper: the search over the whole database, started by the button,
// and the text that narrows the rows already listed.
TEST_F(PaperSelectTest, SearchKeysAndNarrowing)
{
    TfrmPaperSelect& dialog = Open();
    dialog.tpSearch->SetTabIndex(1);
    struct TCase {
        const char* Text;
        QStringList Rows;
    };
    // Half-width and hiragana match full-width katakana; a key at an even line searches its
    // next line; one at an odd line is no key.
    for (const TCase& c : {TCase{"cd", {"CDラベル 10面"}}, TCase{"けーす", {"ケース用"}},
                           TCase{"ディスク", {"CDラベル 10面"}}, TCase{"CD", {"CDラベル 10面"}},
                           TCase{"X", {}}}) {
        dialog.frameSearchPaper1->cmbSearch->SetText(QString::fromUtf8(c.Text));
        dialog.frameSearchPaper1->btnSearch->click();
        EXPECT_EQ(Rows(), c.Rows) << c.Text;
    }
    // The newest search comes first, and it is kept although it found nothing.
    EXPECT_EQ(dialog.frameSearchPaper1->hmFindPaperHistory->GetItems().first(), QStringLiteral("X"));

    // Setting the index only moves the selection, so the handler is called by hand to fill the
    // rows, as a click would.
    dialog.lstGenre->SetItemIndex(1);
    dialog.lstGenre->OnClick(dialog.lstGenre);
    EXPECT_EQ(Rows(), (QStringList{"新ラベル A", "CDラベル 10面"}));
    // Narrowing follows the text without a button. The full-width digits match the half-width 10
    // in the name, and clearing the text brings back both rows.
    dialog.edSearchList->SetText(QStringLiteral("１０"));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("CDラベル 10面")});
    dialog.edSearchList->SetText(QString());
    EXPECT_EQ(Rows(), (QStringList{"新ラベル A", "CDラベル 10面"}));
}

// Genre 1 holds two papers of different makers and face counts, so each filter and sort step
// changes the rows visibly.
TEST_F(PaperSelectTest, FiltersAndColumnSorts)
{
    TfrmPaperSelect& dialog = Open();
    dialog.lstGenre->SetItemIndex(1);
    dialog.lstGenre->OnClick(dialog.lstGenre);
    EXPECT_EQ(LinesOf(*dialog.lstMaker->Items()), (QStringList{"すべてのメーカー", "メーカーA", "メーカーB"}));
    // Row 0 stands for every maker, so index 2 is メーカーB, and going back to 0 lifts the filter.
    dialog.lstMaker->SetItemIndex(2);
    dialog.lstMaker->OnChange(dialog.lstMaker);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("CDラベル 10面")});
    dialog.lstMaker->SetItemIndex(0);
    dialog.lstMaker->OnChange(dialog.lstMaker);

    // The face counts sort as texts; the same column again sorts descending, then ascending.
    for (const QStringList& expected : {QStringList{"CDラベル 10面", "新ラベル A"}, QStringList{"新ラベル A", "CDラベル 10面"},
                                        QStringList{"CDラベル 10面", "新ラベル A"}}) {
        // As texts, "10x1" comes before "2x1" because '1' is less than '2', so the paper with ten
        // faces leads the ascending order.
        dialog.ListView1->OnColumnClick(dialog.ListView1, dialog.ListView1->Columns(1));
        EXPECT_EQ(Rows(), expected);
    }
    // The caption fills column 0, so column 1 is subitem 0.
    EXPECT_EQ(dialog.ListView1->Items()->Item(0)->SubItems()->Strings(0), QStringLiteral("10x1"));
}

// One dialog takes three papers in turn. The two user papers are stored, which makes eight, and
// the second is selected in the last row when it is deleted.
TEST_F(PaperSelectTest, DeletingTheLastRowSelectsTheNewLastRow)
{
    TfrmPaperSelect& dialog = Open();
    dialog.SelectPaper(*DocumentPaper(QStringLiteral("CDラベル 10面"), QStringLiteral("GA"), true));
    EXPECT_FALSE(dialog.btnDelete->isEnabled()) << "a read-only paper outside the advanced mode";

    dialog.SelectPaper(*DocumentPaper(QStringLiteral("わたしの用紙"), QString(), false));
    dialog.SelectPaper(*DocumentPaper(QStringLiteral("わたしの用紙2"), QString(), false));
    EXPECT_EQ(Rows(), (QStringList{"わたしの用紙", "わたしの用紙2"}));
    ASSERT_TRUE(dialog.btnDelete->isEnabled());
    // Queued before the click, since the question is answered while click() is still running. The
    // same question is queued again below, because the first answer was used up by cancelling.
    Answers.emplace_back(QStringLiteral("「わたしの用紙2」を削除します。よろしいですか？"), vcl::mrCancel);
    dialog.btnDelete->click();
    EXPECT_EQ(Db.Papers().GetCount(), 8) << "cancelled";
    Answers.emplace_back(QStringLiteral("「わたしの用紙2」を削除します。よろしいですか？"), vcl::mrOk);
    dialog.btnDelete->click();
    EXPECT_EQ(Db.Papers().IndexOfPaper(QStringLiteral("わたしの用紙2")), -1);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("わたしの用紙")});
    EXPECT_EQ(SelectedName(), QStringLiteral("わたしの用紙"));
}

// The preview turns the database's own paper, so Cancel has to turn it back, while OK keeps the
// orientation, stores the default and adds the paper to the history.
TEST_F(PaperSelectTest, OnlyOkKeepsThePreviewsOrientation)
{
    // Cancel must come first. OK leaves the paper turned and DefaultPaperName stored, and both
    // outlive the dialog, so a later Cancel would not find the empty name it expects.
    for (const vcl::TModalResult result : {vcl::mrCancel, vcl::mrOk}) {
        TfrmPaperSelect& dialog = Open();
        dialog.SelectPaper(*DocumentPaper(QStringLiteral("ケース用"), QStringLiteral("GC"), true));
        dialog.rgHoriz->SetChecked(true);
        dialog.rgHoriz->OnClick(dialog.rgHoriz);
        // Points at the paper in the database, so it can still be read after the dialog has
        // closed.
        TPaperInfo* paper = dialog.GetSelectedPaper();
        ASSERT_TRUE(paper->Landscape());
        dialog.chkDefault->SetChecked(true);
        // Set up before ShowModal, which does not return until one of the buttons ends it.
        WhenModal([&dialog, result](QWidget*) {
            if (result == vcl::mrOk)
                dialog.btnOK->click();
            else
                dialog.btnCancel->click();
        });
        EXPECT_EQ(dialog.ShowModal(), result);
        EXPECT_EQ(paper->Landscape(), result == vcl::mrOk);
        EXPECT_EQ(dialog.UseDefaultDesign, result == vcl::mrOk);
        EXPECT_EQ(ReadSettingString(QStringLiteral("DefaultPaperName"), QString()),
                  result == vcl::mrOk ? QStringLiteral("ケース用") : QString());
    }
    // Left by the OK pass. The history holds a single entry, so the cancelled pass added none.
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("DefaultLandScape"), false));
    THistoryManager history(nullptr);
    history.SetRegistryKey(QStringLiteral("$(UsedPaperHistory)"));
    EXPECT_EQ(history.GetItems(), QStringList{QStringLiteral("ケース用")});
}
