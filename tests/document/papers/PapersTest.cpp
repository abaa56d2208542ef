/*
 * Checks paper databases from the stored bytes up to merging one database into another. Most tests
 * store papers and extra records through TPapersV2, then look at the stream names and values it
 * holds, or close it and read the file again. Closing matters: the databases opened here write
 * themselves back when destroyed, so a block's end or a reset must come before the file is read by
 * other means. Papers live in numbered streams, and many checks compare number and name together,
 * because the list in memory and the streams must stay in step.
 */
#include "document/papers/UPapers.h"

#include "document/draw/TestDrawObjects.h"

#include "foundation/UDocFile.h"

#include "support/ComponentStreamFixtures.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The store names are also the names of the storages in the file, so a change here changes where
// the tests expect to find the records.
const QString ExtraInfos = QStringLiteral("ExtraInfos");
const QString PaperImages = QStringLiteral("PaperImages");

// Gives the tests a temporary folder, the registered paper classes and short helpers that store
// one paper or record at a time.
class PapersTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        RegisterPaperClasses();
        // The image streams hold TTestRect objects, and the component reader can create an object
        // only if its class is registered by name.
        vcl::RegisterClass(TTestRect::StaticClassInfo());
        ASSERT_TRUE(Folder.isValid());
    }
    void TearDown() override
    {
        vcl::UnRegisterClass(TTestRect::StaticClassInfo());
        ApplicationFixture::TearDown();
    }

    QString File(const char* name) const { return vcl::FromNativePath(Folder.filePath(QString::fromLatin1(name))); }

    // A database as the start-up opens it, with both stores.
    static std::unique_ptr<TPapersV2> Open(const QString& file, bool readOnly = false)
    {
        // The third argument turns on the write-back at destruction, which is why several tests
        // never call Save before they reopen the file.
        auto papers = std::make_unique<TPapersV2>(file, readOnly, true);
        papers->AddExtraInfo(std::make_unique<TExInfoBase>());
        papers->AddExtraInfo(std::make_unique<TImageInfoBase>());
        return papers;
    }

    // A stored paper is a user's paper unless readOnly is set, which decides whether a merge takes
    // it. The width serves as a mark: a test stores the same name with another width to see that
    // the paper was replaced.
    static void StoreMatrix(TPapers& papers, const QString& name, bool readOnly = false, int width = 1000)
    {
        TMatrixPaperInfo paper(nullptr);
        paper.SetPaperName(name);
        paper.SetReadOnly(readOnly);
        paper.SetWidth(width);
        paper.SetHeight(2000);
        // The database keeps its own copy, so the local paper may go out of scope here.
        papers.StorePaper(paper);
    }

    // The paper itself need not be in the database; the record is filed under the name alone.
    static void StoreCompany(TPapersV2& papers, const QString& paperName, const QString& company)
    {
        TExPaperInfo info(nullptr);
        info.SetPaperName(paperName);
        info.SetCompany(company);
        papers.StoreExtraPaperInfo(ExtraInfos, info);
    }

    // Images of one object on face Face of the paper.
    static void StoreImage(TPapersV2& papers, const QString& paperName, int face)
    {
        // Faces count from 0. An image on face 1 makes two face lists, the first of them empty.
        TImagePaperInfo images(nullptr);
        images.SetPaperName(paperName);
        TDOList list;
        list.Add(new TTestRect(nullptr));
        images.SetFaceImages(face, list);
        papers.StoreExtraPaperInfo(PaperImages, images);
    }

    static QString CompanyOf(const TPapersV2& papers, const QString& paperName)
    {
        const auto info = papers.GetExtraPaperInfo(ExtraInfos, paperName);
        const auto* ex = dynamic_cast<const TExPaperInfo*>(info.get());
        // The marker keeps a missing record apart from a record whose company is empty.
        return ex ? ex->Company() : QStringLiteral("<none>");
    }

    // Gives entries such as "$00000002=B" in list order, so one comparison catches a wrong number,
    // a wrong name and a wrong order.
    static QStringList StreamNames(const TPapers& papers)
    {
        QStringList names;
        for (int i = 0; i < papers.GetCount(); ++i)
            names << papers.GetStreamName(i) + u'=' + papers.GetPaper(i)->PaperName();
        return names;
    }

    // The databases are local to the test bodies and are destroyed before the fixture, so the
    // folder still exists when they write back.
    QTemporaryDir Folder;
};

