// How faces get into the layout editor and back into the document.

#include "LayoutFixture.h"

#include "controls/URuler.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/draw/UGuide.h"
#include "document/label/UPaperImages.h"
#include "document/label/UPaperSite.h"
#include "platform/ui/TabControl.h"

namespace {

// Follows a face from the document to the site and back, through sheet tabs, clicks on the sheet
// picture and direct calls of LoadFace and StoreFace. Edits stay on the site until a store writes
// them to the current sheet and face, so the tests compare IsFaceModified, the document's Modified
// flag and StoredRects. Further tests cover what a load corrects: paper pictures, guides beyond
// the face and a face number that is too high.
class LayoutFace : public LayoutFixture {
protected:
    // A second sheet "裏面" with one rectangle on its face 0; the first sheet stays current.
    void AddSecondSheet()
    {
        TLabelData& document = *Document();
        // The %d is replaced by a number, giving the tab name 裏面1 that is checked below. The new
        // sheet becomes the current one, which is why WriteFace fills its face and not the first
        // sheet's.
        document.AddSheet(QStringLiteral("裏面%d"));
        TDOList face;
        auto* rect = new TLORect(nullptr);
        rect->SetLogRect({10, 10, 110, 60});
        face.Add(rect);
        document.WriteFace(0, face);
        // The list's objects are freed by hand once WriteFace has stored them.
        face.FreeObjects();
        document.SetCurrentSheetNo(0);
        // Adding the sheet and writing its face count as changes, so the flag is cleared for tests
        // that check it later.
        document.SetModified(false);
        Main->RefreshEditor();
    }
};

TEST_F(LayoutFace, TheDocumentShowsItsSheetsAsTabsAndItsCurrentFaceOnTheSite)
{
    AddSecondSheet();
    TfrmLayout& layout = *Layout();
    ASSERT_EQ(layout.TabControl1->Tabs()->Count(), 2);
    EXPECT_EQ(layout.TabControl1->Tabs()->Strings(1), QStringLiteral("裏面1"));
    EXPECT_EQ(layout.TabControl1->TabIndex(), 0);
    // The face with its margin: 600 + 2 * 50 by 400 + 2 * 50.
    EXPECT_EQ(Site()->LogWidth(), 700);
    EXPECT_EQ(Site()->LogHeight(), 500);
    // The rulers count millimetres and the site tenths, so 700 units give a length of 70.
    EXPECT_EQ(layout.rlrHorizontal->RulerLength(), 70);
    EXPECT_EQ(layout.rlrVertical->RulerLength(), 50);
    EXPECT_TRUE(Site()->isVisible());
    EXPECT_EQ(layout.PaperSite1->GetSelectedFaceNo(), 0);
    EXPECT_TRUE(Site()->DrawObjects().empty());
}

TEST_F(LayoutFace, OnlyAnEditedFaceIsStoredAndTheStoreClearsTheHistory)
{
    TfrmLayout& layout = *Layout();
    layout.StoreFace();
    EXPECT_FALSE(Document()->Modified());

    AddRect({20, 30, 220, 130});
    // An entry goes into the history by hand, so that CanUndo turning false below shows that the
    // store emptied it.
    ActionHistory->Add(std::make_unique<TDOAddAction>(Site()->DrawObjects().back()));
    ASSERT_TRUE(layout.IsFaceModified());
    layout.StoreFace();
    EXPECT_TRUE(Document()->Modified());
    EXPECT_FALSE(layout.IsFaceModified());
    EXPECT_FALSE(ActionHistory->CanUndo());
    EXPECT_EQ(StoredRects(0), (std::vector<vcl::TRect>{{20, 30, 220, 130}}));
}

TEST_F(LayoutFace, ASheetTabStoresTheEditsFirstAndWritesNothingWithoutThem)
{
    AddSecondSheet();
    TfrmLayout& layout = *Layout();
    layout.TabControl1->SetTabIndex(1);
    // The tab's change handler is called directly after the index is set, standing in for a user's
    // click.
    layout.TabControl1->OnChange(layout.TabControl1);
    EXPECT_EQ(Document()->CurrentSheetNo(), 1);
    EXPECT_EQ(Site()->DrawObjects().size(), 1u);
    EXPECT_FALSE(Document()->Modified());

    // This edit belongs to the second sheet. It has to be stored before the switch to the first,
    // or it would be lost or land on the wrong sheet.
    AddRect({0, 0, 50, 50});
    layout.TabControl1->SetTabIndex(0);
    layout.TabControl1->OnChange(layout.TabControl1);
    EXPECT_EQ(Document()->CurrentSheetNo(), 0);
    EXPECT_TRUE(Site()->DrawObjects().empty());
    // StoredRects reads from the current sheet, so the second one is made current again. It holds
    // its first rectangle and the new one.
    Document()->SetCurrentSheetNo(1);
    EXPECT_EQ(StoredRects(0).size(), 2u);
}

TEST_F(LayoutFace, AClickOnAnotherFaceOfTheSheetPictureSwitchesAndOnTheCurrentOneDoesNothing)
{
    TfrmLayout& layout = *Layout();
    TPaperSite& picture = *layout.PaperSite1;
    // Takes the middle of face n in the sheet's logical units and converts it to a pixel of the
    // picture.
    const auto faceCentre = [&](int n) {
        TFaceInfo info;
        Document()->GetPaperInfo()->GetFaceInfo(n, info);
        const vcl::TRect& r = info.FaceRect;
        const vcl::TPoint p = picture.LogToDev({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        return QPoint(p.X, p.Y);
    };
    // This unsaved edit is the witness: a click on the current face must leave it unsaved, a click
    // on another must store it.
    AddRect({20, 30, 220, 130});

    Click(&picture, faceCentre(0));
    EXPECT_EQ(Document()->CurrentLabelNo(), 0);
    EXPECT_EQ(picture.GetSelectedFaceNo(), 0);
    EXPECT_TRUE(layout.IsFaceModified());
    EXPECT_FALSE(Document()->Modified());

    // The 2 x 2 paper has faces 0 to 3, so this is the last one.
    Click(&picture, faceCentre(3));
    EXPECT_EQ(Document()->CurrentLabelNo(), 3);
    EXPECT_EQ(picture.GetSelectedFaceNo(), 3);
    EXPECT_TRUE(Site()->DrawObjects().empty());
    EXPECT_EQ(StoredRects(0).size(), 1u);
}

TEST_F(LayoutFace, PaperPicturesAreShownFixedButNeverWrittenIntoTheFace)
{
    TImagePaperInfo record(nullptr);
    TDOList images;
    auto* printed = new TLORect(nullptr);
    printed->SetLogRect({0, 0, 100, 100});
    // The layer group marks the object as part of the paper, and it is what the shown object is
    // recognised by below.
    printed->SetLayerGroup(PaperImageLayerGroup);
    images.Add(printed);
    record.SetFaceImages(0, images);
    Document()->SetImagePaperInfo(&record);
    Main->RefreshEditor();

    ASSERT_EQ(Site()->DrawObjects().size(), 1u);
    TDrawObject* shown = Site()->DrawObjects().front();
    EXPECT_EQ(shown->LayerGroup(), PaperImageLayerGroup);
    EXPECT_FALSE(shown->Enabled());

    AddRect({200, 200, 300, 300});
    Layout()->StoreFace();
    // Only the user's rectangle comes back, so the store has left out the paper's picture although
    // both were on the site.
    EXPECT_EQ(StoredRects(0), (std::vector<vcl::TRect>{{200, 200, 300, 300}}));
}

TEST_F(LayoutFace, GuidesOutsideTheFaceGoAtTheLoadAndWithNoneLeftTheyAreOff)
{
    TGuide& guide = *Document()->Guide();
    guide.SetEnabled(true);
    guide.SetVisible(true);
    // A vertical guide keeps its x and a zero y, a horizontal one the reverse. On the face of 700
    // by 500 units x 300 fits, while y 900 is outside and its slot goes back to (0, 0).
    guide.SetPos(0, {300, 0});
    guide.SetPos(1, {0, 900});
    Layout()->LoadFace();
    EXPECT_EQ(guide.GetPos(0), (vcl::TPoint{300, 0}));
    EXPECT_EQ(guide.GetPos(1), (vcl::TPoint{0, 0}));
    EXPECT_TRUE(guide.Enabled());

    guide.SetPos(0, {800, 0});
    Layout()->LoadFace();
    EXPECT_TRUE(guide.IsEmpty());
    EXPECT_FALSE(guide.Enabled());
}

TEST_F(LayoutFace, AFaceNumberThePaperDoesNotHaveLoadsFaceZero)
{
    AddRect({20, 30, 220, 130});
    Layout()->StoreFace();
    // With four faces, 9 is out of range. LoadFace also corrects the number in the document, not
    // just what is shown.
    Document()->SetCurrentLabelNo(9);
    Layout()->LoadFace();
    EXPECT_EQ(Document()->CurrentLabelNo(), 0);
    EXPECT_EQ(Layout()->PaperSite1->GetSelectedFaceNo(), 0);
    EXPECT_EQ(Site()->DrawObjects().size(), 1u);
}

} // namespace
