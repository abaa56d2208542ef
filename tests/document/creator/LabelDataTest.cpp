/*
 * Drives TLabelData through writing faces, managing sheets, changing paper, saving and loading,
 * and compares the outcome with the streams in the saved compound file. A typical test makes a
 * document, writes coloured boxes on its faces, saves it, and then loads it again or looks at
 * single streams through StoredBytes. The failure tests take the file of SavedDocument, alter it
 * with Overwrite or Delete, and check what a load or a later read leaves in the document. These
 * helpers open the file themselves and close it on return, so calls on the same path can follow
 * one another.
 */
#include "document/creator/TestLabelDocuments.h"

#include "support/FileSizeLimit.h"

#include "foundation/UZLIB.h"
#include "imaging/UPictureEx.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/pictures/PNGImage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>


namespace {

class LabelDataTest : public LabelDataFixture {
protected:
    // The stream at Path of the file, whole.
    QByteArray StoredBytes(const QString& file, const QString& path)
    {
        TFileStorage storage(file, vcl::fmOpenRead | vcl::fmShareDenyWrite);
        TDocStream stream(storage, path, vcl::fmOpenRead);
        return RestOf(stream);
    }

    // Replaces the stream at Path of the file by Bytes.
    void Overwrite(const QString& file, const QString& path, const QByteArray& bytes)
    {
        // Storage and stream are locals, so the stream is closed before the storage it lies in,
        // and the file is free again when the helper returns.
        TFileStorage storage(file, vcl::fmOpenReadWrite | vcl::fmShareExclusive);
        TDocStream stream(storage, path, vcl::fmCreate);
        stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    }

    void Delete(const QString& file, const QString& path)
    {
        TFileStorage storage(file, vcl::fmOpenReadWrite | vcl::fmShareExclusive);
        // A failed ASSERT leaves this helper only; the calling test goes on with the element still
        // in place.
        ASSERT_TRUE(storage.DeleteElement(path)) << path.toStdString();
    }

    static QStringList Names(TDocStorage& storage, bool storages)
    {
        vcl::TStringList list;
        if (storages)
            storage.GetStorageNames(list);
        else
            storage.GetStreamNames(list);
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.Strings(i);
        // Sorted, so that comparisons do not depend on the order in which the storage lists its
        // elements.
        names.sort();
        return names;
    }

