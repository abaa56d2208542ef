// Draw site: a full repaint of a 120 x 120 mm site with 500 filled rectangles at 100 %
// and 400 % (plain and double-buffered), and 1,000 hit tests through the stack.

#include "BenchSupport.h"

#include "document/draw/UDesigner.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/UGhost.h"

#include "platform/core/Types.h"

#include <QImage>
#include <QRandomGenerator>

namespace {

// The cheapest object a site can hold: one rectangle serves as its painted area, its hit area and
// its bounds. The time measured is then mostly the site's own work.
class TBenchRect : public TDrawObject {
    VCL_CLASS(TBenchRect, TDrawObject)

    TBenchRect(vcl::TComponent* owner, const vcl::TRect& rect, vcl::TColor color)
        : TDrawObject(owner), FRect(rect), FColor(color)
    {
    }
    explicit TBenchRect(vcl::TComponent* owner) : TDrawObject(owner) {}

    bool HitTest(const vcl::TPoint& p) override { return vcl::PtInRect(FRect, p); }
    void GetEncloseBounds(vcl::TRect& rect) override { rect = FRect; }
    // Pivots and ghosts stay empty, because these benchmarks only paint and hit-test.
    void CreatePivots() override {}
    void CreateGhost(int) override {}

protected:
    void Paint() override
    {
        vcl::TCanvas& canvas = *GetDrawCanvas();
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(FColor);
        canvas.FillRect(FRect);
    }

private:
    vcl::TRect FRect;
    vcl::TColor FColor = vcl::clRed;
};

VCL_DEFINE_CLASS(TBenchRect, "TBenchRect")

constexpr int SiteSize = 1200; // 0.1 mm

std::unique_ptr<TDrawSite> MakeSite(int scale, bool doubleBuffered)
{
    auto site = std::make_unique<TDrawSite>(nullptr);
    // At 254 units to the inch one unit is 25.4 / 254 = 0.1 mm, so the logical size of 1,200 is
    // 120 mm.
    site->Scaler()->SetUnitDPI(254);
    site->SetLogSize(SiteSize, SiteSize);
    site->Scaler()->SetScale(scale);
    site->SetDoubleBuffered(doubleBuffered);
    // The fixed seed gives the same 500 rectangles at each scale and buffering mode, so the
    // timings differ only by those settings.
    QRandomGenerator random(7);
    for (int i = 0; i < 500; ++i) {
        // Each value is drawn in its own statement, which fixes the order of the random numbers;
        // as call arguments their order would be left to the compiler. The largest right edge is
        // 1,099 + 99 = 1,198, so the rectangles stay inside the site.
        const int x = random.bounded(SiteSize - 100);
        const int y = random.bounded(SiteSize - 100);
        const int w = 20 + random.bounded(80);
        const int h = 20 + random.bounded(80);
        const vcl::TColor color = static_cast<vcl::TColor>(random.bounded(0x1000000));
        site->AddObject(new TBenchRect(site.get(), vcl::TRect{x, y, x + w, y + h}, color));
    }
    return site;
}

void BM_DrawSite_Repaint(benchmark::State& state)
{
    // The first argument is the scale in percent, the second switches double buffering.
    const int scale = static_cast<int>(state.range(0));
    auto site = MakeSite(scale, state.range(1) != 0);
    // Sized from the site after its scale is set, so the image fits the zoomed view.
    QImage target(site->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        site->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(QStringLiteral("%1 x %2 px%3")
                       .arg(site->width())
                       .arg(site->height())
                       .arg(state.range(1) ? QStringLiteral(", double-buffered") : QString())
                       .toStdString());
}
BENCHMARK(BM_DrawSite_Repaint)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond);

void BM_DrawSite_HitTests(benchmark::State& state)
{
    auto site = MakeSite(100, false);
    QRandomGenerator random(11);
    std::vector<vcl::TPoint> points;
    // The points are drawn ahead of the timing. Braces evaluate their values from left to right,
    // so x comes before y with any compiler.
    for (int i = 0; i < 1000; ++i)
        points.push_back(vcl::TPoint{random.bounded(SiteSize), random.bounded(SiteSize)});
    for (auto _ : state) {
        // Counting the hits gives the searches a result that is used, so they cannot be optimized
        // away.
        int hits = 0;
        for (const vcl::TPoint& p : points)
            hits += site->FindObjectAt(p) != nullptr;
        benchmark::DoNotOptimize(hits);
    }
}
// One iteration covers 1,000 tests, so 250 microseconds shown here means 250 nanoseconds a test.
BENCHMARK(BM_DrawSite_HitTests)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Both lists are set up before a site is made and taken down in reverse order, after the
    // benchmarks have freed their sites.
    InitializeGhostList();
    InitializeDesignerList();
    const int result = bench::RunBenchmarks(argc, argv);
    FinalizeDesignerList();
    FinalizeGhostList();
    return result;
}
