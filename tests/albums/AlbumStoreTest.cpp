/*
 * Checks the album store against real files: how streams are numbered, what an insert or delete
 * does to the names, and what survives failed writes, leftovers and unreadable streams. Many cases
 * lay out a file with MakeStore, change it through TAlbums in an inner scope, and look at it again
 * once that scope has closed the store. The second look is a fresh TAlbums or a stream listing by
 * olefile, so it shows what reached the disk and not what was held in memory.
 */
#include "albums/AlbumFixtures.h"

#include "support/FileSizeLimit.h"

#include "foundation/UDocFile.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"
#include "platform/core/OleError.h"

#include <QProcess>

namespace {

class AlbumStore : public ::testing::Test {
protected:
    QString FileName() const { return Folder.File(QStringLiteral("Albums.dat")); }
    // A store file holding one album per number, titled by its number.
    void MakeStore(std::initializer_list<uint32_t> numbers)
    {
        // Storage, substorage and stream are opened from the outside in and, as locals, are
        // destroyed in the reverse order, so the stream is closed before the storages that hold
        // it. fmCreate starts the file anew on each call.
        TFileStorage root(FileName(), vcl::fmCreate);
        TDocStorage albums(root, QStringLiteral("Albums"), true);
        for (uint32_t number : numbers) {
            TDocStream stream(albums, TAlbums::StreamName(number), vcl::fmCreate);
            vcl::WriteComponent(stream, *MakeAlbum(QString::number(number), QStringLiteral("A")));
        }
    }
    // Streams of the file as olefile lists them, paths joined with "/".
    QStringList OlefileStreams() const
    {
        // An independent reader also shows streams that TAlbums does not list as albums, such as
        // leftovers and damaged ones. The paths are sorted so that the directory's own order does
        // not matter.
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import olefile,sys\n"
                                      "ole=olefile.OleFileIO(sys.argv[1])\n"
                                      "print('\\n'.join(sorted('/'.join(p) for p in ole.listdir())))"),
                       vcl::ToNativePath(FileName())});
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    ScratchFolder Folder;
};

} // namespace

TEST_F(AlbumStore, NewFileIsEmptyAndNamesTheFirstAlbumOne)
{
    {
        TAlbums albums(FileName(), false);
        EXPECT_EQ(albums.GetCount(), 0);
        // Index 5 lies past the end of the empty store, so the album is appended and gets number 1
        // instead of raising.
        albums.StoreAlbum(*MakeAlbum(QStringLiteral("Best, Vol.1"), QStringLiteral("日本語"),
                                     {{"曲", "x", "4:05", "y"}}),
                          5);
        EXPECT_EQ(AlbumNames(albums), QStringList{QStringLiteral("$00000001")});
    }
    TAlbums reopened(FileName(), true);
    ASSERT_EQ(reopened.GetCount(), 1);
    EXPECT_TRUE(reopened.GetAlbum(0)->IsSame(
        *MakeAlbum(QStringLiteral("Best, Vol.1"), QStringLiteral("日本語"), {{"曲", "x", "4:05", "y"}})));
}

