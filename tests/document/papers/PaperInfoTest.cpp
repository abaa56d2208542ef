/*
 * Tests the two kinds of paper: the matrix paper, which computes a grid of equal faces from one
 * set of values, and the free paper, which stores each face as an item. Both share the sheet size,
 * the landscape turn, the purposes and the stored form, so several tests run the same check on
 * each. Most stream tests write a paper with Written, read it with ReadBack and compare with
 * ExpectSameProperties, or look for property names in the raw bytes. SampleMatrix supplies the
 * grid used for the geometry, stream and copy tests.
 */
#include "document/papers/UPaperInfo.h"
#include "document/faces/UVextraPurposeValidator.h"

#include "support/ComponentStreamFixtures.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using streamtest::Record;
using streamtest::Short;
using streamtest::StreamOf;
using streamtest::Written;
using vcl::TRect;

// Every published value of A and B is the same, collections item by item.
void ExpectSameProperties(const vcl::TObject& a, const vcl::TObject& b, const QString& path = QString())
{
    // Compares addresses, as a class has one description object. The check has to come first
    // because the properties of A's class are then read from both objects.
    ASSERT_EQ(&a.ClassType(), &b.ClassType()) << path.toStdString();
    // Walks the class's own property list, so a newly published ordinal, string or collection
    // property is compared without a change here.
    for (const vcl::TPropInfo* prop : a.ClassType().Properties()) {
        const std::string where = (path + prop->Name).toStdString();
        if (prop->IsOrdinal()) {
            EXPECT_EQ(prop->GetOrd(a), prop->GetOrd(b)) << where;
        } else if (prop->Kind == vcl::TPropKind::String) {
            EXPECT_EQ(prop->GetStr(a), prop->GetStr(b)) << where;
        } else if (prop->Kind == vcl::TPropKind::Object) {
            const auto* ca = dynamic_cast<const vcl::TCollection*>(prop->GetObj(a));
            const auto* cb = dynamic_cast<const vcl::TCollection*>(prop->GetObj(b));
            // An object property has to be a collection on both sides; anything else ends the
            // comparison with a failure.
            ASSERT_TRUE(ca && cb) << where;
            // Equal counts are required before the loop, which uses one index for both. A
            // difference inside an item is reported with its place, such as "Faces[1].Width".
            ASSERT_EQ(ca->Count(), cb->Count()) << where;
            for (int i = 0; i < ca->Count(); ++i)
                ExpectSameProperties(*ca->Items(i), *cb->Items(i), QStringLiteral("%1[%2].").arg(prop->Name).arg(i));
        }
    }
}

template <class TPaper>
std::unique_ptr<TPaper> ReadBack(const QByteArray& bytes)
{
    // The reader creates objects by the class name in the stream, so the classes must be known
    // before it starts.
    RegisterPaperClasses();
    const auto stream = StreamOf(bytes);
    std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(*stream);
    auto* paper = dynamic_cast<TPaper*>(read.get());
    EXPECT_NE(paper, nullptr);
    // On a match the caller takes over the object; on a wrong class it is freed here and null is
    // returned.
    if (paper)
        read.release();
    return std::unique_ptr<TPaper>(paper);
}

void AddPurpose(TPurposeList& list, const char* id)
{
    static_cast<TPurposeInfo*>(list.Add())->SetID(QString::fromLatin1(id));
}

// A matrix paper with every value off its default, the hole not square.
std::unique_ptr<TMatrixPaperInfo> SampleMatrix()
{
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    paper->SetWidth(2100);
    paper->SetHeight(2970);
    paper->SetPaperName(QStringLiteral("名刺 10面"));
    paper->SetGroupName(QStringLiteral("名刺"));
    paper->SetReadOnly(true);
    paper->SetTopOffset(50);
    paper->SetLeftOffset(100);
    paper->SetBottomMargin(10);
    paper->SetRightMargin(20);
    paper->SetFaceWidth(900);
    paper->SetFaceHeight(500);
    paper->SetFaceCountX(2);
    paper->SetFaceCountY(3);
    paper->SetFaceShape(TFaceShape::fsRectCD);
    paper->SetFacePurpose(QStringLiteral("CDCover"));
    paper->SetFaceMargin(15);
    paper->SetRoundSize(80);
    paper->SetCenterShape(TCenterShape::csBarrel);
    paper->SetCutCenterWidth(300);
    paper->SetCutCenterHeight(200);
    AddPurpose(*paper->PurposeList(), "CDCover");
    return paper;
}

