#include "document/draw/TestDrawObjects.h"

#include "document/papers/UPaperInfo.h"
#include "document/label/UPaperSite.h"
#include "document/draw/URectGhost.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class TTestSheetFace : public TLOFace {
    VCL_CLASS(TTestSheetFace, TLOFace)

    using TLOFace::TLOFace;
};

} // namespace

VCL_DEFINE_CLASS(TTestSheetFace, "TTestSheetFace")

namespace {

// A sheet of 1000 x 600 with two rows of two 400 x 200 faces, 100 apart.
std::unique_ptr<TMatrixPaperInfo> MakePaper(bool landscape = false)
{
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    paper->SetWidth(1000);
    paper->SetHeight(600);
    paper->SetLeftOffset(50);
    paper->SetTopOffset(50);
    paper->SetFaceWidth(400);
    paper->SetFaceHeight(200);
    paper->SetRightMargin(100);
    paper->SetBottomMargin(100);
    paper->SetFaceCountX(2);
    paper->SetFaceCountY(2);
    paper->SetLandscape(landscape);
    return paper;
}

// The draw-site fixture with its site replaced by a paper site in a shown 500 x 400
// window, and the rectangle handles the program has.
class PaperSiteTest : public DrawSiteFixture {
protected:
    void SetUp() override
    {
        DrawSiteFixture::SetUp();
        RegisterRectGhostDesigner();
        delete Site;
        Window = std::make_unique<QWidget>();
        Window->resize(500, 400);
        PaperSite = new TPaperSite(nullptr);
        PaperSite->setParent(Window.get());
        PaperSite->OnFaceClick = [this](vcl::TObject* sender) {
            EXPECT_EQ(sender, PaperSite);
            ++FaceClicks;
        };
        Site = PaperSite;
        Window->show();
        Drain();
    }
    void TearDown() override
    {
        DrawSiteFixture::TearDown();
        Window.reset();
    }

    // The site pixel of a logical point.
    QPoint At(const vcl::TPoint& logPoint) const
    {
        const vcl::TPoint p = Site->LogToDev(logPoint);
        return {p.X, p.Y};
    }
    // The middle of face N of the sample paper.
    QPoint FaceMiddle(int n) const { return At({250 + 500 * (n % 2), 150 + 300 * (n / 2)}); }
    // Which faces are picked, as a string of 0 and 1 in face order.
    std::string Picked() const
    {
        std::string picked;
        for (int n = 0; n < GetFaceCountOnSite(Site); ++n)
            picked += PaperSite->IsFaceSelected(n) ? '1' : '0';
        return picked;
    }
    // The site is centred in the window and fills it along one side.
    void ExpectFittedAndCentred() const
    {
        const QRect g = PaperSite->geometry();
        const QSize w = Window->size();
        EXPECT_GE(g.left(), 0);
        EXPECT_GE(g.top(), 0);
        EXPECT_LE(std::abs(g.left() - (w.width() - g.right() - 1)), 1);
        EXPECT_LE(std::abs(g.top() - (w.height() - g.bottom() - 1)), 1);
        EXPECT_TRUE(g.width() >= w.width() - 2 || g.height() >= w.height() - 2) << g.width() << "x" << g.height();
    }

    std::unique_ptr<QWidget> Window;
    TPaperSite* PaperSite = nullptr;
    int FaceClicks = 0;
};

} // namespace

TEST_F(PaperSiteTest, APaperIsFittedAndCentredWithOneFacePerFace)
{
    EXPECT_EQ(Site->Scaler()->UnitDPI(), 254);
    EXPECT_EQ(PaperSite->FaceColor(), 0xAFE7FF);
    for (const bool landscape : {false, true}) {
        const auto paper = MakePaper(landscape);
        PaperSite->SetPaper(paper.get());
        EXPECT_EQ(Site->LogWidth(), landscape ? 600 : 1000);
        EXPECT_EQ(Site->LogHeight(), landscape ? 1000 : 600);
        ExpectFittedAndCentred();
        ASSERT_EQ(GetFaceCountOnSite(Site), 4);
        for (int n = 0; n < 4; ++n) {
            TLOFace* face = GetFaceOnSite(Site, n);
            EXPECT_TRUE(face->Editable());
            EXPECT_TRUE(face->SingleSelect());
            vcl::TRect bounds;
            paper->GetFaceBounds(n, bounds);
            EXPECT_EQ(face->LogRect(), bounds) << landscape << n;
        }
        PaperSite->SetPaper(nullptr);
    }
    // A new window size is taken by FitToParent.
    const auto paper = MakePaper();
    PaperSite->SetPaper(paper.get());
    Window->resize(300, 500);
    PaperSite->FitToParent();
    ExpectFittedAndCentred();
}

