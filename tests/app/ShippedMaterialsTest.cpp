// The illustrations, backgrounds and templates the program ships with their catalogues,
// read from beside the test program through the program's own readers, as the browsers
// and the wizard read them.

#include "app/ShippedMaterialFixture.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDrawObject.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULOText.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "imaging/UPictureEx.h"

#include "materials/UBackGroundList.h"
#include "materials/UImageIDList.h"
#include "materials/UTemplateList.h"
#include "materials/UWizardInfo.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/IniFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Cross-checks the shipped catalogues against the files they name: illustrations by genre,
// backgrounds by purpose, and templates by purpose, ID, preview and wizard texts. The tests locate
// a catalogue through the base fixture, read it with the program's reader, then go through the
// pictures or templates it leads to and back again by ID. The derived fixture further down adds
// the paper database and the wizard data, and scans the same kind of templates against real paper
// faces.
class ShippedMaterialsTest : public ShippedMaterialFixture {};

TEST_F(ShippedMaterialsTest, EveryIllustrationGenreHoldsBitmapsOnTheIllustrationGroundWithItsSwapColour)
{
    const QString catalogue = Locate(QStringLiteral("Data\\Illust\\Illust.dat"));
    ASSERT_FALSE(catalogue.isEmpty());
    const vcl::TMemIniFile ini(catalogue);
    const QStringList sections = ini.ReadSections();
    // The third genre, マーク, offers no colour to replace (ShippedIllustrationsTest).
    ASSERT_EQ(sections.size(), 3);
    struct TGenre {
        const char* Name;
        const char* Dir;
        int SwapColor;
    };
    const TGenre genres[] = {{"イラスト", "Data\\Illust\\OnePoint", 0x0000FF}, {"パネル", "Data\\Illust\\Panel", 0xFF0000}};
    int total = 0;
    for (int i = 0; i < 2; ++i) {
        const QString& section = sections[i];
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("Name"), QString()), QString::fromUtf8(genres[i].Name));
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("Dir"), QString()), QString::fromUtf8(genres[i].Dir));
        // The default -1 matches neither key colour, so an absent entry fails.
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("SwapColor"), -1), genres[i].SwapColor);
        const QStringList files = PicturesIn(QString::fromUtf8(genres[i].Dir));
        EXPECT_GE(files.size(), 6) << genres[i].Dir;
        total += int(files.size());
        for (const QString& file : files) {
            TPictureEx picture;
            picture.LoadFromFile(vcl::ToNativePath(file));
            const auto* bitmap = dynamic_cast<const vcl::TBitmap*>(picture.Graphic());
            ASSERT_NE(bitmap, nullptr) << file.toStdString();
            EXPECT_EQ(bitmap->PixelFormat(), vcl::TPixelFormat::pf24bit) << file.toStdString();
            // The corner shows the ground that the illustrations leave transparent, and
            // the key colour the user may replace is drawn.
            const QImage image = bitmap->Image();
            EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xF0F0F0u) << file.toStdString();
            bool keyDrawn = false;
            // The catalogue writes colours with red in the lowest byte, QImage with red above
            // green and blue. So 0x0000FF is looked for as qRgb(255, 0, 0) and the other genre's
            // 0xFF0000 as qRgb(0, 0, 255).
            const QRgb key = genres[i].SwapColor == 0x0000FF ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            // Both loop conditions test the flag, so the search ends at the first key pixel.
            for (int y = 0; y < image.height() && !keyDrawn; ++y)
                for (int x = 0; x < image.width() && !keyDrawn; ++x)
                    keyDrawn = (image.pixel(x, y) | 0xFF000000) == key;
            EXPECT_TRUE(keyDrawn) << file.toStdString();
        }
    }
    // Stricter than the two minimums of six, which would allow twelve: at least one genre has to
    // hold eight or more.
    EXPECT_GE(total, 16);
}

