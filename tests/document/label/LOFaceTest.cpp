#include "document/draw/TestDrawObjects.h"
#include "document/objects/TestLabelObjects.h"

#include "document/label/ULOFace.h"
#include "document/draw/UMoveGhost.h"
#include "document/papers/UPaperInfo.h"
#include "document/draw/URectGhost.h"

#include "platform/graphics/Color.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A face class of a view, as the user interface derives them.
class TTestViewFace : public TLOFace {
    VCL_CLASS(TTestViewFace, TLOFace)

    using TLOFace::TLOFace;
};

} // namespace

VCL_DEFINE_CLASS(TTestViewFace, "TTestViewFace")

namespace {

// A face shape as the tests give it: kind, rectangle, margin and hole.
struct TTestFaceShape {
    TFaceShape Shape;
    vcl::TRect Rect;
    int Margin = 0;
    int Hole = 410;
};

void SetShape(TLOFace& face, const TTestFaceShape& shape)
{
    TFaceInfo info;
    info.FaceShape = shape.Shape;
    info.FaceRect = shape.Rect;
    info.FaceMargin = shape.Margin;
    info.SetHoleSize(shape.Hole);
    face.SetFaceInfo(info);
}

// Two columns and two rows of 40 x 30 faces with a margin of 2, 10 units apart, on a
// sheet of 120 x 100.
std::unique_ptr<TMatrixPaperInfo> MakeGridPaper()
{
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    paper->SetWidth(120);
    paper->SetHeight(100);
    paper->SetLeftOffset(10);
    paper->SetTopOffset(10);
    paper->SetFaceWidth(40);
    paper->SetFaceHeight(30);
    paper->SetRightMargin(10);
    paper->SetBottomMargin(10);
    paper->SetFaceCountX(2);
    paper->SetFaceCountY(2);
    paper->SetFaceMargin(2);
    paper->SetFacePurpose(QStringLiteral("CD"));
    return paper;
}

// The draw-site fixture (one pixel per unit) with the rectangle designer, as the
// program registers it, and a grey site so that white faces show.
class LOFaceTest : public DrawSiteFixture {
protected:
    void SetUp() override
    {
        DrawSiteFixture::SetUp();
        RegisterRectGhostDesigner();
        Site->SetBorder(false);
        Site->SetColor(vcl::clSilver);
    }

    TLOFace* AddFace(const TTestFaceShape& shape, bool editable = false, bool singleSelect = false)
    {
        auto* face = new TLOFace(Site);
        face->SetEditable(editable);
        face->SetSingleSelect(singleSelect);
        SetShape(*face, shape);
        Site->AddObject(face);
        return face;
    }
    // The four faces of the grid paper.
    void AddGridFaces(bool singleSelect)
    {
        CreateFacesOnSite(Site, *MakeGridPaper(), singleSelect, nullptr, false);
    }
};

} // namespace

TEST_F(LOFaceTest, TheRectangleIsTheMarginRectangleAndFollowsOnlyWhileItMayChange)
{
    TLOFace face(nullptr);
    EXPECT_EQ(face.FaceColor(), 0xAFE7FF);
    EXPECT_FALSE(face.Editable());
    SetShape(face, {TFaceShape::fsRect, {20, 30, 80, 70}, 5});
    EXPECT_EQ(face.LogRect(), (vcl::TRect{15, 25, 85, 75}));
    face.SetEncloseSize(100, 60);
    EXPECT_EQ(face.LogRect(), (vcl::TRect{15, 25, 115, 85}));
    EXPECT_EQ(face.FaceInfo().FaceRect, (vcl::TRect{20, 30, 110, 80}));

    // Once placed, a face that is not editable keeps its rectangle and shape.
    for (const bool editable : {false, true}) {
        TLOFace* placed = AddFace({TFaceShape::fsRect, {10, 10, 50, 40}}, editable);
        placed->SetLogRect({0, 0, 30, 30});
        SetShape(*placed, {TFaceShape::fsEllipse, {60, 60, 90, 90}});
        if (editable) {
            EXPECT_EQ(placed->LogRect(), (vcl::TRect{60, 60, 90, 90}));
            EXPECT_EQ(placed->FaceInfo().FaceShape, TFaceShape::fsEllipse);
        } else {
            EXPECT_EQ(placed->LogRect(), (vcl::TRect{10, 10, 50, 40}));
            EXPECT_EQ(placed->FaceInfo().FaceShape, TFaceShape::fsRect);
        }
        // The control bounds follow the rectangle kept (one pixel per unit, one more to the far edges).
        const vcl::TRect r = placed->LogRect();
        EXPECT_EQ(placed->BoundsRect(), (vcl::TRect{r.Left, r.Top, r.Right + 1, r.Bottom + 1})) << editable;
    }
}