    // A saved document of two sheets: sheet 0 "表" with red and green boxes on face 0
    // and blue on face 1, sheet 1 "裏" with a yellow box on face 0; sheet 1 current.
    QString SavedDocument()
    {
        auto doc = NewDocument();
        doc->SetSheetName(QStringLiteral("表"));
        // Reading gives the boxes back in the opposite order: red, green written here comes back
        // as green, red.
        WriteBoxes(*doc, 0, {vcl::clRed, vcl::clGreen});
        WriteBoxes(*doc, 1, {vcl::clBlue});
        doc->NewSheet();
        doc->SetSheetName(QStringLiteral("裏"));
        // Face 1 of this sheet stays unwritten, which the preview checks on the reopened file rely
        // on.
        WriteBoxes(*doc, 0, {vcl::clYellow});
        doc->SetDataName(QStringLiteral("試験"));
        const QString file = File(QStringLiteral("saved.vxf"));
        doc->SaveToFile(file);
        return file;
    }
};

// Runs once with a design per face and once with one shared design. On the two-face paper the
// sheet storage holds eight streams in the first case and six in the second, where NameList1 and
// Preview1 do not exist although face 1 was written to.
TEST_F(LabelDataTest, ASavedDocumentHoldsExactlyItsElements)
{
    for (const bool separately : {true, false}) {
        SCOPED_TRACE(separately);
        auto doc = NewDocument();
        doc->SetSeparatelyDesign(separately);
        WriteBoxes(*doc, 0, {vcl::clRed});
        WriteBoxes(*doc, 1, {vcl::clBlue});
        const QString file = File(QStringLiteral("tree.vxf"));
        doc->SaveToFile(file);

        TFileStorage root(file, vcl::fmOpenRead | vcl::fmShareDenyWrite);
        EXPECT_EQ(Names(root, false), QStringList{QStringLiteral("DataInfo")});
        EXPECT_EQ(Names(root, true), QStringList{QStringLiteral("Sheets")});
        TDocStorage sheets(root, QStringLiteral("Sheets"), false);
        EXPECT_EQ(Names(sheets, false), QStringList{QStringLiteral("NameList")});
        EXPECT_EQ(Names(sheets, true), QStringList{QStringLiteral("NameList0")});
        TDocStorage sheet(sheets, QStringLiteral("NameList0"), false);
        QStringList streams{"Info", "NameList", "NameList0", "PaperInfo", "Preview", "Preview0"};
        if (separately)
            streams << "NameList1" << "Preview1";
        // Names returns a sorted list, so the expected one has to be sorted as well.
        streams.sort();
        EXPECT_EQ(Names(sheet, false), streams);
        EXPECT_TRUE(Names(sheet, true).isEmpty());
        for (int face = 0; face < (separately ? 2 : 1); ++face) {
            TDocStream stream(sheet, QStringLiteral("NameList%1").arg(face), vcl::fmOpenRead);
            EXPECT_TRUE(RestOf(stream).startsWith("ZLIBCompress\x1A"));
        }
        const QByteArray header = StoredBytes(file, QStringLiteral("DataInfo"));
        // The length is given because the header contains zero bytes: 3 + 8 for the name + 3 = 14.
        // The literal is split before the name since D and A are hex digits and would otherwise be
        // taken into the escape.
        EXPECT_TRUE(header.startsWith(QByteArray("\xFF\x0A\x00" "DATAINFO\x00\x30\x10", 14)));
        EXPECT_FALSE(doc->Modified());
    }
}

TEST_F(LabelDataTest, AFaceIsWrittenTopmostFirstAndReadBackInStreamOrder)
{
    auto doc = NewDocument();
    WriteBoxes(*doc, 0, {vcl::clRed, vcl::clGreen, vcl::clBlue});
    // An uncompressed face: compression happens on CompressFace or on saving, so the component
    // data can be compared directly here.
    const QByteArray bytes = RestOf(*doc->OpenFaceStream(0, false, false));
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\x0A\x00" "LABELDATA\x00\x30\x10", 15)));
    // The name header takes 3 + 9 + 3 = 15 bytes and the size field another 4, so the component
    // data begins at offset 19. The 17 bytes compared are the signature (4), a length byte of 10,
    // the class name (10) and two zero bytes.
    EXPECT_EQ(bytes.mid(19, 17), QByteArray("TPF0\x0ATLDObjects\x00\x00", 17));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x00", 1)));
    EXPECT_EQ(BoxColors(*doc, 0), (std::vector<vcl::TColor>{vcl::clBlue, vcl::clGreen, vcl::clRed}));
    EXPECT_TRUE(doc->Modified());
}

TEST_F(LabelDataTest, ABlankBackgroundAloneOrNoObjectAtAllStoresAnEmptyFace)
{
    auto doc = NewDocument();
    TDOList blank;
    auto* back = new TLOBackImage2004(nullptr);
    back->FillColor()->SetColor(vcl::clWhite);
    ASSERT_TRUE(back->IsBlank());
    blank.Add(back);
    TDOList none;
    for (const TDOList* list : {&blank, &none}) {
        // Puts data on the face before each pass; otherwise the second list would meet a face that
        // is empty already and prove nothing.
        WriteBoxes(*doc, 0, {vcl::clRed});
        doc->WriteFace(0, *list);
        EXPECT_FALSE(doc->FaceHasData(0));
        // An empty face still has a stream. FaceHasData tells whether there are objects, not
        // whether the stream exists.
        EXPECT_TRUE(doc->OpenFaceStream(0, false, false) != nullptr);
    }
    // WriteFace leaves the objects with the caller, so the background is freed here, after its
    // last use.
    blank.FreeObjects();
    TDOList read;
    doc->ReadFace(0, read);
    EXPECT_EQ(read.Count(), 0);
    // Face 1 was never written, and reads as an empty list just like the face that was emptied.
    doc->ReadFace(1, read);
    EXPECT_EQ(read.Count(), 0);
}

TEST_F(LabelDataTest, WithoutSeparateDesignsEveryFaceIsFaceZero)
{
    auto doc = NewDocument();
    WriteBoxes(*doc, 0, {vcl::clRed});
    TPictureEx preview;
    // HasPreview reports a preview that is already there, so one is made first; the later check
    // can then show that it was dropped.
    doc->GetPreview(0, preview);
    EXPECT_TRUE(doc->HasPreview(0));
    doc->SetSeparatelyDesign(false);
    // With one shared design the face number is replaced by 0. The blue box therefore overwrites
    // the red one and makes the preview of face 0 out of date.
    WriteBoxes(*doc, 3, {vcl::clBlue});
    EXPECT_FALSE(doc->HasPreview(0));
    EXPECT_EQ(BoxColors(*doc, 0), std::vector<vcl::TColor>{vcl::clBlue});
    EXPECT_EQ(BoxColors(*doc, 1), std::vector<vcl::TColor>{vcl::clBlue});
    doc->SetSeparatelyDesign(true);
    // Once designs are separate again, face 3 has nothing: the write above went to face 0 and left
    // no copy under its own number.
    EXPECT_FALSE(doc->FaceHasData(3));
}

TEST_F(LabelDataTest, ACompressedFaceReadsAsItsPlainFormAndIsNotCompressedTwice)
{
    auto doc = NewDocument();
    WriteBoxes(*doc, 0, {vcl::clRed, vcl::clGreen});
    TDOList plain;
    // Read before the compression, as the reference for the objects that come out of the
    // compressed form.
    doc->ReadFace(0, plain);
    doc->CompressFace(0);
    const QByteArray compressed = RestOf(*doc->OpenFaceStream(0, false, false));
    ASSERT_TRUE(compressed.startsWith("ZLIBCompress"));
    // A second call has to recognise the compressed form and leave the bytes alone; compressing
    // again would wrap one compressed stream in another.
    doc->CompressFace(0);
    EXPECT_EQ(RestOf(*doc->OpenFaceStream(0, false, false)), compressed);
    TDOList expanded;
    doc->ReadFace(0, expanded);
    ASSERT_EQ(expanded.Count(), plain.Count());
    for (int i = 0; i < plain.Count(); ++i)
        EXPECT_EQ(ObjectBytes(*expanded.Items(i)), ObjectBytes(*plain.Items(i)));
    plain.FreeObjects();
    expanded.FreeObjects();

    const QString file = File(QStringLiteral("twice.vxf"));
    doc->SaveToFile(file);
    const QByteArray first = StoredBytes(file, QStringLiteral("Sheets\\NameList0\\NameList0"));
    // Saving compresses faces too. The second save meets faces that are compressed already, and
    // the stored stream has to stay the same byte for byte.
    doc->SaveToFile(file);
    EXPECT_EQ(StoredBytes(file, QStringLiteral("Sheets\\NameList0\\NameList0")), first);
    EXPECT_EQ(first, compressed);
}

TEST_F(LabelDataTest, SheetsAreNamedCopiedDeletedAndMoved)
{
    auto doc = NewDocument();
    EXPECT_EQ(doc->SheetName(), QStringLiteral("新規シート1"));
    doc->NewSheet();
    EXPECT_EQ(doc->SheetName(), QStringLiteral("新規シート2"));
    doc->SetSheetName(QStringLiteral("A"));
    WriteBoxes(*doc, 1, {vcl::clRed});
    doc->CopySheet();
    EXPECT_EQ(doc->SheetName(), QStringLiteral("Aのコピー1"));
    EXPECT_EQ(doc->GetSheetCount(), 3);
    EXPECT_EQ(BoxColors(*doc, 1), std::vector<vcl::TColor>{vcl::clRed});
    // Copying the same source again takes the next free number, and the copy goes to the end of
    // the list: copying sheet 1 of three gives sheet 3.
    doc->SetCurrentSheetNo(1);
    doc->CopySheet();
    EXPECT_EQ(doc->SheetName(), QStringLiteral("Aのコピー2"));

    vcl::TStringList names;
    doc->GetSheetNames(names);
    ASSERT_EQ(names.Count(), 4);
    EXPECT_EQ(names.Strings(0), QStringLiteral("新規シート1"));
    EXPECT_EQ(names.Strings(1), QStringLiteral("A"));
    EXPECT_EQ(names.Strings(2), QStringLiteral("Aのコピー1"));
    EXPECT_EQ(names.Strings(3), QStringLiteral("Aのコピー2"));
    EXPECT_EQ(doc->CurrentSheetNo(), 3);

    // Moves the current sheet to the front, and the current number follows it. The order is now
    // copy 2, first sheet, A, copy 1.
    doc->MoveSheet(0);
    EXPECT_EQ(doc->CurrentSheetNo(), 0);
    EXPECT_EQ(doc->SheetName(), QStringLiteral("Aのコピー2"));
    doc->SetCurrentSheetNo(2);
    // Cleared so that the flag checked after the deletion can come from DeleteSheet alone.
    doc->SetModified(false);
    doc->DeleteSheet(2);
    EXPECT_TRUE(doc->Modified());
    // Deleting sheet 2 of four keeps the number, which now belongs to the sheet that followed. The
    // next deletion removes the last sheet, so the number falls back from 2 to 1.
    EXPECT_EQ(doc->CurrentSheetNo(), 2);
    EXPECT_EQ(doc->SheetName(), QStringLiteral("Aのコピー1"));
    doc->DeleteSheet(2);
    EXPECT_EQ(doc->CurrentSheetNo(), 1);
    EXPECT_EQ(doc->SheetName(), QStringLiteral("新規シート1"));
    // Numbers of deleted sheets are not given again.
    doc->NewSheet();
    // Four sheets have been created so far and used the storage numbers 0 to 3, so the new one
    // gets 4 although only two sheets were left.
    EXPECT_EQ(doc->GetSheetStorageName(), QStringLiteral("Sheets\\NameList4"));
}

TEST_F(LabelDataTest, APaperWithFewerFacesDropsTheFacesBeyondIt)
{
    auto doc = std::make_unique<TLabelData>(nullptr);
    doc->SetPaperInfo(MatrixPaper(2, 2).get());
    for (int face = 0; face < 4; ++face)
        WriteBoxes(*doc, face, {vcl::clRed});
    // From 2 x 2 = 4 faces to 3 x 1 = 3: face 2 is still on the paper and keeps its box, face 3 is
    // not. Its stream is gone altogether, unlike that of an emptied face.
    doc->ChangePaper(MatrixPaper(3, 1).get());
    EXPECT_TRUE(doc->FaceHasData(2));
    EXPECT_FALSE(doc->FaceHasData(3));
    EXPECT_EQ(doc->OpenFaceStream(3, false, false), nullptr);
}

TEST_F(LabelDataTest, APaperClaimingMoreFacesThanAnIntHoldsSavesItsStoredFacesOnly)
{
    // A damaged paper's grid: its face count is as large as an int holds.
    auto doc = std::make_unique<TLabelData>(nullptr);
    // 100000 x 100000 is 10,000,000,000, while a 32-bit int ends at 2,147,483,647. Work that ran
    // over the face count instead of the stored faces would not end in reasonable time.
    doc->SetPaperInfo(MatrixPaper(100000, 100000).get());
    WriteBoxes(*doc, 0, {vcl::clRed});
    WriteBoxes(*doc, 1, {vcl::clBlue});
    const QString file = File(QStringLiteral("huge.vxf"));
    doc->SaveToFile(file);
    // No preview was asked for before the save, so saving itself made those of the two written
    // faces.
    EXPECT_TRUE(doc->HasPreview(0));
    EXPECT_TRUE(doc->HasPreview(1));
    EXPECT_TRUE(StoredBytes(file, QStringLiteral("Sheets\\NameList0\\NameList1")).startsWith("ZLIBCompress"));
    // A change of paper drops the previews even if the new grid is the same, but keeps the designs
    // of faces that are still on the paper.
    doc->ChangePaper(MatrixPaper(100000, 100000).get());
    EXPECT_FALSE(doc->HasPreview(1));
    EXPECT_EQ(BoxColors(*doc, 1), std::vector<vcl::TColor>{vcl::clBlue});
}

TEST_F(LabelDataTest, AnOpenedDocumentComesBackAsSaved)
{
    const QString file = SavedDocument();
    TLabelData doc(nullptr);
    // Set beforehand, so that the cleared flag after loading is the work of LoadFromFile.
    doc.SetModified(true);
    doc.LoadFromFile(file);
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.GetSheetCount(), 2);
    EXPECT_EQ(doc.CurrentSheetNo(), 1);
    EXPECT_EQ(doc.DataName(), QStringLiteral("試験"));
    EXPECT_EQ(doc.SheetName(), QStringLiteral("裏"));
    EXPECT_EQ(doc.GetPaperInfo()->GetFaceCount(), 2);
    EXPECT_EQ(BoxColors(doc, 0), std::vector<vcl::TColor>{vcl::clYellow});
    doc.SetCurrentSheetNo(0);
    EXPECT_EQ(doc.SheetName(), QStringLiteral("表"));
    EXPECT_EQ(BoxColors(doc, 0), (std::vector<vcl::TColor>{vcl::clGreen, vcl::clRed}));
    EXPECT_EQ(BoxColors(doc, 1), std::vector<vcl::TColor>{vcl::clBlue});
    // Changing the current sheet does not count as a modification.
    EXPECT_FALSE(doc.Modified());

