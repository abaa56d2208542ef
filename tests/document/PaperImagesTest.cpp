/*
 * Checks how images belonging to a paper's faces follow a sheet used in landscape, are placed on a
 * site and come to lie over the user's objects. TTurnRect plays the image: its stored angle can be
 * read back, so a turn shows in both rectangle and angle. The first tests call
 * TurnObjectsForLandscape directly; the placing test then expects the same turn on the site,
 * shifted to each face. Until they are brought to the front, placed images are told from other
 * objects by PaperImageLayerGroup.
 */
#include "TestDrawObjects.h"
#include "TestLabelObjects.h"

#include "document/UExtraPaperInfo.h"
#include "document/UPaperImages.h"
#include "document/UPaperInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A rectangle whose enclosing bounds are its rectangle, with a stored angle.
class TTurnRect : public TTestLORect, public IDORotate {
    VCL_CLASS(TTurnRect, TTestLORect)

    using TTestLORect::TTestLORect;

    // Code that asks an object for IDORotate finds the angle through this; other interfaces are
    // left to the base class.
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IDORotate>(this, iid, out) || inherited::GetInterface(iid, out);
    }
    int GetAngle() override { return FAngle; }
    void SetAngle(int degrees) override { FAngle = degrees; }
    int Angle() const { return FAngle; }

private:
    int FAngle = 0;
};

} // namespace

const vcl::TClassInfo& TTurnRect::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTurnRect>, QStringLiteral("TTurnRect"), [](auto& p) {
        p.Integer(QStringLiteral("Angle"), &TTurnRect::Angle, &TTurnRect::SetAngle);
    });
    return info;
}

namespace {

TTurnRect* NewRect(const vcl::TRect& r, int angle = 0, int layerGroup = PaperImageLayerGroup)
{
    // Created without an owner: the caller must free it or hand it on. The defaults make an
    // unturned image.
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
    // The right margin is the gap between faces: face 1 starts at 100 + 400 + 100 = 600 and ends
    // at 1000, the sheet's edge. Both faces reach from 200 to 500 down.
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
    paper->SetLandscape(landscape);
    return paper;
}

class PaperImagesTest : public DrawSiteFixture {
protected:
    void SetUp() override
    {
        DrawSiteFixture::SetUp();
        vcl::RegisterClass(TTurnRect::StaticClassInfo());
    }
    void TearDown() override
    {
        vcl::UnRegisterClass(TTurnRect::StaticClassInfo());
        DrawSiteFixture::TearDown();
    }

    // The site's objects from the bottom-most to the topmost.
    std::vector<TDrawObject*> SiteObjects() const { return Site->DrawObjects(); }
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

    for (const bool faceRelative : {false, true}) {
        TDOList list;
        // The centre (100, 50) lies 100 from the face's left edge and after the turn 100 from its
        // bottom: 1000 - 100 = 900. The rectangle stays 20 x 20, because the turn goes into the
        // angle alone. With the face at the sheet's corner, sheet and face coordinates agree, so
        // both modes expect one result.
        list.Add(NewRect({90, 40, 110, 60}));
        TurnObjectsForLandscape(list, paper, 0, faceRelative);
        const auto* rect = static_cast<TTurnRect*>(list.GetItem(0));
        EXPECT_EQ(rect->LogRect(), (vcl::TRect{41, 890, 61, 910})) << faceRelative;
        EXPECT_EQ(rect->Angle(), -90);
        list.FreeObjects();
    }
    // 90 is taken off, and a full turn is added only when the result passes -360: 300 gives 210
    // and -30 gives -120 as they are, while -300 gives -390, hence -30.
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
    // The rectangle keeps its 40 x 20 around the new centre, and the turned face's corner (200, 0)
    // is not added.
    EXPECT_EQ(static_cast<TTurnRect*>(list.GetItem(0))->LogRect(), (vcl::TRect{10, 360, 50, 380}));
    list.FreeObjects();
}

TEST_F(PaperImagesTest, ImagesArePlacedOnEveryFaceFixedAndTurnedWithTheSheet)
{
    TImagePaperInfo record(nullptr);
    for (int n = 0; n < 2; ++n) {
        TDOList images;
        images.Add(NewRect({10, 20, 50, 40}, 0));
        // The second image's height tells the faces apart: 10 for face 0, 11 for face 1.
        images.Add(NewRect({0, 0, 10, 10 + n}, 0));
        record.SetFaceImages(n, images);
    }
    // Upright, {10, 20, 50, 40} is just shifted by the face's corner, (100, 200) or (600, 200).
    // Turned, it is first {10, 360, 50, 380} within the face, then shifted by (200, 500) to {210,
    // 860, 250, 880}.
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
        // objects is a copy of the site's list, so the loop is not upset by the deletions, which
        // empty the site for the next case.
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
    // Clear lets go of the objects without freeing them, since they still belong to the record.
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
    TTurnRect* user1 = static_cast<TTurnRect*>(list.GetItem(0));
    TTurnRect* image1 = static_cast<TTurnRect*>(list.GetItem(1));
    TTurnRect* user2 = static_cast<TTurnRect*>(list.GetItem(2));
    TTurnRect* image2 = static_cast<TTurnRect*>(list.GetItem(3));
    AddObjectsToDrawSite(Site, list);
    EXPECT_EQ(user1->Owner(), Site);
    // Adding sets the images below the user's objects although the list mixed them; each kind
    // keeps its own order.
    ASSERT_EQ(SiteObjects(), (std::vector<TDrawObject*>{image1, image2, user1, user2}));
    BringPaperImagesToFront(Site);
    EXPECT_EQ(SiteObjects(), (std::vector<TDrawObject*>{user1, user2, image1, image2}));
    // Coming to the front also resets the group to 0, the value the user's objects have, so a
    // later call no longer sees these as images.
    EXPECT_EQ(image1->LayerGroup(), 0);
    EXPECT_EQ(image2->LayerGroup(), 0);
    // Without images nothing changes.
    BringPaperImagesToFront(Site);
    EXPECT_EQ(SiteObjects(), (std::vector<TDrawObject*>{user1, user2, image1, image2}));
}