// "d" or "f", then the element's path, for every element gsf lists.
QStringList GsfElements(const QString& file)
{
    // Needs the gsf program at this path. Without it the expectation below fails and the returned
    // list is empty.
    QProcess gsf;
    gsf.start(QStringLiteral("/usr/bin/gsf"), {QStringLiteral("list"), vcl::ToNativePath(file)});
    EXPECT_TRUE(gsf.waitForFinished());
    QStringList elements;
    // The first field is the kind and the last the path, so a path with a space in it would be
    // cut; the names in these databases have none.
    for (const QString& line : QString::fromUtf8(gsf.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() >= 3 && fields.last() != QStringLiteral("*root*"))
            elements << fields.first() + u' ' + fields.last();
    }
    // Sorted because the order of the directory entries is not part of what is tested.
    elements.sort();
    return elements;
}

// Fills a database with both kinds of paper, lists, version, company and images, checks the file
// with a separate program, then reads everything back.
TEST_F(PapersTest, AWholeDatabaseIsWrittenInItsLayoutAndReadBack)
{
    const QString file = File("papers.ppr");
    {
        auto papers = Open(file);
        TMatrixPaperInfo matrix(nullptr);
        matrix.SetPaperName(QStringLiteral("マトリクス"));
        matrix.SetGroupName(QStringLiteral("群"));
        matrix.SetWidth(1000);
        matrix.SetHeight(2000);
        matrix.SetLandscape(true);
        static_cast<TPurposeInfo*>(matrix.PurposeList()->Add())->SetID(QStringLiteral("NEWPURPOSE"));
        papers->StorePaper(matrix); // a purpose the database lacks: "PurposeList" is written
        // Storing writes the paper portrait and with its purposes, but the caller's object must
        // come back with its own orientation and the purpose flag off.
        EXPECT_TRUE(matrix.Landscape());
        EXPECT_FALSE(matrix.StorePurposes());
        EXPECT_TRUE(papers->GetPaper(0)->Landscape()); // the held copy is unchanged
        TFreePaperInfo free(nullptr);
        free.SetPaperName(QStringLiteral("自由"));
        free.Faces()->Add()->SetWidth(300);
        papers->StorePaper(free);

        papers->GetGroupList().Add(QStringLiteral("群"));
        papers->GetCompanyList().Add(QStringLiteral("甲社"));
        papers->GetCompanyList().Add(QStringLiteral("乙社"));
        TPaperUpdate update(nullptr);
        update.SetPPRNo(12);
        update.SetLastUpdate(44000.5);
        papers->SetUpdateInfo(update);
        StoreCompany(*papers, QStringLiteral("自由"), QStringLiteral("甲社"));
        // Face 1 is the second face, so the layout below has two face streams under the paper's
        // image storage.
        StoreImage(*papers, QStringLiteral("マトリクス"), 1);
        EXPECT_TRUE(papers->IsModified());
    }
    ASSERT_TRUE(QFile::exists(vcl::ToNativePath(file)));

    {
        // the layout as another reader of compound files sees it
        const QStringList expected{
            "d CompanyList",          "d GroupList",          "d Papers",      "d PaperImages",
            "d PaperImages/$00000001", "d PurposeList",       "d UpdateInfo",  "d ExtraInfos",
            "f CompanyList/CompanyList", "f ExtraInfos/$00000001", "f GroupList/GroupList",
            "f PaperImages/$00000001/$00000001", "f PaperImages/$00000001/$00000002",
            "f PaperImages/$00000001/ImageInfo", "f Papers/$00000001", "f Papers/$00000002",
            "f PurposeList/PurposeList", "f UpdateInfo/UpdateInfo"};
        // The expected list is grouped for reading; it is sorted the same way as the result of
        // GsfElements before the two are compared.
        QStringList sorted = expected;
        sorted.sort();
        EXPECT_EQ(GsfElements(file), sorted);
    }

    // Opened only after the first database was destroyed at the end of its block, which wrote the
    // file.
    auto papers = Open(file, true);
    EXPECT_EQ(StreamNames(*papers),
              (QStringList{QStringLiteral("$00000001=マトリクス"), QStringLiteral("$00000002=自由")}));
    const auto* matrix = dynamic_cast<const TMatrixPaperInfo*>(papers->GetPaper(0));
    ASSERT_NE(matrix, nullptr);
    EXPECT_FALSE(matrix->Landscape()); // written portrait
    EXPECT_EQ(matrix->StoredWidth(), 1000);
    EXPECT_EQ(matrix->GroupName(), QStringLiteral("群"));
    const auto* free = dynamic_cast<const TFreePaperInfo*>(papers->GetPaper(1));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->Faces()->Count(), 1);
    // The purpose came in with the matrix paper, yet it belongs to the database's list and is also
    // offered by the free paper at index 1.
    EXPECT_GE(papers->PurposeList()->IndexOfID(QStringLiteral("NEWPURPOSE")), 0);
    EXPECT_GE(papers->GetPaper(1)->PurposeList()->IndexOfID(QStringLiteral("NEWPURPOSE")), 0);

    EXPECT_EQ(papers->GetCompanyList().Text(), QStringLiteral("甲社\r\n乙社\r\n"));
    EXPECT_EQ(papers->GetGroupList().Count(), 1);
    EXPECT_EQ(papers->GetUpdateInfo().PPRNo(), 12);
    EXPECT_EQ(papers->GetUpdateInfo().LastUpdate(), 44000.5);
    EXPECT_EQ(CompanyOf(*papers, QStringLiteral("自由")), QStringLiteral("甲社"));
    // The matrix paper has images but no company: the two stores are independent, and a record in
    // one does not create one in the other.
    EXPECT_EQ(CompanyOf(*papers, QStringLiteral("マトリクス")), QStringLiteral("<none>"));
    const auto images = papers->GetExtraPaperInfo(PaperImages, QStringLiteral("マトリクス"));
    auto* imageInfo = dynamic_cast<TImagePaperInfo*>(images.get());
    ASSERT_NE(imageInfo, nullptr);
    // Two lists although only face 1 was given images, because the empty face 0 is kept to
    // preserve the index.
    ASSERT_EQ(imageInfo->FaceListCount(), 2);
    TDOList face;
    imageInfo->GetFaceImages(1, face);
    EXPECT_EQ(face.Count(), 1);
    face.Clear();
    EXPECT_FALSE(papers->IsModified()); // read-only
}

