// The main window with the layout editor on a document of 20 sheets of two faces, 30
// objects a face: opening it through LoadLabelFile (document, view rebuild and first
// paint), a sheet switch and a face switch with their repaint, each zoom step from 25 to
// 400 % with its repaint, and ShowDocument's walk over the sheets alone.

#include "BenchSupport.h"
#include "EditorBenchEnvironment.h"

#include "app/ProgramUnits.h"

#include "editor/FLayout.h"
#include "editor/FMain.h"
#include "editor/MainWindowServices.h"
#include "printing/PrintingServices.h"

#include "controls/UFormPanel.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOText.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
#include "document/label/UPaperSite.h"
#include "document/papers/UPapers.h"

#include "foundation/UAppFrame.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/TabControl.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

// Each benchmark builds its own TMainWindowBench, whose constructor writes a document of this many
// sheets to a file and shows an empty window. The file is then loaded with LoadLabelFile, and the
// timed loop works the window's own controls, handlers and actions. BM_MainWindow_SwitchSheet
// wraps its tab index at the same count, so the editor must show one tab per sheet.
constexpr int SheetCount = 20;
constexpr int ObjectsPerFace = 30;

std::unique_ptr<TMatrixPaperInfo> BenchPaper()
{
    // Lengths are tenths of a millimetre: 2100 x 2970 is A4, 900 x 550 the 90 x 55 mm face. Two
    // faces, the left offset and the right margin take 2000 of the 2100 across.
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    paper->SetPaperName(QStringLiteral("2面 90x55"));
    paper->SetWidth(2100);
    paper->SetHeight(2970);
    paper->SetLeftOffset(100);
    paper->SetTopOffset(100);
    paper->SetFaceWidth(900);
    paper->SetFaceHeight(550);
    paper->SetRightMargin(100);
    paper->SetFaceCountX(2);
    paper->SetFaceCountY(1);
    return paper;
}

// A face of filled rectangles and a few texts spread over 90 x 55 mm.
void WriteFace(TLabelData& document, int face, int seed)
{
    TDOList list;
    for (int i = 0; i < ObjectsPerFace; ++i) {
        // The moduli keep every object on the 900 x 550 face: x is at most 759 and the widest
        // object 140, y at most 449 and the tallest 90. The seed shifts the pattern from face to
        // face; with seed 3, object 5 is a text at 218, 136.
        const int x = (i * 37 + seed * 11) % 760;
        const int y = (i * 23 + seed * 7) % 450;
        // Objects 5, 11, 17, 23 and 29 are texts, which leaves 25 rectangles.
        if (i % 6 == 5) {
            auto* text = new TLOText(nullptr);
            text->SetLogRect({x, y, x + 140, y + 60});
            vcl::TStringList lines;
            lines.Add(QStringLiteral("ラベル %1").arg(i));
            text->SetText(&lines);
            list.Add(text);
        } else {
            auto* box = new TLORect(nullptr);
            box->SetLogRect({x, y, x + 120, y + 90});
            box->FillColor()->SetColor(static_cast<vcl::TColor>((seed * 0x2F1B3 + i * 0x10305) & 0xFFFFFF));
            box->SetFillInside(true);
            list.Add(box);
        }
    }
    // The document must take the face while the objects are alive; they come from plain new and
    // are freed through the list right after.
    document.WriteFace(face, list);
    list.FreeObjects();
}

