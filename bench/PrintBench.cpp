// One sheet through the print site into the PDF printer: an A4 sheet of two 120 mm discs,
// each with a photo and texts over a background, at "Banding" 2 (bands at the printer's
// 600 dpi) and 1 (254 dpi). Reported per sheet: the drawing and the PDF writing apart, the
// bands of a face and the largest band, and the growth of the peak resident memory while the
// sheet prints, at 1 and 4 copies.
#include "BenchSupport.h"
#include "ScratchPdfPrinter.h"
#include "FaceUnits.h"

#include "printing/UPrintSite.h"
#include "printing/UPrintSitePages.h"

#include "document/creator/ULOCreator.h"
#include "document/draw/UDOList.h"
#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULOBackImage.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULOText.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UAppFrame.h"
#include "foundation/UPhasedProgress.h"

#include "imaging/UPictureEx.h"
#include "imaging/UScaler.h"

#include "platform/printing/PdfPrinterBackEnd.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Spooler.h"
#include "platform/registry/Registry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

// A progress that notes when it last moved: the last step of a print comes after the
// drawing of its last copy, before the PDF is written.
class TTimedProgress : public TPhasedProgress {
public:
    explicit TTimedProgress(const QElapsedTimer& clock) : FClock(clock) {}
    void SetPosition(int32_t) override { LastStep = FClock.nsecsElapsed(); }
    void SetRange(int32_t, int32_t, int32_t) override {}
    qint64 LastStep = 0;

private:
    const QElapsedTimer& FClock;
};

// Kilobytes of a line of /proc/self/status.
long StatusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').front().toLong();
    return 0;
}

// The peak resident size starts again from the current one.
void ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

class TPrintBench {
public:
    TPrintBench()
    {
        vcl::TRegistry().DeleteKey(QStringLiteral("\\Software\\PrintBench"));
        FFrame = std::make_unique<TAppFrame>(nullptr);
        FFrame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\PrintBench"));
        FFrame->Loaded();
        RegisterPaperClasses();
        RegisterLayoutObjectClasses();
        RegisterLabelDataClasses();
        vcl::SetSystemPrinterBackEnd(std::make_unique<TScratchPdfPrinter>(QStringLiteral("sheet.pdf")));
        vcl::TPrinter* printer = vcl::Printer();
        printer->SetPrinterIndex(static_cast<int>(printer->Printers().indexOf(TScratchPdfPrinter::Name())));

        auto paper = std::make_unique<TFreePaperInfo>(nullptr);
        paper->SetPaperName(QStringLiteral("A4 ディスク 2面"));
        paper->SetWidth(2100);
        paper->SetHeight(2970);
        for (const int top : {200, 1550}) {
            TFaceItem* face = paper->Faces()->Add();
            face->SetLeft(450);
            face->SetTop(top);
            face->SetWidth(1200);
            face->SetHeight(1200);
            face->SetFaceShape(TFaceShape::fsDoughnut);
            face->SetCutCenter(410);
        }
        FDocument.SetPaperInfo(paper.get());
        FDocument.SetSeparatelyDesign(true);
        for (int n = 0; n < 2; ++n)
            WriteFace(n);
    }

    TLabelData& Document() { return FDocument; }

private:
    void WriteFace(int n)
    {
        TDOList list;
        auto* back = new TLOBackImage(nullptr);
        back->SetLogRect({0, 0, 1200, 1200});
        back->FillColor()->SetColor(static_cast<vcl::TColor>(0x40A0F0));
        list.Add(back);
        const auto bitmap = bench::ShapesWithNoise(vcl::TPixelFormat::pf24bit, 1600, 1200, 5 + n);
        TPictureEx photo;
        photo.Assign(bitmap.get());
        auto* image = new TLOImage(nullptr);
        image->SetPicture(&photo);
        image->SetLogRect({150, 250, 1050, 925});
        list.Add(image);
        for (int i = 0; i < 6; ++i) {
            auto* text = new TLOText(nullptr);
            text->Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
            text->Font()->SetSize(10 + i * 2);
            text->Text()->Add(QStringLiteral("夜明けの歌 %1").arg(i + 1));
            text->SetLogRect({300, 60 + i * 30, 900, 90 + i * 30});
            list.Add(text);
        }
        FDocument.WriteFace(n, list);
        list.FreeObjects();
    }

    bench::TFaceUnits FUnits;
    std::unique_ptr<TAppFrame> FFrame;
    TLabelData FDocument{nullptr};
};

// One sheet printed before the first measurement, so that what lives for the run (fonts,
// the text units' caches) is not counted as the growth of a print.
TPrintBench& Bench()
{
    static TPrintBench bench;
    static const bool warmedUp = [] {
        QElapsedTimer clock;
        TTimedProgress progress(clock);
        TPrintSpec printSpec;
        printSpec.AllFaces = true;
        TPrintSite site(bench.Document(), printSpec, progress, nullptr);
        site.Print();
        return true;
    }();
    (void)warmedUp;
    return bench;
}

// Bands of a 120 mm face's area and the largest band's bytes, as the print site makes them.
void CountBands(benchmark::State& state, int banding)
{
    vcl::TPrinter* printer = vcl::Printer();
    printer->BeginDoc();
    vcl::TCanvas& canvas = *printer->Canvas();
    TScaler scaler;
    scaler.SetUnitDPI(254);
    vcl::TRect area = scaler.LogRectToDev(canvas, vcl::TRect{450, 200, 1650, 1400});
    area = vcl::TRect{area.Left - 10, area.Top - 10, area.Right + 10, area.Bottom + 10};
    {
        TStretchPrintPage page(canvas, area, {0, 0}, true, banding == 1 ? 254 : 0);
        int64_t largest = 0;
        for (const auto& band : page.Bands())
            largest = std::max<int64_t>(largest, static_cast<int64_t>(band.Width) * band.Height * 3);
        state.counters["bands_per_face"] = page.BandCount();
        state.counters["largest_band_MB"] = static_cast<double>(largest) / (1024 * 1024);
    }
    printer->Abort();
}

void BM_PrintSheet(benchmark::State& state)
{
    const int banding = static_cast<int>(state.range(0));
    const int copies = static_cast<int>(state.range(1));
    TPrintBench& bench = Bench();
    WriteSettingInteger(QStringLiteral("Banding"), banding);
    CountBands(state, banding);
    TPrintSpec printSpec;
    printSpec.AllFaces = true;
    printSpec.Copies = copies;
    double drawing = 0;
    double writing = 0;
    long growth = 0;
    long lastGrowth = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        TTimedProgress progress(clock);
        TPrintSite site(bench.Document(), printSpec, progress, nullptr);
        const long before = StatusKilobytes("VmRSS:");
        ResetPeakResident();
        clock.start();
        site.Print();
        const qint64 end = clock.nsecsElapsed();
        lastGrowth = StatusKilobytes("VmHWM:") - before;
        growth = std::max(growth, lastGrowth);
        drawing += static_cast<double>(progress.LastStep) / 1e6;
        writing += static_cast<double>(end - progress.LastStep) / 1e6;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["drawing_ms"] = drawing / runs;
    state.counters["pdf_ms"] = writing / runs;
    // The first sheet at a resolution also fills what is kept for later sheets.
    state.counters["peak_growth_MB"] = static_cast<double>(growth) / 1024;
    state.counters["last_growth_MB"] = static_cast<double>(lastGrowth) / 1024;
}
BENCHMARK(BM_PrintSheet)
    ->ArgNames({"banding", "copies"})
    ->Args({2, 1})
    ->Args({2, 4})
    ->Args({1, 1})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