TEST_F(PaperSiteTest, WithoutAPaperThereAreNoFaces)
{
    PaperSite->RebuildFaces();
    EXPECT_EQ(GetFaceCountOnSite(Site), 0);
    auto paper = MakePaper();
    PaperSite->SetPaper(paper.get());
    ASSERT_EQ(GetFaceCountOnSite(Site), 4);
    PaperSite->SetPaper(nullptr);
    EXPECT_EQ(GetFaceCountOnSite(Site), 0);
    // A freed paper is forgotten; its faces stay until the next rebuild.
    PaperSite->SetPaper(paper.get());
    paper.reset();
    EXPECT_EQ(PaperSite->Paper(), nullptr);
    EXPECT_EQ(GetFaceCountOnSite(Site), 4);
    PaperSite->RebuildFaces();
    EXPECT_EQ(GetFaceCountOnSite(Site), 0);
}

TEST_F(PaperSiteTest, ClicksPickOneFaceOrToggleSeveralAndAreReportedAtTheRelease)
{
    const auto paper = MakePaper();
    const struct {
        bool multiSelect;
        std::vector<int> clicks;
        std::string picked;
        int reports;
    } cases[] = {
        {false, {1}, "0100", 1},
        {false, {1, 1}, "0100", 1}, // a picked face stays picked
        {false, {0, 1, 3, 2}, "0010", 4},
        {true, {1}, "0100", 1},
        {true, {1, 1}, "0000", 2},
        {true, {0, 1, 3}, "1101", 3},
    };
    for (const auto& c : cases) {
        PaperSite->SetMultiSelect(c.multiSelect);
        PaperSite->SetPaper(paper.get());
        FaceClicks = 0;
        for (const int n : c.clicks)
            Click(FaceMiddle(n));
        EXPECT_EQ(Picked(), c.picked) << c.multiSelect << " " << c.clicks.size();
        EXPECT_EQ(FaceClicks, c.reports) << c.multiSelect << " " << c.clicks.size();
    }
    EXPECT_EQ(PaperSite->GetSelectedFaceNo(), 0);
    // The report follows the release; a click beside the faces reports nothing.
    FaceClicks = 0;
    Press(FaceMiddle(2));
    EXPECT_EQ(FaceClicks, 0);
    Release(FaceMiddle(2));
    EXPECT_EQ(FaceClicks, 1);
    Click(At({500, 300}));
    EXPECT_EQ(FaceClicks, 1);
    EXPECT_EQ(Picked(), "1111");
}

TEST_F(PaperSiteTest, DragsNeitherMoveFacesNorSelectByRubberBand)
{
    const auto paper = MakePaper();
    PaperSite->SetPaper(paper.get());
    const vcl::TRect before = GetFaceOnSite(Site, 0)->LogRect();
    Press(FaceMiddle(0));
    EXPECT_FALSE(GhostList->Active());
    Move(FaceMiddle(3));
    Release(FaceMiddle(3));
    EXPECT_EQ(GetFaceOnSite(Site, 0)->LogRect(), before);
    EXPECT_EQ(Picked(), "1000");
    // A band from beside the faces over all of them picks nothing.
    Press(At({2, 2}));
    EXPECT_EQ(GhostList->Count(), 0);
    Move(At({990, 590}));
    Release(At({990, 590}));
    EXPECT_EQ(Picked(), "1000");
    for (int n = 1; n < 4; ++n)
        EXPECT_FALSE(GetFaceOnSite(Site, n)->Selected()) << n;
}

TEST_F(PaperSiteTest, SettingsReachTheFacesAsTheyAreRebuiltOrAtOnce)
{
    const auto paper = MakePaper();
    PaperSite->SetPaper(paper.get());
    PaperSite->SelectFace(1);
    EXPECT_EQ(PaperSite->GetSelectedFaceNo(), 1);

    // DrawInfo waits for the next rebuild.
    PaperSite->SetDrawInfo(true);
    EXPECT_FALSE(GetFaceOnSite(Site, 0)->DrawInfo());
    // The face colour reaches every face at once.
    PaperSite->SetFaceColor(vcl::clLime);
    EXPECT_EQ(GetFaceOnSite(Site, 3)->FaceColor(), vcl::clLime);
    EXPECT_EQ(Picked(), "0100");

    // MultiSelect and the face class rebuild the faces.
    PaperSite->SetMultiSelect(true);
    EXPECT_EQ(Picked(), "0000");
    TLOFace* face = GetFaceOnSite(Site, 0);
    EXPECT_FALSE(face->SingleSelect());
    EXPECT_TRUE(face->DrawInfo());
    EXPECT_EQ(face->FaceColor(), vcl::clLime);
    PaperSite->SetFaceClass(&TTestSheetFace::StaticClassInfo());
    ASSERT_EQ(GetFaceCountOnSite(Site), 4);
    for (int n = 0; n < 4; ++n)
        EXPECT_NE(dynamic_cast<TTestSheetFace*>(GetFaceOnSite(Site, n)), nullptr) << n;

    PaperSite->SetFaceSelected(2, true);
    PaperSite->SelectFace(0);
    EXPECT_EQ(Picked(), "1010");
    PaperSite->SetFaceSelected(0, false);
    EXPECT_EQ(PaperSite->GetSelectedFaceNo(), 2);
}
