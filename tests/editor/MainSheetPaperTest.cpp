// The main window changing the paper of the current sheet.
#include "EditorFixture.h"

#include "editor/FLayout.h"

#include "controls/UFormPanel.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/label/UPaperSite.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULORect.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include <gtest/gtest.h>

namespace {

// Changes the sheet's paper through ChangeSheetPaper on a real main window, with the free paper's
// records stored beforehand so that a change has something to bring along. The checks then look at
// the document and at the layout form hosted afterwards.
class MainSheetPaper : public EditorFixture {
protected:
    // Looked up anew on each call, so the result follows a rebuilt view; a reference kept across
    // ChangeSheetPaper would still name the earlier form. A hosted form of another type makes the
    // cast throw std::bad_cast.
    TfrmLayout& Layout() const { return dynamic_cast<TfrmLayout&>(*Main->FormPanel1->HostedForm()); }

    // The paper database's records of the free paper: a purpose, and one picture on face 1.
    void StoreFreePaperRecords()
    {
        TExPaperInfo extra(nullptr);
        extra.SetPaperName(FreePaperName);
        extra.SetPurpose(QStringLiteral("ディスク"));
        Papers->StoreExtraPaperInfo(QStringLiteral("ExtraInfos"), extra);
        TImagePaperInfo images(nullptr);
        images.SetPaperName(FreePaperName);
        TDOList list;
        auto* box = new TLORect(nullptr);
        box->SetLogRect(vcl::TRect{10, 10, 50, 50});
        list.Add(box);
        images.SetFaceImages(1, list);
        Papers->StoreExtraPaperInfo(QStringLiteral("PaperImages"), images);
    }
};

} // namespace

TEST_F(MainSheetPaper, TheSheetTakesThePaperWithItsRecordsAndTheViewStartsAtFaceZero)
{
    StoreFreePaperRecords();
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    TLabelData& document = *main.Document();
    // Starting on face 1 makes the later check for face 0 mean something, and it puts the edit
    // made below on face 1.
    document.SetCurrentLabelNo(1);
    main.RefreshEditor();
    // An edit not yet stored in the document.
    auto* box = new TLORect(Layout().DrawSite1);
    box->SetLogRect(vcl::TRect{0, 0, 100, 100});
    Layout().DrawSite1->AddObject(box);
    Layout().DrawSite1->SetModified(true);
    // Kept only to compare addresses; the form behind it is not used after the paper change.
    const TfrmLayout* before = &Layout();

    const TPaperInfo& paper = *Papers->GetPaper(Papers->IndexOfPaper(FreePaperName));
    // The second argument comes back as SeparatelyDesign: true here, false in the next test.
    main.ChangeSheetPaper(paper, true);

    EXPECT_EQ(document.GetPaperInfo()->PaperName(), FreePaperName);
    EXPECT_TRUE(document.SeparatelyDesign());
    EXPECT_EQ(document.CurrentLabelNo(), 0);
    EXPECT_TRUE(document.FaceHasData(1)); // the edit went into the document first
    EXPECT_EQ(document.GetExPaperInfo()->Purpose(), QStringLiteral("ディスク"));
    TDOList images;
    document.GetImagePaperInfo()->GetFaceImages(1, images);
    EXPECT_EQ(images.Count(), 1);
    // The view was rebuilt on the new paper.
    EXPECT_NE(&Layout(), before);
    EXPECT_EQ(Layout().PaperSite1->Paper()->PaperName(), FreePaperName);
}

TEST_F(MainSheetPaper, APaperWithoutRecordsClearsTheOnesOfThePaperBefore)
{
    StoreFreePaperRecords();
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    main.ChangeSheetPaper(*Papers->GetPaper(Papers->IndexOfPaper(FreePaperName)), false);
    // The first change brought in the purpose and the picture. This test stores no records for the
    // matrix paper, so both must now be emptied, not left over.
    main.ChangeSheetPaper(*Papers->GetPaper(Papers->IndexOfPaper(MatrixPaperName)), false);
    TLabelData& document = *main.Document();
    EXPECT_EQ(document.GetPaperInfo()->PaperName(), MatrixPaperName);
    EXPECT_FALSE(document.SeparatelyDesign());
    EXPECT_TRUE(document.GetExPaperInfo()->Purpose().isEmpty());
    TDOList images;
    document.GetImagePaperInfo()->GetFaceImages(1, images);
    EXPECT_EQ(images.Count(), 0);
}
