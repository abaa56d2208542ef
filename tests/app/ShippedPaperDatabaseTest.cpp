// The paper database the program ships, read from a private copy of the file beside
// the test program.

#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "materials/FWizardPaper.h"

#include "printing/FPaperSelect.h"
#include "printing/UPapersUI.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The one company name the tests expect: in the extra info of each paper, and alone in the
// database's company list.
const QString Maker = QStringLiteral("汎用");

// Turns a library string list into a Qt list, so that a test can compare a whole list, order
// included, in a single EXPECT_EQ. An empty list gives an empty one.
QStringList Lines(const vcl::TStrings& strings)
{
    QStringList lines;
    for (int i = 0; i < strings.Count(); ++i)
        lines << strings.Strings(i);
    return lines;
}

class ShippedPaperDatabaseTest : public ::testing::Test {
protected:
    // The steps build on each other: the copy needs a valid folder, and the database opens the
    // copy by its name. A failed ASSERT in here keeps the test body from running, so no test meets
    // a null Papers.
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        CopyName = Folder.filePath(QStringLiteral("papers.ppr"));
        // The source is found beside the executable, whatever the working directory is.
        // QFile::copy refuses to overwrite and returns false, which cannot happen in the fresh
        // folder unless the copy itself fails.
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/labeldesigner.ppr"),
                                CopyName));
        // Comes before the database is opened, since the tests then tell the papers apart by their
        // registered classes.
        RegisterPaperClasses();
        Papers = std::make_unique<TPapersV2>(vcl::FromNativePath(CopyName), true, false);
        // The same name is passed to GetExtraPaperInfo in the tests and appears as a storage of
        // its own in the file's layout.
        Papers->AddExtraInfo(std::make_unique<TExInfoBase>(QStringLiteral("ExtraInfos")));
    }

    // The paper of that name; fails the test when there is none.
    const TPaperInfo& Paper(const QString& name) const
    {
        // Throws because an ASSERT macro can only return from a void function. GoogleTest reports
        // the escaping exception as a failure of the running test, so the remaining rows of a
        // table are then not checked.
        const int index = Papers->IndexOfPaper(name);
        if (index < 0)
            throw std::runtime_error("no paper " + name.toStdString());
        return *Papers->GetPaper(index);
    }

    // Declared before Papers and so destroyed after it: the database is gone before the folder and
    // the copy in it are removed.
    QTemporaryDir Folder;
    QString CopyName;
    std::unique_ptr<TPapersV2> Papers;
};

// One expected paper. Free picks the class: true means a TFreePaperInfo that is no
// TMatrixPaperInfo, false the reverse. The texts are UTF-8 and go through QString::fromUtf8 before
// they are compared.
struct TShippedPaper {
    const char* Name;
    const char* Group;
    bool Free;
    int FaceCount;
};

