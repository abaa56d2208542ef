/*
 * Checks how TTemplateList collects template faces from documents and folders, and how
 * TTemplateGroup reads the catalogue that names those folders. The list cases write real documents
 * through WriteDocument, gather them with AddFaces or Scan, mostly under a filter face, and
 * compare the result in the short text form of TemplateEntries. The paper, layout object and label
 * data classes are registered in SetUp, before a document is written or read.
 */
#include "materials/UTemplateList.h"

#include "materials/MaterialFolderFixture.h"
#include "materials/TemplateCatalogue.h"

#include "document/creator/ULOCreator.h"
#include "document/draw/UDOList.h"
#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"
#include "document/label/ULabelDataStreams.h"
#include "document/objects/ULORect.h"
#include "document/papers/UPaperInfo.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct TTestFace {
    QString Purpose;
    int Width;
    int Height;
    // A face without objects is left out of the listing even when there is no filter, so cases
    // have to ask for one explicitly.
    bool HasObjects = true;
};

std::unique_ptr<TFreePaperInfo> FreePaper(const std::vector<TTestFace>& faces)
{
    auto paper = std::make_unique<TFreePaperInfo>(nullptr);
    paper->SetPaperName(QStringLiteral("試験用紙"));
    paper->SetWidth(2100);
    paper->SetHeight(2970);
    for (const TTestFace& shape : faces) {
        TFaceItem* face = paper->Faces()->Add();
        face->SetWidth(shape.Width);
        face->SetHeight(shape.Height);
        face->SetFacePurpose(shape.Purpose);
    }
    return paper;
}

class TemplateListTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        RegisterPaperClasses();
        RegisterLayoutObjectClasses();
        RegisterLabelDataClasses();
    }

    // A document of one sheet per face list; faces without objects get an empty stream.
    QString WriteDocument(const QString& name, const std::vector<std::vector<TTestFace>>& sheets) const
    {
        TLabelData document(nullptr);
        for (size_t s = 0; s < sheets.size(); ++s) {
            // A new document already has its first sheet, so NewSheet is called from the second
            // one on.
            if (s > 0)
                document.NewSheet();
            // The paper is a temporary that is destroyed when this statement ends, so nothing
            // below may use its pointer. It is set before the faces are written because the face
            // numbers used below refer to its faces.
            document.SetPaperInfo(FreePaper(sheets[s]).get());
            for (size_t f = 0; f < sheets[s].size(); ++f) {
                TDOList list;
                if (sheets[s][f].HasObjects) {
                    auto* box = new TLORect(nullptr);
                    box->SetLogRect({10, 10, 200, 100});
                    list.Add(box);
                }
                document.WriteFace(static_cast<int>(f), list);
                // The box was made with new and is needed only until WriteFace has stored it, so
                // the objects are freed in each round.
                list.FreeObjects();
            }
        }
        const QString fileName = ProgramFile(name);
        // The folder is made through Qt, which gets the native form of the path, while SaveToFile
        // takes the program's own backslash form.
        QDir().mkpath(vcl::ToNativePath(vcl::ExtractFilePath(fileName)));
        document.SaveToFile(fileName);
        return fileName;
    }

};

// A filter face of that purpose and size (0 x 0: no rectangle).
struct TFilter {
    QString Purpose;
    int Width = 0;
    int Height = 0;
};

// The rectangle starts at 100,100, so 1000 x 1050 spans 100 to 1100 across and 100 to 1150 down.
// With both sizes left at 0 it is empty, and the purpose alone decides.
void SetFilter(TFaceInfo& face, const TFilter& filter)
{
    face.FacePurpose = filter.Purpose;
    face.FaceRect = {100, 100, 100 + filter.Width, 100 + filter.Height};
}

} // namespace