TEST_F(ShippedMaterialsTest, EveryBackgroundEntryIsLocatedForItsPurposesAndEveryPictureHasItsID)
{
    const QString catalogue = Locate(QStringLiteral("Data\\BackGrnd\\BackGrnd.dat"));
    ASSERT_FALSE(catalogue.isEmpty());
    const TBackGroundList list(catalogue);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.IndexOfPurpose(QStringLiteral("CD")), 0);
    // Cover and tray share one entry, so the two purposes lead to the same index.
    EXPECT_EQ(list.IndexOfPurpose(QStringLiteral("CDCover")), 1);
    EXPECT_EQ(list.IndexOfPurpose(QStringLiteral("CDCaseTray")), 1);
    EXPECT_EQ(list.IndexOfPurpose(QStringLiteral("MD")), 2);
    const QString ids = Locate(QStringLiteral("Data\\BackGrnd\\BackGrnd.ids"));
    ASSERT_FALSE(ids.isEmpty());
    TImageIDList idList(ids);
    // Kept across the entries, so an ID must be unique in the whole collection and not just in its
    // folder.
    QSet<QString> seen;
    int pictures = 0;
    for (int entry = 0; entry < list.GetCount(); ++entry) {
        const TBackGroundInfo& info = *list.GetInfo(entry);
        EXPECT_FALSE(info.Caption.isEmpty()) << entry;
        std::vector<TBackGroundGenre> genres;
        for (int sub = 0; sub < info.GetSubGenreCount(); ++sub)
            genres.push_back(info.GetSubGenre(sub));
        // An entry without sub-genres is walked as a single nameless, untiled genre with the
        // entry's own folder, so the loops below need no second path. An entry that has sub-genres
        // must have three.
        if (genres.empty())
            genres.push_back({QString(), info.Genre, false});
        else
            EXPECT_EQ(genres.size(), 3u) << entry;
        for (size_t sub = 0; sub < genres.size(); ++sub) {
            const QStringList files = PicturesIn(genres[sub].Folder);
            EXPECT_GE(files.size(), 3) << genres[sub].Folder.toStdString();
            for (const QString& file : files) {
                ++pictures;
                TPictureEx picture;
                picture.LoadFromFile(vcl::ToNativePath(file));
                // Patterns are small tiles, the others cover a face.
                EXPECT_EQ(picture.Width(), genres[sub].Tile ? 128 : 900) << file.toStdString();
                // Neither start value is a right answer. In particular -1 is the expected
                // sub-genre for an entry without any, so starting from -3 proves that FindFile
                // wrote it.
                int foundEntry = -1;
                int foundSub = -3;
                EXPECT_TRUE(list.FindFile(file, foundEntry, foundSub)) << file.toStdString();
                EXPECT_EQ(foundEntry, entry);
                EXPECT_EQ(foundSub, info.GetSubGenreCount() ? int(sub) : -1);
                const QString id = idList.FindIDByFile(file);
                EXPECT_TRUE(id.size() == 4 && id.startsWith(u'B')) << file.toStdString() << " " << id.toStdString();
                EXPECT_FALSE(seen.contains(id)) << id.toStdString();
                seen.insert(id);
                // The way back from the ID must name the same picture; the extension is left out
                // of the comparison, but the case of the letters counts.
                EXPECT_EQ(QFileInfo(vcl::ToNativePath(idList.FindFileByID(id))).completeBaseName(),
                          QFileInfo(vcl::ToNativePath(file)).completeBaseName());
            }
        }
        // The tiled pictures are the patterns.
        for (const TBackGroundGenre& genre : genres)
            EXPECT_EQ(genre.Tile, genre.Name == QStringLiteral("パターン")) << genre.Folder.toStdString();
    }
    // Catches a picture added or lost in a folder that still meets its minimum of three.
    EXPECT_EQ(pictures, 24);
}

// The wizard texts of a face: their captions.
QSet<QString> WizardCaptions(TLabelData& document, int face)
{
    // The objects that ReadFace puts into this list have to be freed here, which the last loop
    // does once the captions are collected.
    TDOList list;
    document.ReadFace(face, list);
    // A set, so the order of the texts on the face and a caption used twice make no difference.
    QSet<QString> captions;
    for (int i = 0; i < list.Count(); ++i) {
        IDOWizardInput* input = nullptr;
        // The order of the conditions matters: input is set only when GetInterface succeeds, and
        // it is used only after that. Texts whose wizard input is switched off are left out.
        if (dynamic_cast<TLOText*>(list.Items(i)) && list.Items(i)->GetInterface(IDOWizardInput::IID, reinterpret_cast<void**>(&input))
            && input->GetwizInputEnable())
            captions.insert(input->GetwizInputCaption());
    }
    for (int i = 0; i < list.Count(); ++i)
        delete list.Items(i);
    return captions;
}

