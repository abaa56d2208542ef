#include "materials/UBackGroundList.h"

#include "materials/MaterialFolderFixture.h"

#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<vcl::TMemIniFile> Catalogue(const QStringList& lines)
{
    auto file = std::make_unique<vcl::TMemIniFile>();
    file->SetStrings(lines);
    return file;
}

const QStringList FullCatalogue = {
    "[CD,DVD]", "Caption=ディスク", "Genre=Data\\BackGrnd\\Unused", "SubGenre2=グラデーション,Data\\BackGrnd\\Grad",
    "SubGenre1=パターン,Data\\BackGrnd\\Pat,1", "SubGenreX=名前だけ", "SubGenre9=空,,abc", "SubGenre10=多い,x,1,2",
    "Other=無関係,y,1",
    "[*]", "Caption=その他", "Genre=Data\\BackGrnd\\Plain",
    "[CDCover]",
};

QString Describe(const TBackGroundGenre& genre)
{
    return QStringLiteral("%1|%2|%3").arg(genre.Name, genre.Folder).arg(genre.Tile);
}

using BackGroundListTest = MaterialFolderFixture;

} // namespace

TEST_F(BackGroundListTest, EntriesReadTheirSectionsSubGenresInKeyOrder)
{
    const TBackGroundList list(Catalogue(FullCatalogue));
    ASSERT_EQ(list.GetCount(), 3);
    const TBackGroundInfo* disc = list.GetInfo(0);
    EXPECT_EQ(disc->Caption, QStringLiteral("ディスク"));
    QStringList genres;
    for (int i = 0; i < disc->GetSubGenreCount(); ++i)
        genres << Describe(disc->GetSubGenre(i));
    EXPECT_EQ(genres, (QStringList{"グラデーション|Data\\BackGrnd\\Grad|0", "パターン|Data\\BackGrnd\\Pat|1", "空||0",
                                   "多い|x|0"}));
    EXPECT_THROW(disc->GetSubGenre(4), vcl::ERangeError);

    const TBackGroundInfo* empty = list.GetInfo(2);
    EXPECT_EQ(empty->Caption, QString());
    EXPECT_EQ(empty->Genre, QString());
    EXPECT_EQ(empty->GetSubGenreCount(), 0);
    EXPECT_EQ(list.GetInfo(3), nullptr);
    EXPECT_EQ(list.GetInfo(-1), nullptr);
}

TEST_F(BackGroundListTest, APurposeFindsItsSectionOrTheOneForEveryPurpose)
{
    const TBackGroundList full(Catalogue(FullCatalogue));
    const TBackGroundList withoutAny(Catalogue({"[CD]", "Caption=a", "[DVD,CDCover]", "Caption=b"}));
    const TBackGroundList empty(Catalogue({}));
    struct TCase {
        const TBackGroundList& List;
        const char* Purpose;
        int Expected;
    };
    for (const TCase& c : {TCase{full, "CD", 0}, TCase{full, "DVD", 0}, TCase{full, "CDCover", 2},
                           TCase{full, "FD", 1}, TCase{full, "cd", 1}, TCase{withoutAny, "CDCover", 1},
                           TCase{withoutAny, "FD", -1}, TCase{empty, "CD", -1}})
        EXPECT_EQ(c.List.IndexOfPurpose(QString::fromUtf8(c.Purpose)), c.Expected) << c.Purpose;
}

TEST_F(BackGroundListTest, AFileIsFoundInTheLocatedFolderOfItsEntryAndSubGenre)
{
    MakeFile(QStringLiteral("Data\\BackGrnd\\Grad\\g.jpg"));
    MakeFile(QStringLiteral("Data\\BackGrnd\\Pat\\t.jpg"));
    MakeFile(QStringLiteral("Data\\BackGrnd\\Plain\\p.jpg"));
    const TBackGroundList list(Catalogue(FullCatalogue));
    const QString root = ProgramFile(QString());
    struct TCase {
        QString File;
        int Entry;
        bool Found;
        int ExpectedEntry;
        int ExpectedSub;
    };
    const TCase cases[] = {
        {root + "Data\\BackGrnd\\Grad\\g.jpg", -1, true, 0, 0},
        {root + "Data\\BackGrnd\\Pat\\t.jpg", -1, true, 0, 1},
        {"E:\\Disc\\DATA\\BackGrnd\\Pat\\t.jpg", -1, true, 0, 1},
        {root + "Data\\BackGrnd\\Plain\\p.jpg", -1, true, 1, -1},
        {root + "Data\\BackGrnd\\Plain\\p.jpg", 1, true, 1, -1},
        {root + "Data\\BackGrnd\\Plain\\p.jpg", 0, false, 0, 7},
        {root + "Data\\BackGrnd\\Plain\\p.jpg", 3, false, 3, 7},
        {root + "Data\\BackGrnd\\Grad\\missing.jpg", -1, false, -1, 7},
        {root + "Elsewhere\\g.jpg", -1, false, -1, 7},
    };
    for (const TCase& c : cases) {
        int entry = c.Entry;
        int sub = 7;
        EXPECT_EQ(list.FindFile(c.File, entry, sub), c.Found) << c.File.toStdString() << " in " << c.Entry;
        EXPECT_EQ(entry, c.ExpectedEntry) << c.File.toStdString() << " in " << c.Entry;
        EXPECT_EQ(sub, c.ExpectedSub) << c.File.toStdString() << " in " << c.Entry;
    }
}

TEST_F(BackGroundListTest, TheCatalogueIsReadFromItsFileInCp932)
{
    MakeFile(QStringLiteral("BackGrnd.dat"), vcl::ToCp932(QStringLiteral("[CD]\r\nCaption=ソフト\r\n")));
    const TBackGroundList list(ProgramFile(QStringLiteral("BackGrnd.dat")));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetInfo(0)->Caption, QStringLiteral("ソフト"));
}