TEST(MatrixPaperInfo, FacesFormAGridOfEqualFaces)
{
    const auto paper = SampleMatrix();
    ASSERT_EQ(paper->GetFaceCount(), 6);
    TRect rect;
    // Faces run along the rows: 3 is column 3 % 2 = 1, row 3 / 2 = 1. Left is 100 + (900 + 20) =
    // 1020 and top is 50 + (500 + 10) = 560; the right and bottom margins are the gaps between
    // faces.
    paper->GetFaceRect(3, rect); // column 1, row 1
    EXPECT_EQ(rect, (TRect{1020, 560, 1920, 1060}));
    paper->GetFaceRect(4, rect); // column 0, row 2
    EXPECT_EQ(rect, (TRect{100, 1070, 1000, 1570}));
    // The bounds are the face grown by its margin of 15 on the four sides.
    paper->GetFaceBounds(3, rect);
    EXPECT_EQ(rect, (TRect{1005, 545, 1935, 1075}));
    EXPECT_EQ(paper->GetFaceShape(5), TFaceShape::fsRectCD);
    EXPECT_EQ(paper->GetFaceMargin(5), 15);
    EXPECT_EQ(paper->GetRoundSize(5), 80);
    EXPECT_EQ(paper->GetCenterShape(5), TCenterShape::csBarrel);
    int32_t width = 0, height = 0;
    paper->GetCutCenter(5, width, height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);

    TFaceInfo face;
    paper->GetFaceInfo(3, face);
    EXPECT_EQ(face.FaceRect, (TRect{1020, 560, 1920, 1060}));
    EXPECT_EQ(face.FaceShape, TFaceShape::fsRectCD);
    EXPECT_EQ(face.FacePurpose, QStringLiteral("CDCover"));
    EXPECT_EQ(face.FaceMargin, 15);
    EXPECT_EQ(face.RoundSize, 80);
    EXPECT_EQ(face.CenterShape, TCenterShape::csBarrel);
    EXPECT_EQ(face.CutCenterWidth, 300);
    EXPECT_EQ(face.CutCenterHeight, 200);

    TMatrixPaperInfo empty(nullptr);
    EXPECT_EQ(empty.GetFaceCount(), 0);
    // Two negative counts would multiply to 6, so the sign of the product is not enough to find an
    // empty grid.
    empty.SetFaceCountX(-2);
    empty.SetFaceCountY(-3);
    EXPECT_EQ(empty.GetFaceCount(), 0);
    // A damaged file's grid too large to count has as many faces as an int holds.
    empty.SetFaceCountX(70000);
    // 70000 times 70000 is 4,900,000,000, beyond the 2,147,483,647 of a 32-bit int, so the count
    // is capped and does not wrap.
    empty.SetFaceCountY(70000);
    EXPECT_EQ(empty.GetFaceCount(), std::numeric_limits<int>::max());
}

TEST(PaperInfo, FacePurposesAreReportedInTheirCurrentForm)
{
    TVextraPurposeValidator validator;
    // The validator is a local that is installed globally. The results are gathered while it is in
    // place and checked after it is taken out, so later tests do not meet a pointer to a dead
    // object.
    TPurposeValidator::SetValidator(&validator);
    TMatrixPaperInfo matrix(nullptr);
    matrix.SetFacePurpose(QStringLiteral("FD"));
    TFreePaperInfo free(nullptr);
    free.Faces()->Add()->SetFacePurpose(QStringLiteral("CDCase"));
    QString matrixPurpose, freePurpose;
    // Face 0 can be asked for although the grid has no faces yet, since a matrix paper keeps one
    // purpose for the whole grid.
    matrix.GetFacePurpose(0, matrixPurpose);
    free.GetFacePurpose(0, freePurpose);
    TFaceInfo face;
    free.GetFaceInfo(0, face);
    TPurposeValidator::SetValidator(nullptr);
    EXPECT_EQ(matrixPurpose, QStringLiteral("MOSquare"));
    EXPECT_EQ(freePurpose, QStringLiteral("CDCaseTray"));
    EXPECT_EQ(face.FacePurpose, QStringLiteral("CDCaseTray"));
}

