/*
 * Checks the titles, artists, albums, genres and play lengths read from music files. Files
 * assembled from bytes cover tag formats, containers and damage case by case; files from a real
 * encoder and tagger then try the same reader on other programs' output. The path is the same
 * throughout: write a file, call SetFileName, then ReadInfo, and compare the fields. ReadInfo
 * returns whether the length could be measured, which is a separate matter from whether a tag was
 * read.
 */
#include "albums/AlbumFixtures.h"
#include "albums/MusicFileBytes.h"

#include "albums/UMP3FileInfo.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace musicbytes;

namespace {

// One whole file and the outcome expected of reading it. The name matters beyond the disk: a
// measured file without a readable title takes its file name, less the extension, as the title.
struct TagCase {
    const char* name;
    QByteArray bytes;
    // The expected return value of ReadInfo. False goes with length 0 but need not mean that no
    // tag was read: pcm.wav is not measured and still yields its INAM text.
    bool measured;
    // Whole seconds. From the size, 800000 bytes at 64 kbit/s give 100. From a Xing or VBRI frame
    // count, with 1152 samples a frame at 44100 Hz, 1000 frames last 26.1 seconds and give 26, and
    // 2000 last 52.2 and give 52; by their size of 4000 bytes these files would last under a
    // second.
    int length;
    // 254 letters and the encoding byte make a frame of 255 bytes, which is read; 299 and one make
    // 300, and that frame is passed over while the TPE1 behind it still counts. A picture frame in
    // front has a stronger effect: the TIT2 behind APIC is not read.
    QString title;
    QString artist;
    // The two tags are merged field by field: v23.mp3 takes its title from the ID3v2 tag and the
    // album, which that tag lacks, from the ID3v1 tag at the end.
    QString album;
    QString genre;
};

} // namespace

TEST(MusicTags, ByteBuiltFiles)
{
    // 3200000 bytes at 128 kbit/s are 25600000 / 128000 = 200 seconds. The 128 bytes of an ID3v1
    // tag or the 300 stray bytes of shifted.mp3 are too few to change that.
    const QByteArray audio = MpegAudio(3200000);
    // The trailing spaces are there to be trimmed; 17 is the number that reads as Rock.
    const QByteArray v1 = ID3v1("v1 title   ", "v1 artist", "v1 album", 17);
    // Declared sizes that reach past the end, as in wavecut.wav and maccut.bin, do not spoil the
    // length, which stays at 200. A wrong size inside the INFO list weighs more: badinfo.wav holds
    // the same audio but is not measured. In mac.bin the ID3v1 tag ends the data fork, not the
    // file, because 16 bytes of resource fork follow it.
    const TagCase cases[] = {
        {"plain.mp3", audio, true, 200, "plain", "", "", ""},
        {"v1.mp3", audio + v1, true, 200, "v1 title", "v1 artist", "v1 album", "Rock"},
        {"v1winamp.mp3", audio + ID3v1("t", "", "", 80), true, 200, "t", "", "", "Folk(WINAMP)"},
        {"v1unknown.mp3", audio + ID3v1("t", "", "", 255), true, 200, "t", "", "", "Unknown(255)"},
        {"v23.mp3",
         ID3v2(3, {{"TIT2", Text("v2 title")}, {"TPE1", Text("\x93\xfa\x96\x7b")}, {"TCON", Text("(4)Eurodisco")}}) +
             audio + v1,
         true, 200, "v2 title", "日本", "v1 album", "DiscoEurodisco"},
        {"v22.mp3", ID3v2(2, {{"TT2", Text("two")}, {"TAL", Text("al")}, {"TCO", Text("(17)")}}) + audio, true, 200,
         "two", "", "al", "Rock"},
        {"apic.mp3", ID3v2(3, {{"APIC", QByteArray(40, 'p')}, {"TIT2", Text("hidden")}}) + audio, true, 200, "apic",
         "", "", ""},
        {"long300.mp3", ID3v2(3, {{"TIT2", Text(QByteArray(299, 'x'))}, {"TPE1", Text("after")}}) + audio, true, 200,
         "long300", "after", "", ""},
        {"long255.mp3", ID3v2(3, {{"TIT2", Text(QByteArray(254, 'y'))}}) + audio, true, 200, QString(254, 'y'), "",
         "", ""},
        {"empty frames.mp3", ID3v2(3, {{"TIT2", QByteArray()}, {"TPE1", Text("")}, {"TALB", Text("a")}}) + audio, true,
         200, "empty frames", "", "a", ""},
        {"utf16.mp3", ID3v2(3, {{"TIT2", Utf16Text(QStringLiteral("日本語の曲"))}}) + audio, true, 200, "日本語の曲",
         "", "", ""},
        {"v24.mp3", ID3v2(4, {{"TIT2", Text("unread")}}, 2000) + audio, true, 200, "v24", "", "", ""},
        {"mpeg2.mp3", MpegAudio(800000, 0xF3, 0x80), true, 100, "mpeg2", "", "", ""},
        {"layer1.mp3", MpegAudio(4000, 0xFF), false, 0, "", "", "", ""},
        {"free.mp3", MpegAudio(4000, 0xFB, 0x00), false, 0, "", "", "", ""},
        {"xing.mp3", VbrAudio("Xing", 1000), true, 26, "xing", "", "", ""},
        {"vbri.mp3", VbrAudio("VBRI", 2000), true, 52, "vbri", "", "", ""},
        {"shifted.mp3", QByteArray(300, 'j') + audio, true, 200, "shifted", "", "", ""},
        {"nosync.mp3", QByteArray(4000, 'j'), false, 0, "", "", "", ""},
        {"wave.wav", Riff({{"INAM", "wave name"}, {"IART", "wave artist"}, {"IGNR", "Jazz"}}, audio), true, 200,
         "wave name", "wave artist", "", "Jazz"},
        {"wavecut.wav", Riff({{"INAM", "cut"}}, audio, 0x7FFFFFF0), true, 200, "cut", "", "", ""},
        {"pcm.wav", Riff({{"INAM", "pcm"}}, QByteArray(4000, '\x11')), false, 0, "pcm", "", "", ""},
        {"badinfo.wav", Riff({{"INAM", "bad"}}, audio).replace(QByteArray("INAM\x03\0\0\0", 8), QByteArray("INAM\0\0\0\xff", 8)),
         false, 0, "", "", "", ""},
        {"mac.bin", MacBinary(audio + v1), true, 200, "v1 title", "v1 artist", "v1 album", "Rock"},
        {"maccut.bin", MacBinary(audio, 0x7FFFFFF0), true, 200, "maccut", "", "", ""},
        {"empty.mp3", QByteArray(), false, 0, "", "", "", ""},
    };
    ScratchFolder folder;
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Native(QString::fromUtf8(c.name));
        WriteFile(path, c.bytes);
        // A new object for each case, so no field can carry over from the file before.
        TMP3FileInfo info;
        info.SetFileName(path);
        EXPECT_EQ(info.ReadInfo(), c.measured);
        EXPECT_EQ(info.Length, c.length);
        // An unmeasured case with an empty title leaves the title unchecked; pcm.wav gives one and
        // is compared.
        if (c.measured || !c.title.isEmpty()) {
            EXPECT_EQ(info.Title, c.title);
        }
        EXPECT_EQ(info.Artist, c.artist);
        EXPECT_EQ(info.Album, c.album);
        EXPECT_EQ(info.Genre, c.genre);
    }
    TMP3FileInfo missing;
    missing.SetFileName(folder.Native(QStringLiteral("missing.mp3")));
    EXPECT_FALSE(missing.ReadInfo());
}

