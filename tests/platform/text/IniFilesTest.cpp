/*
 * Checks INI settings that are held in memory, loaded either from a list of lines or from a CP932
 * file. The first test reads SampleLines through each kind of query, the second changes an object
 * and looks at its lines, and the third loads bytes that are not all valid. Paths pass through
 * FromNativePath before they reach the INI classes. Writes go to the object, and the second test
 * confirms that the file keeps its old bytes while the object is alive.
 */
#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/IniFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vcl;

namespace {

// The order of lines matters, as the first match wins. "photo" repeats a key in other case, and
// [EPSON.paper.id] repeats the first section after another one has come between.
const QStringList SampleLines = {
    QStringLiteral("stray=before any section"),
    QStringLiteral("; a comment"),
    QStringLiteral("[Epson.Paper.ID]"),
    QStringLiteral("  Photo = 258  "),
    QStringLiteral("Plain=1"),
    QStringLiteral("photo=999"),
    QStringLiteral("no equals sign"),
    QStringLiteral("Hex=$1F"),
    QStringLiteral("Word=abc"),
    QStringLiteral(""),
    QStringLiteral("[Canon.Paper.0]"),
    QStringLiteral("紙=光沢"),
    QStringLiteral("Empty="),
    QStringLiteral("[EPSON.paper.id]"),
    QStringLiteral("Matte=267"),
    QStringLiteral("PLAIN=2"),
    QStringLiteral(" ;not a comment when indented=x"),
};

} // namespace

TEST(IniFiles, ReadsFollowTheIniRules)
{
    TMemIniFile ini;
    ini.SetStrings(SampleLines);
    // The fallback "default" tells a missing key from an empty one: "Empty" returns an empty
    // string because its line exists, while "Missing" returns the fallback.
    const struct { const char* section; const char* key; const char* expected; } cases[] = {
        {"Epson.Paper.ID", "Photo", "258"},       // names and values trimmed
        {"epson.paper.id", "PHOTO", "258"},       // names ignore case; first line wins
        {"Epson.Paper.ID", "Plain", "1"},          // first line wins over the repeated section
        {"Epson.Paper.ID", "Matte", "267"},        // the repeated section merges
        {"Canon.Paper.0", "紙", "光沢"},
        {"Canon.Paper.0", "Empty", ""},
        {"Canon.Paper.0", "Missing", "default"},
        {"Missing", "Photo", "default"},
        {"", "stray", "default"},                  // lines outside a section are skipped
        {"EPSON.paper.id", ";not a comment when indented", "default"}, // trimmed, so a comment
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("default")),
                  QString::fromUtf8(c.expected))
            << c.section << " / " << c.key;

    // A repeated section is listed once, in the place and spelling of its first header.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Epson.Paper.ID"), QStringLiteral("Canon.Paper.0")}));
    // The repeated "photo", the line with no equals sign and the indented comment give no keys.
    // "Matte" and the rest of the repeated section follow the keys of the first part.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("EPSON.PAPER.ID")),
              (QStringList{QStringLiteral("Photo"), QStringLiteral("Plain"), QStringLiteral("Hex"),
                           QStringLiteral("Word"), QStringLiteral("Matte")}));
    // A leading $ marks hexadecimal: $1F is 16 + 15 = 31. Text that is no number, as in the next
    // check, gives the fallback.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Epson.Paper.ID"), QStringLiteral("Hex"), -1), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Epson.Paper.ID"), QStringLiteral("Word"), -1), -1);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Epson.Paper.ID"), QStringLiteral("Plain"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Epson.Paper.ID"), QStringLiteral("Missing"), false));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("canon.paper.0"), QStringLiteral("empty")));
    // The stray line at the top must not create a section with an empty name.
    EXPECT_FALSE(ini.SectionExists(QString()));
}

TEST(IniFiles, WritesChangeOnlyTheObjectAndKeepOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ToCp932(QStringLiteral("[A]\r\nx=1\r\n")));
    }
    // The block above has ended, so its QFile is closed and the bytes are on disk before the INI
    // object loads them.
    TIniFile ini(FromNativePath(path));
    // "a" and "X" match the existing [A] and x. Only the value changes; the stored spelling stays,
    // as the text below shows.
    ini.WriteString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("2"));
    ini.WriteInteger(QStringLiteral("B"), QStringLiteral("n"), -5);
    // Written after section B exists, yet it must be added to the end of A and not to the end of
    // the text.
    ini.WriteBool(QStringLiteral("A"), QStringLiteral("flag"), true);
    TStringList lines;
    ini.GetStrings(lines);
    // Each section is followed by a blank line, the last one too, although the loaded file had
    // none.
    EXPECT_EQ(lines.Text(), QStringLiteral("[A]\r\nx=2\r\nflag=1\r\n\r\n[B]\r\nn=-5\r\n\r\n"));

    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("X"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("flag"), QString()), QStringLiteral("1"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("x")));
    ini.EraseSection(QStringLiteral("a"));
    EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("B")});
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("b"), QStringLiteral("N"), 0), -5);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[A]\r\nx=1\r\n"));
}

TEST(IniFiles, FileIsCp932AndAMissingFileIsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cp932.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // LF and CR endings too; a lead byte before a space, 0xFF, and a lead byte at the end are bad.
        file.write(ToCp932(QStringLiteral("[用紙]\nＡ４=普通紙\r")) + QByteArray("bad=\x81\x20x\xFF\n") + QByteArray("end=\x81"));
    }
    // The look-up below uses full-width small letters for a name stored in full-width capitals, so
    // ignoring case is not limited to ASCII.
    const TMemIniFile ini(FromNativePath(path));
    EXPECT_EQ(ini.ReadString(QStringLiteral("用紙"), QStringLiteral("ａ４"), QString()), QStringLiteral("普通紙"));
    const QString bad = QString(QChar::ReplacementCharacter);
    // A space cannot be the second byte of a CP932 pair, so only the lead byte 0x81 is replaced
    // and the space survives. Swallowing both would damage valid text after a bad byte.
    EXPECT_EQ(ini.ReadString(QStringLiteral("用紙"), QStringLiteral("bad"), QString()), bad + QStringLiteral(" x") + bad);
    EXPECT_EQ(ini.ReadString(QStringLiteral("用紙"), QStringLiteral("end"), QString()), bad);

    // Loading a path that does not exist must not throw; the object simply starts with no
    // sections.
    const TMemIniFile missing(FromNativePath(dir.filePath(QStringLiteral("none.ini"))));
    EXPECT_TRUE(missing.ReadSections().isEmpty());
}
