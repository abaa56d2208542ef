// The text object at print resolution: a 30-line track list laid out and painted at
// 600 dpi with an outline and a drop shadow, horizontal and vertical, and a distorted
// title; beside them Qt's own drawText for the same plain lines, the floor any text
// output through glyphs has to pay, and Qt's painter drawing the same decoration from
// one path of the glyph outlines, the floor of the outlined list.

#include "BenchSupport.h"

#include "document/objects/ULOText.h"
#include "document/text/USimpleText.h"
#include "document/text/UTextUtil.h"

#include "imaging/UScaler.h"
#include "imaging/USafetyBitmap.h"

#include "platform/graphics/FontSubstitution.h"
#include "platform/text/MathUtil.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QStringList>

#include <functional>
#include <vector>

namespace {

constexpr int PrintDPI = 600;
constexpr int UnitDPI = 254;
constexpr int TrackCount = 30;
constexpr int TrackFontSize = 9;
// The decoration of the outlined list: the band reaches OutlineWidth (0.1 mm) beyond
// the glyphs; shadow style 8 lies 7 % of the line height down and right.
constexpr int OutlineWidth = 3;
constexpr int ShadowStyle = 8;
constexpr int ShadowPercent = 7;
// The list's frame in 0.1 mm: 120 x 140 mm.
constexpr vcl::TRect ListFrame{0, 0, 1200, 1400};
const QString Face = QStringLiteral("ＭＳ ゴシック");

QStringList TrackLines()
{
    QStringList lines;
    for (int i = 1; i <= TrackCount; ++i)
        lines << QStringLiteral("%1. 夜明けの歌 Track Title %2  3:%3").arg(i, 2).arg(i).arg(10 + i);
    return lines;
}

// A white 24-bit page of Frame at 600 dpi, its canvas in logical units.
class TPrintPage {
public:
    explicit TPrintPage(const vcl::TRect& frame)
    {
        FBitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        FBitmap.SetSize(vcl::MulDiv(frame.Right, PrintDPI, UnitDPI) + 1, vcl::MulDiv(frame.Bottom, PrintDPI, UnitDPI) + 1);
        FScaler.SetUnitDPI(UnitDPI);
    }
    vcl::TCanvas& Canvas()
    {
        vcl::TCanvas& canvas = *FBitmap.Canvas();
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.FillRect(vcl::TRect{0, 0, FBitmap.Width(), FBitmap.Height()});
        FScaler.ApplyTo(canvas, PrintDPI);
        return canvas;
    }
    int Probe() { return FBitmap.ScanLine(FBitmap.Height() / 2)[FBitmap.Width() / 2]; }

private:
    TSafetyBitmap FBitmap;
    TScaler FScaler;
};

class TTextUnits {
public:
    TTextUnits()
    {
        InitializeTextUtil();
        InitializeSimpleText();
    }
    ~TTextUnits()
    {
        FinalizeSimpleText();
        FinalizeTextUtil();
    }
};

void Decorate(TLOText& text, bool decorated)
{
    text.Font()->SetName(Face);
    text.Font()->SetSize(TrackFontSize);
    text.TextColor()->SetColor(0x402000);
    if (!decorated)
        return;
    text.SetOutline(true);
    text.SetOutLineWidth(OutlineWidth);
    text.OutlineColor()->SetColor(vcl::clWhite);
    text.SetShadow(ShadowStyle);
    text.ShadowColor()->SetColor(0x909090);
}

// Lays out (the lines are cleared and given again, which drops the measured layouts) and paints.
void PaintTrackList(benchmark::State& state, bool vertical, bool decorated)
{
    const TTextUnits units;
    TLOText text(nullptr);
    Decorate(text, decorated);
    text.SetVertical(vertical);
    text.SetLogRect(ListFrame);
    const QStringList lines = TrackLines();
    vcl::TStringList list;
    for (const QString& line : lines)
        list.Add(line);
    TPrintPage page(ListFrame);
    for (auto _ : state) {
        text.Text()->Clear();
        text.SetText(&list);
        text.DrawTo(page.Canvas());
        benchmark::DoNotOptimize(page.Probe());
    }
    state.SetItemsProcessed(state.iterations() * TrackCount);
}

void BM_TrackListHorizontal(benchmark::State& state)
{
    PaintTrackList(state, false, true);
}
BENCHMARK(BM_TrackListHorizontal)->Unit(benchmark::kMillisecond);

// The same lines without outline and shadow: plain text output, as Qt's below.
void BM_TrackListPlain(benchmark::State& state)
{
    PaintTrackList(state, false, false);
}
BENCHMARK(BM_TrackListPlain)->Unit(benchmark::kMillisecond);

void BM_TrackListVertical(benchmark::State& state)
{
    PaintTrackList(state, true, true);
}
BENCHMARK(BM_TrackListVertical)->Unit(benchmark::kMillisecond);

// A title spread over a 120 x 40 mm frame through a distortion, anti-aliased (blended)
// or clipped hard.
void BM_DistortedTitle(benchmark::State& state)
{
    const TTextUnits units;
    AntiAliasDistortionText = state.range(0) != 0;
    const vcl::TRect frame{0, 0, 1200, 400};
    TLOText text(nullptr);
    text.Font()->SetName(Face);
    text.Text()->Add(QStringLiteral("夜明けの歌 Best Album"));
    text.SetLogRect(frame);
    TCoonsDistortion bent;
    bent.SetTopCount(3);
    bent.SetRightCount(2);
    bent.SetBottomCount(3);
    bent.SetLeftCount(2);
    bent.SetTopPoint(0, {0, 0.2});
    bent.SetTopPoint(1, {0.5, 0});
    bent.SetTopPoint(2, {1, 0.2});
    bent.SetBottomPoint(0, {0, 0.8});
    bent.SetBottomPoint(1, {0.5, 1});
    bent.SetBottomPoint(2, {1, 0.8});
    text.SetCoonsDistortion(&bent);
    TPrintPage page(frame);
    for (auto _ : state) {
        text.DrawTo(page.Canvas());
        benchmark::DoNotOptimize(page.Probe());
    }
    AntiAliasDistortionText = true;
}
BENCHMARK(BM_DistortedTitle)->ArgName("antialiased")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Qt alone: the same plain lines in the same face and size at 600 dpi.
QFont TrackFont()
{
    QFont font(vcl::FamilyOfFace(Face));
    font.setPixelSize(TrackFontSize * PrintDPI / 72);
    return font;
}

// Runs Paint on a white 32-bit page of the list's frame at 600 dpi, once per iteration;
// it gets the track lines and the baseline of each, one line pitch of the font apart.
void PaintQtPage(benchmark::State& state, const QFont& font,
                 const std::function<void(QPainter&, const QStringList&, const std::vector<int>&)>& paint)
{
    const int width = vcl::MulDiv(ListFrame.Right, PrintDPI, UnitDPI) + 1;
    const int height = vcl::MulDiv(ListFrame.Bottom, PrintDPI, UnitDPI) + 1;
    QImage image(width, height, QImage::Format_RGB32);
    const QStringList lines = TrackLines();
    const QFontMetrics metrics(font, &image);
    std::vector<int> baselines;
    for (int i = 0; i < lines.size(); ++i)
        baselines.push_back(metrics.ascent() + i * metrics.height());
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter, lines, baselines);
        painter.end();
        benchmark::DoNotOptimize(image.constScanLine(height / 2)[width / 2]);
    }
    state.SetItemsProcessed(state.iterations() * TrackCount);
}