// Looks each expected paper up by name, so the order of the papers in the file does not matter.
TEST_F(ShippedPaperDatabaseTest, EveryGenericPaperIsThereReadOnlyWithItsGroupMakerAndKind)
{
    const TShippedPaper papers[] = {
        {"A4 CD/DVDラベル 2面 (標準)", "CD/DVDラベル", true, 2},
        {"A4 CD/DVDラベル 2面 (ワイド)", "CD/DVDラベル", true, 2},
        {"A4 CD/DVDラベル 2面 (ピッチ128)", "CD/DVDラベル", true, 2},
        {"A4 CD/DVDラベル 2面 + 背ラベル", "CD/DVDラベル", true, 14},
        {"A4 CD/DVDラベル 3面", "CD/DVDラベル", true, 3},
        {"A4 8cm CDラベル 6面", "CD/DVDラベル", true, 6},
        {"CD/DVD レーベル面印刷", "ダイレクトプリント", true, 1},
        {"CDケース 表紙 + 裏表紙", "CD/DVDケース", true, 2},
        {"CDケース 表紙 2面", "CD/DVDケース", false, 2},
        {"CDラベル + 裏表紙", "CD/DVDケース", true, 2},
        {"スリムケース 表紙", "CD/DVDケース", false, 2},
        {"DVDトールケース ジャケット", "CD/DVDケース", false, 1},
        {"名刺 10面", "名刺", false, 10},
        {"名刺 10面 (85 x 54)", "名刺", false, 10},
        {"宛名ラベル 12面", "宛名ラベル", false, 12},
        {"宛名ラベル 21面", "宛名ラベル", false, 21},
        {"宛名ラベル 24面", "宛名ラベル", false, 24},
        {"MDラベル 32面", "MDラベル", false, 32},
        {"ビデオラベル 12面", "ビデオラベル", false, 12},
        {"フロッピーラベル 15面", "フロッピーラベル", false, 15},
        {"はがき ラベル 3面", "はがき", false, 3},
    };
    // All 21 names differ and each must be found below, so an equal count leaves no room for a
    // paper missing from the table. A paper added to the file needs a row here.
    EXPECT_EQ(Papers->GetCount(), static_cast<int>(std::size(papers)));
    for (const TShippedPaper& expected : papers) {
        SCOPED_TRACE(expected.Name);
        const TPaperInfo& paper = Paper(QString::fromUtf8(expected.Name));
        EXPECT_EQ(paper.GroupName(), QString::fromUtf8(expected.Group));
        EXPECT_TRUE(paper.ReadOnly());
        EXPECT_FALSE(paper.Landscape());
        // Both casts are needed: with Free false, a paper of neither class would pass this check
        // and fail the next one, and with Free true, a paper of both classes would do the same.
        EXPECT_EQ(dynamic_cast<const TFreePaperInfo*>(&paper) != nullptr, expected.Free);
        EXPECT_EQ(dynamic_cast<const TMatrixPaperInfo*>(&paper) == nullptr, expected.Free);
        EXPECT_EQ(paper.GetFaceCount(), expected.FaceCount);
        // Both searches look for an offending face and are expected to give -1, so every face must
        // lie within its paper and clear of the others.
        EXPECT_EQ(paper.FindFaceOutsidePaper(), -1);
        EXPECT_EQ(paper.FindOverlappingFace(), -1);
        // The local keeps the extra info alive while the raw pointer below is used. A null result
        // casts to null as well, and the ASSERT then ends the test before the pointer is read.
        const auto info = Papers->GetExtraPaperInfo(QStringLiteral("ExtraInfos"), paper.PaperName());
        const auto* maker = dynamic_cast<const TExPaperInfo*>(info.get());
        ASSERT_NE(maker, nullptr);
        EXPECT_EQ(maker->Company(), Maker);
    }
}

// One expected face, counted from 0. Rect holds left, top, right and bottom; Hole stands for both
// the width and the height of the cut centre.
struct TShippedFace {
    const char* Paper;
    int Face;
    vcl::TRect Rect;
    TFaceShape Shape;
    int32_t Hole;
    int32_t Margin;
    int32_t RoundSize;
    const char* Purpose;
};