TEST(PaperInfo, ALandscapePaperTurnsItsSizeAndFaces)
{
    TFreePaperInfo paper(nullptr);
    paper.SetWidth(2100);
    paper.SetHeight(2970);
    TFaceItem* item = paper.Faces()->Add();
    item->SetLeft(100);
    item->SetTop(200);
    item->SetWidth(400);
    item->SetHeight(500);
    // The hole's height stays at the standard 410, so the turned hole is 410 wide and 300 high.
    item->SetCutCenterWidth(300);
    paper.SetLandscape(true);
    EXPECT_EQ(paper.GetWidth(), 2970);
    EXPECT_EQ(paper.GetHeight(), 2100);
    TRect bounds;
    paper.GetFaceBounds(0, bounds);
    // The stored face spans 100 to 500 across and 200 to 700 down. Turned, its left and right are
    // the old top and bottom, 200 and 700, and its top and bottom are measured back from the
    // stored width: 2100 - 500 = 1600 and 2100 - 100 = 2000.
    EXPECT_EQ(bounds, (TRect{200, 1600, 700, 2000}));
    TFaceInfo face;
    paper.GetFaceInfo(0, face);
    EXPECT_EQ(face.FaceRect, (TRect{200, 1600, 700, 2000}));
    EXPECT_EQ(face.CutCenterWidth, 410);
    EXPECT_EQ(face.CutCenterHeight, 300);
    item->SetFaceMargin(10);
    paper.GetFaceBounds(0, bounds);
    // The margin is added after the turn, 10 on each side.
    EXPECT_EQ(bounds, (TRect{190, 1590, 710, 2010}));

    paper.SetWidth(3000); // the stored height
    EXPECT_EQ(paper.StoredHeight(), 3000);
    EXPECT_EQ(paper.StoredWidth(), 2100);
    // Turning back shows the stored sides again, with the 3000 set as a width now the height.
    paper.SetLandscape(false);
    EXPECT_EQ(paper.GetHeight(), 3000);
}

TEST(PaperInfo, FacesOutsideTheSheetOrOverlappingAreFound)
{
    TFreePaperInfo paper(nullptr);
    paper.SetWidth(1000);
    paper.SetHeight(1200);
    // Adds a face through AssignFaceInfo, which takes the rectangle, shape and margin in one step.
    auto addFace = [&paper](const TRect& r, TFaceShape shape, int margin = 0) {
        TFaceItem* item = paper.Faces()->Add();
        TFaceInfo face;
        face.FaceRect = r;
        face.FaceShape = shape;
        face.FaceMargin = margin;
        item->AssignFaceInfo(face);
    };
    addFace({0, 0, 500, 400}, TFaceShape::fsRect);
    addFace({500, 0, 1000, 400}, TFaceShape::fsRect); // touches the first along an edge
    // Two discs whose rectangles overlap in a corner while the discs do not.
    addFace({0, 400, 400, 800}, TFaceShape::fsEllipse);
    // The rectangles share a 40 by 40 corner, but the centres (200, 600) and (560, 960) lie about
    // 509 apart, more than the two radii of 200 together.
    addFace({360, 760, 760, 1160}, TFaceShape::fsEllipse);
    EXPECT_EQ(paper.FindFaceOutsidePaper(), -1);
    EXPECT_EQ(paper.FindOverlappingFace(), -1);

    paper.Faces()->GetItem(1)->SetWidth(501); // one unit off the sheet
    EXPECT_EQ(paper.FindFaceOutsidePaper(), 1);
    EXPECT_EQ(paper.FindOverlappingFace(), -1);
    paper.Faces()->GetItem(1)->SetWidth(500);
    // With the margin the face spans 499 to 1001, so it enters the first face and leaves the sheet
    // at the same time. The overlap is reported by the later face of the pair.
    paper.Faces()->GetItem(1)->SetFaceMargin(1); // the bleed reaches the first face
    EXPECT_EQ(paper.FindOverlappingFace(), 1);
    EXPECT_EQ(paper.FindFaceOutsidePaper(), 1);
    paper.Faces()->GetItem(1)->SetFaceMargin(0);
    // The disc moves up with its height kept. Its centre is now (560, 700), about 374 from the
    // other's, less than 400, so the discs meet.
    paper.Faces()->GetItem(3)->SetTop(500);
    EXPECT_EQ(paper.FindOverlappingFace(), 3);
}

TEST(MatrixPaperInfo, RoundTripsThroughAComponentStream)
{
    const auto paper = SampleMatrix();
    paper->SetLandscape(true);
    paper->SetStorePurposes(true);
    const auto read = ReadBack<TMatrixPaperInfo>(Written(*paper));
    ASSERT_NE(read, nullptr);
    ExpectSameProperties(*paper, *read);
    // The stored sides are written unturned, whatever the landscape flag says.
    EXPECT_EQ(read->StoredWidth(), 2100);
    EXPECT_EQ(read->StoredHeight(), 2970);
    // The flag steers the writing but does not travel itself, so the paper read back has it off.
    EXPECT_FALSE(read->StorePurposes());
    EXPECT_EQ(read->PurposeList()->Count(), 1);

    // Without the store-purposes flag the purposes stay out of the stream.
    paper->SetStorePurposes(false);
    const QByteArray bytes = Written(*paper);
    EXPECT_FALSE(bytes.contains(Short("PurposeList")));
    EXPECT_EQ(ReadBack<TMatrixPaperInfo>(bytes)->PurposeList()->Count(), 0);
}