// Compares a stored paper byte for byte, so a change in property order, in value width or in which
// defaults are left out fails here even if the program could still read its own output.
TEST_F(PapersTest, AStoredPaperHoldsItsPublishedValuesInTheirOrder)
{
    // A landscape matrix paper with two purposes, a square hole and values on and off
    // their defaults; the database writes it portrait with its purposes.
    const QByteArray expected = QByteArray::fromHex(
        "54 50 46 30" // signature
        "10 54 4D 61 74 72 69 78 50 61 70 65 72 49 6E 66 6F 00" // class, empty name
        "09 4C 61 6E 64 73 63 61 70 65 08" // False: stored portrait
        "05 57 69 64 74 68 03 34 08" // Int16 2100
        "06 48 65 69 67 68 74 03 9A 0B" // Int16 2970
        "09 50 61 70 65 72 4E 61 6D 65 06 07 96 BC 8E 68 20 31 30" // String, Shift_JIS
        "09 47 72 6F 75 70 4E 61 6D 65 06 05 43 61 72 64 73" // String
        "08 52 65 61 64 4F 6E 6C 79 09" // True
        "0B 50 75 72 70 6F 73 65 4C 69 73 74 0E" // Collection
        "01 02 49 44 06 07 43 44 43 6F 76 65 72" // item: ID
        "0B 44 69 73 70 6C 61 79 4E 61 6D 65 06 05 43 6F 76 65 72" // DisplayName
        "09 53 68 61 70 65 4D 61 73 6B 0B 06 66 73 52 65 63 74 0B 66 73 52 6F 75 6E 64 52 65 63 74 00 00" // ShapeMask set, end of item
        "01 09 53 68 61 70 65 4D 61 73 6B 0B 00 00" // item: empty strings left out, empty set written
        "00" // end of collection
        "09 54 6F 70 4F 66 66 73 65 74 02 32" // Int8 50
        "0A 4C 65 66 74 4F 66 66 73 65 74 02 64" // Int8 100
        "0C 42 6F 74 74 6F 6D 4D 61 72 67 69 6E 02 0A" // Int8 10
        "0B 52 69 67 68 74 4D 61 72 67 69 6E 02 00" // 0, no default: written
        "09 46 61 63 65 57 69 64 74 68 03 8E 03" // Int16 910
        "0A 46 61 63 65 48 65 69 67 68 74 03 26 02" // Int16 550
        "0A 46 61 63 65 43 6F 75 6E 74 58 02 02" // 2
        "0A 46 61 63 65 43 6F 75 6E 74 59 02 05" // 5
        "09 46 61 63 65 53 68 61 70 65 07 0B 66 73 52 6F 75 6E 64 52 65 63 74" // Ident
        "0B 46 61 63 65 50 75 72 70 6F 73 65 06 07 43 44 43 6F 76 65 72" // String
        "0A 46 61 63 65 4D 61 72 67 69 6E 02 00" // 0, no default: written
        "09 52 6F 75 6E 64 53 69 7A 65 02 50" // 80 (default 100)
        "09 43 75 74 43 65 6E 74 65 72 03 7C 01" // custom: square hole 380
        "00 00" // end of properties, no children
    );
    const QString file = File("papers.ppr");
    {
        // The block ends before the file is opened below, because the destruction of the database
        // writes it.
        auto papers = Open(file);
        TMatrixPaperInfo paper(nullptr);
        paper.SetWidth(2100);
        paper.SetHeight(2970);
        // The sizes are set first and the paper is then turned, yet the stream must hold 2100 by
        // 2970 and a false Landscape.
        paper.SetLandscape(true);
        paper.SetPaperName(QStringLiteral("名刺 10"));
        paper.SetGroupName(QStringLiteral("Cards"));
        paper.SetReadOnly(true);
        auto* cover = static_cast<TPurposeInfo*>(paper.PurposeList()->Add());
        cover->SetID(QStringLiteral("CDCover"));
        cover->SetDisplayName(QStringLiteral("Cover"));
        cover->SetShapeMask({TFaceShape::fsRect, TFaceShape::fsRoundRect});
        // A second purpose left at its defaults shows what is written for an item with nothing
        // set.
        paper.PurposeList()->Add();
        paper.SetTopOffset(50);
        paper.SetLeftOffset(100);
        paper.SetBottomMargin(10);
        paper.SetFaceWidth(910);
        paper.SetFaceHeight(550);
        paper.SetFaceCountX(2);
        paper.SetFaceCountY(5);
        paper.SetFaceShape(TFaceShape::fsRoundRect);
        paper.SetFacePurpose(QStringLiteral("CDCover"));
        paper.SetRoundSize(80);
        paper.SetCutCenter(380);
        papers->StorePaper(paper);
    }
    TFileStorage root(file, vcl::fmOpenRead | vcl::fmShareDenyWrite);
    TDocStream stream(root, QStringLiteral("Papers\\$00000001"), vcl::fmOpenRead);
    // The buffer takes the stream's full size, so surplus bytes at the end would also be noticed.
    QByteArray stored(static_cast<qsizetype>(stream.Size()), '\0');
    stream.ReadBuffer(stored.data(), static_cast<int32_t>(stored.size()));
    // Compared as hex text, so that a failure shows the differing bytes in readable form.
    EXPECT_EQ(streamtest::Hex(stored), streamtest::Hex(expected));
}