TEST(MusicTags, GenreTexts)
{
    // A number in parentheses becomes its name, and text behind it is appended without a space.
    // "(x)" reads as number 0, Blues, while "()" adds nothing. A doubled parenthesis stands for a
    // literal one, so "(9)((live)" gives Metal(live). Without a closing parenthesis the text stays
    // as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"(17)", "Rock"},        {"(4)Eurodisco", "DiscoEurodisco"}, {"Trance", "Trance"},
        {"(x)", "Blues"},        {"()Pop", "Pop"},                    {"(9)((live)", "Metal(live)"},
        {"(200)", "Unknown(200)"}, {"(12", "(12"},
    };
    for (const auto& [text, genre] : cases)
        EXPECT_EQ(TMP3FileInfo::DecodeGenre(QString::fromLatin1(text)), QString::fromLatin1(genre)) << text;
    // 79 is the last number whose name has no suffix, as v1winamp.mp3 shows 80 with one; 125 is
    // the last number with a name.
    EXPECT_EQ(TMP3FileInfo::GenreName(79), QStringLiteral("Hard Rock"));
    EXPECT_EQ(TMP3FileInfo::GenreName(125), QStringLiteral("Dance Hall(WINAMP)"));
    EXPECT_EQ(TMP3FileInfo::GenreName(126), QStringLiteral("Unknown(126)"));
}

TEST(MusicTags, LengthsOfFilesBeyondFourGigabytesDoNotOverflow)
{
    ScratchFolder folder;
    const QString path = folder.Native(QStringLiteral("huge.mp3"));
    // The four bytes are the frame header alone. The resize below extends the file without writing
    // data, so it takes little space where sparse files are supported.
    WriteFile(path, MpegAudio(4));
    QFile file(path);
    const int64_t size = int64_t(5) << 30;
    if (!file.resize(size))
        GTEST_SKIP() << "the scratch folder holds no sparse file of 5 GB";
    TMP3FileInfo info;
    info.SetFileName(path);
    ASSERT_TRUE(info.ReadInfo());
    // 5368709120 bytes and their 42949672960 bits both exceed 32 bits; divided by 128000 they give
    // 335544 seconds, which fits an int again.
    EXPECT_EQ(info.Length, int(size * 8 / 128000));
}

