/*
 * Checks how the designs of a saved document become fixed images on the faces of a sheet, and how
 * they turn when the sheet is used in landscape. LoadPaperImages reads a document into a
 * TImagePaperInfo, one object list per face. From there PlacePaperImages puts the images of all
 * faces on a site in sheet coordinates, while LoadPaperImageToDrawSite shows only the current
 * face, relative to that face. BringPaperImagesToFront then lifts images above the user's objects.
 * The objects are TTurnRects, whose class SetUp registers before a document is saved or loaded.
 */
#include "document/draw/TestDrawObjects.h"
#include "document/objects/TestLabelObjects.h"

#include "document/papers/UExtraPaperInfo.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperImages.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UWatchedPtr.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace {

// A rectangle whose enclosing bounds are its rectangle, with a stored angle.
class TTurnRect : public TTestLORect, public IDORotate {
    VCL_CLASS(TTurnRect, TTestLORect)

    using TTestLORect::TTestLORect;

    // Answers for IDORotate first and leaves other ids to the base class, so a caller that asks
    // for the interface by id can reach the angle.
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IDORotate>(this, iid, out) || inherited::GetInterface(iid, out);
    }
    int GetAngle() override { return FAngle; }
    // Stores the number as given, without bringing it into a range. Any wrapping seen in the angle
    // tests therefore comes from the code that turns the objects.
    void SetAngle(int degrees) override { FAngle = degrees; }
    int Angle() const { return FAngle; }

private:
    int FAngle = 0;
};

} // namespace

const vcl::TClassInfo& TTurnRect::StaticClassInfo()
{
    // Built once, on the first call. It publishes the angle as a named property, so code that
    // works through the class information can read and write it as well.
    static const vcl::TClassInfo info(std::in_place_type<TTurnRect>, QStringLiteral("TTurnRect"), [](auto& p) {
        p.Integer(QStringLiteral("Angle"), &TTurnRect::Angle, &TTurnRect::SetAngle);
    });
    return info;
}

namespace {

// The object has no owner at first: the caller frees it through its list or hands it to a record
// or site. By default it counts as a paper image; layer group 0 makes it one of the user's
// objects.
TTurnRect* NewRect(const vcl::TRect& r, int angle = 0, int layerGroup = PaperImageLayerGroup)
{
    auto* rect = new TTurnRect(nullptr);
    rect->SetLogRect(r);
    rect->SetAngle(angle);
    rect->SetLayerGroup(layerGroup);
    return rect;
}

// A sheet stored 1000 wide and 2000 high with two 400 x 300 faces side by side, the
// first at (100, 200), 100 apart.
std::unique_ptr<TMatrixPaperInfo> MakePaper(bool landscape)
{
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    paper->SetWidth(1000);
    paper->SetHeight(2000);
    paper->SetLeftOffset(100);
    paper->SetTopOffset(200);
    paper->SetFaceWidth(400);
    paper->SetFaceHeight(300);
    paper->SetRightMargin(100);
    paper->SetFaceCountX(2);
    paper->SetFaceCountY(1);
    // The sizes above describe the upright sheet and stay as they are; the flag changes what
    // GetFaceBounds reports. Face 1 at (600, 200)-(1000, 500) is then reported as (200, 0)-(500,
    // 400).
    paper->SetLandscape(landscape);
    return paper;
}

class PaperImagesTest : public DrawSiteFixture {
protected:
    void SetUp() override
    {
        DrawSiteFixture::SetUp();
        RegisterPaperClasses();
        RegisterLabelDataClasses();
        vcl::RegisterClass(TTurnRect::StaticClassInfo());
    }
    void TearDown() override
    {
        // Takes back this fixture's own class before the base fixture is torn down, the reverse of
        // the order in SetUp.
        vcl::UnRegisterClass(TTurnRect::StaticClassInfo());
        DrawSiteFixture::TearDown();
    }

