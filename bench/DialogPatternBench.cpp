// The dialog background over a 1920 x 1080 window: the 16 x 16 tile of a matrix pack
// (120 x 68 cells, the last row clipped), painted by PaintDialogPattern on a bitmap
// canvas and by a TFillImage drawing itself into a window-sized image.
#include "BenchSupport.h"

#include "controls/FMessage.h"
#include "controls/UFillImage.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include <QImage>

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Tile = 16;
constexpr double Cells = 120.0 * 68;

// A matrix pack holding one 24-bit tile, as the dialog pattern's resource gives it.
class TTilePack {
public:
    TTilePack()
    {
        const std::unique_ptr<vcl::TBitmap> picture = bench::Bitmap24(Tile, Tile, [](int x, int y, uint8_t* p) {
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 13);
            p[2] = static_cast<uint8_t>((x + y) * 5);
        });
        FTile.Assign(picture.get());
        FPack.Image()->SetGraphic(&FTile);
    }
    TImagePack& Pack() { return FPack; }

private:
    TMatrixImagePack FPack{nullptr};
    TSafetyBitmap FTile;
};

void CountCells(benchmark::State& state)
{
    state.counters["cells"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Cells, benchmark::Counter::kIsRate);
}

void BM_PaintDialogPattern(benchmark::State& state)
{
    TTilePack tile;
    SetDialogPatternPack(&tile.Pack());
    vcl::TBitmap target;
    target.SetSize(Width, Height);
    vcl::TCanvas& canvas = *target.Canvas();
    for (auto _ : state) {
        PaintDialogPattern(canvas, vcl::TRect{0, 0, Width, Height});
        benchmark::DoNotOptimize(target.ScanLine(0));
    }
    SetDialogPatternPack(nullptr);
    CountCells(state);
}
BENCHMARK(BM_PaintDialogPattern)->Unit(benchmark::kMillisecond);

void BM_FillImage(benchmark::State& state)
{
    TTilePack tile;
    TFillImage control(nullptr);
    control.resize(Width, Height);
    control.SetImagePack(&tile.Pack());
    QImage window(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        control.render(&window, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(window.constBits());
    }
    CountCells(state);
}
BENCHMARK(BM_FillImage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