    TPictureEx preview;
    EXPECT_TRUE(LoadPreviewFromFile(file, 0, 1, preview));
    EXPECT_NE(dynamic_cast<vcl::TPNGImage*>(preview.Graphic()), nullptr);
    EXPECT_LE(std::max(preview.Width(), preview.Height()), 200);
    // The second sheet has nothing on its second face, so there is no preview to load. In the next
    // call the index 2 is past the end, as the file has two sheets of two faces.
    EXPECT_FALSE(LoadPreviewFromFile(file, 1, 1, preview));
    EXPECT_FALSE(LoadPreviewFromFile(file, 2, 0, preview));
}

TEST_F(LabelDataTest, OpeningTakesTheStoredProductRecordButKeepsTheCreatorRecords)
{
    auto saved = NewDocument();
    const QString file = File(QStringLiteral("records.vxf"));
    saved->SaveToFile(file);
    TLabelData doc(nullptr);
    // Taken before loading, because the check is that the load leaves these two records alone.
    const vcl::TGUID creatorE = doc.CreatorInfoE()->GUID();
    const vcl::TGUID creatorJ = doc.CreatorInfoJ()->GUID();
    // If the two records were equal from the start, the comparison after loading would hold
    // without anything having been loaded.
    ASSERT_NE(doc.ProductInfo()->GUID(), saved->ProductInfo()->GUID());
    doc.LoadFromFile(file);
    EXPECT_EQ(doc.ProductInfo()->GUID(), saved->ProductInfo()->GUID());
    EXPECT_GE(doc.ProductInfo()->Items()->Count(), 10);
    EXPECT_EQ(doc.CreatorInfoE()->GUID(), creatorE);
    EXPECT_EQ(doc.CreatorInfoJ()->GUID(), creatorJ);
    EXPECT_TRUE(doc.ProductInfo()->Name().isEmpty());
}