TEST(FreePaperInfo, RoundTripsThroughAComponentStream)
{
    TFreePaperInfo paper(nullptr);
    paper.SetWidth(1280);
    paper.SetHeight(1820);
    paper.SetPaperName(QStringLiteral("free"));
    TFaceItem* disc = paper.Faces()->Add();
    disc->SetLeft(10);
    disc->SetTop(20);
    disc->SetWidth(1200);
    disc->SetHeight(1200);
    disc->SetFaceShape(TFaceShape::fsDoughnut);
    disc->SetFacePurpose(QStringLiteral("CD"));
    disc->SetFaceMargin(20);
    // Sets both sides of the hole, as the height read back below shows.
    disc->SetCutCenter(380);
    TFaceItem* card = paper.Faces()->Add();
    // A negative position has to survive the stream; the right edge is then -5 + 910 = 905.
    card->SetLeft(-5);
    card->SetTop(1300);
    card->SetWidth(910);
    card->SetHeight(550);
    card->SetFaceShape(TFaceShape::fsBarrelCD);
    card->SetRoundSize(60);
    card->SetCenterShape(TCenterShape::csBarrel);
    card->SetCutCenterHeight(300);
    const auto read = ReadBack<TFreePaperInfo>(Written(paper));
    ASSERT_NE(read, nullptr);
    ExpectSameProperties(paper, *read);
    EXPECT_EQ(read->Faces()->GetItem(1)->FaceRect(), (TRect{-5, 1300, 905, 1850}));
    EXPECT_EQ(read->Faces()->GetItem(0)->CutCenterHeight(), 380);
}

TEST(PaperInfo, TheHoleSizeIsStoredInItsShortestForm)
{
    // The standard hole of 410 by 410 writes nothing and another square hole writes "CutCenter"
    // alone. Otherwise only the sides that differ from 410 are written, so 410 by 300 stores just
    // the height.
    struct TCase {
        int Width, Height;
        bool CutCenter, CutCenterWidth, CutCenterHeight;
    } cases[] = {
        {410, 410, false, false, false},
        {380, 380, true, false, false},
        {410, 300, false, false, true},
        {300, 410, false, true, false},
        {300, 200, false, true, true},
    };
    for (const TCase& c : cases) {
        TMatrixPaperInfo matrix(nullptr);
        matrix.SetCutCenterWidth(c.Width);
        matrix.SetCutCenterHeight(c.Height);
        TFreePaperInfo free(nullptr);
        TFaceItem* item = free.Faces()->Add();
        item->SetCutCenterWidth(c.Width);
        item->SetCutCenterHeight(c.Height);
        // The casts bring both papers to one pointer type, so the same rule is checked on either
        // kind.
        for (vcl::TComponent* paper : {static_cast<vcl::TComponent*>(&matrix), static_cast<vcl::TComponent*>(&free)}) {
            const QByteArray bytes = Written(*paper);
            const std::string where = QStringLiteral("%1 %2x%3").arg(paper->ClassName()).arg(c.Width).arg(c.Height).toStdString();
            // Short makes the name searchable as a whole: "CutCenter" is not found inside a stored
            // "CutCenterWidth".
            EXPECT_EQ(bytes.contains(Short("CutCenter")), c.CutCenter) << where;
            EXPECT_EQ(bytes.contains(Short("CutCenterWidth")), c.CutCenterWidth) << where;
            EXPECT_EQ(bytes.contains(Short("CutCenterHeight")), c.CutCenterHeight) << where;
            TFaceInfo face;
            if (paper == &matrix)
                ReadBack<TMatrixPaperInfo>(bytes)->GetFaceInfo(0, face);
            else
                ReadBack<TFreePaperInfo>(bytes)->GetFaceInfo(0, face);
            // Sides missing from the stream must come back as 410.
            EXPECT_EQ(face.CutCenterWidth, c.Width) << where;
            EXPECT_EQ(face.CutCenterHeight, c.Height) << where;
        }
    }
    TMatrixPaperInfo matrix(nullptr);
    matrix.SetCutCenter(380);
    // The value is stored low byte first: 7c 01 is 0x017C, which is 380.
    EXPECT_TRUE(Written(matrix).contains(Short("CutCenter") + "\x03\x7c\x01"));
}