TEST_F(ShippedPaperDatabaseTest, FacesHaveTheTableGeometryInTenthsOfAMillimetre)
{
    // Face 3 of the video paper shows how a matrix paper places its faces: with two columns it is
    // column 1 of row 1, so 1177 is 1041 after the first column's 136 and 553 is 465 after the
    // first row's 88. Its height, 1018 - 553 = 465, equals the row pitch, so the rows touch
    // without overlapping.
    const TShippedFace faces[] = {
        // A disc 117.4 across round (147.7, 147.7).
        {"A4 CD/DVDラベル 3面", 2, {890, 890, 2064, 2064}, TFaceShape::fsDoughnut, 360, 0, 100, "CD"},
        {"A4 CD/DVDラベル 2面 + 背ラベル", 13, {1875, 1630, 1945, 2820}, TFaceShape::fsRect, 410, 0, 0, ""},
        {"CD/DVD レーベル面印刷", 0, {56, 585, 1236, 1765}, TFaceShape::fsDoughnut, 220, 20, 100, "CD"},
        {"CDケース 表紙 + 裏表紙", 0, {610, 240, 1810, 1440}, TFaceShape::fsRect, 410, 0, 0, "CDCover"},
        // The tray card with its spines, from 44.25 mm (half a unit rounded up).
        {"CDラベル + 裏表紙", 1, {443, 1640, 1658, 2815}, TFaceShape::fsRect, 410, 0, 0, "CDCaseTray"},
        {"CDケース 表紙 2面", 1, {450, 1690, 1645, 2885}, TFaceShape::fsRect, 410, 0, 0, "CDCover"},
        {"DVDトールケース ジャケット", 0, {135, 135, 1965, 2835}, TFaceShape::fsRect, 410, 0, 0, "CDCover"},
        // Column 1, row 1 at a pitch of 104.1 x 46.5, corners of 1.76 mm radius.
        {"ビデオラベル 12面", 3, {1177, 553, 1964, 1018}, TFaceShape::fsRoundRect, 410, 0, 35, ""},
        {"宛名ラベル 12面", 0, {203, 203, 1041, 626}, TFaceShape::fsRoundRect, 410, 0, 30, ""},
        {"はがき ラベル 3面", 2, {95, 965, 905, 1415}, TFaceShape::fsRect, 410, 0, 0, ""},
    };
    for (const TShippedFace& expected : faces) {
        // The first operand has to be a std::string, because two C strings cannot be joined with
        // +.
        SCOPED_TRACE(std::string(expected.Paper) + " face " + std::to_string(expected.Face));
        const TPaperInfo& paper = Paper(QString::fromUtf8(expected.Paper));
        vcl::TRect rect;
        paper.GetFaceRect(expected.Face, rect);
        EXPECT_EQ(rect, expected.Rect);
        EXPECT_EQ(paper.GetFaceShape(expected.Face), expected.Shape);
        // Starting from 0 means a call that wrote nothing would fail, since no row expects a hole
        // of 0.
        int32_t holeWidth = 0;
        int32_t holeHeight = 0;
        paper.GetCutCenter(expected.Face, holeWidth, holeHeight);
        EXPECT_EQ(holeWidth, expected.Hole);
        EXPECT_EQ(holeHeight, expected.Hole);
        EXPECT_EQ(paper.GetFaceMargin(expected.Face), expected.Margin);
        EXPECT_EQ(paper.GetRoundSize(expected.Face), expected.RoundSize);
        QString purpose;
        paper.GetFacePurpose(expected.Face, purpose);
        // Qt compares a null and an empty QString as equal, so the rows with "" accept either.
        EXPECT_EQ(purpose, QString::fromUtf8(expected.Purpose));
    }
    // The sheet is 135 by 295 mm, and the face expected above, which ends at 1236 and 1765, fits
    // inside it.
    const TPaperInfo& tray = Paper(QStringLiteral("CD/DVD レーベル面印刷"));
    EXPECT_EQ(tray.GetWidth(), 1350);
    EXPECT_EQ(tray.GetHeight(), 2950);
    const auto video = Papers->GetExtraPaperInfo(QStringLiteral("ExtraInfos"), QStringLiteral("ビデオラベル 12面"));
    // The extra info carries the same 35 that the table expects of the paper's own face. A cast to
    // a reference throws std::bad_cast on another type, which fails the test.
    EXPECT_EQ(dynamic_cast<const TExPaperInfo&>(*video).RoundSize(), 35);
}

TEST_F(ShippedPaperDatabaseTest, ListsNameEveryGroupTheMakerAndAGenrePerGroup)
{
    // The stored group list must match in this order. The names gathered from the papers are
    // compared as sets, so neither their order nor repeats count.
    const QStringList groups = {"CD/DVDラベル", "ダイレクトプリント", "CD/DVDケース", "名刺", "宛名ラベル",
                                "MDラベル", "ビデオラベル", "フロッピーラベル", "はがき"};
    EXPECT_EQ(Lines(Papers->GetGroupList()), groups);
    vcl::TStringList paperGroups;
    Papers->GetGroupNames(paperGroups);
    const QStringList groupsOfPapers = Lines(paperGroups);
    EXPECT_EQ(QSet<QString>(groupsOfPapers.begin(), groupsOfPapers.end()), QSet<QString>(groups.begin(), groups.end()));
    EXPECT_EQ(Lines(Papers->GetCompanyList()), QStringList{Maker});
    EXPECT_EQ(Papers->GetUpdateInfo().PPRNo(), 1);

    // Each doubled backslash is a single one in the name. The list is what a group may map to, so
    // a genre without a group is accepted, as are two groups sharing one.
    const QStringList genres = {"CD-R・DVDラベル", "CD・DVDケース", "ダイレクトプリント\\キヤノン",
                                "ダイレクトプリント\\エプソン", "ダイレクトプリント\\その他", "AV オーディオ",
                                "AV ビデオ", "AV メモリーカード", "OA", "その他"};
    vcl::TStringList genreInfo;
    Papers->ReadGlobalInfo(QStringLiteral("GenreInfo"), genreInfo);
    // Nine groups are looked up by name below, so nine lines leave no room for a line about some
    // other group.
    ASSERT_EQ(genreInfo.Count(), groups.size());
    for (const QString& group : groups) {
        SCOPED_TRACE(group.toStdString());
        // A missing name gives -1, so the ASSERT has to stop the test before the index is used to
        // read the value.
        const int line = genreInfo.IndexOfName(group);
        ASSERT_GE(line, 0);
        EXPECT_TRUE(genres.contains(genreInfo.ValueFromIndex(line)));
    }
    EXPECT_EQ(genreInfo.Values(QStringLiteral("ダイレクトプリント")), QStringLiteral("ダイレクトプリント\\その他"));
    EXPECT_EQ(genreInfo.Values(QStringLiteral("CD/DVDラベル")), QStringLiteral("CD-R・DVDラベル"));
}

