// The paper editor's layout steps on their own: defaults, purposes and shapes, the face
// list of the free step and the finish checks.

#include "printing/FEditPaper30.h"
#include "printing/FEditPaper40.h"

#include "printing/PaperEditorFixture.h"

#include "document/draw/UDrawSite.h"
#include "document/creator/ULOCreator.h"
#include "document/label/ULOFace.h"
#include "document/objects/ULORect.h"
#include "document/papers/UExtraPaperInfo.h"

#include "controls/USpinEdit.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Panel.h"

#include <QFileDialog>
#include <QMouseEvent>

namespace {

QStringList Items(vcl::TComboBox* box)
{
    return LinesOf(*box->Items());
}

// The index is set first and OnChange then called by hand, so the step's handler reads the new
// choice from the box. The call is unchecked, so the box needs a handler before this is used.
void Choose(vcl::TComboBox* box, const QString& text)
{
    box->SetItemIndex(box->Items()->IndexOf(text));
    box->OnChange(box);
}

class PaperLayoutStepTest : public PaperEditorFixture {
protected:
    // Replaces the step of an earlier call. Tests pass a temporary from Grid that is gone once the
    // statement ends, so they read results through GetPaper() and not from the paper they handed
    // in.
    TfrmEditPaper30& OpenMatrix(const TMatrixPaperInfo& paper)
    {
        Matrix = std::make_unique<TfrmEditPaper30>(nullptr);
        Matrix->AfterConstruction();
        Matrix->Init(paper, &Db.Papers());
        Matrix->show();
        return *Matrix;
    }
    TfrmEditPaper40& OpenFree(const TFreePaperInfo& paper)
    {
        Free = std::make_unique<TfrmEditPaper40>(nullptr);
        Free->AfterConstruction();
        Free->Init(paper, &Db.Papers());
        Free->show();
        Drain();
        return *Free;
    }
    // A matrix paper of an A4 sheet with the purpose Purpose and the shape Shape.
    static std::unique_ptr<TMatrixPaperInfo> Grid(const QString& purpose, TFaceShape shape, int columns = 2)
    {
        auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
        // Sizes are tenths of a millimetre, so 2100 x 2970 is A4 upright.
        paper->SetWidth(2100);
        paper->SetHeight(2970);
        paper->SetFaceCountX(columns);
        paper->SetFaceCountY(2);
        // With the default two columns the faces end at 100 + 2 x 800 + 100 = 1800 of 2100, and
        // the two rows end at 1800 of 2970. A test that wants a misfit has to change the grid.
        paper->SetFaceWidth(800);
        paper->SetFaceHeight(800);
        paper->SetLeftOffset(100);
        paper->SetTopOffset(100);
        // The right margin is the gap between neighbouring columns, not a border at the sheet's
        // edge; the bottom margin is the same between rows.
        paper->SetRightMargin(100);
        paper->SetBottomMargin(100);
        paper->SetFacePurpose(purpose);
        paper->SetFaceShape(shape);
        return paper;
    }
    // Finish; whether the step accepted.
    template <class T>
    static bool Finish(T& step)
    {
        // The result is cleared first, because the same step is finished several times in a test
        // and an earlier acceptance would otherwise count for a click that was refused.
        step.SetModalResult(vcl::mrNone);
        step.Frame.btnFinish->click();
        return step.ModalResult() == StepFinish;
    }

