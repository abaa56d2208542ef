// The paper editor's steps in turn: next, back, finish and cancel from each step.

#include "printing/FEditPaper10.h"
#include "printing/FEditPaper20.h"
#include "printing/FEditPaper30.h"
#include "printing/FEditPaper40.h"

#include "printing/PaperEditorFixture.h"

#include "document/papers/UExtraPaperInfo.h"

#include "controls/USpinEdit.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SpeedButton.h"

#include <QTest>

#include <deque>
#include <memory>
#include <typeinfo>

namespace {

// One visit of a step: which form it is and what the user does there.
struct TVisit {
    // Compared with the window's exact type, so a derived form would not match.
    const std::type_info* Step;
    std::function<void(QWidget*)> Act;
};

template <class T>
TVisit Visit(std::function<void(T*)> act)
{
    // The cast holds because Drive calls the action only after the window's type has matched T.
    return {&typeid(T), [act = std::move(act)](QWidget* w) { act(static_cast<T*>(w)); }};
}
template <class T>
TVisit Click(vcl::TBitBtn* T::*button)
{
    // Keeps only which button is meant and looks it up on the form at the visit, as the form need
    // not exist when the script is written.
    return Visit<T>([button](T* step) { (step->*button)->click(); });
}

// Waits for each visit's form to be the visible modal window, then acts there.
void Drive(std::shared_ptr<std::deque<TVisit>> visits, std::vector<QString>* seen)
{
    // Each visit has its own timer and its own 3 second limit, so a long script does not run out
    // of time as a whole.
    auto* poll = new QTimer();
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, visits, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        // Reads the front of the queue, so Drive needs at least one visit; the call further down
        // checks for that.
        const bool ready = modal && modal->isVisible() && typeid(*modal) == *visits->front().Step;
        if (!ready && clock.elapsed() < 3000)
            return;
        poll->stop();
        poll->deleteLater();
        if (!ready) {
            ADD_FAILURE() << "step " << visits->front().Step->name() << " did not come up";
            // Closes the modal loops, so that ShowModal returns and the test can report the
            // failure.
            vcl::Application->Terminate();
            return;
        }
        // Copied, because pop_front destroys the entry while its action is still needed.
        TVisit visit = visits->front();
        visits->pop_front();
        seen->push_back(QString::fromLatin1(visit.Step->name()));
        // The next visit is armed before this one acts: the click may open the next step modally
        // and not return until that step has closed.
        if (!visits->empty())
            Drive(visits, seen);
        visit.Act(modal);
    });
    poll->start(5);
}

class PaperEditorWizardTest : public PaperEditorFixture {
protected:
    // Plays a whole script on a new paper made from the model. The script is taken by value, so
    // the caller's copy can be used again.
    vcl::TModalResult Run(const TPaperInfo& model, std::deque<TVisit> visits)
    {
        Editor = std::make_unique<TfrmEditPaper10>(nullptr);
        Editor->AfterConstruction();
        Editor->Init(model, &Db.Papers(), true);
        // Shared with the timers, which take visits off it, so that Run can see afterwards whether
        // any are left.
        auto queue = std::make_shared<std::deque<TVisit>>(std::move(visits));
        Drive(queue, &Seen);
        const vcl::TModalResult result = Editor->ShowModal();
        // Catches an editor that closed before the script was through.
        EXPECT_TRUE(queue->empty()) << "visits left: " << queue->size();
        return result;
    }
    static TVisit ChooseFree()
    {
        return Visit<TfrmEditPaper20>([](TfrmEditPaper20* step) {
            step->rbFree->click();
            // The radio button and the picture button show the same choice, so clicking one has to
            // press the other.
            EXPECT_TRUE(step->btnFree->Down());
            step->btnNext->click();
        });
    }
    std::unique_ptr<TfrmEditPaper10> Editor;
    // Grows over all runs of a test and is not cleared between them.
    std::vector<QString> Seen;
};

TEST_F(PaperEditorWizardTest, TheMatrixStepsFinishWithTheirGrid)
{
    const auto result = Run(DatabasePaper(QStringLiteral("ユーザー用紙1")),
                            {Click(&TfrmEditPaper10::btnNext), Click(&TfrmEditPaper20::btnNext),
                             Visit<TfrmEditPaper30>([](TfrmEditPaper30* step) {
                                 // The model has 2 columns of 600, so 3 and 500 can only have come
                                 // from this step.
                                 step->esFaceCountX->SetValue(3);
                                 step->esFaceWidth->SetValue(500);
                                 step->Frame.btnFinish->click();
                             })});
    ASSERT_EQ(result, vcl::mrOk);
    auto* paper = dynamic_cast<TMatrixPaperInfo*>(Editor->GetPaper());
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->FaceCountX(), 3);
    EXPECT_EQ(paper->FaceWidth(), 500);
    EXPECT_EQ(paper->PaperName(), QStringLiteral("ユーザー用紙3"));
    EXPECT_EQ(Editor->GetExtraInfo().PaperName(), QStringLiteral("ユーザー用紙3"));
}

