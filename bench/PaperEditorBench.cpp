// The matrix layout step of the paper editor as the user meets it: a change of the number
// of faces across, answered by the preview repainting every face, at 2 x 3, 10 x 10 and
// 99 x 99 faces.

#include "BenchSupport.h"

#include "printing/FEditPaper30.h"

#include "document/draw/UDrawSite.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"
#include "controls/USpinEdit.h"
#include "foundation/UAppFrame.h"
#include "platform/core/NativePath.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// An A4 sheet of Columns x Rows faces that fit it.
std::unique_ptr<TMatrixPaperInfo> GridPaper(int columns, int rows)
{
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    paper->SetWidth(2100);
    paper->SetHeight(2970);
    paper->SetFaceCountX(columns);
    paper->SetFaceCountY(rows);
    paper->SetFaceWidth(std::max(30, 2000 / columns));
    paper->SetFaceHeight(std::max(30, 2900 / rows));
    return paper;
}

void BM_FaceCountXRepaint(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const vcl::TApplication application(nullptr);
    TAppFrame frame(nullptr);
    frame.Loaded();
    RegisterPaperClasses();
    QTemporaryDir folder;
    TPapersV2 papers(vcl::FromNativePath(folder.filePath(QStringLiteral("papers.ppr"))), false, false);
    TfrmEditPaper30 step(nullptr);
    step.AfterConstruction();
    step.Init(*GridPaper(columns, rows), &papers);
    step.show();
    QCoreApplication::processEvents();
    // Every iteration must paint the faces: the preview's painter is counted.
    int paints = 0;
    const vcl::TNotifyEvent paintFaces = step.dsPreview->OnPaint;
    step.dsPreview->OnPaint = [&paints, paintFaces](vcl::TObject* sender) {
        ++paints;
        paintFaces(sender);
    };
    bool fewer = false;
    for (auto _ : state) {
        fewer = !fewer;
        step.esFaceCountX->SetValue(fewer ? columns - 1 : columns);
        step.dsPreview->repaint();
    }
    state.counters["faces"] = static_cast<double>(columns * rows);
    state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FaceCountXRepaint)->Args({2, 3})->Args({10, 10})->Args({99, 99})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
