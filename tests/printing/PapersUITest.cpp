/*
 * Checks what the paper lists derive from a database: the genre, maker and recent mark of a paper,
 * the papers of a genre, and the maker and group filters. The fixture fills five papers and the
 * master lists, then sets the default genres, the genre lines and the history, in that order. The
 * last test changes the database and rebuilds, which must renew both the entries and the cached
 * lists.
 */
#include "printing/UPapersUI.h"

#include "printing/PaperDatabaseFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Twelve genres: 0 the history, 10 the default, 11 the user's papers.
const QStringList GenreNames = {QStringLiteral("履歴"), QStringLiteral("ラベル"), QStringLiteral("ケース"),
                                QStringLiteral("g3"), QStringLiteral("g4"), QStringLiteral("g5"),
                                QStringLiteral("g6"), QStringLiteral("g7"), QStringLiteral("g8"),
                                QStringLiteral("g9"), QStringLiteral("その他"), QStringLiteral("ユーザー定義")};

// The papers differ in one respect each: P1 has no maker, P2 has a group without a genre line, U3
// is the user's, and P4 writes its group in lower case. MakerZ and MakerNew are missing from the
// master list, so they show where such makers are placed.
struct PapersUITest : ::testing::Test {
    PapersUITest()
    {
        db.Add({QStringLiteral("P0"), QStringLiteral("GA"), QStringLiteral("MakerZ")});
        db.Add({QStringLiteral("P1"), QStringLiteral("GX"), QString()});
        db.Add({QStringLiteral("P2"), QStringLiteral("GNone"), QStringLiteral("MakerA")});
        db.Add({QStringLiteral("U3"), QStringLiteral("GA"), QStringLiteral("MakerNew"), false});
        db.Add({QStringLiteral("P4"), QStringLiteral("ga"), QStringLiteral("MakerA")});
        db.SetMasterLists({QStringLiteral("MakerA"), QStringLiteral("MakerB")}, {QStringLiteral("GNone")});
        // The user's genre comes first, then the default one.
        ui.SetDefaultGenres(11, 10);
        ui.SetGenres(*StringListOf(GenreNames), *StringListOf({QStringLiteral("GA=ラベル"), QStringLiteral("GA=ケース"),
                                                   QStringLiteral("GX=どこにもない")}));
        // Given in an order other than that of the database and with a name that no paper has, to
        // show that neither carries over into genre 0.
        ui.SetHistory(*StringListOf({QStringLiteral("P4"), QStringLiteral("ない用紙"), QStringLiteral("P1"),
                               QStringLiteral("P0")}),
                      0);
    }
    // Paper indexes rather than entries, so a test can state a genre's content and order in one
    // line.
    std::vector<int> GenrePapers(int genre)
    {
        std::vector<int> papers;
        for (int i = 0; i < ui.GetGenrePaperCount(genre); ++i)
            papers.push_back(ui.GetGenrePaper(genre, i)->PaperIndex);
        return papers;
    }
    // The list starts with a stale row. It must be gone from the result, so GetMakerList has to
    // clear what it is given.
    QStringList Makers(int genre)
    {
        vcl::TStringList list;
        list.Add(QStringLiteral("古い行"));
        ui.GetMakerList(list, QStringLiteral("すべてのメーカー"), genre);
        return LinesOf(list);
    }

    // Must stay above ui, which is initialised with the address of its papers and is destroyed
    // before it.
    TPaperDatabaseFixture db;
    TPapersUI ui{&db.Papers()};
};

} // namespace

