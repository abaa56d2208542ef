#include "materials/UImageIDList.h"

#include "materials/UTemplateList.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<vcl::TMemIniFile> IniOf(const QStringList& lines)
{
    auto file = std::make_unique<vcl::TMemIniFile>();
    file->SetStrings(lines);
    return file;
}

} // namespace

TEST(ImageIDList, FilesAndIDsMapBothWays)
{
    TImageIDList list(IniOf({"[Data\\BackGrnd\\Sky]", "blue=b01", "Cloud=B02", "[Data\\BackGrnd\\Sea\\]", "wave=S01",
                             "blue=S02"}));
    struct TCase {
        const char* File;
        const char* ID;
    };
    // Any drive or root; names without case and extension; the first section that matches the
    // folder answers, also when it does not know the name.
    for (const TCase& c : {TCase{"D:\\Data\\BackGrnd\\Sky\\Blue.bmp", "B01"}, TCase{"\\opt\\data\\backgrnd\\sea\\WAVE.JPG", "S01"},
                           TCase{"C:\\Data\\BackGrnd\\Sea\\blue.png", "S02"}, TCase{"C:\\Data\\BackGrnd\\Sky\\wave.bmp", ""},
                           TCase{"C:\\Other\\blue.bmp", ""}})
        EXPECT_EQ(list.FindIDByFile(QString::fromUtf8(c.File)), QString::fromUtf8(c.ID)) << c.File;
    EXPECT_EQ(list.FindFileByID(QStringLiteral("s02")), QStringLiteral("Data\\BackGrnd\\Sea\\BLUE"));
    EXPECT_EQ(list.FindFileByID(QStringLiteral("B02")), QStringLiteral("Data\\BackGrnd\\Sky\\CLOUD"));
    EXPECT_EQ(list.FindFileByID(QStringLiteral("X99")), QString());
}

TEST(ImageIDList, RangeLinesExpandIntoPaddedKeysAndIDs)
{
    TImageIDList list(IniOf({"[Data\\Shade]", "ShortStyleDefine1=CD%s,3,1,12,A%s,2,5",
                             "ShortStyleDefine2=T%s,1,8,10,T%s,1,99"}));
    struct TCase {
        const char* File;
        const char* ID;
    };
    for (const TCase& c : {TCase{"Data\\Shade\\CD001.bmp", "A05"}, TCase{"Data\\Shade\\cd012.bmp", "A16"},
                           TCase{"Data\\Shade\\CD013.bmp", ""}, TCase{"Data\\Shade\\T10.bmp", "T101"}})
        EXPECT_EQ(list.FindIDByFile(QString::fromUtf8(c.File)), QString::fromUtf8(c.ID)) << c.File;
}

TEST(ImageIDList, TemplateFacesMapBothWays)
{
    TImageIDList list(IniOf({"[Data\\Template\\CD]", "ShortStyleDefine=Disc%s,2,1,3,C%s,3,1,0,2", "Case,1,0=K1",
                             "Odd=K2"}));
    TTemplateInfo face{QStringLiteral("E:\\Data\\Template\\CD\\disc02.lbl"), 0, 2};
    EXPECT_EQ(list.FindIDByTemplate(face), QStringLiteral("C002"));
    face.FaceNo = 1;
    EXPECT_EQ(list.FindIDByTemplate(face), QString());

    struct TCase {
        const char* ID;
        const char* File;
        int Sheet;
        int Face;
    };
    for (const TCase& c : {TCase{"c003", "Data\\Template\\CD\\DISC03", 0, 2}, TCase{"K1", "Data\\Template\\CD\\CASE", 1, 0},
                           TCase{"K2", "Data\\Template\\CD\\ODD", 0, 0}}) {
        TTemplateInfo found{QStringLiteral("old"), 9, 9};
        ASSERT_TRUE(list.FindTemplateByID(QString::fromUtf8(c.ID), found)) << c.ID;
        EXPECT_EQ(found.FileName, QString::fromUtf8(c.File)) << c.ID;
        EXPECT_EQ(found.SheetNo, c.Sheet) << c.ID;
        EXPECT_EQ(found.FaceNo, c.Face) << c.ID;
    }
    TTemplateInfo none;
    EXPECT_FALSE(list.FindTemplateByID(QStringLiteral("Z"), none));
}

TEST(ImageIDList, ABrokenRangeLineRaisesWhenItsSectionIsRead)
{
    for (const char* range : {"CD%s,3,1,12,A%s,2", "CD%s,3,one,12,A%s,2,5", "CD%s,3,0,2000000000,A%s,2,5"}) {
        TImageIDList list(IniOf({"[Good]", "a=A1", "[Data\\Bad]", QStringLiteral("ShortStyleDefine=") + QString::fromUtf8(range)}));
        EXPECT_EQ(list.FindFileByID(QStringLiteral("A1")), QStringLiteral("Good\\A")) << "the earlier section alone";
        EXPECT_THROW(list.FindFileByID(QStringLiteral("nothing")), vcl::EConvertError) << range;
    }
}
