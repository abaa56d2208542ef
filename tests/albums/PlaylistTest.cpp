/*
 * Checks how TM3UFileInfo reads playlists, both line-based M3U and ASX, from files written into a
 * scratch folder. A test hands bytes to Read, which saves them as a playlist, calls ReadPlaylist
 * and gives back the parsed object, with the success flag passed out separately. SetUp puts one
 * tagged and one unusable audio file within reach of the playlist, so entries that carry no title
 * of their own can be resolved through the disk. Entries are numbered from 1.
 */
#include "albums/AlbumFixtures.h"
#include "albums/MusicFileBytes.h"

#include "albums/UMP3FileInfo.h"
#include "platform/core/Cp932.h"

#include <QDir>
#include <QFile>

using namespace musicbytes;

namespace {

class Playlist : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(Folder.Path()).mkpath(QStringLiteral("sub")));
        // The M3U cases expect 100 as the length of this audio, so changing its size changes their
        // results.
        WriteFile(Folder.Native(QStringLiteral("sub/tagged.mp3")),
                  ID3v2(3, {{"TIT2", Text("Tagged Song")}, {"TPE1", Text("Tag Artist")}}) + MpegAudio(1600000));
        WriteFile(Folder.Native(QStringLiteral("text.mp3")), "not music");
    }
    // Reads Bytes as the playlist "list" + Extension.
    TM3UFileInfo Read(const QByteArray& bytes, bool& read, const QString& extension = QStringLiteral(".m3u"))
    {
        const QString path = Folder.Native(QStringLiteral("list") + extension);
        WriteFile(path, bytes);
        TM3UFileInfo playlist;
        playlist.SetFileName(path);
        read = playlist.ReadPlaylist();
        return playlist;
    }
    static QStringList Titles(const TM3UFileInfo& playlist)
    {
        QStringList titles;
        for (int i = 1; i <= playlist.Count(); ++i)
            titles << playlist.GetTitle(i);
        return titles;
    }

    ScratchFolder Folder;
};

} // namespace

TEST_F(Playlist, M3UEntriesTakeTheirTitlesFromExtinfOrFromFilesBesideThePlaylist)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList titles;
        QList<int> lengths;
    };
    // An EXTINF line with a comma wins over the file: "205,Song" gives Song and 205, though
    // tagged.mp3 alone gives Tagged Song and 100. Without the comma the line has no effect, so 99
    // gives way to the file's 100. The case with a zero byte passes its length, 10 + 3 + 1 + 5 =
    // 19, because QByteArray would otherwise stop at the zero.
    const Case cases[] = {
        {"extended", "#EXTM3U\r\n#EXTINF:205,Song\r\nsub/tagged.mp3\r\n", {"Song"}, {205}},
        {"plain, relative to the playlist", "sub/tagged.mp3\ntext.mp3\n", {"Tagged Song", ""}, {100, 0}},
        {"backslashes", "sub\\tagged.mp3\r", {"Tagged Song"}, {100}},
        {"extinf without a comma", "#EXTINF:99\nsub/tagged.mp3\n", {"Tagged Song"}, {100}},
        {"extinf of an unknown length", "#extinf:-1,Live\nx.mp3\n", {"Live"}, {-1}},
        {"comments and empty lines", "# comment\n\n\nx.mp3\n", {""}, {0}},
        {"zero bytes become blanks", QByteArray("#EXTINF:5,A\0B\nx.mp3", 19), {"A B"}, {5}},
        {"an xml declaration is no ASX", "<?xml version=\"1.0\"?>\n<ASX version=\"3\">\n", {"", ""}, {0, 0}},
        {"utf-8", "#EXTINF:7,\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\nx.mp3\n", {"日本語"}, {7}},
        {"utf-8 with its mark", "\xef\xbb\xbf#EXTINF:7,abc\nx.mp3\n", {"abc"}, {7}},
        {"cp932", "#EXTINF:7," + vcl::ToCp932(u"日本語") + "\nx.mp3\n", {"日本語"}, {7}},
    };
    // Relative entries must not depend on the working folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    // The checks in the loop are EXPECTs, so a failing case still lets the others run and the
    // working folder be restored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool read = false;
        const TM3UFileInfo playlist = Read(c.bytes, read);
        EXPECT_TRUE(read);
        EXPECT_EQ(Titles(playlist), c.titles);
        QList<int> lengths;
        for (int i = 1; i <= playlist.Count(); ++i)
            lengths << playlist.GetLength(i);
        EXPECT_EQ(lengths, c.lengths);
        // Holds even for tagged.mp3, whose tag names an artist: an M3U entry does not take it
        // over.
        EXPECT_EQ(playlist.GetArtist(1), QString());
    }
    QDir::setCurrent(previous);
}

