// The wait of one print: an A4 page drawn as 16 distinct 24-bit bands into the built-in PDF
// printer at 600 and 254 dpi, the drawing and the end of the job (writing the PDF) apart.
#include "BenchSupport.h"
#include "ScratchPdfPrinter.h"

#include "platform/graphics/Canvas.h"
#include "platform/printing/PdfPrinterBackEnd.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Spooler.h"

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

namespace {

// The page height is cut into this many bands, which BandsAt makes once per resolution and
// DrawPage stacks on the printer that PrinterAt sets up. Both benchmarks run the same whole job
// and time opposite parts of it.
constexpr int Bands = 16;

// The page's bands at Dpi, each with its own pixels.
const std::vector<std::unique_ptr<vcl::TBitmap>>& BandsAt(int dpi)
{
    // Kept until the program ends, about 104 MB of pixels at 600 dpi. Adding a resolution to a
    // std::map leaves references to the others valid.
    static std::map<int, std::vector<std::unique_ptr<vcl::TBitmap>>> cache;
    auto& bands = cache[dpi];
    if (bands.empty()) {
        const int width = 2100 * dpi / 254;
        // The added 1 makes up for the rounding down, so the bands always cover the page: at 600
        // dpi, 7015 / 16 gives 438, and 16 bands of 439 reach 7024.
        const int height = 2970 * dpi / 254 / Bands + 1;
        for (int band = 0; band < Bands; ++band)
            bands.push_back(bench::Bitmap24(width, height, [band](int x, int y, uint8_t* p) {
                // The casts wrap at 256, and the band's offset keeps the bands distinct: pixel 0,
                // 0 of band 2 is 34, 58, 82.
                p[0] = static_cast<uint8_t>(x * 3 + band * 17);
                p[1] = static_cast<uint8_t>(y * 5 + band * 29);
                p[2] = static_cast<uint8_t>((x ^ y) + band * 41);
            }));
    }
    return bands;
}

vcl::TPrinter& PrinterAt(int dpi)
{
    static bool installed = false;
    if (!installed) {
        vcl::SetSystemPrinterBackEnd(std::make_unique<TScratchPdfPrinter>(QStringLiteral("job.pdf")));
        installed = true;
    }
    vcl::TPrinter* printer = vcl::Printer();
    printer->SetPrinterIndex(static_cast<int>(printer->Printers().indexOf(TScratchPdfPrinter::Name())));
    QString device, driver, port;
    vcl::HGLOBAL handle = nullptr;
    printer->GetPrinter(device, driver, port, handle);
    auto* mode = static_cast<vcl::DEVMODEA*>(vcl::GlobalLock(handle));
    // Written straight into the locked block of the selected printer, so the selection comes first
    // and BeginDoc after.
    mode->dmPrintQuality = mode->dmYResolution = static_cast<int16_t>(dpi);
    vcl::GlobalUnlock(handle);
    return *printer;
}

void DrawPage(vcl::TPrinter& printer, int dpi)
{
    const auto& bands = BandsAt(dpi);
    int top = 0;
    for (const auto& band : bands) {
        printer.Canvas()->Draw(0, top, band.get());
        top += band->Height();
    }
}

void BM_PrinterJobDrawing(benchmark::State& state)
{
    const int dpi = static_cast<int>(state.range(0));
    vcl::TPrinter& printer = PrinterAt(dpi);
    // Fills the cache before the clock starts; otherwise the first page would include making its
    // bitmaps.
    BandsAt(dpi);
    for (auto _ : state) {
        printer.BeginDoc();
        DrawPage(printer, dpi);
        state.PauseTiming();
        // Untimed, but needed to close the job before the next BeginDoc.
        printer.EndDoc();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrinterJobDrawing)->Arg(600)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrinterJobEndDoc(benchmark::State& state)
{
    const int dpi = static_cast<int>(state.range(0));
    vcl::TPrinter& printer = PrinterAt(dpi);
    BandsAt(dpi);
    for (auto _ : state) {
        state.PauseTiming();
        printer.BeginDoc();
        DrawPage(printer, dpi);
        state.ResumeTiming();
        printer.EndDoc();
    }
}
BENCHMARK(BM_PrinterJobEndDoc)->Arg(600)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