TEST_F(LOFaceTest, HitTestFollowsTheOutlineWithTheHoleInside)
{
    TLOFace doughnut(nullptr);
    SetShape(doughnut, {TFaceShape::fsDoughnut, {0, 0, 100, 100}, 0, 40});
    TLOFace ellipse(nullptr);
    SetShape(ellipse, {TFaceShape::fsEllipse, {0, 0, 100, 50}, 10});
    const struct {
        TLOFace* face;
        vcl::TPoint point;
        bool hit;
    } cases[] = {
        {&doughnut, {50, 50}, true},  // the centre hole
        {&doughnut, {50, 5}, true},   // the ring
        {&doughnut, {3, 3}, false},   // the corner outside the circle
        {&ellipse, {50, 55}, true},   // within the bleed margin
        {&ellipse, {-5, 25}, true},   // the margin's left end
        {&ellipse, {-5, -5}, false},  // outside the margin ellipse
        {&ellipse, {50, 65}, false},  // below it
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.face->HitTest(c.point), c.hit) << c.point.X << "," << c.point.Y;
}

TEST_F(LOFaceTest, HandlesOnlyWhenEditableAndBodyDragsMovePlainly)
{
    for (const bool editable : {false, true}) {
        TLOFace* face = AddFace({TFaceShape::fsRect, {20, 20, 60, 50}}, editable);
        Click({40, 35});
        EXPECT_TRUE(face->Selected()) << editable;
        EXPECT_EQ(PivotCount() > 0, editable);

        // A body drag (with Ctrl, which copies other objects) moves only what may move.
        Press({40, 35});
        ASSERT_EQ(GhostList->Count(), 1);
        EXPECT_NE(dynamic_cast<TSimpleMoveGhost*>(GhostList->Ghosts(0)), nullptr);
        Move({50, 45}, Qt::ControlModifier);
        Release({50, 45}, Qt::ControlModifier);
        EXPECT_EQ(GetFaceCountOnSite(Site), 1);
        EXPECT_EQ(face->LogRect(), editable ? (vcl::TRect{30, 30, 70, 60}) : (vcl::TRect{20, 20, 60, 50}));
        delete face;
    }
}

TEST_F(LOFaceTest, ACopyTakesTheShapeAndTheFlags)
{
    TLOFace source(nullptr);
    SetShape(source, {TFaceShape::fsRectCD, {10, 10, 70, 70}, 3, 20});
    source.SetSingleSelect(true);
    source.SetEditable(true);
    source.SetDontPrint(true);
    TLOFace copy(nullptr);
    copy.Assign(&source);
    EXPECT_EQ(copy.LogRect(), source.LogRect());
    EXPECT_EQ(copy.FaceInfo().FaceShape, TFaceShape::fsRectCD);
    EXPECT_EQ(copy.FaceInfo().FaceRect, (vcl::TRect{10, 10, 70, 70}));
    EXPECT_EQ(copy.FaceInfo().CutCenterWidth, 20);
    EXPECT_TRUE(copy.SingleSelect());
    EXPECT_TRUE(copy.Editable());
    EXPECT_TRUE(copy.DontPrint());
}

TEST_F(LOFaceTest, FacesOfAPaperAreMadeInFaceOrderOfTheClassAsked)
{
    const auto paper = MakeGridPaper();
    auto* other = new TTestLORect(Site);
    other->SetLogRect({0, 0, 5, 5});
    Site->AddObject(other);
    CreateFacesOnSite(Site, *paper, true, &TTestViewFace::StaticClassInfo(), true);
    ASSERT_EQ(GetFaceCountOnSite(Site), 4);
    for (int n = 0; n < 4; ++n) {
        TLOFace* face = GetFaceOnSite(Site, n);
        ASSERT_NE(dynamic_cast<TTestViewFace*>(face), nullptr) << n;
        EXPECT_EQ(face->Owner(), Site);
        EXPECT_EQ(face->GetFaceNo(), n);
        EXPECT_TRUE(face->SingleSelect());
        EXPECT_TRUE(face->Editable());
        vcl::TRect bounds;
        paper->GetFaceBounds(n, bounds);
        EXPECT_EQ(face->LogRect(), bounds) << n;
        EXPECT_EQ(face->FaceInfo().FacePurpose, QStringLiteral("CD"));
    }
    EXPECT_EQ(GetFaceOnSite(Site, 4), nullptr);
    EXPECT_EQ(GetFaceOnSite(Site, -1), nullptr);
    // Only face classes make faces.
    EXPECT_THROW(CreateFacesOnSite(Site, *paper, true, &TTestLORect::StaticClassInfo(), true),
                 vcl::EInvalidOperation);
    EXPECT_EQ(GetFaceCountOnSite(Site), 4);
}

