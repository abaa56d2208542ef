// Anti-aliased stroking of a long path into a print-resolution alpha map: a closed
// polyline of 10,000 segments winding across a 2,835 x 2,835 bitmap (12 cm at
// 600 dpi), drawn as a text outline or a distorted frame is drawn for printing.

#include "BenchSupport.h"

#include "imaging/UStroke.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int MapSize = 2835;
constexpr int Segments = 10000;

// A rose of seven petals around the map's centre: segments of every direction, up to
// 6.7 pixels long and 3.7 on average (about 37,000 pixels of line in all).
void MakeRose(TStroke& stroke)
{
    const double centre = MapSize / 2.0;
    const double radius = MapSize * 0.45;
    stroke.Clear();
    for (int i = 0; i < Segments; ++i) {
        const double t = 2 * 3.14159265358979 * i / Segments;
        const double r = radius * std::cos(7 * t);
        stroke.AddPoint(static_cast<int32_t>(std::lround(centre + r * std::cos(t))),
                        static_cast<int32_t>(std::lround(centre + r * std::sin(t))),
                        i == 0 ? ptMoveTo : i == Segments - 1 ? ptLineToClose : ptLineTo);
    }
}

void ClearMap(vcl::TBitmap& bitmap)
{
    for (int y = 0; y < MapSize; ++y)
        std::memset(bitmap.ScanLine(y), 0, MapSize);
}

void BM_StrokeAntialiased(benchmark::State& state)
{
    TStroke stroke;
    MakeRose(stroke);
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf8bit);
    bitmap.SetSize(MapSize, MapSize);
    for (auto _ : state) {
        state.PauseTiming();
        ClearMap(bitmap);
        state.ResumeTiming();
        stroke.DrawAntialiased(bitmap);
        benchmark::DoNotOptimize(bitmap.ScanLine(MapSize / 2)[MapSize / 2]);
    }
    state.SetItemsProcessed(state.iterations() * Segments);
}
BENCHMARK(BM_StrokeAntialiased)->Unit(benchmark::kMillisecond);

void BM_StrokeSubdivideLines(benchmark::State& state)
{
    TStroke rose;
    MakeRose(rose);
    TStroke stroke;
    for (auto _ : state) {
        stroke.Assign(&rose);
        stroke.SubdivideLines();
        benchmark::DoNotOptimize(stroke.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * Segments);
}
BENCHMARK(BM_StrokeSubdivideLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
