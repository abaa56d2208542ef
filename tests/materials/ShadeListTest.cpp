/*
 * Checks how TShadeList turns an INI catalogue into genres with image entries, and how it traces a
 * file path back to its genre. Most cases build the catalogue in memory through Catalogue, and
 * those about entries read them back as joined strings through Entries; the last one loads it from
 * a file on disk. The lookup cases also depend on the fixture's program folder, because a genre's
 * folder has to exist there before a file in it can be found.
 */
#include "materials/UShadeList.h"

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

// Joins the three image names with bars so that an empty field stays visible:
// "FileX=a.bmp,,soft.bmp" reads back as "a.bmp||soft.bmp", and an entry with only a list image
// ends in two bars.
QStringList Entries(const TShadeInfo& genre)
{
    QStringList entries;
    for (int i = 0; i < genre.GetFileCount(); ++i) {
        const TShadeFile file = genre.GetFile(i);
        entries << QStringList{file.ListImage, file.FrameImage, file.SoftFrameImage}.join(QLatin1Char('|'));
    }
    return entries;
}

const QStringList TwoGenres = {
    "[図形]", "Folder=Data\\Shade\\Figure", "File1=heart.bmp,heartm.bmp,hearts.bmp",
    "[自然]", "Folder=Data\\Shade\\Nature", "File1=leaf.bmp,leafm.bmp",
};

using ShadeListTest = MaterialFolderFixture;

} // namespace

TEST_F(ShadeListTest, GenresAreTheSectionsInFileOrderWithTheirFolders)
{
    // A section counts as a genre even when it lacks a folder, as the second does, or has no keys
    // at all, as the third.
    const TShadeList list(Catalogue({"[自然]", "Folder=Data\\Shade\\Nature", "[図形]", "File1=a.bmp", "[空]"}));
    EXPECT_EQ(list.Genres(), (QStringList{"自然", "図形", "空"}));
    ASSERT_EQ(list.GetGenreCount(), 3);
    EXPECT_EQ(list.GetGenre(0)->Folder, QStringLiteral("Data\\Shade\\Nature"));
    EXPECT_EQ(list.GetGenre(1)->Folder, QString());
    EXPECT_EQ(list.GetGenre(2)->GetFileCount(), 0);
    EXPECT_EQ(list.GetGenre(3), nullptr);
    EXPECT_EQ(list.GetGenre(-1), nullptr);
    // Genre 1 holds File1 alone, at index 0, so 1 is the first index past the end. A bad file
    // index throws, while a bad genre index gives nullptr.
    EXPECT_THROW(list.GetGenre(1)->GetFile(1), vcl::ERangeError);
    EXPECT_THROW(list.GetGenre(1)->GetFile(-1), vcl::ERangeError);
}

TEST_F(ShadeListTest, EveryKeyBeginningWithFileIsAnEntryInKeyOrder)
{
    const TShadeList list(Catalogue({
        "[g]",
        "File10=ten.bmp",         // any suffix, in the order the keys stand
        "File2=list.bmp,frame.bmp",
        "File=bare.bmp",
        "FileX=a.bmp,,soft.bmp",  // empty middle field: no frame image
        "File3=a.bmp,b.bmp,c.bmp,d.bmp",
        "File4= l.bmp , f.bmp ",
        "file5=lower.bmp",        // the prefix is case-sensitive
        "XFile6=x.bmp",
        "Folder=Data\\Shade\\G",
        "File7=",                 // no field: no entry
        "File8=,frame.bmp",       // no listed image
        "File9=..\\..\\up.bmp",   // not a plain name of the folder
        "File11=a.bmp,sub/b.bmp",
        "File12=c:x.bmp",
    }));
    // Six of the fourteen keys become entries. File3 loses its fourth field and File4 the blanks
    // around its names. One unsuitable name rejects the whole entry: File11 goes because of its
    // second field, although its first is fine.
    EXPECT_EQ(Entries(*list.GetGenre(0)),
              (QStringList{"ten.bmp||", "list.bmp|frame.bmp|", "bare.bmp||", "a.bmp||soft.bmp", "a.bmp|b.bmp|c.bmp",
                           "l.bmp|f.bmp|"}));
}

TEST_F(ShadeListTest, AFileIsFoundInTheLocatedFolderOfItsGenre)
{
    // Neither file is a list image: hearts.bmp is a soft frame image and leafm.bmp a frame image,
    // so a match is not confined to the first field.
    MakeFile(QStringLiteral("Data\\Shade\\Figure\\hearts.bmp"));
    MakeFile(QStringLiteral("Data\\Shade\\Nature\\leafm.bmp"));
    const TShadeList list(Catalogue(TwoGenres));
    const QString root = ProgramFile(QString());
    struct TCase {
        QString File;
        int Genre;
        bool Found;
        int ExpectedGenre;
    };
    // The genre goes in and comes out: -1 searches all genres and is replaced by the one found,
    // another index limits the search to that genre. The root before "\data\" does not count, nor
    // does case, so the E: path leads to genre 1. Index 2 is past the last genre and simply finds
    // nothing.
    const TCase cases[] = {
        {root + "Data\\Shade\\Figure\\hearts.bmp", -1, true, 0},
        {root + "Data\\Shade\\Nature\\leafm.bmp", -1, true, 1},
        {"E:\\Disc\\DATA\\SHADE\\Nature\\leafm.bmp", -1, true, 1},
        {root + "Data\\Shade\\Nature\\leafm.bmp", 1, true, 1},
        {root + "Data\\Shade\\Nature\\leafm.bmp", 0, false, 0},
        {root + "Data\\Shade\\Nature\\leafm.bmp", 2, false, 2},
        {root + "Data\\Shade\\Nature\\missing.bmp", -1, false, -1},
        {"E:\\Disc\\Shade\\Nature\\leafm.bmp", -1, false, -1},  // no "\data\" in the stored path
        {root + "Data\\Other\\Nature\\leafm.bmp", -1, false, -1},
    };
    for (const TCase& c : cases) {
        int genre = c.Genre;
        // A failed search must leave the index as it was: asked with 0 it stays 0, asked with 2 it
        // stays 2.
        EXPECT_EQ(list.FindFile(c.File, genre), c.Found) << c.File.toStdString() << " in " << c.Genre;
        EXPECT_EQ(genre, c.ExpectedGenre) << c.File.toStdString() << " in " << c.Genre;
    }
}

TEST_F(ShadeListTest, AGenreWhoseFolderIsMissingHoldsNothing)
{
    // The catalogue names hearts.bmp, but no folder is made in this test, so the listing alone is
    // not enough for a match.
    const TShadeList list(Catalogue(TwoGenres));
    int genre = -1;
    EXPECT_FALSE(list.FindFile(ProgramFile(QStringLiteral("Data\\Shade\\Figure\\hearts.bmp")), genre));
    EXPECT_EQ(genre, -1);
}

TEST_F(ShadeListTest, TheCatalogueIsReadFromItsFileInCp932)
{
    MakeFile(QStringLiteral("Data\\Shade\\Shade.dat"),
             vcl::ToCp932(QStringLiteral("[自然]\r\nFolder=Data\\Shade\\Nature\r\nFile1=木.bmp,木m.bmp\r\n")));
    const TShadeList list(ProgramFile(QStringLiteral("Data\\Shade\\Shade.dat")));
    EXPECT_EQ(list.Genres(), QStringList{QStringLiteral("自然")});
    EXPECT_EQ(Entries(*list.GetGenre(0)), QStringList{QStringLiteral("木.bmp|木m.bmp|")});
}