TEST(PaperInfo, OldStreamsReadIntoTheCurrentForm)
{
    // "FaceType" 1 is a disc for CDs; a stored "CutCenter" of 0 is the standard hole.
    const QByteArray oldFace = Short("FaceType") + "\x02\x01" + Short("CutCenter") + QByteArray("\x02\x00", 2);
    // The record is put together by hand, because writing a paper no longer produces the old
    // property.
    const auto matrix = ReadBack<TMatrixPaperInfo>(
        "TPF0" + Record("TMatrixPaperInfo", "", oldFace));
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->FaceShape(), TFaceShape::fsDoughnut);
    EXPECT_EQ(matrix->FacePurpose(), QStringLiteral("CD"));
    EXPECT_EQ(matrix->CutCenterWidth(), 410);
    EXPECT_EQ(matrix->CutCenterHeight(), 410);

    // The closing zeros are given with a length, since a QByteArray made from a plain literal
    // stops at the first zero. Here the old type 7 becomes a round rectangle without a purpose,
    // and the 380 is kept.
    const QByteArray faces = Short("Faces") + "\x0e\x01" + Short("FaceType") + "\x02\x07" + Short("CutCenter")
                           + "\x03\x7c\x01" + QByteArray("\x00\x00", 2);
    const auto free = ReadBack<TFreePaperInfo>("TPF0" + Record("TFreePaperInfo", "", faces));
    ASSERT_NE(free, nullptr);
    ASSERT_EQ(free->Faces()->Count(), 1);
    EXPECT_EQ(free->Faces()->GetItem(0)->FaceShape(), TFaceShape::fsRoundRect);
    EXPECT_TRUE(free->Faces()->GetItem(0)->FacePurpose().isEmpty());
    EXPECT_EQ(free->Faces()->GetItem(0)->CutCenterHeight(), 380);

    // Written back in the current form: the shape by name, no "FaceType".
    const QByteArray rewritten = Written(*matrix);
    EXPECT_FALSE(rewritten.contains(Short("FaceType")));
    EXPECT_TRUE(rewritten.contains(Short("FaceShape") + '\x07' + Short("fsDoughnut")));
}

TEST(PaperInfo, CopiesTakeTheSheetThePurposesAndTheirOwnKindsFaces)
{
    const auto source = SampleMatrix();
    source->SetLandscape(true);
    source->SetStorePurposes(true);
    TMatrixPaperInfo copy(nullptr);
    copy.Assign(source.get());
    ExpectSameProperties(*source, copy);
    // As with streams, the store-purposes flag is not handed on.
    EXPECT_FALSE(copy.StorePurposes());
    // The purposes are copied as new items, so the two papers do not share them.
    EXPECT_NE(copy.PurposeList()->GetItem(0), source->PurposeList()->GetItem(0));

    TFreePaperInfo freeSource(nullptr);
    freeSource.Faces()->Add()->SetWidth(700);
    TFreePaperInfo freeCopy(nullptr);
    freeCopy.Assign(&freeSource);
    ASSERT_EQ(freeCopy.Faces()->Count(), 1);
    EXPECT_EQ(freeCopy.Faces()->GetItem(0)->Width(), 700);
    EXPECT_NE(freeCopy.Faces()->GetItem(0), freeSource.Faces()->GetItem(0));

    // Across kinds only the sheet and the purposes are taken.
    freeCopy.Assign(source.get());
    // The landscape flag came along with the sheet: the stored width is 2100, but the turned paper
    // is 2970 wide.
    EXPECT_EQ(freeCopy.GetWidth(), 2970);
    EXPECT_EQ(freeCopy.PaperName(), source->PaperName());
    EXPECT_EQ(freeCopy.PurposeList()->Count(), 1);
    // The free paper keeps the one face it had; the source's grid of six is not turned into items.
    EXPECT_EQ(freeCopy.Faces()->Count(), 1);
}

TEST(PaperInfo, OwnedComponentsTravelAsChildren)
{
    TMatrixPaperInfo paper(nullptr);
    // Owned by the outer paper, which frees it, so there is no delete here.
    auto* inner = new TFreePaperInfo(&paper);
    inner->SetName(QStringLiteral("Inner"));
    inner->SetPaperName(QStringLiteral("inner"));
    const auto read = ReadBack<TMatrixPaperInfo>(Written(paper));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->ComponentCount(), 1);
    // The child comes back as its own class, with its name and properties, below the paper that
    // was read.
    const auto* child = dynamic_cast<TFreePaperInfo*>(read->Components(0));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Name(), QStringLiteral("Inner"));
    EXPECT_EQ(child->PaperName(), QStringLiteral("inner"));
}

} // namespace