TEST_F(ShippedMaterialsTest, EveryTemplateFaceHasItsIDPreviewAndWizardTextsInTheGroupOfItsPurpose)
{
    const QString ids = Locate(QStringLiteral("Data\\Template\\Template.ids"));
    ASSERT_FALSE(ids.isEmpty());
    TImageIDList idList(ids);
    const QSet<QString> captions{QStringLiteral("タイトル"), QStringLiteral("アーティスト名"), QStringLiteral("曲名1"),
                                 QStringLiteral("曲名2")};
    QSet<QString> seen;
    for (const QString& purpose : {QStringLiteral("CD"), QStringLiteral("CDCover"), QStringLiteral("CDCaseTray")}) {
        TTemplateGroup group;
        group.Open(QStringLiteral("Data\\Template\\Template.dat"));
        ASSERT_FALSE(group.NotFound());
        // Selects the purpose whose names and folder are read next, so it is set before GetNames.
        group.Section = purpose;
        vcl::TStringList names;
        group.GetNames(names);
        ASSERT_EQ(names.Count(), 1) << purpose.toStdString();
        const QString folder = group.GetFolder(0);
        ASSERT_FALSE(folder.isEmpty()) << purpose.toStdString();
        TTemplateList templates;
        // Only the purpose is filled in, so no particular paper face narrows the scan; the counts
        // below include both orientations.
        TFaceInfo anyFace;
        anyFace.FacePurpose = purpose;
        templates.Scan(folder, &anyFace);
        // Four designs, a sheet for each orientation the purpose is shipped in.
        ASSERT_EQ(templates.GetCount(), purpose == QStringLiteral("CD") ? 4 : 8) << purpose.toStdString();
        for (int i = 0; i < templates.GetCount(); ++i) {
            const TTemplateInfo& info = *templates.GetItem(i);
            const std::string where = info.FileName.toStdString() + " " + std::to_string(info.SheetNo);
            EXPECT_FALSE(info.WholeFile) << where;
            // Goes from template to ID and back. The sheet number has to survive along with the
            // file name, because one file can hold several sheets with an ID each.
            const QString id = idList.FindIDByTemplate(info);
            EXPECT_TRUE(id.size() == 4 && id.startsWith(u'T')) << where;
            EXPECT_FALSE(seen.contains(id)) << where;
            seen.insert(id);
            TTemplateInfo back;
            ASSERT_TRUE(idList.FindTemplateByID(id, back)) << where;
            EXPECT_EQ(back.SheetNo, info.SheetNo);
            EXPECT_EQ(QFileInfo(vcl::ToNativePath(back.FileName)).completeBaseName().toUpper(),
                      QFileInfo(vcl::ToNativePath(info.FileName)).completeBaseName().toUpper());
            TPictureEx preview;
            EXPECT_TRUE(LoadPreviewFromFile(info.FileName, info.SheetNo, info.FaceNo, preview)) << where;
            // Loading may succeed and still leave nothing to show, so the picture itself is tested
            // too.
            EXPECT_FALSE(IsPictureEmpty(&preview)) << where;
            TLabelData document(nullptr);
            document.LoadFromFile(info.FileName);
            // WizardCaptions passes on a face number only, so the sheet has to be chosen before it
            // reads the face.
            document.SetCurrentSheetNo(info.SheetNo);
            EXPECT_EQ(WizardCaptions(document, info.FaceNo), captions) << where;
        }
    }
    // Four sheets for CD and eight each for CDCover and CDCaseTray make 4 + 8 + 8 = 20 different
    // IDs.
    EXPECT_EQ(seen.size(), 20);
}

// Adds the paper database and the wizard data to the located materials. The database is opened
// from a copy in a temporary folder, so whatever is written to it does not reach the shipped file.
class ShippedPapersAndTemplatesTest : public ShippedMaterialsTest {
protected:
    void SetUp() override
    {
        ShippedMaterialsTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use Papers
        // and Wizard without checking them for null.
        ASSERT_TRUE(Folder.isValid());
        const QString copy = Folder.filePath(QStringLiteral("papers.ppr"));
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/labeldesigner.ppr"), copy));
        Papers = std::make_unique<TPapersV2>(vcl::FromNativePath(copy), true, false);
        Papers->AddExtraInfo(std::make_unique<TExInfoBase>(QStringLiteral("ExtraInfos")));
        Wizard = std::make_unique<TWizardInfo>();
        ASSERT_TRUE(Wizard->IsAvailable());
    }

    // The template folder of the wizard's current sub-genre for Purpose, empty when none.
    QString WizardFolder(const QString& purpose)
    {
        // The two lists run in parallel: the position of a purpose in one is the position of its
        // folder in the other.
        const int index = Wizard->GetList(QStringLiteral("Purpose"))->IndexOf(purpose);
        return index < 0 ? QString() : Wizard->GetList(QStringLiteral("Folder"))->Strings(index);
    }

    // Declared before Papers, hence destroyed after it: the folder with the copied database is
    // removed only when the database object is gone.
    QTemporaryDir Folder;
    std::unique_ptr<TPapersV2> Papers;
    std::unique_ptr<TWizardInfo> Wizard;
};