// "d"/"f" and the path of every element gsf lists, without the root.
QStringList GsfElements(const QString& fileName)
{
    // Runs the tool as a child process and reduces each line of its listing to the first field,
    // the kind, and the last, the path.
    QProcess process;
    process.start(QStringLiteral("/usr/bin/gsf"), {QStringLiteral("list"), fileName});
    // Waits for up to a minute. The exit code means something only once the process has ended,
    // hence the order in the check below. A failure is recorded but does not stop the function,
    // which returns whatever was printed.
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitCode() == 0) << process.readAllStandardError().toStdString();
    QStringList elements;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // Skipping empty parts folds the spaces that align the columns. The path is taken as one
        // field, so this relies on element names without spaces.
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() >= 3 && fields.last() != QLatin1String("*root*"))
            elements << fields.first() + u' ' + fields.last();
    }
    return elements;
}

// Compares the listing with a list built here: each expected element must be present, and the
// total then rules out extra ones.
TEST_F(ShippedPaperDatabaseTest, TheFileHasThePaperDatabaseLayout)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/gsf")))
        GTEST_SKIP() << "gsf is not installed";
    const QStringList elements = GsfElements(CopyName);
    QStringList expected = {"d Papers", "d PurposeList", "f PurposeList/PurposeList", "d UpdateInfo",
                            "f UpdateInfo/UpdateInfo", "d CompanyList", "f CompanyList/CompanyList",
                            "d GroupList", "f GroupList/GroupList", "d GlobalInfo", "d ExtraInfos"};
    for (const char* text : {"GenreInfo", "SearchExtKeyInfo", "PrinterSetting", "V1ToV2PaperInfo",
                             "V2ToV3PaperInfo", "V2ToV3GroupInfo"})
        expected << QStringLiteral("f GlobalInfo/") + QString::fromLatin1(text);
    // Elements are numbered from 1 in eight hexadecimal digits, in capitals: paper 10 is $0000000A
    // and paper 21 is $00000015. Each number occurs twice, for the paper and for its extra info.
    for (int n = 1; n <= Papers->GetCount(); ++n) {
        const QString element = QStringLiteral("$%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
        expected << QStringLiteral("f Papers/") + element << QStringLiteral("f ExtraInfos/") + element;
    }
    for (const QString& element : expected)
        EXPECT_TRUE(elements.contains(element)) << element.toStdString();
    // The picture store is there, empty (gsf shows an empty storage as a stream).
    EXPECT_TRUE(elements.contains(QStringLiteral("d PaperImages")) || elements.contains(QStringLiteral("f PaperImages")));
    // The one more is PaperImages, left out of the expected list because its letter can be d or f.
    // With 21 papers that makes 11 + 6 + 2 * 21 = 59 elements, and 60 in all.
    EXPECT_EQ(elements.size(), expected.size() + 1);
}

} // namespace

// Feeds the database's own GenreInfo and the genre names of each user interface to the paper list,
// and checks the genre number that every entry ends up with.
TEST_F(ShippedPaperDatabaseTest, EveryPaperIsInAGenreOfTheDialogAndOfTheWizard)
{
    vcl::TStringList genreInfo;
    Papers->ReadGlobalInfo(QStringLiteral("GenreInfo"), genreInfo);
    for (const QStringList& names : {PaperSelectGenreNames(), WizardPaperGenreNames()}) {
        vcl::TStringList genres;
        for (const QString& name : names)
            genres.Add(name);
        TPapersUI lists(Papers.get());
        // Set before the genres are assigned. 11 lies outside the range 1 to 10 accepted below, so
        // a paper left with that default fails the test.
        lists.SetDefaultGenres(11, 10);
        lists.SetGenres(genres, genreInfo);
        // Without this an empty list would pass, because the loop would check nothing.
        ASSERT_GT(lists.GetPaperCount(), 0);
        for (int i = 0; i < lists.GetPaperCount(); ++i) {
            const TPaperInfoUI& entry = *lists.GetPaperInfo(i);
            EXPECT_GE(entry.Genre, 1) << entry.PaperName.toStdString() << " of " << entry.Group.toStdString();
            EXPECT_LE(entry.Genre, 10) << entry.PaperName.toStdString();
        }
    }
}
