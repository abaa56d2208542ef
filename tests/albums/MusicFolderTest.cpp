/*
 * Builds folders and playlists on disk and checks the albums made from them, along with the
 * splitting of numbers from names. MakeFolder writes the files described by TestFile rows,
 * ListMusicFolder gives their names, and MusicFolderToAlbum appends a track for each name it is
 * passed and fills in the album's title and artist. PlaylistToAlbum does the like for a playlist
 * file and reports whether it found entries. TrackTitles reads the tracks back in their order.
 */
#include "albums/AlbumFixtures.h"
#include "albums/MusicFileBytes.h"

#include "albums/UMusicInfo.h"

#include <QDir>

using namespace musicbytes;

namespace {

// A folder of files, each tagged (title, artist, album; empty texts leave the frame
// out), untagged music (a null title) or no music (a null artist too).
struct TestFile {
    const char* name;
    // Tested before the artist: a title that is not null makes a tagged file, whatever the other
    // two are.
    const char* title;
    const char* artist;
    const char* album;
};

QString MakeFolder(const ScratchFolder& scratch, const QString& name, std::initializer_list<TestFile> files)
{
    QDir(scratch.Path()).mkpath(name);
    for (const TestFile& f : files) {
        QByteArray bytes;
        if (f.title) {
            // All three frames are written for a tagged file; an empty text gives a frame that
            // holds the encoding byte alone.
            bytes = ID3v2(3, {{"TIT2", Text(f.title)}, {"TPE1", Text(f.artist)}, {"TALB", Text(f.album)}});
            // 2000000 bytes at 128 kbit/s are 16000000 / 128000 = 125 seconds, the 2:05 expected
            // in the test of track times.
            bytes += MpegAudio(2000000);
        } else if (f.artist) {
            bytes = MpegAudio(2000000);
        } else {
            bytes = "no music";
        }
        WriteFile(scratch.Native(name + QLatin1Char('/') + QString::fromUtf8(f.name)), bytes);
    }
    // The tests pass this form, with the closing backslash, to ListMusicFolder and
    // MusicFolderToAlbum, while the files above are written through Native.
    return scratch.File(name) + QLatin1Char('\\');
}

QStringList TrackTitles(const TAlbumInfo& album)
{
    QStringList titles;
    for (int i = 0; i < album.TrackCount(); ++i)
        titles << album.Tracks()->GetItem(i)->Title();
    return titles;
}

} // namespace