TEST_F(LOFaceTest, PickingASingleSelectFaceUnpicksTheOthers)
{
    for (const bool singleSelect : {true, false}) {
        AddGridFaces(singleSelect);
        EXPECT_EQ(GetSelectedFaceOnSite(Site), nullptr);
        for (const int n : {0, 1, 3})
            SelectFaceOnSite(Site, n);
        SelectFaceOnSite(Site, 2);
        SelectFaceOnSite(Site, 9);
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(GetFaceOnSite(Site, n)->FaceSelected(), !singleSelect || n == 2) << singleSelect << n;
        EXPECT_EQ(GetSelectedFaceOnSite(Site), GetFaceOnSite(Site, singleSelect ? 2 : 0));
        while (TLOFace* face = GetFaceOnSite(Site, 0))
            delete face;
    }
}

TEST_F(LOFaceTest, APressPicksOrTogglesAndReportsOnlyAChange)
{
    const struct {
        bool singleSelect;
        bool selectedBefore;
        Qt::MouseButton button;
        bool selectedAfter;
        int reports;
    } cases[] = {
        {true, false, Qt::LeftButton, true, 1},
        {true, true, Qt::LeftButton, true, 0},
        {false, false, Qt::LeftButton, true, 1},
        {false, true, Qt::LeftButton, false, 1},
        {false, true, Qt::RightButton, true, 0},
    };
    for (const auto& c : cases) {
        TLOFace* face = AddFace({TFaceShape::fsRect, {20, 20, 60, 50}}, false, c.singleSelect);
        face->SetFaceSelected(c.selectedBefore);
        int reports = 0;
        face->OnFaceClick = [&](vcl::TObject* sender) {
            EXPECT_EQ(sender, face);
            ++reports;
        };
        Click({40, 35}, Qt::NoModifier, c.button);
        EXPECT_EQ(face->FaceSelected(), c.selectedAfter) << c.singleSelect << c.selectedBefore << c.button;
        EXPECT_EQ(reports, c.reports) << c.singleSelect << c.selectedBefore << c.button;
        delete face;
    }
}

TEST_F(LOFaceTest, PaintsTheFaceTheHoleAndThePickedColour)
{
    AddFace({TFaceShape::fsRect, {10, 10, 90, 70}});
    TLOFace* picked = AddFace({TFaceShape::fsEllipse, {100, 10, 190, 100}});
    picked->SetFaceSelected(true);
    // A hole of 30 in a face with a bleed of 5: the printed hole is 20 across.
    AddFace({TFaceShape::fsDoughnut, {15, 85, 75, 140}, 5, 30});
    const QImage shot = Shot();
    const QColor white = Qt::white;
    const QColor faceColour = vcl::ColorToQColor(picked->FaceColor());
    const QColor grey = vcl::ColorToQColor(vcl::clSilver);
    const struct {
        QPoint point;
        QColor colour;
    } cases[] = {
        {{50, 40}, white},       // inside the plain face
        {{10, 40}, Qt::black},   // its outline
        {{95, 40}, grey},        // between the faces
        {{145, 55}, faceColour}, // inside the picked face
        {{102, 12}, grey},       // its corner outside the ellipse
        {{12, 112}, white},      // the bleed beyond the cutting line
        {{35, 112}, Qt::black},  // the printed hole's outline, not covered by the cutting line
        {{45, 112}, white},      // inside the hole
    };
    for (const auto& c : cases)
        EXPECT_EQ(shot.pixelColor(c.point), c.colour) << c.point.x() << "," << c.point.y();
}

TEST_F(LOFaceTest, TheCaptionShowsNumberAndPurposeInBlue)
{
    // Blue text, its edges smoothed.
    const auto isBlue = [](const QColor& c) { return c.blue() > 150 && c.red() < 120 && c.green() < 120; };
    auto bluePixels = [&] {
        const QImage shot = Shot();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += isBlue(shot.pixelColor(x, y));
        return n;
    };
    // The height of the caption's blue rows.
    auto captionHeight = [&] {
        const QImage shot = Shot();
        int top = shot.height();
        int bottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (isBlue(shot.pixelColor(x, y))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    AddGridFaces(false);
    EXPECT_EQ(bluePixels(), 0);
    GetFaceOnSite(Site, 3)->SetDrawInfo(true);
    const int caption = bluePixels();
    EXPECT_GT(caption, 10);
    // All of it in the face's top rows, from its left edge.
    const vcl::TRect r = GetFaceOnSite(Site, 3)->BoundsRect();
    const QImage shot = Shot();
    int inTopRows = 0;
    for (int y = r.Top; y < r.Top + 20; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            inTopRows += isBlue(shot.pixelColor(x, y));
    EXPECT_EQ(inTopRows, caption);
    // The caption keeps its size on the screen when the site zooms.
    const int height = captionHeight();
    Site->Scaler()->SetScale(200);
    EXPECT_NEAR(captionHeight(), height, 1);
}