    std::unique_ptr<TfrmEditPaper30> Matrix;
    std::unique_ptr<TfrmEditPaper40> Free;
};

// A paper with a size but no faces gets a whole default grid, and its landscape flag is dropped.
// The defaults fit the sheet: 233 + 700 + 233 + 700 = 1866 across and 148 + 3 x 742 + 2 x 148 =
// 2670 down.
TEST_F(PaperLayoutStepTest, AGridWithoutFacesStartsWithTheDefaults)
{
    TMatrixPaperInfo empty(nullptr);
    empty.SetWidth(2100);
    empty.SetHeight(2970);
    empty.SetLandscape(true);
    OpenMatrix(empty);
    const TMatrixPaperInfo& paper = Matrix->GetPaper();
    EXPECT_FALSE(paper.Landscape());
    EXPECT_EQ(std::vector<int>({paper.FaceCountX(), paper.FaceCountY(), paper.FaceWidth(), paper.FaceHeight(),
                                paper.LeftOffset(), paper.TopOffset(), paper.RightMargin(), paper.BottomMargin(),
                                paper.CutCenterWidth(), paper.CutCenterHeight()}),
              std::vector<int>({2, 3, 700, 742, 233, 148, 233, 148, 410, 410}));
    // The edits show millimetres while the paper holds tenths, so 700 reads as 70 and 742 as 74.2.
    EXPECT_EQ(Matrix->esFaceWidth->Text(), QStringLiteral("70"));
    EXPECT_EQ(Matrix->esFaceHeight->Text(), QStringLiteral("74.2"));
}

// Follows one step through two purposes. A shape that the purpose does not offer gives way to the
// first offered one, a shape still on offer stays, and the shape decides which of the two size
// panels is visible.
TEST_F(PaperLayoutStepTest, ThePurposeChoosesTheShapesOnOffer)
{
    OpenMatrix(*Grid(QStringLiteral("CD"), TFaceShape::fsRect));
    EXPECT_EQ(Matrix->cmbFacePurpose->Text(), QStringLiteral("CD盤面"));
    EXPECT_EQ(Items(Matrix->cmbFaceShape),
              QStringList({QStringLiteral("CDラベル"), QStringLiteral("名刺CDラベル"), QStringLiteral("樽CDラベル")}));
    // The rectangle is not offered: the first offered shape, with its hole.
    EXPECT_EQ(Matrix->GetPaper().FaceShape(), TFaceShape::fsDoughnut);
    EXPECT_TRUE(Matrix->pnlCenterSize->isVisible());
    EXPECT_FALSE(Matrix->pnlRoundSize->isVisible());
    // The case purpose offers six shapes, the CD label among them, so the doughnut chosen before
    // remains.
    Choose(Matrix->cmbFacePurpose, QStringLiteral("ケース"));
    EXPECT_EQ(Matrix->GetPaper().FacePurpose(), QStringLiteral("CASE"));
    EXPECT_EQ(Items(Matrix->cmbFaceShape).size(), 6);
    EXPECT_EQ(Matrix->cmbFaceShape->Text(), QStringLiteral("CDラベル"));
    Choose(Matrix->cmbFaceShape, QStringLiteral("角丸ラベル"));
    EXPECT_EQ(Matrix->GetPaper().FaceShape(), TFaceShape::fsRoundRect);
    EXPECT_FALSE(Matrix->pnlCenterSize->isVisible());
    EXPECT_TRUE(Matrix->pnlRoundSize->isVisible());
    // The centre panel is hidden for the rounded rectangle, yet a value set in esCenterSize still
    // reaches the paper. The one field writes both the width and the height of the hole.
    Matrix->esCenterSize->SetValue(200);
    EXPECT_EQ(Matrix->GetPaper().CutCenterWidth(), 200);
    EXPECT_EQ(Matrix->GetPaper().CutCenterHeight(), 200);
}

// Opening a paper must not rewrite a purpose the database does not know: the box shows no
// selection, the shapes are not narrowed, and "OLD" and the ellipse survive.
TEST_F(PaperLayoutStepTest, AnUnknownPurposeOffersEveryShapeAndStays)
{
    OpenMatrix(*Grid(QStringLiteral("OLD"), TFaceShape::fsEllipse));
    EXPECT_EQ(Matrix->cmbFacePurpose->ItemIndex(), -1);
    EXPECT_EQ(Items(Matrix->cmbFaceShape).size(), 6);
    EXPECT_EQ(Matrix->GetPaper().FaceShape(), TFaceShape::fsEllipse);
    EXPECT_EQ(Matrix->GetPaper().FacePurpose(), QStringLiteral("OLD"));
    EXPECT_TRUE(Matrix->cmbFacePurpose->isEnabled());

    // With an empty purpose list both boxes are disabled, even for "CD", which was a known purpose
    // in the test above. The list is replaced before the second step is opened, and the paper's
    // shape is still displayed.
    Db.Papers().SetPurposeList(TPurposeList());
    OpenMatrix(*Grid(QStringLiteral("CD"), TFaceShape::fsDoughnut));
    EXPECT_FALSE(Matrix->cmbFacePurpose->isEnabled());
    EXPECT_FALSE(Matrix->cmbFaceShape->isEnabled());
    EXPECT_EQ(Matrix->cmbFaceShape->Text(), QStringLiteral("CDラベル"));
}

// The two finish checks differ: a face off the sheet is refused outright, while an overlap is a
// question whose answer decides.
TEST_F(PaperLayoutStepTest, FinishingRefusesFacesOffTheSheetAndAsksAboutOverlaps)
{
    OpenMatrix(*Grid(QStringLiteral("SQ"), TFaceShape::fsRect, 3)); // 100 + 3 x 800 + 2 x 100 > 2100
    // The expected message is registered ahead of the click, because the box appears and is
    // answered while the click is still running.
    ExpectMessage(QStringLiteral("ラベルが用紙からはみ出しています"), vcl::mrOk);
    EXPECT_FALSE(Finish(*Matrix));
    Matrix->esFaceCountX->SetValue(2);
    EXPECT_TRUE(Finish(*Matrix));
    // Without a gap the first column covers 100 to 900 and the second begins at 900, so they just
    // touch. The face margin of 20 is what makes them overlap.
    Matrix->esRightMargin->SetValue(0);
    Matrix->esFaceMargin->SetValue(20);
    ExpectMessage(QStringLiteral("ラベルが重なっています。よろしいですか？"), vcl::mrNo);
    EXPECT_FALSE(Finish(*Matrix));
    ExpectMessage(QStringLiteral("ラベルが重なっています。よろしいですか？"), vcl::mrYes);
    EXPECT_TRUE(Finish(*Matrix));
    EXPECT_EQ(Matrix->GetPaper().FaceMargin(), 20);
}

// Covers the life of the face list: an empty paper is given one face, the last face cannot be
// deleted, and adding or deleting moves the selection and reloads the fields.
TEST_F(PaperLayoutStepTest, AFreePaperWithoutFacesStartsWithOneFaceAndKeepsOne)
{
    OpenFree(*EmptyFreePaper());
    ASSERT_EQ(GetFaceCountOnSite(Free->dsFaces), 1);
    const vcl::TRect r = Free->CurrentFaceObject()->FaceInfo().FaceRect;
    // The first face is centred, half the sheet wide and a quarter high: 2970 / 4 is cut to 742,
    // left is (2100 - 1050) / 2 = 525 and top is (2970 - 742) / 2 = 1114.
    EXPECT_EQ(r, (vcl::TRect{525, 1114, 1575, 1856}));
    EXPECT_EQ(Free->esLeftOffset->Value(), 525);
    EXPECT_EQ(Free->esFaceHeight->Value(), 742);
    EXPECT_EQ(Free->esCenterSize->Value(), 410);
    EXPECT_EQ(Free->esRoundSize->Value(), 100);
    // Deleting the only face does nothing.
    Free->btnDeleteFace->click();
    EXPECT_EQ(GetFaceCountOnSite(Free->dsFaces), 1);

    Free->btnAddFace->click();
    EXPECT_EQ(GetFaceCountOnSite(Free->dsFaces), 2);
    EXPECT_EQ(Free->CurrentFace(), 1);
    // The field writes straight into the selected face, here the one just added. The first face
    // keeps its 525, which the field shows again after the deletion below.
    Free->esLeftOffset->SetValue(100);
    EXPECT_EQ(Free->CurrentFaceObject()->FaceInfo().FaceRect.Left, 100);
    Free->btnDeleteFace->click();
    EXPECT_EQ(GetFaceCountOnSite(Free->dsFaces), 1);
    EXPECT_EQ(Free->CurrentFace(), 0);
    EXPECT_EQ(Free->esLeftOffset->Value(), 525);
    // The undo history records nothing while the step lives.
    EXPECT_FALSE(ActionHistory->Enabled());
    // The history comes back with the destruction of the step, so the step has to be dropped
    // inside the test to see it.
    Free.reset();
    EXPECT_TRUE(ActionHistory->Enabled());
}

TEST_F(PaperLayoutStepTest, AFreeFacesPurposeNarrowsItsShapes)
{
    OpenFree(*EmptyFreePaper());
    // A new face has no purpose: every shape, nothing chosen.
    EXPECT_EQ(Free->cmbFacePurpose->ItemIndex(), -1);
    EXPECT_EQ(Items(Free->cmbFaceShape).size(), 6);
    Choose(Free->cmbFaceShape, QStringLiteral("角丸ラベル"));
    EXPECT_TRUE(Free->pnlRoundSize->isVisible());
    // The rounded rectangle was chosen while no purpose limited the shapes. The CD purpose does
    // not offer it, so the face turns into a doughnut and the size panels swap.
    Choose(Free->cmbFacePurpose, QStringLiteral("CD盤面"));
    const TFaceInfo& face = Free->CurrentFaceObject()->FaceInfo();
    EXPECT_EQ(face.FacePurpose, QStringLiteral("CD"));
    EXPECT_EQ(face.FaceShape, TFaceShape::fsDoughnut);
    EXPECT_TRUE(Free->pnlCenterSize->isVisible());
    EXPECT_FALSE(Free->pnlRoundSize->isVisible());
}

// Three faces are made: 0 and 2 at the default place, 1 pushed over the right edge. The sheet
// check reports before the overlap check, so the first Finish shows a single message although both
// conditions hold.
TEST_F(PaperLayoutStepTest, AFreeFaceOffTheSheetIsShownAndRefused)
{
    OpenFree(*EmptyFreePaper());
    Free->btnAddFace->click();
    Free->esLeftOffset->SetValue(1800); // 1800 + 1050 > 2100
    Free->btnAddFace->click();
    EXPECT_EQ(Free->CurrentFace(), 2);
    ExpectMessage(QStringLiteral("ラベルが用紙からはみ出しています"), vcl::mrOk);
    EXPECT_FALSE(Finish(*Free));
    // The refusal moves the selection from the last face to the offending one, so the fields now
    // edit that face. Its position is left at 1800 and not pulled back onto the sheet.
    EXPECT_EQ(Free->CurrentFace(), 1);
    EXPECT_TRUE(Free->CurrentFaceObject()->FaceSelected());
    EXPECT_EQ(Free->esLeftOffset->Value(), 1800);
    // The faces went into the paper, the last one overlapping the first.
    EXPECT_EQ(Free->GetPaper().GetFaceCount(), 3);
    // At the corner face 1 covers 0 to 1050 by 0 to 742, clear of the others, which begin at 1114
    // from the top. What remains is the overlap of faces 0 and 2.
    Free->esLeftOffset->SetValue(0);
    Free->esTopOffset->SetValue(0);
    ExpectMessage(QStringLiteral("ラベルが重なっています。よろしいですか？"), vcl::mrYes);
    EXPECT_TRUE(Finish(*Free));
    // The overlap check also moves the selection, to the later face of the pair, and accepting the
    // question leaves it there.
    EXPECT_EQ(Free->CurrentFace(), 2);
}

TEST_F(PaperLayoutStepTest, WithMouseMovesOffAClickPicksAFaceWithoutMovingIt)
{
    OpenFree(*EmptyFreePaper());
    Free->btnAddFace->click();
    // Face 1 now spans 100 to 842 from the top while face 0 keeps 1114 to 1856. The point 1050,
    // 1485 used below therefore lies in face 0 alone, which is not the selected one.
    Free->esTopOffset->SetValue(100);
    Free->cbNoMouseMove->SetChecked(true);
    TDrawSite* site = Free->dsFaces;
    const vcl::TPoint centre = site->LogToDev({1050, 1485});
    const QPoint from(centre.X, centre.Y);
    const QPoint to = from + QPoint(30, 30);
    // Qt tells the button that caused an event from the buttons held during it: a move has no
    // causing button but the left one held, and a release has none held any more. sendEvent
    // delivers at once, so the checks can follow directly.
    const auto send = [site](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(p), site->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(site, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Free->CurrentFace(), 0);
    EXPECT_EQ(Free->esLeftOffset->Value(), 525);
    EXPECT_EQ(Free->CurrentFaceObject()->FaceInfo().FaceRect.Left, 525);

    Free->cbNoMouseMove->SetChecked(false);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(15, 15), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // Just the direction is checked, as 30 pixels come to a paper distance that depends on the
    // scale of the site.
    EXPECT_GT(Free->CurrentFaceObject()->FaceInfo().FaceRect.Left, 525);
    EXPECT_EQ(Free->esLeftOffset->Value(), Free->CurrentFaceObject()->FaceInfo().FaceRect.Left);
}

// The same image record is given to a normal and to an advanced step. The normal one draws nothing
// and hides the image button; the advanced one draws the single rectangle.
TEST_F(PaperLayoutStepTest, PaperImagesShowOnlyInAdvancedModeAndAreCleared)
{
    RegisterLayoutObjectClasses(); // the images are copied through their streams
    TImagePaperInfo record(nullptr);
    TDOList list;
    auto* printed = new TLORect(nullptr);
    printed->SetLogRect({10, 10, 200, 200});
    list.Add(printed);
    record.SetFaceImages(0, list);

    OpenMatrix(*Grid(QStringLiteral("SQ"), TFaceShape::fsRect));
    Matrix->SetPaperImages(record);
    EXPECT_TRUE(Matrix->dsPreview->DrawObjects().empty());
    EXPECT_FALSE(Matrix->Frame.btnAddImage->isVisibleTo(Matrix.get()));

    // This step is built by hand because the advanced mode is set before Init, which OpenMatrix
    // leaves no room for. It is never shown, hence isVisibleTo, which asks whether the button
    // would appear along with its form.
    Matrix = std::make_unique<TfrmEditPaper30>(nullptr);
    Matrix->AfterConstruction();
    Matrix->SetAdvanced(true);
    Matrix->Init(*Grid(QStringLiteral("SQ"), TFaceShape::fsRect), &Db.Papers());
    Matrix->SetPaperImages(record);
    EXPECT_EQ(Matrix->dsPreview->DrawObjects().size(), 1u);
    EXPECT_TRUE(Matrix->Frame.btnAddImage->isVisibleTo(Matrix.get()));
    // Choosing no file keeps the images; the dialog offers label documents.
    Frame->Macro()->SetValues(QStringLiteral("OpenDataFilter"), QStringLiteral("%sデータ(*.%s)|*.%s|すべてのファイル(*.*)|*.*"));
    QStringList filters;
    // The handler is set up before the click, which does not return until the dialog is closed. It
    // notes the filters and rejects the dialog, so no file is needed.
    WhenModalIs<QFileDialog>([&filters](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        dialog->reject();
    });
    Matrix->Frame.btnAddImage->click();
    // Stops here on an empty list, since first() below needs an element.
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters.first().contains(QStringLiteral("データ(*.vxf)"))) << filters.first().toStdString();
    EXPECT_FALSE(Matrix->GetPaperImages().IsEmpty());
    Matrix->Frame.btnDeleteImage->click();
    EXPECT_TRUE(Matrix->GetPaperImages().IsEmpty());
}

} // namespace