void BM_QtDrawText(benchmark::State& state)
{
    const QFont font = TrackFont();
    PaintQtPage(state, font, [&](QPainter& painter, const QStringList& lines, const std::vector<int>& baselines) {
        painter.setFont(font);
        painter.setPen(QColor(0, 0x20, 0x40));
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter.drawText(0, baselines[static_cast<size_t>(i)], lines[i]);
    });
}
BENCHMARK(BM_QtDrawText)->Unit(benchmark::kMillisecond);

// Qt alone, outlined: the glyph outlines of the same lines as one path, its band
// stroked with QPainterPathStroker at the outline pen's width (round joins) and filled,
// then the shadow and the glyphs filled, in the colours of the track list.
void BM_QtOutlinedPath(benchmark::State& state)
{
    const QFont font = TrackFont();
    const QFontMetrics metrics(font);
    const double shadow = metrics.height() * ShadowPercent / 100.0;
    QPainterPathStroker stroker;
    stroker.setWidth(2.0 * OutlineWidth * PrintDPI / UnitDPI);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    PaintQtPage(state, font, [&](QPainter& painter, const QStringList& lines, const std::vector<int>& baselines) {
        QPainterPath glyphs;
        glyphs.setFillRule(Qt::WindingFill);
        for (qsizetype i = 0; i < lines.size(); ++i)
            glyphs.addText(0, baselines[static_cast<size_t>(i)], font, lines[i]);
        painter.fillPath(glyphs.translated(shadow, shadow), QColor(0x90, 0x90, 0x90));
        painter.fillPath(stroker.createStroke(glyphs), Qt::white);
        painter.fillPath(glyphs, QColor(0, 0x20, 0x40));
    });
}
BENCHMARK(BM_QtOutlinedPath)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