namespace {

// Runs a Python script of Debian's interpreter on Args.
bool RunPython(const QString& script, const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    process.waitForFinished(60000);
    // Puts the script's error output into the test's failure; the returned bool lets the caller
    // stop as well.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.exitCode() == 0;
}

} // namespace

TEST(MusicTags, FilesOfOtherEncodersAndTaggers)
{
    const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
    ASSERT_FALSE(lame.isEmpty()) << "lame is missing: run scripts/setup.sh";
    ScratchFolder folder;
    // Three seconds of a tone, 16-bit mono at 44.1 kHz.
    QByteArray samples;
    // 132300 samples. The sign changes every 50 of them, so a period is 100 samples and the tone a
    // square wave of 441 Hz.
    for (int i = 0; i < 3 * 44100; ++i) {
        const auto value = int16_t((i / 50) % 2 ? 8000 : -8000);
        samples += char(value & 0xFF);
        samples += char(value >> 8);
    }
    // 88200 is the number of bytes per second: 44100 samples of two bytes.
    const QByteArray format = QByteArray::fromHex("01000100") + LittleEndian32(44100) + LittleEndian32(88200) +
                              QByteArray::fromHex("02001000");
    // Put together here instead of by Riff(), whose format chunk is filler; the encoder has to
    // make sense of this one.
    const QByteArray body = QByteArray("WAVE") + Chunk("fmt ", format) + Chunk("data", samples);
    WriteFile(folder.Native(QStringLiteral("tone.wav")), QByteArray("RIFF") + LittleEndian32(uint32_t(body.size())) + body);
    QProcess encoder;
    encoder.start(lame, {QStringLiteral("--silent"), QStringLiteral("-b"), QStringLiteral("128"),
                         folder.Native(QStringLiteral("tone.wav")), folder.Native(QStringLiteral("tone.mp3"))});
    ASSERT_TRUE(encoder.waitForFinished(60000));
    ASSERT_EQ(encoder.exitCode(), 0);
    // One copy for each tag layout, as the script below changes the files in place.
    for (const char* copy : {"v1.mp3", "v23.mp3"})
        QFile::copy(folder.Native(QStringLiteral("tone.mp3")), folder.Native(QString::fromLatin1(copy)));
    // Both files get both tags; the ID3v2 tag is then deleted from the first, which leaves ID3v1
    // alone there. The doubled backslashes hand the escapes on to Python, which turns them into
    // the Japanese artist.
    ASSERT_TRUE(RunPython(QStringLiteral("import sys\n"
                                         "from mutagen.id3 import ID3, TIT2, TPE1, TALB, TCON, delete\n"
                                         "for path, v1only in ((sys.argv[1], True), (sys.argv[2], False)):\n"
                                         "    tags = ID3()\n"
                                         "    tags.add(TIT2(encoding=0, text='Interop Title'))\n"
                                         "    tags.add(TPE1(encoding=1, text='\\u65e5\\u672c\\u306e\\u6b4c\\u624b'))\n"
                                         "    tags.add(TALB(encoding=0, text='Interop Album'))\n"
                                         "    tags.add(TCON(encoding=0, text='(17)'))\n"
                                         "    tags.save(path, v1=2, v2_version=3)\n"
                                         "    if v1only:\n"
                                         "        delete(path, delete_v1=False, delete_v2=True)\n"),
                          {folder.Native(QStringLiteral("v1.mp3")), folder.Native(QStringLiteral("v23.mp3"))}));
    struct Case {
        const char* file;
        QString artist;
    };
    // ID3v1 holds Latin-1 only: the Japanese artist does not survive there.
    for (const Case& c : {Case{"v1.mp3", QString()}, Case{"v23.mp3", QStringLiteral("日本の歌手")}}) {
        SCOPED_TRACE(c.file);
        TMP3FileInfo info;
        info.SetFileName(folder.Native(QString::fromLatin1(c.file)));
        ASSERT_TRUE(info.ReadInfo());
        EXPECT_EQ(info.Title, QStringLiteral("Interop Title"));
        // An empty expected artist means that the field is not compared, as for v1.mp3.
        if (!c.artist.isEmpty()) {
            EXPECT_EQ(info.Artist, c.artist);
        }
        EXPECT_EQ(info.Album, QStringLiteral("Interop Album"));
        EXPECT_EQ(info.Genre, QStringLiteral("Rock"));
        // The tone lasts three seconds, but an encoder pads its output to whole frames, so a
        // little more is accepted.
        EXPECT_GE(info.Length, 3);
        EXPECT_LE(info.Length, 4);
    }
}
