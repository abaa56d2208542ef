// The version-up file and its dates, as tables.
#include "printing/VersionUpFile.h"

#include "support/ApplicationFixture.h"

#include <gtest/gtest.h>

namespace {

// The version-up texts in the tests below start with this line, apart from a few rows. Those rows
// show that a lower-case copy is accepted and a shortened one refused.
const QString Sig = QStringLiteral("HALVERINE VERSION UP FILE");

// Each row holds a whole file text and the expected result. Version and Package are compared only
// for accepted rows, so the 0 and "" in refused rows are fillers. The rows fix the edges: a final
// line break is optional, a version that is no number reads as 0, and a package name may have 255
// characters but not 256.
TEST(VersionUpFileTest, ReadsThreeLinesAndRefusesEverythingElse)
{
    const struct {
        QString Text;
        bool Accepted;
        int Version;
        QString Package;
    } cases[] = {
        {Sig + "\r\n12,\"2004/03/15 10:20:30\"\r\npapers.ppz", true, 12, "papers.ppz"},
        {Sig + "\r\n12,x\r\npapers.ppz\r\n", true, 12, "papers.ppz"},
        {"halverine version up file\n3\npapers.PPR\n", true, 3, "papers.PPR"},
        {Sig + "\rabc,2004/1/1\rp.ppz\r", true, 0, "p.ppz"},
        {Sig + "\r\n12\r\np.ppz\r\n\r\n", false, 0, ""},   // an empty fourth line
        {Sig + "\r\n12\r\n", false, 0, ""},                // two lines
        {Sig + "\r\n12", false, 0, ""},
        {"HALVERINE VERSION UP\r\n12\r\np.ppz", false, 0, ""},
        {"", false, 0, ""},
        {Sig + "\r\n12\r\n../x.ppz", false, 0, ""},
        {Sig + "\r\n12\r\nhttp://elsewhere.example/x.ppz", false, 0, ""},
        {Sig + "\r\n12\r\nsub/x.ppz", false, 0, ""},
        {Sig + "\r\n12\r\nsub\\x.ppz", false, 0, ""},
        {Sig + "\r\n12\r\nx.ppz?y", false, 0, ""},
        {Sig + "\r\n12\r\nx.ppz#y", false, 0, ""},
        {Sig + "\r\n12\r\n" + QString(256, u'a'), false, 0, ""},
        {Sig + "\r\n12\r\n" + QString(255, u'a'), true, 12, QString(255, u'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const auto file = ParseVersionUpFile(c.Text);
        // This has to be an ASSERT: it leaves the test before an empty optional is dereferenced
        // below. The rows after a failing one are then not run.
        ASSERT_EQ(file.has_value(), c.Accepted);
        if (c.Accepted) {
            EXPECT_EQ(file->Version, c.Version);
            EXPECT_EQ(file->PackageName, c.Package);
        }
    }
    // The dot counts: "papers.PPR" is uncompressed whatever its case, while "ppr" without a dot is
    // taken as compressed.
    EXPECT_FALSE(IsCompressedPackageName(QStringLiteral("papers.PPR")));
    EXPECT_TRUE(IsCompressedPackageName(QStringLiteral("papers.ppz")));
    EXPECT_TRUE(IsCompressedPackageName(QStringLiteral("ppr")));
}

TEST(VersionUpFileTest, TheDateIsTheSecondItemOfTheCommaText)
{
    const auto quoted = ParseVersionUpFile(Sig + "\r\n12,\"2004/03/15 10:20:30\"\r\np.ppz");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->Date, vcl::EncodeDate(2004, 3, 15) + vcl::EncodeTime(10, 20, 30, 0));
    // Without the quotes the blank splits the items: the time is lost.
    const auto bare = ParseVersionUpFile(Sig + "\r\n12,2004/03/15 10:20:30\r\np.ppz");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Date, vcl::EncodeDate(2004, 3, 15));
    // Round trip: the text written must keep the time 10:20:30, which an unquoted date would lose,
    // as the bare case shows.
    const auto written = ParseVersionUpFile(VersionUpText(7, quoted->Date, QStringLiteral("ppr0007.ppz")));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Version, 7);
    EXPECT_EQ(written->Date, quoted->Date);
}

TEST(VersionUpFileTest, ThePackageLiesBesideTheVersionUpFile)
{
    // The package name replaces what follows the last slash. An address without a slash leaves
    // nothing before it, giving "/p.ppz".
    EXPECT_EQ(PackageAddress(QStringLiteral("http://h/a/b/v.vup"), QStringLiteral("p.ppz")), QStringLiteral("http://h/a/b/p.ppz"));
    EXPECT_EQ(PackageAddress(QStringLiteral("http://h/"), QStringLiteral("p.ppz")), QStringLiteral("http://h/p.ppz"));
    EXPECT_EQ(PackageAddress(QStringLiteral("nowhere"), QStringLiteral("p.ppz")), QStringLiteral("/p.ppz"));
}

TEST(VersionUpFileTest, DatesAreReadTokenByToken)
{
    const vcl::TDateTime day = vcl::EncodeDate(2004, 3, 15);
    const vcl::TDateTime full = day + vcl::EncodeTime(10, 20, 30, 0);
    // A refused text gives 0. A missing time keeps the day, but an hour of 25 discards the day as
    // well.
    const struct {
        QString Text;
        vcl::TDateTime Value;
    } cases[] = {
        {"2004/03/15 10:20:30", full},
        {"2004年03月15 10時20分30", full},
        {"2004年03月15日 10時20分30秒", day},          // 日 is read as the hour
        {"2004/03/15", day},
        {"  2004/ 03/15\t10:20:30", full},
        {QString::fromUtf8("2004\xE3\x80\x80/03/15 10:20:30"), full}, // the full-width space is skipped
        {"2004 03 15", 0},                               // 03 is the first separator
        {"2004/13/15", 0},
        {"2004/03/15 25:00:00", 0},
        {"2003/02/29", 0},
        {"2004/02/29", vcl::EncodeDate(2004, 2, 29)},
        {"", 0},
        {"abc", 0},
        {"99999999999999/01/01", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseUpdateDate(c.Text), c.Value) << c.Text.toStdString();
}

} // namespace