    // The site's objects from the bottom-most to the topmost.
    std::vector<TDrawObject*> SiteObjects() const { return Site->DrawObjects(); }
    // A document on the sample paper, its face N holding one rectangle per entry of
    // Heights (0, 0)-(20, height), saved as a file in the temporary folder.
    QString SaveDocument(bool separatelyDesign, const std::vector<std::vector<int>>& heights)
    {
        TLabelData document(nullptr);
        // The temporary paper is deleted at the end of this statement, so the call relies on the
        // document keeping a copy of its own.
        document.SetPaperInfo(MakePaper(false).get());
        document.SetSeparatelyDesign(separatelyDesign);
        for (size_t n = 0; n < heights.size(); ++n) {
            TDOList face;
            for (const int height : heights[n]) {
                TTurnRect* rect = NewRect({0, 0, 20, height}, 0, 0);
                // The cursor and layer group 0 both differ from what a loaded paper image must
                // have, so a load that failed to reset them would be noticed.
                rect->SetCursor(vcl::crHandPoint);
                face.Add(rect);
            }
            document.WriteFace(static_cast<int>(n), face);
            // Writing a face leaves its objects with the caller, who has to free them.
            face.FreeObjects();
        }
        const QString fileName = Folder.filePath(QStringLiteral("images.lbl"));
        document.SaveToFile(fileName);
        return fileName;
    }
    // The heights of the objects of Record's face N, in list order.
    static std::vector<int> HeightsOf(const TImagePaperInfo& record, int n)
    {
        TDOList list;
        record.GetFaceImages(n, list);
        std::vector<int> heights;
        for (TDrawObject* obj : list)
            heights.push_back(static_cast<TTurnRect*>(obj)->GetHeight());
        // The list only borrows the record's objects. Clear drops the pointers, whereas
        // FreeObjects would delete what the record still holds.
        list.Clear();
        return heights;
    }

    // Removes itself and the saved document when the fixture is destroyed.
    QTemporaryDir Folder;
};

} // namespace

TEST_F(PaperImagesTest, TheTurnCarriesTheCentreAcrossTheFaceAndTurnsBack)
{
    // A face of 1000 x 600 at the top-left corner of a sheet 1000 wide, used in landscape.
    TFreePaperInfo paper(nullptr);
    paper.SetWidth(1000);
    paper.SetHeight(1400);
    TFaceItem* item = paper.Faces()->Add();
    item->SetWidth(1000);
    item->SetHeight(600);
    paper.SetLandscape(true);
    vcl::TRect bounds;
    paper.GetFaceBounds(0, bounds);
    ASSERT_EQ(bounds, (vcl::TRect{0, 0, 600, 1000}));

    // The face's corner is also the sheet's corner, so coordinates relative to the face and to the
    // sheet coincide, and both settings must give the same result.
    for (const bool faceRelative : {false, true}) {
        TDOList list;
        list.Add(NewRect({90, 40, 110, 60}));
        TurnObjectsForLandscape(list, paper, 0, faceRelative);
        const auto* rect = static_cast<TTurnRect*>(list.GetItem(0));
        // The centre (100, 50) ends at Y = 1000 - 100 = 900. Only the centre is carried round: the
        // rectangle keeps its 20 x 20 size, and the turn itself goes into the angle.
        EXPECT_EQ(rect->LogRect(), (vcl::TRect{41, 890, 61, 910})) << faceRelative;
        EXPECT_EQ(rect->Angle(), -90);
        list.FreeObjects();
    }
    // Turning subtracts 90 and keeps the result within one full turn in either direction: -300 -
    // 90 = -390 becomes -30, while 0 - 90 stays at -90 and does not become 270.
    const struct {
        int angle;
        int turned;
    } angles[] = {{0, -90}, {30, -60}, {90, 0}, {300, 210}, {-30, -120}, {-300, -30}};
    for (const auto& c : angles) {
        TDOList list;
        list.Add(NewRect({90, 40, 110, 60}, c.angle));
        TurnObjectsForLandscape(list, paper, 0, false);
        EXPECT_EQ(static_cast<TTurnRect*>(list.GetItem(0))->Angle(), c.turned) << c.angle;
        list.FreeObjects();
    }
    // In portrait nothing moves or turns.
    paper.SetLandscape(false);
    TDOList list;
    list.Add(NewRect({90, 40, 110, 60}, 30));
    TurnObjectsForLandscape(list, paper, 0, false);
    EXPECT_EQ(static_cast<TTurnRect*>(list.GetItem(0))->LogRect(), (vcl::TRect{90, 40, 110, 60}));
    EXPECT_EQ(static_cast<TTurnRect*>(list.GetItem(0))->Angle(), 30);
    list.FreeObjects();
}

TEST_F(PaperImagesTest, FaceRelativeObjectsStayRelativeToTheTurnedFace)
{
    // Face 1's portrait bounds are (600, 200)-(1000, 500): 400 wide. Turned, its
    // top-left corner is (200, 0), and a centre (30, 30) from it goes to (30, 370).
    const auto paper = MakePaper(true);
    vcl::TRect face;
    paper->GetFaceBounds(1, face);
    ASSERT_EQ(face, (vcl::TRect{200, 0, 500, 400}));
    TDOList list;
    list.Add(NewRect({10, 20, 50, 40}));
    TurnObjectsForLandscape(list, *paper, 1, true);
    // The size of 40 x 20 is kept around the new centre (30, 370). The face's corner (200, 0) is
    // not added, because the result is still relative to the face.
    EXPECT_EQ(static_cast<TTurnRect*>(list.GetItem(0))->LogRect(), (vcl::TRect{10, 360, 50, 380}));
    list.FreeObjects();
}