TEST_F(TemplateListTest, FacesFitByPurposeAndOrientation)
{
    // The width to height ratios are 1.0, 1.3, 1.1 and 1.0 on sheet 0, and about 0.83 and 0.95 on
    // sheet 1. Face 0,3 has no objects and so appears in none of the expected lists.
    const QString file = WriteDocument(QStringLiteral("t.vxt"),
                                       {{{"CD", 1200, 1200}, {"CDCover", 1300, 1000}, {"CDCover", 1100, 1000},
                                         {"CD", 1200, 1200, false}},
                                        {{"CDCaseTray", 1000, 1200}, {"CD", 950, 1000}}});
    struct TCase {
        const char* Name;
        std::optional<TFilter> Filter;
        QStringList Expected;
    };
    // A ratio of 0.9 or less is portrait, 1.1 or more landscape, and anything between is square.
    // The filter 1000 x 1050 gives about 0.95, so it takes the faces of 1.0 and 0.95 but not those
    // of 1.1 and 0.83. The square CDCover filter finds nothing because both CDCover faces are
    // landscape.
    const TCase cases[] = {
        {"no filter", std::nullopt, {"t.vxt 0,0", "t.vxt 0,1", "t.vxt 0,2", "t.vxt 1,0", "t.vxt 1,1"}},
        {"any purpose", TFilter{"*"}, {"t.vxt 0,0", "t.vxt 0,1", "t.vxt 0,2", "t.vxt 1,0", "t.vxt 1,1"}},
        {"purpose, empty face left out", TFilter{"CD"}, {"t.vxt 0,0", "t.vxt 1,1"}},
        {"ratio 1.1 is landscape", TFilter{"CDCover", 1100, 1000}, {"t.vxt 0,1", "t.vxt 0,2"}},
        {"square between 0.9 and 1.1", TFilter{"*", 1000, 1050}, {"t.vxt 0,0", "t.vxt 1,1"}},
        {"ratio 0.9 is portrait", TFilter{"*", 900, 1000}, {"t.vxt 1,0"}},
        {"purpose and orientation", TFilter{"CDCover", 1000, 1000}, {}},
        {"nothing fits a purpose", TFilter{"FD"}, {}},
    };
    for (const TCase& c : cases) {
        TFaceInfo filter;
        if (c.Filter)
            SetFilter(filter, *c.Filter);
        TTemplateList list;
        // No filter at all has to give the same list as the purpose "*" without a rectangle.
        list.AddFaces(file, c.Filter ? &filter : nullptr);
        EXPECT_EQ(TemplateEntries(list), c.Expected) << c.Name;
    }
}

TEST_F(TemplateListTest, AFileWithoutAFittingFaceIsOneWholeFileEntryForAnyPurpose)
{
    const QString file = WriteDocument(QStringLiteral("fd.vxt"), {{{"FD", 1300, 1000}}});
    struct TCase {
        TFilter Filter;
        QStringList Expected;
    };
    // The only face is landscape with a ratio of 1.3. Under "*" a square filter rejects it and the
    // file is listed as a whole; without a rectangle the face itself is listed. A named purpose
    // never gets the whole-file entry: CD finds nothing even with the face's exact size.
    for (const TCase& c : {TCase{{"*", 1000, 1000}, {"fd.vxt 0,0 whole"}}, TCase{{"*"}, {"fd.vxt 0,0"}},
                           TCase{{"CD"}, {}}, TCase{{"CD", 1300, 1000}, {}}}) {
        TFaceInfo filter;
        SetFilter(filter, c.Filter);
        TTemplateList list;
        list.AddFaces(file, &filter);
        EXPECT_EQ(TemplateEntries(list), c.Expected) << c.Filter.Purpose.toStdString() << " " << c.Filter.Width;
    }
}

TEST_F(TemplateListTest, ScanListsTemplateFilesOfAFolderOrMaskAndPassesOverBrokenOnes)
{
    WriteDocument(QStringLiteral("T\\a.vxt"), {{{"CD", 1200, 1200}}});
    WriteDocument(QStringLiteral("T\\B.VXF"), {{{"CD", 1200, 1200}, {"CD", 1200, 1200}}});
    MakeFile(QStringLiteral("T\\broken.vxg"), "not a document");
    MakeFile(QStringLiteral("T\\notes.txt"), "text");
    // A folder with a template's extension and a template inside: the scan must neither list the
    // folder as a file nor go down into it.
    WriteDocument(QStringLiteral("T\\folder.vxt\\c.vxt"), {{{"CD", 1200, 1200}}});
    const QString folder = ProgramFile(QStringLiteral("T"));
    TFaceInfo cd;
    SetFilter(cd, {"CD"});

    TTemplateList list;
    list.Scan(folder, &cd);
    // The text file is passed over by its extension. broken.vxg has a template's extension but
    // cannot be read, which drops that file without ending the scan.
    EXPECT_EQ(TemplateEntries(list), (QStringList{"a.vxt 0,0", "B.VXF 0,0", "B.VXF 0,1"}));
    EXPECT_EQ(list.GetItem(0)->FileName, ProgramFile(QStringLiteral("T\\a.vxt")));

    // Each scan replaces the list of the one before. The mask ignores case, so "b.*" finds B.VXF.
    list.Scan(folder + QStringLiteral("\\b.*"), &cd);
    EXPECT_EQ(TemplateEntries(list), (QStringList{"B.VXF 0,0", "B.VXF 0,1"})) << "a mask";

    // Since no file is opened now, the unreadable broken.vxg is listed too, and B.VXF has one
    // entry instead of one for each face. A trailing backslash on the folder makes no difference.
    list.FilesOnly = true;
    list.Scan(folder + QLatin1Char('\\'), &cd);
    EXPECT_EQ(TemplateEntries(list), (QStringList{"a.vxt 0,0", "B.VXF 0,0", "broken.vxg 0,0"})) << "files, unopened";
}