TEST_F(Playlist, AsxEntriesAndTheirParameters)
{
    // Params before the first Entry describe the list, those inside an Entry describe that entry.
    // The first entry still takes Params that follow its Ref, while the second one's Title after
    // the Ref is expected to be left out. Tag and attribute names match in upper and lower case.
    const QByteArray asx = "<ASX version=\"3.0\">\n"
                           "<Param Name=\"Name\" Value=\"List Title\"/>\n"
                           "<Param Name=\"Artist\" Value=\"List Author\"/>\n"
                           "<Title>ignored</Title>\n"
                           "<Entry>\n"
                           "  <Title>First Song </Title>\n"
                           "  <Duration value=\"00:03:25.500\"/>\n"
                           "  <Ref href=\"a.mp3\"/>\n"
                           "  <Param Name=\"Artist\" Value=\"Singer\"/>\n"
                           "  <Param Name=\"Album\" Value=\"Disc\"/>\n"
                           "  <Param Name=\"Other\" Value=\"x\"/>\n"
                           "</Entry>\n"
                           "<ENTRY>\n"
                           "  <DURATION VALUE='0:1:02'/>\n"
                           "  <Ref/>\n"
                           "  <Title>Never</Title>\n"
                           "</Entry>\n";
    bool read = false;
    const TM3UFileInfo playlist = Read(asx, read, QStringLiteral(".wax"));
    ASSERT_TRUE(read);
    EXPECT_EQ(playlist.PlaylistTitle, QStringLiteral("List Title"));
    EXPECT_EQ(playlist.PlaylistAuthor, QStringLiteral("List Author"));
    ASSERT_EQ(playlist.Count(), 2);
    EXPECT_EQ(Titles(playlist), (QStringList{QStringLiteral("First Song "), QString()}));
    // 3 * 60 + 25 = 205; the fraction .500 is dropped.
    EXPECT_EQ(playlist.GetLength(1), 205);
    EXPECT_EQ(playlist.GetLength(2), 62);
    EXPECT_EQ(playlist.GetPath(1), QStringLiteral("a.mp3"));
    EXPECT_EQ(playlist.GetArtist(1), QStringLiteral("Singer"));
    EXPECT_EQ(playlist.GetAlbum(1), QStringLiteral("Disc"));
    // Numbers outside 1 to Count give an empty text or 0 instead of failing.
    EXPECT_EQ(playlist.GetTitle(3), QString());
    EXPECT_EQ(playlist.GetLength(0), 0);

    // A field beyond a playing time counts as 0 (its product with 3600 would overflow).
    const QByteArray hugeHours = "<ASX>\n<Entry>\n<Duration value=\"3e58:01:02\"/>\n<Ref href=\"b.mp3\"/>\n</Entry>\n";
    const TM3UFileInfo huge = Read(hugeHours, read, QStringLiteral(".asx"));
    ASSERT_TRUE(read);
    // With the hours as 0, 1 * 60 + 2 = 62 remains.
    EXPECT_EQ(huge.GetLength(1), 62);

    const QByteArray emptyTitle = "<asx>\n<Entry>\n<Title></Title>\n<Entry>\n";
    const TM3UFileInfo stopped = Read(emptyTitle, read, QStringLiteral(".asx"));
    EXPECT_TRUE(read);
    // Two Entry lines but one entry: the one after the empty Title is not counted, and the read
    // still succeeds.
    EXPECT_EQ(stopped.Count(), 1);
}

TEST_F(Playlist, UnreadablePlaylistsGiveFalse)
{
    // Starts as true so that the first false must come from the read.
    bool read = true;
    Read("", read);
    EXPECT_FALSE(read);
    Read("#EXTM3U\n# only comments\n", read);
    EXPECT_FALSE(read);
    // The file is named list.m3u, yet ASX rules apply, so the content decides the format. An Entry
    // with a Ref counts even without an href, while a Ref outside an Entry does not.
    Read("<ASX>\n<Entry>\n<Ref/>\n", read);
    EXPECT_TRUE(read);
    Read("<ASX>\n<Ref href=\"a.mp3\"/>\n", read);
    EXPECT_FALSE(read);
    TM3UFileInfo missing;
    missing.SetFileName(Folder.Native(QStringLiteral("missing.m3u")));
    EXPECT_FALSE(missing.ReadPlaylist());
    const QString huge = Folder.Native(QStringLiteral("huge.m3u"));
    WriteFile(huge, "#EXTINF:1,a\nb.mp3\n");
    QFile file(huge);
    // The file begins with a valid entry, so its size, one byte above the limit, is what must make
    // the read fail.
    ASSERT_TRUE(file.resize(TM3UFileInfo::MaxFileSize + 1));
    TM3UFileInfo oversized;
    oversized.SetFileName(huge);
    EXPECT_FALSE(oversized.ReadPlaylist());
}