TEST_F(LabelDataTest, MissingOptionalElementsAndAStraySheetNumberAreTolerated)
{
    const QString file = SavedDocument();
    // Sheet 0 as current sheet number 7, without its previews and its second face.
    {
        auto doc = std::make_unique<TLabelData>(nullptr);
        doc->LoadFromFile(file);
        doc->SetCurrentSheetNo(0);
        TExPaperInfo extra(nullptr);
        extra.SetCompany(QStringLiteral("メーカー"));
        // Gives sheet 0 a PaperExtraInfo stream, which is deleted further down.
        doc->SetExPaperInfo(&extra);
        doc->SaveToFile(file);
    }
    TDataInfo header(nullptr);
    {
        // Reads the stored header and changes the number in memory. The block closes the storage
        // before Overwrite opens the same file exclusively.
        TFileStorage storage(file, vcl::fmOpenReadWrite | vcl::fmShareExclusive);
        TDocStream stream(storage, QStringLiteral("DataInfo"), vcl::fmOpenRead);
        vcl::ReadComponentRes(stream, header);
        header.SetCurrentSheetNo(7);
    }
    Overwrite(file, QStringLiteral("DataInfo"), [&] {
        vcl::TMemoryStream stream;
        vcl::WriteComponentRes(stream, QStringLiteral("DataInfo"), header);
        return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
    }());
    Delete(file, QStringLiteral("Sheets\\NameList0\\PaperExtraInfo"));
    Delete(file, QStringLiteral("Sheets\\NameList0\\Preview0"));
    Delete(file, QStringLiteral("Sheets\\NameList0\\NameList1"));

    TLabelData doc(nullptr);
    doc.LoadFromFile(file);
    // The file has the sheets 0 and 1, so the stored number 7 fits neither and the document opens
    // on sheet 0.
    EXPECT_EQ(doc.CurrentSheetNo(), 0);
    EXPECT_TRUE(doc.GetExPaperInfo()->IsEmpty());
    EXPECT_FALSE(doc.FaceHasData(1));
    EXPECT_FALSE(doc.HasPreview(0));
    TPictureEx preview;
    // The deleted preview is made anew from the face when it is asked for, and kept from then on.
    doc.GetPreview(0, preview);
    EXPECT_TRUE(doc.HasPreview(0));
    EXPECT_GT(preview.Width(), 0);
}