TEST(MusicFolder, EntriesOrderedAndTheAlbumGuessed)
{
    ScratchFolder scratch;
    struct Case {
        const char* what;
        // Must differ from case to case: all of them share one scratch folder, and files left by
        // an earlier case would join the listing.
        const char* folder;
        std::initializer_list<TestFile> files;
        // True keeps the whole file name as the title: (Band)Track is not split into artist and
        // title.
        bool plainNames;
        QStringList titles;
        QString title;
        QString artist;
        QStringList artists;
    };
    // Numbered names go by value, 1, 3, 10, ahead of the unnumbered a and b. For the album, a
    // value on which the tags agree comes first, then a folder name such as Band「Live」, then the
    // first entry that has a value. Where the album tags agree on Same, the differing artists A
    // and B leave the album's artist empty; it is not taken from the folder's name.
    const Case cases[] = {
        {"numbered untagged music", "numbers", {{"03 Song.mp3", nullptr, "", ""}, {"1 Intro.mp3", nullptr, "", ""},
                                                {"10 End.mp3", nullptr, "", ""}, {"b.mp3", nullptr, "", ""},
                                                {"a.mp3", nullptr, "", ""}},
         false, {"1 Intro", "03 Song", "10 End", "a", "b"}, "", "", {"", "", "", "", ""}},
        {"artist in parentheses", "paren", {{"(Band)Track.wav", nullptr, nullptr, nullptr}, {"(XY)Z.wav", nullptr, nullptr, nullptr},
                                             {"a.mp3 b.mp3", nullptr, nullptr, nullptr}},
         false, {"a.mp3 b", "Track", "Z"}, "", "Band", {"", "Band", "XY"}},
        {"plain names with Shift", "shift", {{"(Band)Track.wav", nullptr, nullptr, nullptr}}, true, {"(Band)Track"}, "",
         "", {""}},
        {"the folder's artist「album」", "Band「Live」", {{"1.mp3", "One", "A", "X"}, {"2.mp3", "Two", "B", "Y"}}, false,
         {"One", "Two"}, "Live", "Band", {"A", "B"}},
        {"tags agreeing beat the folder name", "Other「Name」", {{"1.mp3", "One", "A", "Same"}, {"2.mp3", "Two", "B", "Same"}},
         false, {"One", "Two"}, "Same", "", {"A", "B"}},
        {"no agreement: the first entry with a value", "mixed", {{"1.mp3", "One", "", ""}, {"2.mp3", "Two", "B", "Y"}},
         false, {"One", "Two"}, "Y", "B", {"", "B"}},
        {"a 「 at the start is no convention", "「X」", {{"1.mp3", "One", "", ""}}, false, {"One"}, "", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = MakeFolder(scratch, QString::fromUtf8(c.folder), c.files);
        // A fresh album for each case, because tracks are appended and a title already set is
        // kept.
        TAlbumInfo album;
        MusicFolderToAlbum(folder, ListMusicFolder(folder), album, c.plainNames);
        EXPECT_EQ(TrackTitles(album), c.titles);
        EXPECT_EQ(album.Title(), c.title);
        EXPECT_EQ(album.Artist(), c.artist);
        QStringList artists;
        for (int i = 0; i < album.TrackCount(); ++i)
            artists << album.Tracks()->GetItem(i)->Artist();
        EXPECT_EQ(artists, c.artists);
    }
}

TEST(MusicFolder, TracksAreAppendedWithTheirTimes)
{
    ScratchFolder scratch;
    const QString folder = MakeFolder(scratch, QStringLiteral("f"), {{"1.mp3", "One", "A", "X"}, {"t.txt", nullptr, nullptr, nullptr}});
    // The listing leaves out this directory but takes in the hidden file and the text file, three
    // names in all.
    QDir(scratch.Native(QStringLiteral("f"))).mkdir(QStringLiteral("inner"));
    WriteFile(scratch.Native(QStringLiteral("f/.hidden")), "x");
    const QStringList files = ListMusicFolder(folder);
    EXPECT_EQ(files.size(), 3);
    EXPECT_TRUE(files.contains(QStringLiteral(".hidden")));
    auto album = MakeAlbum(QStringLiteral("Kept"), QString(), {{"Old", "", "", ""}});
    // Two of the three names are passed, so one old track and two new ones make three. The title
    // Kept stays, and the empty artist is filled from the tag.
    MusicFolderToAlbum(folder, {QStringLiteral("1.mp3"), QStringLiteral("t.txt")}, *album, false);
    ASSERT_EQ(album->TrackCount(), 3);
    EXPECT_EQ(album->Title(), QStringLiteral("Kept"));
    EXPECT_EQ(album->Artist(), QStringLiteral("A"));
    EXPECT_EQ(album->Tracks()->GetItem(0)->Title(), QStringLiteral("Old"));
    EXPECT_EQ(album->Tracks()->GetItem(1)->Time(), QStringLiteral("2:05"));
    EXPECT_EQ(album->Tracks()->GetItem(1)->Album(), QStringLiteral("X"));
    // A file without music still becomes a track; it just has no time.
    EXPECT_EQ(album->Tracks()->GetItem(2)->Time(), QString());
    // Minutes are not carried into hours, so 3605 seconds give 60:05; zero and negative lengths
    // give an empty text.
    for (const auto& [seconds, text] : {std::pair{125, "2:05"}, {3605, "60:05"}, {0, ""}, {-3, ""}, {59, "0:59"}})
        EXPECT_EQ(TrackTime(seconds), QString::fromLatin1(text));
}

TEST(MusicFolder, PlaylistsIntoAlbums)
{
    ScratchFolder scratch;
    const QString asx = scratch.Native(QStringLiteral("list.asx"));
    // No Entry is closed here: the next Entry starts the next track. The second has no Title and
    // takes Two from its href. The artists agree and give the album's artist, while Disc and Other
    // differ and leave its title empty.
    WriteFile(asx, "<ASX>\n<Entry>\n<Title>One</Title>\n<Duration value=\"00:02:05\"/>\n"
                   "<Param Name=\"Artist\" Value=\"Same\"/>\n<Param Name=\"Album\" Value=\"Disc\"/>\n"
                   "<Entry>\n<Ref href=\"C:\\Music\\Two.wma\"/>\n"
                   "<Param Name=\"Artist\" Value=\"Same\"/>\n<Param Name=\"Album\" Value=\"Other\"/>\n");
    TAlbumInfo album;
    ASSERT_TRUE(PlaylistToAlbum(asx, album));
    EXPECT_EQ(TrackTitles(album), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(album.Artist(), QStringLiteral("Same"));
    EXPECT_EQ(album.Title(), QString());
    EXPECT_EQ(album.Tracks()->GetItem(0)->Time(), QStringLiteral("2:05"));
    EXPECT_EQ(album.Tracks()->GetItem(1)->Album(), QStringLiteral("Other"));

    const QString titled = scratch.Native(QStringLiteral("titled.asx"));
    // A Param ahead of the first Entry belongs to the list as a whole, and its Album becomes the
    // album's title.
    WriteFile(titled, "<ASX>\n<Param Name=\"Album\" Value=\"List\"/>\n<Entry>\n<Title>A</Title>\n");
    TAlbumInfo second;
    ASSERT_TRUE(PlaylistToAlbum(titled, second));
    EXPECT_EQ(second.Title(), QStringLiteral("List"));

    const QString empty = scratch.Native(QStringLiteral("empty.m3u"));
    // A header without entries yields false, and the album passed in gets no track.
    WriteFile(empty, "#EXTM3U\n");
    TAlbumInfo untouched;
    EXPECT_FALSE(PlaylistToAlbum(empty, untouched));
    EXPECT_EQ(untouched.TrackCount(), 0);
}

TEST(MusicFolder, NumberSplitting)
{
    struct Case {
        const char* text;
        bool split;
        int number;
        const char* rest;
        bool leadingSplit;
    };
    // A split can succeed without a usable number: in "Track 12a" a letter follows the digits, and
    // 99999999999 is too large for an int, so both give true with -1. A text without digits gives
    // false, -1 and the whole text as the rest. The last column is true just where the text begins
    // with a digit.
    const Case cases[] = {
        {"Track 12", true, 12, "Track ", false},
        {"12 Song", true, 12, " Song", true},
        {"Song", false, -1, "Song", false},
        {"123", true, 123, "", true},
        {"Track 12a", true, -1, "Track ", false},
        {"", false, -1, "", false},
        {"99999999999 x", true, -1, " x", true},
        {"曲1", true, 1, "曲", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at 0, not -1, so the rows expecting -1 show that the number is written even when
        // nothing is split.
        int number = 0;
        QString rest;
        EXPECT_EQ(SplitNumber(QString::fromUtf8(c.text), number, rest), c.split);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(rest, QString::fromUtf8(c.rest));
        // Comes last because it is handed the same number and rest that the lines above compare.
        EXPECT_EQ(SplitLeadingNumber(QString::fromUtf8(c.text), number, rest), c.leadingSplit);
    }
    // 301 characters, of which the 300 before the digit must come back uncut.
    const QString longText = QString(300, QLatin1Char('x')) + QStringLiteral("7");
    int number = 0;
    QString rest;
    ASSERT_TRUE(SplitNumber(longText, number, rest));
    EXPECT_EQ(rest.size(), 300);
    EXPECT_EQ(number, 7);
}