TEST_F(PaperImagesTest, ImagesArePlacedOnEveryFaceFixedAndTurnedWithTheSheet)
{
    TImagePaperInfo record(nullptr);
    for (int n = 0; n < 2; ++n) {
        TDOList images;
        images.Add(NewRect({10, 20, 50, 40}, 0));
        // The height of 10 or 11 tells which face a placed object came from.
        images.Add(NewRect({0, 0, 10, 10 + n}, 0));
        record.SetFaceImages(n, images);
    }
    // Upright, face 0 adds its corner (100, 200) to (10, 20), giving (110, 220). Turned, the image
    // first becomes (10, 360)-(50, 380) within its face, and adding the turned corner (200, 500)
    // gives (210, 860).
    const struct {
        bool landscape;
        vcl::TRect first[2];
        int angle;
    } cases[] = {
        {false, {{110, 220, 150, 240}, {610, 220, 650, 240}}, 0},
        // Turned: face 0 lies at (200, 500)-(500, 900), face 1 at (200, 0)-(500, 400).
        {true, {{210, 860, 250, 880}, {210, 360, 250, 380}}, -90},
    };
    for (const auto& c : cases) {
        const auto paper = MakePaper(c.landscape);
        // One record serves both passes although the placed objects are deleted after each, so the
        // site has to receive copies.
        PlacePaperImages(Site, *paper, record);
        const std::vector<TDrawObject*> objects = SiteObjects();
        ASSERT_EQ(objects.size(), 4u);
        for (int n = 0; n < 2; ++n) {
            const auto* first = dynamic_cast<TTurnRect*>(objects[static_cast<size_t>(2 * n)]);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->LogRect(), c.first[n]) << c.landscape << n;
            EXPECT_EQ(first->Angle(), c.angle);
            // Face order, and each face's images in their order.
            EXPECT_EQ(static_cast<TTurnRect*>(objects[static_cast<size_t>(2 * n + 1)])->GetHeight(), 10 + n);
        }
        // The loop walks a copy of the site's list, so deleting an object does not disturb it. The
        // next pass then starts with an empty site.
        for (TDrawObject* obj : objects) {
            EXPECT_EQ(obj->Owner(), Site);
            EXPECT_FALSE(obj->Selectable());
            EXPECT_FALSE(obj->Enabled());
            EXPECT_EQ(obj->LayerGroup(), PaperImageLayerGroup);
            delete obj;
        }
    }
    // The record keeps its own objects where they were.
    TDOList own;
    record.GetFaceImages(0, own);
    ASSERT_EQ(own.Count(), 2);
    EXPECT_EQ(static_cast<TTurnRect*>(own.GetItem(0))->LogRect(), (vcl::TRect{10, 20, 50, 40}));
    own.Clear();
    // A face without images adds nothing.
    TImagePaperInfo empty(nullptr);
    PlacePaperImages(Site, *MakePaper(false), empty);
    EXPECT_TRUE(SiteObjects().empty());
}

TEST_F(PaperImagesTest, ImagesComeToTheFrontOfTheUsersObjectsInTheirOrder)
{
    TDOList list;
    for (const int layerGroup : {0, PaperImageLayerGroup, 0, PaperImageLayerGroup})
        list.Add(NewRect({0, 0, 10, 10}, 0, layerGroup));
    // The pointers are kept from before the objects go to the site, so their order can be compared
    // afterwards.
    TTurnRect* user1 = static_cast<TTurnRect*>(list.GetItem(0));
    TTurnRect* image1 = static_cast<TTurnRect*>(list.GetItem(1));
    TTurnRect* user2 = static_cast<TTurnRect*>(list.GetItem(2));
    TTurnRect* image2 = static_cast<TTurnRect*>(list.GetItem(3));
    AddObjectsToDrawSite(Site, list);
    EXPECT_EQ(user1->Owner(), Site);
    // The list runs from bottom to top. Adding has already sorted the mixed input by layer group:
    // the images lie beneath the user's objects, and each group keeps its own order.
    ASSERT_EQ(SiteObjects(), (std::vector<TDrawObject*>{image1, image2, user1, user2}));
    BringPaperImagesToFront(Site);
    EXPECT_EQ(SiteObjects(), (std::vector<TDrawObject*>{user1, user2, image1, image2}));
    // Lifting an image also takes it out of the paper image group. It is then an ordinary object,
    // which is why the second call below finds nothing to move.
    EXPECT_EQ(image1->LayerGroup(), 0);
    EXPECT_EQ(image2->LayerGroup(), 0);
    // Without images nothing changes.
    BringPaperImagesToFront(Site);
    EXPECT_EQ(SiteObjects(), (std::vector<TDrawObject*>{user1, user2, image1, image2}));
}

