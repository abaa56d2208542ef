/*
 * Checks how TWizardInfo turns Wizard.dat into the lists the wizard offers. The main genres name
 * sections, the lines of a section are its sub-genres, and the value of a line pairs purposes with
 * template folders. The tests put the catalogue in place before they create the object, then read
 * the lists by name and move the sub-genre index. One test has no catalogue, and the last reads
 * the one beside the test program.
 */
#include "materials/UWizardInfo.h"

#include "materials/MaterialFolderFixture.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Accepts null, since GetList answers null for an unknown name. Null and an empty list look the
// same in the result, so tests that care compare the pointer itself.
QStringList LinesOf(const vcl::TStrings* strings)
{
    QStringList lines;
    for (int i = 0; strings && i < strings->Count(); ++i)
        lines << strings->Strings(i);
    return lines;
}

class WizardInfoTest : public MaterialFolderFixture {
protected:
    // Encoded as code page 932, so the Japanese section names are found again on reading.
    void WriteWizardFile(const QString& text) { MakeFile(QStringLiteral("Data\\Template\\Wizard.dat"), vcl::ToCp932(text)); }
};

} // namespace

TEST_F(WizardInfoTest, ListsComeFromTheFirstMainGenreAndItsFoldersAreLocated)
{
    // One file makes CDTemp count as a folder that exists; NoFolder is left without any, so
    // CDCover stays in the list with an empty folder.
    MakeFile(QStringLiteral("Data\\Template\\CDTemp\\a.tpl"));
    WriteWizardFile(QStringLiteral("[ジャンル]\r\nラベル=\r\n予備=\r\n[ラベル]\r\n標準=CD,CDTemp,CDCover,NoFolder\r\n"
                                   "奇数=FD,CDTemp,MO\r\n[予備]\r\n別=X,CDTemp\r\n"));
    TWizardInfo info;
    ASSERT_TRUE(info.IsAvailable());
    EXPECT_EQ(LinesOf(info.GetList(QStringLiteral("MainGenre"))), (QStringList{"ラベル", "予備"}));
    EXPECT_EQ(LinesOf(info.GetList(QStringLiteral("subgenre"))), (QStringList{"標準", "奇数"}));
    // Compares pointers: both spellings must lead to the same list object.
    EXPECT_EQ(info.GetList(QStringLiteral("purpose")), info.GetList(QStringLiteral("Purpose")));
    EXPECT_EQ(LinesOf(info.GetList(QStringLiteral("Purpose"))), (QStringList{"CD", "CDCover"}));
    EXPECT_EQ(LinesOf(info.GetList(QStringLiteral("Folder"))),
              (QStringList{ProgramFile(QStringLiteral("Data\\Template\\CDTemp\\")), QString()}))
        << "a folder with no file is nowhere";
    EXPECT_EQ(info.GetList(QStringLiteral("Design")), nullptr);

    struct TCase {
        int SubIndex;
        QStringList Purposes;
    };
    // A purpose without its folder is left out; a sub-genre outside the list has none.
    for (const TCase& c : {TCase{1, {"FD"}}, TCase{2, {}}, TCase{-1, {}}, TCase{0, {"CD", "CDCover"}}}) {
        // Index 2 is the first beyond the two sub-genres. Going back to 0 last shows that an index
        // outside the list does no lasting harm.
        info.SetSubIndex(c.SubIndex);
        EXPECT_EQ(LinesOf(info.GetList(QStringLiteral("Purpose"))), c.Purposes) << c.SubIndex;
        EXPECT_EQ(info.GetList(QStringLiteral("Folder"))->Count(), c.Purposes.size()) << c.SubIndex;
    }
}

TEST_F(WizardInfoTest, WithoutTheFileThereIsNoWizard)
{
    TWizardInfo info;
    EXPECT_FALSE(info.IsAvailable());
    EXPECT_EQ(info.WizardFile(), nullptr);
    // The known names give an empty list here, not null, so callers may use it without a check.
    EXPECT_EQ(info.GetList(QStringLiteral("SubGenre"))->Count(), 0);
    EXPECT_EQ(info.GetList(QStringLiteral("Folder"))->Count(), 0);
    info.Selections().WriteString(QStringLiteral("PaperGenre"), QStringLiteral("No"), QStringLiteral("OA"));
    EXPECT_EQ(info.Selections().ReadString(QStringLiteral("PaperGenre"), QStringLiteral("No"), QString()),
              QStringLiteral("OA"));
}

TEST_F(WizardInfoTest, TheShippedCatalogueListsTheStandardLabelsWithTheirDesignGenresAndSets)
{
    // Has to be set before the object is created, and ends in a backslash like the folder paths
    // expected above.
    Frame->Macro()->SetValues(QStringLiteral("ExeDir"),
                              vcl::FromNativePath(QCoreApplication::applicationDirPath()) + QLatin1Char('\\'));
    TWizardInfo info;
    ASSERT_TRUE(info.IsAvailable());
    EXPECT_EQ(LinesOf(info.GetList(QStringLiteral("MainGenre"))), QStringList{QStringLiteral("ラベル")});
    EXPECT_EQ(LinesOf(info.GetList(QStringLiteral("SubGenre"))), QStringList{QStringLiteral("標準")});
    EXPECT_EQ(LinesOf(info.GetList(QStringLiteral("Purpose"))), (QStringList{"CD", "CDCover", "CDCaseTray"}));
    // The template folders are the shipped material's (tests/app reads them).
    EXPECT_EQ(info.WizardFile()->ReadSection(QStringLiteral("Design.Genre")),
              (QStringList{QStringLiteral("シンプル"), QStringLiteral("カラフル")}));
    EXPECT_EQ(info.WizardFile()->ReadSection(QStringLiteral("File.Genre")).size(), 4);
    EXPECT_EQ(info.WizardFile()->ReadSection(QStringLiteral("SheetWizard.Purpose")),
              (QStringList{"CD", "CDCover", "CDCaseTray"}));
}