// The program's units, a frame, a paper database, the document file and the shown main
// window; freed in reverse.
class TMainWindowBench {
public:
    TMainWindowBench()
        : FEnvironment(QStringLiteral("MainWindowBench"), *BenchPaper())
    {
        TLabelData document(nullptr);
        document.SetPaperInfo(BenchPaper().get());
        for (int sheet = 0; sheet < SheetCount; ++sheet) {
            // The first pass fills the sheet the document already has, so 20 sheets need 19 calls.
            // Seeds run from 0 to 39, a different one for each face.
            if (sheet > 0)
                document.NewSheet();
            for (int face = 0; face < 2; ++face)
                WriteFace(document, face, sheet * 2 + face);
        }
        document.SetCurrentSheetNo(0);
        FileName = File(QStringLiteral("bench.vxf"));
        document.SaveToFile(FileName);

        Main = new TfrmMain(nullptr);
        Main->AfterConstruction();
        Main->resize(1024, 768);
        Main->show();
        // Made after the resize, so the image has the window's size and render() fits it without
        // clipping.
        FTarget = QImage(Main->size(), QImage::Format_RGB32);
    }
    ~TMainWindowBench()
    {
        delete Main;
        // Carries out the deleteLater() calls still pending from the window while FEnvironment
        // exists. No event loop runs here, and processEvents() would not deliver these events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The panel must be hosting a TfrmLayout; the benchmarks ask for it only after LoadLabelFile.
    TfrmLayout& Layout() const { return *dynamic_cast<TfrmLayout*>(Main->FormPanel1->HostedForm()); }
    // Lays out and paints the whole window.
    void Paint()
    {
        // Delivers posted layout requests first, so that render() paints the final geometry.
        // Paints already pending for the shown window may run here too and count in the time.
        QCoreApplication::processEvents();
        Main->render(&FTarget);
        benchmark::DoNotOptimize(FTarget.constBits());
    }

    TfrmMain* Main = nullptr;
    QString FileName;

private:
    QString File(const QString& name) const { return FEnvironment.File(name); }

    // Destroyed after the destructor's body has run, so the window goes while its environment is
    // still up.
    TEditorBenchEnvironment FEnvironment;
    QImage FTarget;
};

void BM_MainWindow_OpenDocument(benchmark::State& state)
{
    TMainWindowBench bench;
    for (auto _ : state) {
        if (!bench.Main->LoadLabelFile(bench.FileName, -1, -1))
            state.SkipWithError("the document did not open");
        bench.Paint();
    }
}
BENCHMARK(BM_MainWindow_OpenDocument)->Unit(benchmark::kMillisecond);

void BM_MainWindow_SwitchSheet(benchmark::State& state)
{
    TMainWindowBench bench;
    bench.Main->LoadLabelFile(bench.FileName, -1, -1);
    vcl::TTabControl& tabs = *bench.Layout().TabControl1;
    int sheet = 0;
    for (auto _ : state) {
        // 7 and 20 share no factor, so the walk 0, 7, 14, 1, 8 and so on reaches all the sheets
        // before it repeats one. A sheet count divisible by 7 would break this.
        sheet = (sheet + 7) % SheetCount;
        tabs.SetTabIndex(sheet);
        // The handler is called by hand with the control as sender, after the index is set, so
        // that it finds the new tab.
        tabs.OnChange(&tabs);
        bench.Paint();
    }
}
BENCHMARK(BM_MainWindow_SwitchSheet)->Unit(benchmark::kMillisecond);

void BM_MainWindow_SwitchFace(benchmark::State& state)
{
    TMainWindowBench bench;
    bench.Main->LoadLabelFile(bench.FileName, -1, -1);
    TPaperSite& faces = *bench.Layout().PaperSite1;
    int face = 0;
    for (auto _ : state) {
        // Alternates 1, 0, 1, starting away from face 0; this works only for two faces.
        face = 1 - face;
        faces.SelectFace(face);
        faces.OnFaceClick(&faces);
        bench.Paint();
    }
}
BENCHMARK(BM_MainWindow_SwitchFace)->Unit(benchmark::kMillisecond);

void BM_MainWindow_ZoomStep(benchmark::State& state)
{
    TMainWindowBench bench;
    bench.Main->LoadLabelFile(bench.FileName, -1, -1);
    TfrmLayout& layout = bench.Layout();
    vcl::TAction* const steps[] = {layout.act25, layout.act50, layout.act75, layout.act100,
                                   layout.act150, layout.act200, layout.act400};
    vcl::TAction* step = steps[state.range(0)];
    // The resting zoom between timed steps must differ from the measured one, or the step would
    // change nothing. Index 3 is 100 % itself and rests at 50 %; the others rest at 100 %.
    vcl::TAction* other = state.range(0) == 3 ? layout.act50 : layout.act100;
    int scale = 0;
    for (auto _ : state) {
        step->Execute();
        bench.Paint();
        state.PauseTiming();
        // Read before the other action runs, since after it Scale() would give the resting zoom
        // and the label would be wrong.
        scale = layout.Scale();
        other->Execute();
        // Painted while the clock is stopped, so that the repaint of the resting zoom is not
        // charged to the next step.
        bench.Paint();
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 %").arg(scale).toStdString());
}
BENCHMARK(BM_MainWindow_ZoomStep)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_MainWindow_ShowDocument(benchmark::State& state)
{
    TMainWindowBench bench;
    bench.Main->LoadLabelFile(bench.FileName, -1, -1);
    TfrmLayout& layout = bench.Layout();
    // No events are processed in the loop, so repaints that get queued stay out of the time.
    for (auto _ : state)
        layout.ShowDocument();
}
BENCHMARK(BM_MainWindow_ShowDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
