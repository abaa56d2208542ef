// A dialog background: a 16 x 16 tile of an image pack drawn over 1920 x 1080 pixels
// (120 x 68 cells, the last row clipped), as the pack tiles it: from a
// matrix pack holding the tile alone, from a cell of a four-cell strip (stretched
// straight out of the strip), and from a cached pack (each cell through a copy of
// the cached picture).
#include "BenchSupport.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Tile = 16;

std::unique_ptr<vcl::TBitmap> TilePicture(int cells)
{
    return bench::Bitmap24(Tile * cells, Tile, [](int x, int y, uint8_t* p) {
        p[0] = static_cast<uint8_t>(x * 7);
        p[1] = static_cast<uint8_t>(y * 13);
        p[2] = static_cast<uint8_t>((x + y) * 5);
    });
}

void RunTiling(benchmark::State& state, TImagePack& pack, int index)
{
    vcl::TBitmap target;
    target.SetSize(Width, Height);
    vcl::TCanvas& canvas = *target.Canvas();
    for (auto _ : state) {
        pack.TileDraw(canvas, vcl::TRect{0, 0, Width, Height}, index);
        benchmark::DoNotOptimize(target.ScanLine(0));
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(state.iterations()) * 120 * 68,
                                                 benchmark::Counter::kIsRate);
}

void BM_TileMatrixPackSingleImage(benchmark::State& state)
{
    TMatrixImagePack pack(nullptr);
    TSafetyBitmap tile;
    tile.Assign(TilePicture(1).get());
    pack.Image()->SetGraphic(&tile);
    RunTiling(state, pack, 0);
}
BENCHMARK(BM_TileMatrixPackSingleImage)->Unit(benchmark::kMillisecond);

void BM_TileMatrixPackCellOfStrip(benchmark::State& state)
{
    TMatrixImagePack pack(nullptr);
    TSafetyBitmap strip;
    strip.Assign(TilePicture(4).get());
    pack.Image()->SetGraphic(&strip);
    pack.SetCountCol(4);
    RunTiling(state, pack, 2);
}
BENCHMARK(BM_TileMatrixPackCellOfStrip)->Unit(benchmark::kMillisecond);

void BM_TileCustomPack(benchmark::State& state)
{
    TCustomImagePack pack(nullptr);
    const std::unique_ptr<vcl::TBitmap> tile = TilePicture(1);
    pack.OnGetCount = [](vcl::TObject*, int& count) { count = 1; };
    pack.OnGetImage = [&tile](vcl::TObject*, TPictureEx* picture, int) { picture->SetGraphic(tile.get()); };
    RunTiling(state, pack, 0);
}
BENCHMARK(BM_TileCustomPack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