TEST_F(PapersTest, StoringKeepsTheStreamOfANameAndNumbersNewPapersAfterTheHighest)
{
    auto papers = Open(File("numbers.ppr"));
    StoreMatrix(*papers, QStringLiteral("A"));
    StoreMatrix(*papers, QStringLiteral("B"));
    StoreMatrix(*papers, QStringLiteral("C"));
    // Removes A and its stream $00000001. The gap is not filled: D gets 3 + 1 = 4, while B, stored
    // again, keeps stream 2 and takes the new width.
    papers->DeletePaper(0);
    StoreMatrix(*papers, QStringLiteral("D"));
    StoreMatrix(*papers, QStringLiteral("B"), false, 1234);
    EXPECT_EQ(StreamNames(*papers), (QStringList{"$00000002=B", "$00000003=C", "$00000004=D"}));
    EXPECT_EQ(papers->GetPaper(0)->GetWidth(), 1234);
    vcl::TStringList list;
    list.Add(QStringLiteral("x"));
    // Names are added to what the list already holds, so "x" must survive.
    papers->GetGroupNames(list);
    EXPECT_EQ(list.Count(), 2); // "x" and the papers' empty group name once
}

TEST_F(PapersTest, DeletingAPaperRemovesItsExtraInformationAndAnEmptyInfoOnlyRemoves)
{
    auto papers = Open(File("delete.ppr"));
    StoreMatrix(*papers, QStringLiteral("A"));
    StoreMatrix(*papers, QStringLiteral("B"));
    StoreCompany(*papers, QStringLiteral("A"), QStringLiteral("甲"));
    StoreCompany(*papers, QStringLiteral("B"), QStringLiteral("乙"));
    StoreImage(*papers, QStringLiteral("A"), 0);
    // The store is found although its name is written in lower case here.
    ASSERT_EQ(papers->FindExtraInfo(QStringLiteral("paperimages"))->GetCount(), 1);

    // Index 0 is A. Its company and its images must go with it, while B's company stays.
    papers->DeletePaper(0);
    EXPECT_EQ(papers->FindExtraInfo(ExtraInfos)->GetCount(), 1);
    EXPECT_EQ(papers->FindExtraInfo(PaperImages)->GetCount(), 0);
    EXPECT_EQ(CompanyOf(*papers, QStringLiteral("A")), QStringLiteral("<none>"));
    EXPECT_EQ(CompanyOf(*papers, QStringLiteral("B")), QStringLiteral("乙"));

    TExPaperInfo empty(nullptr);
    empty.SetPaperName(QStringLiteral("B"));
    // Storing an info with no company deletes B's old record instead of writing an empty one.
    papers->StoreExtraPaperInfo(ExtraInfos, empty);
    EXPECT_EQ(papers->FindExtraInfo(ExtraInfos)->GetCount(), 0);
    EXPECT_EQ(papers->GetExtraPaperInfo(ExtraInfos, QStringLiteral("B")), nullptr);
    // A store that does not exist gives null, the same as a missing record, and does not throw.
    EXPECT_EQ(papers->GetExtraPaperInfo(QStringLiteral("NoStore"), QStringLiteral("B")), nullptr);
}