TEST_F(LabelDataTest, AFileThatCannotBeOpenedLeavesTheDocumentAsItWas)
{
    const QString saved = SavedDocument();
    // The size field says 5, which is the four signature bytes and one more: the component data
    // breaks off right after its start.
    const QByteArray garbage = Bytes("\xFF\x0A\x00" "INFO\x00\x30\x10\x05\x00\x00\x00TPF0\x7F");
    struct TCase {
        const char* what;
        std::function<void(const QString&)> damage;
    };
    // The sheet-level cases damage NameList1 because sheet 1 is the current one and is read while
    // opening. Damage in sheet 0 would show up only when that sheet is selected.
    const std::vector<TCase> cases = {
        {"not a compound file", [](const QString& f) {
             QFile file(vcl::ToNativePath(f));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("no label document");
         }},
        {"no header", [&](const QString& f) { Delete(f, QStringLiteral("DataInfo")); }},
        {"a damaged header", [&](const QString& f) { Overwrite(f, QStringLiteral("DataInfo"), garbage); }},
        {"no sheet list", [&](const QString& f) { Delete(f, QStringLiteral("Sheets\\NameList")); }},
        {"an empty sheet list", [&](const QString& f) {
             Overwrite(f, QStringLiteral("Sheets\\NameList"), Bytes("\x02\x00\x00\x00"));
         }},
        {"damaged settings", [&](const QString& f) { Overwrite(f, QStringLiteral("Sheets\\NameList1\\Info"), garbage); }},
        {"a damaged paper", [&](const QString& f) {
             Overwrite(f, QStringLiteral("Sheets\\NameList1\\PaperInfo"), garbage);
         }},
        {"a paper of another class", [&](const QString& f) {
             // A well-formed component stream, but of the data header's class: it can be read, yet
             // it is no paper. StoredBytes has closed the file again before Overwrite opens it,
             // since arguments are evaluated before the call.
             Overwrite(f, QStringLiteral("Sheets\\NameList1\\PaperInfo"),
                       StoredBytes(f, QStringLiteral("DataInfo")));
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = File(QStringLiteral("damaged.vxf"));
        // QFile::copy does not replace an existing file, so from the second case on the previous
        // copy has to go first.
        QFile::remove(vcl::ToNativePath(file));
        ASSERT_TRUE(QFile::copy(vcl::ToNativePath(saved), vcl::ToNativePath(file)));
        c.damage(file);

        auto doc = NewDocument();
        doc->SetSheetName(QStringLiteral("編集中"));
        WriteBoxes(*doc, 1, {vcl::clFuchsia});
        EXPECT_THROW(doc->LoadFromFile(file), vcl::Exception);
        // The modified state, sheet count, sheet name and face must be those from before the call,
        // so a load may replace them only after the new file has been read successfully.
        EXPECT_TRUE(doc->Modified());
        EXPECT_EQ(doc->GetSheetCount(), 1);
        EXPECT_EQ(doc->SheetName(), QStringLiteral("編集中"));
        EXPECT_EQ(BoxColors(*doc, 1), std::vector<vcl::TColor>{vcl::clFuchsia});
        // The document can still be saved after the failed load.
        doc->SaveToFile(File(QStringLiteral("kept.vxf")));
    }
}

TEST_F(LabelDataTest, ADamagedFaceOrSheetFailsWhenItIsReadAndChangesNothing)
{
    const QString file = SavedDocument();
    Overwrite(file, QStringLiteral("Sheets\\NameList0\\NameList1"), Bytes("ZLIBCompress\x1A\x40\x00\x00\x00garbage"));
    Overwrite(file, QStringLiteral("Sheets\\NameList0\\PaperInfo"), Bytes("\xFF\x0A\x00" "PAPERINFO\x00\x30\x10"));
    TLabelData doc(nullptr);
    // Opening succeeds, as both damaged streams belong to sheet 0 and the current sheet is 1.
    doc.LoadFromFile(file);
    EXPECT_THROW(doc.SetCurrentSheetNo(0), vcl::Exception);
    EXPECT_EQ(doc.CurrentSheetNo(), 1);
    EXPECT_EQ(doc.SheetName(), QStringLiteral("裏"));
    EXPECT_EQ(BoxColors(doc, 0), std::vector<vcl::TColor>{vcl::clYellow});
    EXPECT_FALSE(doc.Modified());

    // Repairs the paper with that of sheet 1, so that sheet 0 can be selected and the damaged face
    // is the one fault left.
    Overwrite(file, QStringLiteral("Sheets\\NameList0\\PaperInfo"),
              StoredBytes(file, QStringLiteral("Sheets\\NameList1\\PaperInfo")));
    doc.LoadFromFile(file);
    doc.SetCurrentSheetNo(0);
    TDOList list;
    // An object already in the list shows that a failed read neither adds to it nor clears it.
    list.Add(Box({0, 0, 10, 10}, vcl::clBlack).release());
    EXPECT_THROW(doc.ReadFace(1, list), vcl::Exception);
    EXPECT_EQ(list.Count(), 1);
    list.FreeObjects();
    // Saving keeps the damaged face as it was read.
    doc.SaveToFile(File(QStringLiteral("resaved.vxf")));
    EXPECT_EQ(StoredBytes(File(QStringLiteral("resaved.vxf")), QStringLiteral("Sheets\\NameList0\\NameList1")),
              StoredBytes(file, QStringLiteral("Sheets\\NameList0\\NameList1")));
}

TEST_F(LabelDataTest, ASaveOnAFullDiskRaisesAndKeepsTheOldFileAndTheModifiedFlag)
{
    const QString file = SavedDocument();
    // The bytes from before the failed save, for comparison with the file afterwards.
    const QByteArray before = [&] {
        QFile f(vcl::ToNativePath(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    TLabelData doc(nullptr);
    doc.LoadFromFile(file);
    // Everything is in the working copy already, so the save grows only the new file.
    doc.SaveToFile(File(QStringLiteral("scratch.vxf")));
    WriteBoxes(doc, 0, {vcl::clNavy});
    doc.SaveToFile(File(QStringLiteral("scratch.vxf")));
    doc.SetDataName(QStringLiteral("変更"));
    doc.SetModified(true);
    {
        // Half the old size is too little for the new file, so writing fails part of the way
        // through. The block ends the limit before the checks and the last save.
        const TFileSizeLimit limit(static_cast<rlim_t>(before.size() / 2));
        EXPECT_THROW(doc.SaveToFile(file), vcl::Exception);
    }
    EXPECT_TRUE(doc.Modified());
    QFile f(vcl::ToNativePath(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // Hidden files are listed too: a temporary file left behind by the failed save would show up
    // here.
    EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("saved.vxf"), QStringLiteral("scratch.vxf")}));
    // The same save succeeds without the limit, so the failure has not harmed the document.
    doc.SaveToFile(file);
    TLabelData reopened(nullptr);
    reopened.LoadFromFile(file);
    EXPECT_EQ(reopened.DataName(), QStringLiteral("変更"));
}

} // namespace