// U3 has the group GA like P0, but lands in genre 11, so the user's flag outweighs the group line.
TEST_F(PapersUITest, EntriesTakeGenreMakerAndHistoryFromTheDatabase)
{
    struct TCase {
        int Paper;
        int Genre;
        const char* Maker;
        bool Recent;
    };
    // A group's first line wins and names compare without case; a genre name that is no genre
    // gives -1; no line gives the default genre; the user's paper goes to the user genre.
    for (const TCase& c : {TCase{0, 1, "MakerZ", true}, TCase{1, -1, "未設定", true}, TCase{2, 10, "MakerA", false},
                           TCase{3, 11, "MakerNew", false}, TCase{4, 1, "MakerA", true}}) {
        const TPaperInfoUI* entry = ui.GetPaperInfo(c.Paper);
        // The checks below dereference the entry, so a missing one ends the test here.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Genre, c.Genre) << c.Paper;
        EXPECT_EQ(entry->Maker, QString::fromUtf8(c.Maker)) << c.Paper;
        EXPECT_EQ(entry->RecentlyUsed, c.Recent) << c.Paper;
    }
    EXPECT_TRUE(ui.HasGenres());
    EXPECT_EQ(GenrePapers(1), (std::vector<int>{0, 4}));
    EXPECT_EQ(GenrePapers(10), (std::vector<int>{2}));
    EXPECT_EQ(GenrePapers(11), (std::vector<int>{3}));
    EXPECT_EQ(GenrePapers(0), (std::vector<int>{0, 1, 4})) << "ascending by index, the unknown name skipped";
    for (int outside : {12, 100, -1})
        EXPECT_EQ(ui.GetGenrePaperCount(outside), 0) << outside;
    EXPECT_EQ(ui.GetGenrePaper(-1, 0), nullptr);
}

// Master names lead in their own order, MakerB among them although no paper uses it. The others
// follow in paper order: MakerZ from P0, 未設定 from P1, MakerNew from U3.
TEST_F(PapersUITest, FilterListsFollowTheMasterOrderAndTheGenre)
{
    vcl::TStringList all;
    ui.GetAllMakers(all, QStringLiteral("すべてのメーカー"));
    EXPECT_EQ(LinesOf(all), (QStringList{"すべてのメーカー", "MakerA", "MakerB", "MakerZ", "未設定", "MakerNew"}));
    // An empty heading adds no row. GNone would lead as the one group in the master list, but
    // being named as the last argument puts it at the end.
    ui.GetAllGroups(all, QString(), QStringLiteral("GNone"));
    EXPECT_EQ(LinesOf(all), (QStringList{"GA", "GX", "GNone"})) << "the moved item goes last";

    // Genre 1 holds papers 0 and 4. MakerA of paper 4 still comes first, as the master order
    // counts before the paper order.
    EXPECT_EQ(Makers(1), (QStringList{"すべてのメーカー", "MakerA", "MakerZ"}));
    EXPECT_EQ(Makers(0), (QStringList{"すべてのメーカー", "MakerA", "MakerZ", "未設定"})) << "the recently used";
    EXPECT_EQ(Makers(12), (QStringList{"すべてのメーカー"})) << "past the last genre: papers of that genre only";
    EXPECT_EQ(Makers(-1), (QStringList{"すべてのメーカー"})) << "a negative genre has no papers";
    vcl::TStringList groups;
    ui.GetGroupList(groups, QString(), 10);
    EXPECT_EQ(LinesOf(groups), (QStringList{"GNone"}));
}

TEST_F(PapersUITest, RebuildTakesChangesOfTheDatabase)
{
    vcl::TStringList before;
    // Fills the cached list before the database changes. Without this call the checks at the end
    // would pass even if Rebuild kept old caches.
    ui.GetAllMakers(before, QString());
    db.Add({QStringLiteral("P5"), QStringLiteral("GA"), QStringLiteral("MakerLate")});
    db.Papers().DeletePaper(db.Papers().IndexOfPaper(QStringLiteral("P0")));
    ui.Rebuild();

    // Five papers, one added and one deleted. Without P0 the others move down by one: P4 goes from
    // 4 to 3 and P5 ends at 4, hence {3, 4} in genre 1, while the history keeps P1 at 0 and P4 at
    // 3.
    ASSERT_EQ(ui.GetPaperCount(), 5);
    EXPECT_EQ(ui.GetPaperInfo(4)->PaperName, QStringLiteral("P5"));
    EXPECT_EQ(GenrePapers(1), (std::vector<int>{3, 4}));
    EXPECT_EQ(GenrePapers(0), (std::vector<int>{0, 3})) << "the history applies again";
    vcl::TStringList after;
    ui.GetAllMakers(after, QString());
    EXPECT_EQ(after.IndexOf(QStringLiteral("MakerZ")), -1) << "the caches were emptied";
    EXPECT_GE(after.IndexOf(QStringLiteral("MakerLate")), 0);
}
