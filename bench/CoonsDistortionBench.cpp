// Mapping a text outline through a distortion and a rotation: every subdivided
// outline point of a distorted text passes both on each repaint.

#include "BenchSupport.h"

#include "imaging/UCoonsDistortion.h"
#include "imaging/UTransformer.h"

#include <cmath>
#include <vector>

namespace {

// An arch: the top and bottom edges bulge upward, each curve with 7 points, the
// middle points rounded.
void MakeArch(TCoonsDistortion& d)
{
    constexpr int n = 7;
    d.SetTopCount(n);
    d.SetRightCount(n);
    d.SetBottomCount(n);
    d.SetLeftCount(n);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / (n - 1);
        const double lift = 0.3 * std::sin(t * 3.14159265358979);
        d.SetTopPoint(i, {t, -lift});
        d.SetBottomPoint(i, {t, 1 - lift});
        d.SetLeftPoint(i, {0, t});
        d.SetRightPoint(i, {1, t});
    }
}

// The outline of a 2000 x 500 rectangle in pieces of at most 8 units.
std::vector<vcl::TPoint> Outline()
{
    std::vector<vcl::TPoint> points;
    for (int x = 0; x < 2000; x += 8)
        points.push_back({x, 0});
    for (int y = 0; y < 500; y += 8)
        points.push_back({2000, y});
    for (int x = 2000; x > 0; x -= 8)
        points.push_back({x, 500});
    for (int y = 500; y > 0; y -= 8)
        points.push_back({0, y});
    return points;
}

void BM_CoonsTransform(benchmark::State& state)
{
    TCoonsDistortion d;
    MakeArch(d);
    d.SetSourceRect({0, 0, 2000, 500});
    d.SetDestRect({100, 100, 2100, 900});
    const std::vector<vcl::TPoint> outline = Outline();
    for (auto _ : state) {
        std::vector<vcl::TPoint> points = outline;
        d.Transform(points);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(outline.size()));
}
BENCHMARK(BM_CoonsTransform);

void BM_RotatorTransform(benchmark::State& state)
{
    TRotator rotator;
    rotator.Center = {1000, 250};
    rotator.SetAngle(30);
    const std::vector<vcl::TPoint> outline = Outline();
    for (auto _ : state) {
        std::vector<vcl::TPoint> points = outline;
        rotator.Transform(points);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(outline.size()));
}
BENCHMARK(BM_RotatorTransform);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