TEST_F(PapersTest, TwoStoredInfosOfOnePaperNameFailTheSearchThatMeetsThem)
{
    auto papers = Open(File("twice.ppr"));
    StoreCompany(*papers, QStringLiteral("Twice"), QStringLiteral("甲"));
    {
        // a second stream for the same paper, the name in other case
        TExPaperInfo info(nullptr);
        info.SetPaperName(QStringLiteral("TWICE"));
        info.SetCompany(QStringLiteral("乙"));
        // Written directly to the storage, because storing it through the database would replace
        // the first record instead of adding a second.
        TDocStream stream(papers->Root(), QStringLiteral("ExtraInfos\\$00000002"), vcl::fmCreate);
        vcl::WriteComponent(stream, info);
    }
    papers->Save();
    papers.reset();
    // Opening succeeds, since the call is outside the try block; the duplicate is met only when
    // records are searched.
    auto reopened = Open(File("twice.ppr"), true);
    try {
        // The name asked for is neither of the two: a search that passes both records fails all
        // the same, and the message names the second one.
        reopened->GetExtraPaperInfo(ExtraInfos, QStringLiteral("Other"));
        FAIL();
    } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("用紙情報更新エラー(TWICE)"));
    }
}

TEST_F(PapersTest, SavingImagesLeavesNoStaleFaceStream)
{
    auto papers = Open(File("images.ppr"));
    TDocStorage storage(papers->Root(), QStringLiteral("Scratch"), true);
    TImagePaperInfo images(nullptr);
    // Three faces are saved first, which gives three streams for the shorter save to clean up.
    for (int face = 0; face < 3; ++face) {
        TDOList list;
        list.Add(new TTestRect(nullptr));
        images.SetFaceImages(face, list);
    }
    images.SaveImages(storage);
    TImagePaperInfo fewer(nullptr);
    TDOList list;
    list.Add(new TTestRect(nullptr));
    fewer.SetFaceImages(0, list);
    // Saved over the three streams, an object with one face must leave one stream, or a later load
    // would bring back old faces.
    fewer.SaveImages(storage);
    vcl::TStringList names;
    storage.GetStreamNames(names);
    EXPECT_EQ(names.Text(), QStringLiteral("$00000001\r\n"));
    // The object still holds three face lists here, so a count of 1 shows that loading replaces
    // them.
    images.LoadImages(storage);
    EXPECT_EQ(images.FaceListCount(), 1);
}