TEST_F(AlbumStore, NamesFollowTheNumbersThroughAppendInsertStoreAndDelete)
{
    struct Case {
        const char* what;
        std::function<void(TAlbums&)> change;
        QStringList names;
        QStringList titles;
    };
    // An appended album takes the highest number plus one, so 1, 2, 5 is followed by 6 and the gap
    // is not filled. An insert renumbers the albums behind it back to back up to that same number
    // and gives the new one the number that stood at the index. At the top, albums 1, 2 and 5 thus
    // become 4, 5 and 6 and the new one is 1; at index 2 only 5 moves, to 6.
    const Case cases[] = {
        {"append after a gap", [](TAlbums& a) { a.StoreAlbum(*MakeAlbum("new", ""), -1); },
         {"$00000001", "$00000002", "$00000005", "$00000006"}, {"1", "2", "5", "new"}},
        {"insert at the top", [](TAlbums& a) { a.InsertAlbum(*MakeAlbum("new", ""), 0); },
         {"$00000001", "$00000004", "$00000005", "$00000006"}, {"new", "1", "2", "5"}},
        {"insert in the middle", [](TAlbums& a) { a.InsertAlbum(*MakeAlbum("new", ""), 2); },
         {"$00000001", "$00000002", "$00000005", "$00000006"}, {"1", "2", "new", "5"}},
        {"store in place", [](TAlbums& a) { a.StoreAlbum(*MakeAlbum("new", ""), 1); },
         {"$00000001", "$00000002", "$00000005"}, {"1", "new", "5"}},
        {"delete leaves a gap", [](TAlbums& a) { a.DeleteAlbum(0); }, {"$00000002", "$00000005"}, {"2", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same three albums, since MakeStore overwrites what the case
        // before left.
        MakeStore({1, 2, 5});
        {
            TAlbums albums(FileName(), false);
            c.change(albums);
            EXPECT_EQ(AlbumNames(albums), c.names);
            EXPECT_EQ(AlbumTitles(albums), c.titles);
        }
        // The same names and titles are expected from the closed and reopened file, which shows
        // that the renumbering was written and not only done in memory.
        TAlbums reopened(FileName(), true);
        EXPECT_EQ(AlbumNames(reopened), c.names);
        EXPECT_EQ(AlbumTitles(reopened), c.titles);
    }
}

TEST_F(AlbumStore, TheTenthNumberSortsAfterTheNinth)
{
    MakeStore({1, 2, 3, 4, 5, 6, 7, 8, 9});
    {
        TAlbums albums(FileName(), false);
        albums.StoreAlbum(*MakeAlbum(QStringLiteral("10"), QString()), -1);
    }
    TAlbums reopened(FileName(), true);
    // The names hold the number as eight hexadecimal digits, so ten is "A", which sorts after "9"
    // as text too.
    EXPECT_EQ(reopened.GetName(9), QStringLiteral("$0000000A"));
    EXPECT_EQ(reopened.GetAlbum(9)->Title(), QStringLiteral("10"));
}

TEST_F(AlbumStore, InsertOutOfRangeRaisesAndChangesNothing)
{
    MakeStore({1, 2});
    TAlbums albums(FileName(), false);
    // With two albums the valid indexes are 0 and 1. An index equal to the count is refused here,
    // unlike in StoreAlbum, where an index outside the list appends.
    for (int index : {-1, 2})
        EXPECT_THROW(albums.InsertAlbum(*MakeAlbum(QStringLiteral("x"), QString()), index), vcl::EListError);
    EXPECT_EQ(AlbumNames(albums), (QStringList{QStringLiteral("$00000001"), QStringLiteral("$00000002")}));
    TAlbums empty(Folder.File(QStringLiteral("empty.dat")), false);
    // An empty store has no valid index for an insert, so even 0 raises.
    EXPECT_THROW(empty.InsertAlbum(*MakeAlbum(QStringLiteral("x"), QString()), 0), vcl::EListError);
}

TEST_F(AlbumStore, TracksAndSameness)
{
    auto album = MakeAlbum(QStringLiteral("abc"), QString(), {{"1", "", "", ""}, {"2", "", "", ""}});
    // Deleting outside the list is silently ignored, while GetItem raises for such an index.
    album->Tracks()->Delete(5);
    album->Tracks()->Delete(-1);
    EXPECT_EQ(album->TrackCount(), 2);
    // The titles go from "1", "2" to "1", "1", "2", and after the delete at 0 back to "1", "2", so
    // index 2 is out of range again.
    album->Tracks()->Insert(1, album->Tracks()->GetItem(0));
    EXPECT_EQ(album->Tracks()->GetItem(1)->Title(), QStringLiteral("1"));
    album->Tracks()->Delete(0);
    EXPECT_EQ(album->Tracks()->GetItem(1)->Title(), QStringLiteral("2"));
    EXPECT_THROW(album->Tracks()->GetItem(2), vcl::EListError);

    // Sameness respects case and takes in the tracks: a different time or a missing track is
    // enough to differ.
    EXPECT_FALSE(MakeAlbum(QStringLiteral("abc"), QString())->IsSame(*MakeAlbum(QStringLiteral("ABC"), QString())));
    EXPECT_TRUE(MakeAlbum(QStringLiteral("a"), QStringLiteral("b"))->IsSame(*MakeAlbum("a", "b")));
    EXPECT_FALSE(MakeAlbum("a", "b", {{"t", "", "1:00", ""}})->IsSame(*MakeAlbum("a", "b", {{"t", "", "1:01", ""}})));
    EXPECT_FALSE(MakeAlbum("a", "b", {{"t", "", "", ""}})->IsSame(*MakeAlbum("a", "b")));
    TAlbumInfo copy;
    copy.Assign(album.get());
    EXPECT_TRUE(copy.IsSame(*album));
    copy.Clear();
    EXPECT_TRUE(copy.IsSame(TAlbumInfo()));
}

TEST_F(AlbumStore, AFailedWriteKeepsTheOldAlbum)
{
    MakeStore({1});
    {
        TAlbums albums(FileName(), false);
        auto big = MakeAlbum(QStringLiteral("big"), QString());
        // The titles alone come to 80,000 characters, far more than the 16,384 bytes allowed
        // below, so the write cannot fit.
        for (int i = 0; i < 2000; ++i)
            big->Tracks()->Add()->SetTitle(QString(40, QLatin1Char('x')));
        // Set only after the store is open and the album built, so that it hits nothing but the
        // writes. As the last local of the scope it is destroyed before the store closes.
        const TFileSizeLimit diskFull(16 * 1024);
        EXPECT_THROW(albums.StoreAlbum(*big, 0), vcl::EOleSysError);
        EXPECT_EQ(albums.GetAlbum(0)->Title(), QStringLiteral("1"));
        // A failed append must not leave an entry in the list, just as the failed replacement
        // above must not lose the old album.
        EXPECT_THROW(albums.StoreAlbum(*big, -1), vcl::EOleSysError);
        EXPECT_EQ(albums.GetCount(), 1);
    }
    TAlbums reopened(FileName(), true);
    EXPECT_EQ(AlbumTitles(reopened), QStringList{QStringLiteral("1")});
    // The listing also proves that no partly written stream stayed behind in the file.
    EXPECT_EQ(OlefileStreams(), QStringList{QStringLiteral("Albums/$00000001")});
}

TEST_F(AlbumStore, OpeningFinishesACompleteLeftoverAndDropsABrokenOne)
{
    MakeStore({1, 2});
    {
        TFileStorage root(FileName(), vcl::fmOpenReadWrite | vcl::fmShareExclusive);
        // A leftover lies in the root, beside "Albums", and is named "~" plus the name of the
        // album it belongs to.
        TDocStream done(root, QStringLiteral("~$00000001"), vcl::fmCreate);
        vcl::WriteComponent(done, *MakeAlbum(QStringLiteral("finished"), QString()));
        TDocStream broken(root, QStringLiteral("~$00000002"), vcl::fmCreate);
        // The signature is right, but the class name announces ten characters and only four
        // follow, so reading breaks off inside the header.
        broken.WriteBuffer("TPF0\x0aTAlb", 9);
    }
    {
        TAlbums albums(FileName(), false);
        // The complete leftover replaces album 1; the broken one is dropped and album 2 keeps its
        // content.
        EXPECT_EQ(AlbumTitles(albums), (QStringList{QStringLiteral("finished"), QStringLiteral("2")}));
    }
    EXPECT_EQ(OlefileStreams(), (QStringList{QStringLiteral("Albums/$00000001"), QStringLiteral("Albums/$00000002")}));
}

TEST_F(AlbumStore, AnUnreadableAlbumIsSetAsideAndItsNumberStaysTaken)
{
    MakeStore({1});
    {
        TFileStorage root(FileName(), vcl::fmOpenReadWrite | vcl::fmShareExclusive);
        // Two kinds of unreadable stream: bytes that are no component at all, and below a
        // well-formed component of a class that is no album.
        TDocStream garbage(root, QStringLiteral("Albums\\$00000003"), vcl::fmCreate);
        garbage.WriteBuffer("not an album", 12);
        TDocStream other(root, QStringLiteral("Albums\\$00000002"), vcl::fmCreate);
        vcl::TComponent stranger(nullptr);
        vcl::WriteComponent(other, stranger);
    }
    {
        TAlbums albums(FileName(), false);
        EXPECT_EQ(albums.DamagedCount(), 2);
        EXPECT_EQ(AlbumTitles(albums), QStringList{QStringLiteral("1")});
        albums.StoreAlbum(*MakeAlbum(QStringLiteral("new"), QString()), -1);
        // The next number is 4 although only album 1 is listed, because the damaged 3 still
        // counts.
        EXPECT_EQ(albums.GetName(1), QStringLiteral("$00000004"));
    }
    EXPECT_EQ(OlefileStreams(), (QStringList{QStringLiteral("Albums/$00000001"), QStringLiteral("Albums/$00000004"),
                                             QStringLiteral("Damaged/$00000002"), QStringLiteral("Damaged/$00000003")}));
    // The damaged streams now lie under "Damaged" with their old names, so a second opening does
    // not report them again.
    TAlbums again(FileName(), false);
    EXPECT_EQ(again.DamagedCount(), 0);
    EXPECT_EQ(again.GetCount(), 2);
}

TEST_F(AlbumStore, AStoreOpenElsewhereDoesNotOpen)
{
    TAlbums first(FileName(), false);
    // The first store holds its file for as long as it lives, so a second one on the same file
    // raises.
    EXPECT_THROW(TAlbums(FileName(), false), vcl::EOleSysError);
}