TEST_F(ShippedPapersAndTemplatesTest, EveryDiscAndCaseFaceOfThePaperDatabaseFitsATemplateOfEachDesign)
{
    int faces = 0;
    for (int p = 0; p < Papers->GetCount(); ++p) {
        const TPaperInfo& paper = *Papers->GetPaper(p);
        for (int n = 0; n < paper.GetFaceCount(); ++n) {
            TFaceInfo face;
            paper.GetFaceInfo(n, face);
            // Papers hold faces for other purposes too; these are passed over and not counted.
            if (face.FacePurpose != u"CD" && face.FacePurpose != u"CDCover" && face.FacePurpose != u"CDCaseTray")
                continue;
            ++faces;
            const std::string where = paper.PaperName().toStdString() + " " + std::to_string(n);
            const QString folder = WizardFolder(face.FacePurpose);
            ASSERT_FALSE(folder.isEmpty()) << where;
            TTemplateList templates;
            // With the real face given, the scan keeps the templates that fit it, unlike the scan
            // by purpose alone.
            templates.Scan(folder, &face);
            // Read with the template count below: four templates from four different files mean
            // one fitting sheet for each design. If one file fitted twice and another not at all,
            // the count would still be 4 but the designs only 3.
            QSet<QString> designs;
            for (int i = 0; i < templates.GetCount(); ++i)
                designs.insert(QFileInfo(vcl::ToNativePath(templates.GetItem(i)->FileName)).fileName());
            EXPECT_EQ(designs.size(), 4) << where;
            EXPECT_EQ(templates.GetCount(), 4) << where;
        }
    }
    // Without this the test would pass on a database in which no face has one of the three
    // purposes.
    EXPECT_GE(faces, 20);
}

TEST_F(ShippedPapersAndTemplatesTest, TheWizardOffersEveryDesignInItsGenreAndEverySetOnTheCasePaper)
{
    vcl::TMemIniFile& file = *Wizard->WizardFile();
    const QStringList genres = file.ReadSection(QStringLiteral("Design.Genre"));
    EXPECT_EQ(genres, (QStringList{QStringLiteral("シンプル"), QStringLiteral("カラフル")}));
    const QStringList purposes = file.ReadSection(QStringLiteral("SheetWizard.Purpose"));
    EXPECT_EQ(purposes, (QStringList{QStringLiteral("CD"), QStringLiteral("CDCover"), QStringLiteral("CDCaseTray")}));
    // The sets of each purpose, in set order; every one names a template of that purpose
    // whose design genre is known.
    std::vector<QStringList> sets;
    for (const QString& purpose : purposes) {
        // The value stored for a purpose is itself the name of a section, and the keys of that
        // section are the template files of its sets.
        const QString prefix = file.ReadString(QStringLiteral("SheetWizard.Purpose"), purpose, QString());
        const QStringList names = file.ReadSection(prefix);
        EXPECT_EQ(names.size(), 4) << purpose.toStdString();
        for (const QString& name : names) {
            EXPECT_TRUE(QFile::exists(vcl::ToNativePath(WizardFolder(purpose) + name))) << name.toStdString();
            // Genre numbers count from 1, so with two genres 1 and 2 are valid; the default -1
            // makes a file without a genre fail.
            const int genre = file.ReadInteger(QStringLiteral("File.Genre"), name, -1);
            EXPECT_TRUE(genre >= 1 && genre <= genres.size()) << name.toStdString();
        }
        sets.push_back(names);
    }
    // A set goes by one file name for each purpose, so the lists must agree in names and order.
    // The loop after this relies on it when it takes the first list for both faces.
    for (const QStringList& names : sets)
        EXPECT_EQ(names, sets.front());
    // On the case paper each set gives both faces a template of the face's own shape.
    const TPaperInfo& paper = *Papers->GetPaper(Papers->IndexOfPaper(QStringLiteral("CDケース 表紙 + 裏表紙")));
    for (const QString& name : sets.front())
        for (int n = 0; n < paper.GetFaceCount(); ++n) {
            TFaceInfo face;
            paper.GetFaceInfo(n, face);
            TTemplateList templates;
            // Folder and file name together limit the scan to one design. A count of 1 then means
            // that exactly one of its sheets fits the face; 0 would be a face without a template,
            // 2 an ambiguous choice.
            templates.Scan(WizardFolder(face.FacePurpose) + name, &face);
            EXPECT_EQ(templates.GetCount(), 1) << name.toStdString() << " " << n;
        }
}

} // namespace