TEST_F(PapersTest, ReorderRenamesInTheGivenOrderAndABadListChangesNothing)
{
    auto papers = Open(File("reorder.ppr"));
    StoreMatrix(*papers, QStringLiteral("A"));
    StoreMatrix(*papers, QStringLiteral("B"));
    StoreMatrix(*papers, QStringLiteral("C"));
    const QStringList before = StreamNames(*papers);

    // An unknown name, a list that is too short, and a name given twice with another left out. The
    // list is checked as a whole before the first rename, so each must leave names and order
    // untouched.
    const std::vector<QStringList> badLists{{"C", "X", "A"}, {"C", "B"}, {"C", "C", "A"}};
    for (const QStringList& bad : badLists) {
        vcl::TStringList names;
        for (const QString& n : bad)
            names.Add(n);
        EXPECT_THROW(papers->Reorder(names), vcl::Exception) << bad.join(u',').toStdString();
        EXPECT_EQ(StreamNames(*papers), before);
    }
    // the list and the streams still agree: a later delete hits the right stream
    papers->DeletePaper(1);

    // After the deletion A has stream 1 and C stream 3. The renamed streams continue after the
    // highest number, so C gets 4 and A gets 5, and no new name meets one still in use.
    vcl::TStringList names;
    names.Add(QStringLiteral("C"));
    names.Add(QStringLiteral("A"));
    papers->Reorder(names);
    EXPECT_EQ(StreamNames(*papers), (QStringList{"$00000004=C", "$00000005=A"}));
    papers->Save();
    EXPECT_FALSE(papers->IsModified());
    // The first database is closed before the file is opened again, to see that the new order was
    // saved.
    papers.reset();
    papers = Open(File("reorder.ppr"), true);
    EXPECT_EQ(StreamNames(*papers), (QStringList{"$00000004=C", "$00000005=A"}));
}

TEST_F(PapersTest, ImportingUserPapersRenamesClashesAndCarriesTheirInformation)
{
    auto system = Open(File("system.ppr"));
    // P and P$ are both taken by read-only papers, so the user's P from the backup has "$" added
    // twice and arrives as P$$.
    StoreMatrix(*system, QStringLiteral("P"), true);
    StoreMatrix(*system, QStringLiteral("P$"), true);
    StoreMatrix(*system, QStringLiteral("Mine"));
    auto backup = Open(File("backup.ppr"));
    StoreMatrix(*backup, QStringLiteral("P"));
    StoreMatrix(*backup, QStringLiteral("Mine"), false, 777);
    // A read-only paper is passed over when user papers are imported, but it still counts in the
    // progress, which is why the total is 3.
    StoreMatrix(*backup, QStringLiteral("Shipped"), true);
    StoreCompany(*backup, QStringLiteral("P"), QStringLiteral("甲"));
    system->Save();

    std::vector<std::pair<int, int>> progress;
    MergePaperDatabase(*system, *backup, true, [&](int done, int total) { progress.emplace_back(done, total); },
                       false);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(StreamNames(*system), (QStringList{"$00000001=P", "$00000002=P$", "$00000003=Mine", "$00000004=P$$"}));
    // A user's paper of the same name is replaced in its place and not renamed: Mine keeps stream
    // 3 and gets the width 777.
    EXPECT_EQ(system->GetPaper(2)->GetWidth(), 777);
    // The company record follows the paper to its new name, and the read-only P does not pick it
    // up.
    EXPECT_EQ(CompanyOf(*system, QStringLiteral("P$$")), QStringLiteral("甲"));
    EXPECT_EQ(CompanyOf(*system, QStringLiteral("P")), QStringLiteral("<none>"));
    EXPECT_TRUE(system->IsModified());
}

