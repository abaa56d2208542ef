// The sheet view on a sheet of ten faces, each of 30 objects (outlined texts, filled
// rectangles and a picture): SetDocument with the first paint, a switch to another sheet
// tab, and a face's content copied onto another face by a drag.

#include "BenchSupport.h"
#include "EditorBenchEnvironment.h"

#include "app/ProgramUnits.h"

#include "editor/FMain.h"
#include "editor/FSheet.h"
#include "editor/MainWindowServices.h"
#include "printing/PrintingServices.h"

#include "controls/UFormPanel.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOText.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"
#include "foundation/UAppFrame.h"
#include "imaging/UPictureEx.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/TabControl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int FaceCount = 10;
constexpr int ObjectsPerFace = 30;

std::unique_ptr<TMatrixPaperInfo> BenchPaper()
{
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    paper->SetPaperName(QStringLiteral("10面 86x51"));
    paper->SetWidth(2100);
    paper->SetHeight(2970);
    paper->SetLeftOffset(140);
    paper->SetTopOffset(110);
    paper->SetFaceWidth(860);
    paper->SetFaceHeight(510);
    paper->SetRightMargin(100);
    paper->SetBottomMargin(40);
    paper->SetFaceCountX(2);
    paper->SetFaceCountY(5);
    return paper;
}

// Outlined texts, filled rectangles and one picture spread over the face.
void WriteFace(TLabelData& document, int face, const TPictureEx& picture)
{
    TDOList list;
    for (int i = 0; i < ObjectsPerFace; ++i) {
        const int x = (i * 37 + face * 11) % 700;
        const int y = (i * 23 + face * 7) % 420;
        if (i == 0) {
            auto* image = new TLOImage(nullptr);
            image->SetPicture(&picture);
            image->SetLogRect({x, y, x + 200, y + 150});
            list.Add(image);
        } else if (i % 3 == 0) {
            auto* text = new TLOText(nullptr);
            text->SetLogRect({x, y, x + 160, y + 60});
            vcl::TStringList lines;
            lines.Add(QStringLiteral("ラベル %1").arg(i));
            text->SetText(&lines);
            text->SetOutline(true);
            text->SetOutLineWidth(8);
            list.Add(text);
        } else {
            auto* box = new TLORect(nullptr);
            box->SetLogRect({x, y, x + 120, y + 90});
            box->FillColor()->SetColor(static_cast<vcl::TColor>((face * 0x2F1B3 + i * 0x10305) & 0xFFFFFF));
            box->SetFillInside(true);
            list.Add(box);
        }
    }
    document.WriteFace(face, list);
    list.FreeObjects();
}

class TSheetViewBench {
public:
    TSheetViewBench()
        : FEnvironment(QStringLiteral("SheetViewBench"), *BenchPaper())
    {
        Main = new TfrmMain(nullptr);
        Main->AfterConstruction();
        Main->resize(1024, 768);
        Main->show();
        TLabelData& document = *Main->Document();
        document.SetPaperInfo(BenchPaper().get());
        document.SetSeparatelyDesign(true);
        const auto bitmap = bench::ShapesWithNoise(vcl::TPixelFormat::pf24bit, 320, 240, 5);
        TPictureEx picture;
        picture.Assign(bitmap.get());
        for (int sheet = 0; sheet < 2; ++sheet) {
            if (sheet > 0)
                document.NewSheet();
            // The last face stays empty: the drag copies onto it.
            for (int face = 0; face < FaceCount - 1; ++face)
                WriteFace(document, face, picture);
        }
        document.SetCurrentSheetNo(0);
        Main->actSheet->Execute();
        FTarget = QImage(Main->size(), QImage::Format_RGB32);
    }
    ~TSheetViewBench()
    {
        delete Main;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TfrmSheet& Sheet() const { return *dynamic_cast<TfrmSheet*>(Main->FormPanel1->HostedForm()); }
    void Paint()
    {
        QCoreApplication::processEvents();
        Main->render(&FTarget);
        benchmark::DoNotOptimize(FTarget.constBits());
    }
    QPoint FaceCentre(int n) const
    {
        vcl::TRect bounds;
        Main->Document()->GetPaperInfo()->GetFaceBounds(n, bounds);
        const vcl::TPoint p =
            Sheet().DrawSite1->LogToDev({(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
        return QPoint(p.X, p.Y);
    }
    void Mouse(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* site = Sheet().DrawSite1;
        QMouseEvent event(type, QPointF(p), site->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(site, &event);
    }

    TfrmMain* Main = nullptr;

private:
    TEditorBenchEnvironment FEnvironment;
    QImage FTarget;
};

void BM_SheetView_SetDocument(benchmark::State& state)
{
    TSheetViewBench bench;
    for (auto _ : state) {
        bench.Sheet().SetDocument(bench.Main->Document());
        bench.Paint();
    }
}
BENCHMARK(BM_SheetView_SetDocument)->Unit(benchmark::kMillisecond);

void BM_SheetView_SwitchTab(benchmark::State& state)
{
    TSheetViewBench bench;
    vcl::TTabControl& tabs = *bench.Sheet().TabControl1;
    int sheet = 0;
    for (auto _ : state) {
        sheet = 1 - sheet;
        tabs.SetTabIndex(sheet);
        tabs.OnChange(&tabs);
        bench.Paint();
    }
}
BENCHMARK(BM_SheetView_SwitchTab)->Unit(benchmark::kMillisecond);

void BM_SheetView_DragCopyFace(benchmark::State& state)
{
    TSheetViewBench bench;
    bench.Paint();
    TLabelData& document = *bench.Main->Document();
    const int target = FaceCount - 1;
    for (auto _ : state) {
        state.PauseTiming();
        document.ClearFace(target);
        document.SetCurrentLabelNo(0);
        bench.Sheet().SetDocument(&document);
        bench.Paint();
        state.ResumeTiming();
        const QPoint from = bench.FaceCentre(0);
        const QPoint to = bench.FaceCentre(target);
        bench.Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        bench.Mouse(QEvent::MouseMove, from + QPoint(6, 6), Qt::NoButton, Qt::LeftButton);
        bench.Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        bench.Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        bench.Paint();
    }
    if (!document.FaceHasData(target))
        state.SkipWithError("the face was not copied");
}
BENCHMARK(BM_SheetView_DragCopyFace)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