TEST_F(PaperEditorWizardTest, BackGoesOneStepAndTheFreeStepBackToTheLayoutChoice)
{
    const auto result =
        Run(DatabasePaper(QStringLiteral("ユーザー用紙1")),
            {Click(&TfrmEditPaper10::btnNext), Click(&TfrmEditPaper20::btnNext),
             Visit<TfrmEditPaper30>([](TfrmEditPaper30* step) { step->Frame.btnPrev->click(); }),
             Click(&TfrmEditPaper20::btnPrev), Click(&TfrmEditPaper10::btnNext), ChooseFree(),
             Visit<TfrmEditPaper40>([](TfrmEditPaper40* step) { step->Frame.btnPrev->click(); }),
             // The choice starts afresh from the layout the first step holds: free now.
             Visit<TfrmEditPaper20>([](TfrmEditPaper20* step) {
                 EXPECT_FALSE(step->IsMatrix());
                 step->btnCancel->click();
             })});
    EXPECT_EQ(result, vcl::mrCancel);
    // Steps 10, 20, 30, 20, 10, 20, 40 and 20: a step entered again counts as a new visit.
    EXPECT_EQ(Seen.size(), 8u);
}

TEST_F(PaperEditorWizardTest, FinishOnTheLayoutChoiceKeepsTheLayout)
{
    const auto result = Run(DatabasePaper(QStringLiteral("ユーザー用紙1")),
                            {Click(&TfrmEditPaper10::btnNext), Visit<TfrmEditPaper20>([](TfrmEditPaper20* step) {
                                 // The choice takes effect through Next only. Finish here hands
                                 // out the paper as the first step holds it, still a matrix with
                                 // the model's 2 columns.
                                 step->rbFree->click();
                                 step->btnFinish->click();
                             })});
    ASSERT_EQ(result, vcl::mrOk);
    EXPECT_TRUE(Editor->IsMatrix());
    EXPECT_EQ(dynamic_cast<TMatrixPaperInfo*>(Editor->GetPaper())->FaceCountX(), 2);
}

TEST_F(PaperEditorWizardTest, CancelFromEachLaterStepEndsTheEditor)
{
    const std::vector<std::deque<TVisit>> scripts = {
        {Click(&TfrmEditPaper10::btnNext), Click(&TfrmEditPaper20::btnCancel)},
        {Click(&TfrmEditPaper10::btnNext), Click(&TfrmEditPaper20::btnNext),
         Visit<TfrmEditPaper30>([](TfrmEditPaper30* step) {
             // Must not show up in the result: the check after the run still expects 2 columns.
             step->esFaceCountX->SetValue(5);
             step->Frame.btnCancel->click();
         })},
        {Click(&TfrmEditPaper10::btnNext), ChooseFree(),
         Visit<TfrmEditPaper40>([](TfrmEditPaper40* step) { step->Frame.btnCancel->click(); })},
    };
    for (const auto& script : scripts) {
        EXPECT_EQ(Run(DatabasePaper(QStringLiteral("ユーザー用紙1")), script), vcl::mrCancel);
        // A later step's work reaches the first step only on finishing.
        if (Editor->IsMatrix()) {
            // Only a matrix paper has columns to compare, and the last script has moved on to the
            // free layout.
            EXPECT_EQ(dynamic_cast<TMatrixPaperInfo*>(Editor->GetPaper())->FaceCountX(), 2);
        }
    }
}

TEST_F(PaperEditorWizardTest, TheFreeStepFinishesWithItsFaces)
{
    // The temporary paper lives until this whole statement ends, and so through the modal run.
    const auto result = Run(*EmptyFreePaper(), {Click(&TfrmEditPaper10::btnNext), Visit<TfrmEditPaper20>([](TfrmEditPaper20* step) {
                                                    EXPECT_FALSE(step->IsMatrix());
                                                    // A double click on the picture goes on.
                                                    QTest::mouseDClick(step->btnFree, Qt::LeftButton);
                                                }),
                                                Visit<TfrmEditPaper40>([](TfrmEditPaper40* step) {
                                                    // The paper comes in without faces and ends with two
                                                    // after a single click, so the step supplies the
                                                    // other one itself.
                                                    step->btnAddFace->click();
                                                    step->esTopOffset->SetValue(100);
                                                    step->Frame.btnFinish->click();
                                                })});
    ASSERT_EQ(result, vcl::mrOk);
    auto* paper = dynamic_cast<TFreePaperInfo*>(Editor->GetPaper());
    ASSERT_NE(paper, nullptr);
    ASSERT_EQ(paper->GetFaceCount(), 2);
    vcl::TRect r;
    // Index 1 is the second face, the one the offset of 100 was entered for.
    paper->GetFaceRect(1, r);
    EXPECT_EQ(r.Top, 100);
}

} // namespace