TEST_F(PapersTest, AnUpdateTakesShippedPapersVersionListsAndTexts)
{
    auto system = Open(File("system.ppr"));
    StoreMatrix(*system, QStringLiteral("User"));
    // Creates the storage that the texts are copied into; without it the update throws, as the
    // next test shows.
    TDocStorage(system->Root(), QStringLiteral("GlobalInfo"), true);
    auto update = Open(File("update.ppr"));
    StoreMatrix(*update, QStringLiteral("New"), true);
    // A user's paper in the update database is not taken over.
    StoreMatrix(*update, QStringLiteral("Skipped"));
    TPaperUpdate edition(nullptr);
    edition.SetPPRNo(31);
    update->SetUpdateInfo(edition);
    update->GetCompanyList().Add(QStringLiteral("新社"));
    {
        // The stream is closed at the end of this block, before the update reads it.
        TDocStream stream(update->Root(), QStringLiteral("GlobalInfo\\GenreInfo"), vcl::fmCreate);
        vcl::TStringList text;
        text.Add(QStringLiteral("ジャンル"));
        text.SaveToStream(stream);
    }

    // The edition number comes from the update, but the date is the time of the merge, so it
    // cannot lie before this moment.
    const double before = vcl::Now();
    system->UpdateFrom(*update, nullptr);
    EXPECT_EQ(StreamNames(*system), (QStringList{"$00000001=User", "$00000002=New"}));
    EXPECT_EQ(system->GetUpdateInfo().PPRNo(), 31);
    EXPECT_GE(system->GetUpdateInfo().LastUpdate(), before);
    EXPECT_EQ(system->GetCompanyList().Text(), QStringLiteral("新社\r\n"));
    vcl::TStringList genres;
    system->ReadGlobalInfo(QStringLiteral("GenreInfo"), genres);
    EXPECT_EQ(genres.Text(), QStringLiteral("ジャンル\r\n"));
    genres.Add(QStringLiteral("kept"));
    // A missing text leaves the list as it was, so the two lines are still there.
    system->ReadGlobalInfo(QStringLiteral("Missing"), genres);
    EXPECT_EQ(genres.Count(), 2);

    // the companies: the maker list, each paper's maker, "未設定" once for papers without
    StoreCompany(*system, QStringLiteral("New"), QStringLiteral("新社"));
    StoreMatrix(*system, QStringLiteral("Other"));
    vcl::TStringList companies, purposes;
    CollectCompaniesAndPurposes(*system, companies, purposes);
    EXPECT_EQ(companies.Text(), QStringLiteral("新社\r\n未設定\r\n"));
    // None of the papers names a purpose, which gives a single empty entry and not one for each
    // paper.
    EXPECT_EQ(purposes.Text(), QStringLiteral("\r\n"));
}

TEST_F(PapersTest, AnUpdateIntoADatabaseWithoutGlobalInfoFailsWithNothingMerged)
{
    const QString file = File("noglobal.ppr");
    auto system = Open(file);
    StoreMatrix(*system, QStringLiteral("Old"), true);
    // Saved so that the modified flag is clear and the last check can show that the failed update
    // did not set it.
    system->Save();
    auto update = Open(File("update.ppr"));
    StoreMatrix(*update, QStringLiteral("New"), true);
    // Gives the update a text to copy, while the target has no "GlobalInfo" storage to receive it.
    TDocStream(update->Root(), QStringLiteral("GlobalInfo\\GenreInfo"), vcl::fmCreate);

    EXPECT_THROW(system->UpdateFrom(*update, nullptr), vcl::Exception);
    // The failure must come before the first paper is merged: the list, the version and the flag
    // are all as they were.
    EXPECT_EQ(StreamNames(*system), (QStringList{"$00000001=Old"}));
    EXPECT_EQ(system->GetUpdateInfo().PPRNo(), 0);
    EXPECT_FALSE(system->IsModified());
}

TEST_F(PapersTest, ADamagedPaperStreamFailsTheOpening)
{
    const QString file = File("damaged.ppr");
    {
        // Built with plain storages, since a paper database would not write such a stream.
        TFileStorage root(file, vcl::fmCreate);
        TDocStream stream(root, QStringLiteral("Papers\\$00000001"), vcl::fmCreate);
        // The 11 bytes begin with the component signature, so the fault is met while the component
        // is read and not at its first bytes.
        stream.WriteBuffer("TPF0garbage", 11);
    }
    // The papers are read as part of the opening, so the exception comes from there and no
    // half-filled database is returned.
    EXPECT_THROW(Open(file), vcl::Exception);
}

TEST_F(PapersTest, AMissingFileOpensEmptyWithDefaultPurposesAndIsCreatedOnWriteBack)
{
    const QString file = File("new.ppr");
    {
        // No paper is stored and Save is not called, so the file found after this block comes from
        // the write-back alone.
        auto papers = Open(file);
        EXPECT_EQ(papers->GetCount(), 0);
        TPurposeList defaults;
        defaults.SetDefaults();
        // With no file to read a purpose list from, the database starts with as many purposes as
        // SetDefaults gives.
        EXPECT_EQ(papers->PurposeList()->Count(), defaults.Count());
    }
    EXPECT_TRUE(QFile::exists(vcl::ToNativePath(file)));
}

} // namespace