TEST_F(PaperImagesTest, ADocumentsDesignsBecomeFixedPaperImagesPerFace)
{
    const struct {
        bool separatelyDesign;
        std::vector<std::vector<int>> design;
        std::vector<int> face0;
        // Face 1 is written as 20, 30 and expected back as 30, 20: the loaded list runs in the
        // reverse order of the written one.
        std::vector<int> face1;
    } cases[] = {
        {true, {{10}, {20, 30}}, {10}, {30, 20}},
        // Without separate designs every face has face 0's design.
        {false, {{10}}, {10}, {10}},
    };
    for (const auto& c : cases) {
        const QString fileName = SaveDocument(c.separatelyDesign, c.design);
        TImagePaperInfo record(nullptr);
        TDOList old;
        old.Add(NewRect({0, 0, 5, 5}));
        // A leftover list on face 4 shows that loading replaces the record's lists as a whole: the
        // count must drop to 2, with nothing left at the higher index.
        record.SetFaceImages(4, old);
        LoadPaperImages(fileName, record);
        EXPECT_EQ(record.SeparatelyDesign(), c.separatelyDesign);
        // The count comes from the sheet's two faces, also in the second case, where only one
        // design was written.
        EXPECT_EQ(record.LabelCount(), 2);
        ASSERT_EQ(record.FaceListCount(), 2);
        EXPECT_EQ(HeightsOf(record, 0), c.face0);
        EXPECT_EQ(HeightsOf(record, 1), c.face1);
        TDOList images;
        record.GetFaceImages(1, images);
        for (TDrawObject* obj : images) {
            EXPECT_EQ(obj->LayerGroup(), PaperImageLayerGroup);
            EXPECT_EQ(obj->Cursor(), vcl::crDefault);
            EXPECT_FALSE(obj->Selectable());
            EXPECT_FALSE(obj->Enabled());
            EXPECT_EQ(obj->Owner(), nullptr);
        }
        images.Clear();
    }
    // A file that is no document leaves the record as it was.
    TImagePaperInfo record(nullptr);
    // An arbitrary count that must survive the failed load, which shows that the record is not
    // touched before the document has been read.
    record.SetLabelCount(7);
    EXPECT_ANY_THROW(LoadPaperImages(Folder.filePath(QStringLiteral("missing.lbl")), record));
    EXPECT_EQ(record.LabelCount(), 7);
}

TEST_F(PaperImagesTest, TheCurrentFacesImagesReplaceTheSitesObjectsTurnedWithTheSheet)
{
    TLabelData document(nullptr);
    TImagePaperInfo record(nullptr);
    TDOList face1;
    face1.Add(NewRect({10, 20, 50, 40}));
    face1.Add(NewRect({0, 0, 10, 10}, 0, 0)); // not a paper image: left as it is
    record.SetFaceImages(1, face1);
    document.SetImagePaperInfo(&record);
    // Selects which face's list is shown; the record has one for face 1 only.
    document.SetCurrentLabelNo(1);
    for (const bool landscape : {false, true}) {
        document.SetPaperInfo(MakePaper(landscape).get());
        TDOList before;
        before.Add(NewRect({0, 0, 5, 5}, 0, 0));
        AddObjectsToDrawSite(Site, before);
        // A watched pointer becomes null when its object is deleted. It proves that the former
        // object was destroyed and not merely taken off the site.
        const TWatchedPtr<TDrawObject> old(before.GetItem(0));
        LoadPaperImageToDrawSite(Site, document);
        EXPECT_FALSE(old);
        const std::vector<TDrawObject*> objects = SiteObjects();
        // In the second pass the site still holds the two objects of the first, so a count of 2
        // also shows that these were replaced.
        ASSERT_EQ(objects.size(), 2u);
        const auto* image = static_cast<TTurnRect*>(objects[0]);
        // Relative to the face: face 1 turned is 300 x 400, and (30, 30) goes to (30, 370).
        EXPECT_EQ(image->LogRect(), landscape ? (vcl::TRect{10, 360, 50, 380}) : (vcl::TRect{10, 20, 50, 40}));
        EXPECT_EQ(image->Angle(), landscape ? -90 : 0);
        EXPECT_FALSE(image->Selectable());
        EXPECT_FALSE(image->Enabled());
        // The second object is in layer group 0, so it stays selectable and enabled; only paper
        // images are fixed.
        EXPECT_TRUE(objects[1]->Selectable());
        EXPECT_TRUE(objects[1]->Enabled());
    }
    // A face without images leaves the site empty.
    document.SetCurrentLabelNo(0);
    // The record has no list for face 0, but the objects left from the last pass must still be
    // removed.
    LoadPaperImageToDrawSite(Site, document);
    EXPECT_TRUE(SiteObjects().empty());
}