TEST_F(TemplateListTest, AnEmptyFolderPathListsNothingEvenBesideTemplates)
{
    WriteDocument(QStringLiteral("here.vxt"), {{{"CD", 1200, 1200}}});
    const QString working = QDir::currentPath();
    // The current folder is moved to where here.vxt lies, because an empty path could otherwise be
    // taken for the current folder without the test noticing.
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    TTemplateList list;
    // An entry from before the scan shows that an empty path still clears the list.
    list.AddFile(QStringLiteral("old.vxt"));
    list.Scan(QString(), nullptr);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(working);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(TemplateListTest, AFaceItsSheetsPaperLacksIsSkipped)
{
    const QString file = WriteDocument(QStringLiteral("damaged.vxt"), {{{"CD", 1200, 1200}, {"CD", 1200, 1200}}});
    {
        // The paper rewritten with one face: the sheet still lists two face streams.
        TFileStorage storage(file, vcl::fmOpenReadWrite | vcl::fmShareExclusive);
        // The storage is opened for exclusive use, so this block has to end, closing the sheet and
        // the storage, before AddFaces opens the same file.
        TDocStorageList sheets(storage, SheetListPath);
        const std::unique_ptr<TDocStorage> sheet = sheets.OpenStorage(0, false);
        WriteResourceComponent(*sheet, PaperInfoName, *FreePaper({{"CD", 1200, 1200}}));
    }
    TTemplateList list;
    TFaceInfo cd;
    SetFilter(cd, {"CD", 1000, 1000});
    // Face 1 still has its stream but no longer a size or purpose to compare with the filter. It
    // is passed over without losing face 0.
    list.AddFaces(file, &cd);
    EXPECT_EQ(TemplateEntries(list), (QStringList{"damaged.vxt 0,0"}));
}

TEST_F(TemplateListTest, AZeroHeightFaceFailsItsFileForARectangleFilterOnly)
{
    const QString file = WriteDocument(QStringLiteral("flat.vxt"), {{{"CD", 1200, 0}}});
    TTemplateList list;
    TFaceInfo square;
    SetFilter(square, {"CD", 1000, 1000});
    // A filter with a rectangle needs the face's proportions, which a height of 0 cannot give.
    // AddFaces lets the error out, while Scan below catches it and leaves the file off the list.
    EXPECT_THROW(list.AddFaces(file, &square), vcl::Exception);
    list.Scan(ProgramFile(QString()), &square);
    EXPECT_EQ(list.GetCount(), 0);
    TFaceInfo cd;
    // Without a rectangle the proportions are not needed, so the same face is now listed.
    SetFilter(cd, {"CD"});
    list.AddFaces(file, &cd);
    EXPECT_EQ(TemplateEntries(list), (QStringList{"flat.vxt 0,0"}));
}

TEST_F(TemplateListTest, TheCatalogueNamesAndLocatesTheGroupsOfItsSection)
{
    // Name and Dir are parallel lists, paired by position: the second name belongs to the folder
    // Missing, which is not made. Its name is still offered, but it has no path.
    MakeFile(QStringLiteral("Data\\Template\\Template.dat"),
             vcl::ToCp932(QStringLiteral("[CD]\r\nName=シンプル,カラフル\r\nDir=Simple,Missing\r\n")));
    MakeFile(QStringLiteral("Data\\Template\\Simple\\a.vxt"));
    TTemplateGroup group;
    group.Open(QStringLiteral("Data\\Template\\Template.dat"));
    ASSERT_FALSE(group.NotFound());
    vcl::TStringList names;
    // The old name shows that GetNames empties the list even when it has nothing to add.
    names.Add(QStringLiteral("old"));
    group.GetNames(names);
    EXPECT_EQ(names.Count(), 0) << "no section chosen";

    group.Section = QStringLiteral("CD");
    group.GetNames(names);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names.Strings(1), QStringLiteral("カラフル"));
    EXPECT_EQ(group.GetFolder(0), ProgramFile(QStringLiteral("Data\\Template\\Simple\\")));
    // Index 1 is a named group without a folder on disk, 2 is one past the last group and -1 lies
    // before the first. All three give an empty path instead of an error.
    for (int index : {1, 2, -1})
        EXPECT_EQ(group.GetFolder(index), QString()) << "unlocated or no group: " << index;
}

TEST_F(TemplateListTest, AMissingCatalogueOffersNoGroup)
{
    // Opening a missing catalogue does not throw. The group can still be used as usual and just
    // answers with no names and empty folders.
    TTemplateGroup group;
    group.Open(QStringLiteral("Data\\Template\\Template.dat"));
    EXPECT_TRUE(group.NotFound());
    group.Section = QStringLiteral("CD");
    vcl::TStringList names;
    group.GetNames(names);
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(group.GetFolder(0), QString());
}
