// A face of 50 mixed layout objects on a draw site over a background picture:
// rectangles, circles, lines and curves, a turned photo with a soft mask over it, a JAN
// code, a group of shapes and texts, on a 120 x 80 mm face. Painted as the site repaints on screen at 100 %
// (double-buffered) and through the site's print path into one 600 dpi band, a 24-bit
// safety bitmap covering the face.

#include "BenchSupport.h"
#include "FaceUnits.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOAlphaMask.h"
#include "document/objects/ULOBackImage.h"
#include "document/objects/ULOGroup.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULOJANCode.h"
#include "document/objects/ULOLine.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOText.h"

#include "imaging/UCanvas.h"
#include "imaging/USafetyBitmap.h"

#include "platform/text/MathUtil.h"

#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// With 254 units to the inch one unit is 0.1 mm (25.4 mm / 254), so 1200 x 800 units make a face
// of 120 x 80 mm.
constexpr int UnitDPI = 254;
constexpr int PrintDPI = 600;
// The face in 0.1 mm.
constexpr int FaceWidth = 1200;
constexpr int FaceHeight = 800;
const QString Face = QStringLiteral("ＭＳ ゴシック");

vcl::TColor RandomColor(QRandomGenerator& random)
{
    // bounded() leaves out its upper limit, so the result runs from 0 to 0xFFFFFF and the byte
    // above the three colour bytes stays zero.
    return static_cast<vcl::TColor>(random.bounded(0x1000000));
}

// Each side falls between minSize and maxSize - 1, and the corner is drawn from the room that side
// leaves, so the rectangle stays on the face: with w = 300, x is at most 899 and the right edge at
// most 1199. maxSize must be above minSize and no more than FaceHeight, the shorter side, or
// bounded() could be given a limit that is not positive.
vcl::TRect RandomRect(QRandomGenerator& random, int minSize, int maxSize)
{
    const int w = minSize + random.bounded(maxSize - minSize);
    const int h = minSize + random.bounded(maxSize - minSize);
    const int x = random.bounded(FaceWidth - w);
    const int y = random.bounded(FaceHeight - h);
    return {x, y, x + w, y + h};
}

vcl::TPoint RandomPoint(QRandomGenerator& random)
{
    // A braced list is evaluated from left to right, so x is drawn before y with every compiler;
    // function arguments would leave that order open and could change the face.
    return {random.bounded(FaceWidth), random.bounded(FaceHeight)};
}

// The flags come from the loop index, the positions and colours from the generator. Colours are
// drawn even for shapes left unfilled, so changing a flag rule keeps the sequence, while one draw
// more or less shifts all later shapes, the group and the texts.
void AddShapes(TDrawSite& site, QRandomGenerator& random)
{
    for (int i = 0; i < 12; ++i) {
        auto* rect = new TLORect(&site);
        rect->SetLogRect(RandomRect(random, 60, 300));
        rect->SetFrameWidth(4 + random.bounded(12));
        rect->FrameColor()->SetColor(RandomColor(random));
        rect->FillColor()->SetColor(RandomColor(random));
        rect->SetFillInside(i % 3 != 0);
        rect->SetRoundRect(i % 4 == 1);
        // Odd indices turn by 15, 45, 75, 105, 135 and 165 degrees and even ones stay upright,
        // which gives six rectangles of either sort.
        rect->SetAngle(i % 2 ? 15 * i : 0);
        site.AddObject(rect);
    }
    for (int i = 0; i < 8; ++i) {
        auto* circle = new TLOCircle(&site);
        circle->SetLogRect(RandomRect(random, 60, 250));
        circle->SetFrameWidth(6);
        circle->FrameColor()->SetColor(RandomColor(random));
        circle->FillColor()->SetColor(RandomColor(random));
        circle->SetFillInside(i % 2 == 0);
        site.AddObject(circle);
    }
    for (int i = 0; i < 8; ++i) {
        auto* line = new TLOLine(&site);
        line->SetStartPoint(RandomPoint(random));
        line->SetEndPoint(RandomPoint(random));
        line->SetLineWidth(5 + random.bounded(20));
        line->LineColor()->SetColor(RandomColor(random));
        site.AddObject(line);
    }
    for (int i = 0; i < 6; ++i) {
        auto* curve = new TLOCurve(&site);
        curve->SetStartPoint(RandomPoint(random));
        curve->SetEndPoint(RandomPoint(random));
        // The lower limit is included and the upper is not, so bulges run from -150 to 149 and can
        // take either sign.
        curve->SetBulge(random.bounded(-150, 150));
        curve->SetLineWidth(8);
        curve->LineColor()->SetColor(RandomColor(random));
        site.AddObject(curve);
    }
}

// A 640 x 480 photo turned by 12 degrees, and over it the same photo through a grey
// vignette with a blurred border.
void AddMaskedPhoto(TDrawSite& site)
{
    const auto bitmap = bench::ShapesWithNoise(vcl::TPixelFormat::pf24bit, 640, 480, 3);
    TPictureEx photo;
    photo.Assign(bitmap.get());
    // 480 x 360 units keep the 4:3 proportions of the 640 x 480 picture.
    const vcl::TRect frame{100, 80, 580, 440};
    auto* image = new TLOImage(&site);
    image->SetPicture(&photo);
    image->SetLogRect(frame);
    image->SetAngle(12);
    site.AddObject(image);

    const auto vignette = bench::Bitmap24(320, 240, [](int x, int y, uint8_t* p) {
        const double dx = (x - 160) / 160.0;
        const double dy = (y - 120) / 120.0;
        // The distance from the centre is 1 at the middle of the left edge. The centre gives 255 *
        // 1.2 = 306, clamped to 255; the left edge's middle gives about 50, and the corners, at
        // about 1.41, go negative and become 0. Without the clamp the cast to a byte would wrap
        // 306 to 50 and darken the centre.
        const int level = std::clamp(static_cast<int>(255 * (1.2 - std::sqrt(dx * dx + dy * dy))), 0, 255);
        p[0] = p[1] = p[2] = static_cast<uint8_t>(level);
    });
    TPictureEx grey;
    grey.Assign(vignette.get());
    auto* mask = new TLOAlphaMask(&site);
    mask->SetPicture(&grey);
    mask->FillColor()->SetImageData(image->ImageData());
    mask->FillColor()->SetKind(TColorSpecKind::cskBitmap);
    mask->SetShadeSize(8);
    mask->SetAngle(-20);
    mask->SetLogRect({620, 60, 1100, 420});
    site.AddObject(mask);
}

// The face's background: a picture turned a quarter and mirrored, in a frame band, on a
// round-cornered face.
void AddBackground(TDrawSite& site)
{
    const auto bitmap = bench::ShapesWithNoise(vcl::TPixelFormat::pf24bit, 400, 300, 7);
    TPictureEx picture;
    picture.Assign(bitmap.get());
    TFaceInfo face;
    face.FaceShape = TFaceShape::fsRoundRect;
    face.RoundSize = 60;
    face.FaceRect = vcl::TRect{0, 0, FaceWidth, FaceHeight};
    auto* back = new TLOBackImage2004(&site);
    back->SetFaceInfo(&face);
    back->SetLogRect(face.FaceRect);
    back->FillColor()->ImageData()->SetPicture(&picture);
    back->FillColor()->SetKind(TColorSpecKind::cskBitmap);
    back->FillBackImage()->SetRotateImage(TRotateStyle::rs90);
    back->FillBackImage()->SetReverseHorz(true);
    // TColor holds red in its lowest byte, so this is red A0, green 60, blue 20.
    back->FrameColor()->SetColor(0x2060A0);
    back->SetFrameWidth(40);
    site.AddObject(back);
}

void AddJANCode(TDrawSite& site)
{
    auto* jan = new TLOJANCode(&site);
    // The last digit is the check digit: 4+0+2+4+6+8 = 24 plus three times 9+1+3+5+7+9 = 102 makes
    // 126, and 4 brings it to a multiple of ten. Changing another digit calls for a new last one.
    jan->SetJANCode(QStringLiteral("4901234567894"));
    jan->Font()->SetName(Face);
    jan->Font()->SetSize(8);
    jan->SetLogRect({800, 560, 1180, 780});
    site.AddObject(jan);
}

// Two rectangles, two circles and a line taken into one group.
void AddGroup(TDrawSite& site, QRandomGenerator& random)
{
    // The shapes have no parent and belong to this vector, which destroys them on return, while
    // the group goes on living in the site. The list below receives plain pointers and, being
    // declared later, is destroyed first, while they are still valid.
    std::vector<std::unique_ptr<TDrawObject>> sources;
    for (int i = 0; i < 4; ++i) {
        // TLOCircle converts to TLORect, so one pointer type and one set of calls serve both
        // kinds.
        std::unique_ptr<TLORect> shape;
        if (i < 2)
            shape = std::make_unique<TLORect>(nullptr);
        else
            shape = std::make_unique<TLOCircle>(nullptr);
        shape->SetLogRect(RandomRect(random, 40, 160));
        shape->FillColor()->SetColor(RandomColor(random));
        shape->SetFillInside(true);
        shape->SetFrameWidth(4);
        sources.push_back(std::move(shape));
    }
    auto line = std::make_unique<TLOLine>(nullptr);
    line->SetStartPoint(RandomPoint(random));
    line->SetEndPoint(RandomPoint(random));
    line->SetLineWidth(10);
    sources.push_back(std::move(line));
    TDOList list;
    for (const auto& source : sources)
        list.Add(source.get());
    auto* group = new TDOGroup(&site);
    group->AddObjects(list);
    site.AddObject(group);
}

void AddTexts(TDrawSite& site, QRandomGenerator& random)
{
    for (int i = 0; i < 12; ++i) {
        auto* text = new TLOText(&site);
        text->Font()->SetName(Face);
        // Sizes cycle through 8, 12, 16 and 20; the vertical texts, at indices 3, 7 and 11, are
        // the ones of size 20.
        text->Font()->SetSize(8 + i % 4 * 4);
        text->TextColor()->SetColor(RandomColor(random));
        text->Text()->Add(QStringLiteral("夜明けの歌 %1").arg(i + 1));
        text->Text()->Add(QStringLiteral("Track Title 3:%1").arg(10 + i));
        text->SetVertical(i % 4 == 3);
        text->SetLogRect(RandomRect(random, 200, 400));
        site.AddObject(text);
    }
}

// The background and 50 objects: 34 shapes, the photo and its mask, the JAN code, the group
// and 12 texts.
std::unique_ptr<TDrawSite> MakeFace()
{
    auto site = std::make_unique<TDrawSite>(nullptr);
    site->Scaler()->SetUnitDPI(UnitDPI);
    site->SetLogSize(FaceWidth, FaceHeight);
    // A fixed seed gives both benchmarks the same face. The shapes, the group and the texts share
    // this generator, so the order of their calls decides what each one gets; the photo and the
    // JAN code draw nothing from it.
    QRandomGenerator random(5);
    AddBackground(*site);
    AddShapes(*site, random);
    AddMaskedPhoto(*site);
    AddJANCode(*site);
    AddGroup(*site, random);
    AddTexts(*site, random);
    return site;
}

void BM_FaceObjects_Screen(benchmark::State& state)
{
    // Declared before the site so that it is destroyed after it: the site and its objects need
    // these units for their whole life.
    const bench::TFaceUnits units;
    auto site = MakeFace();
    site->Scaler()->SetScale(100);
    site->SetDoubleBuffered(true);
    // The size is read once the scale is set, so the image matches the site as it is painted.
    QImage target(site->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        site->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(site->DrawObjects().size()));
    state.SetLabel(QStringLiteral("%1 x %2 px").arg(site->width()).arg(site->height()).toStdString());
}
// Wall-clock time covers work done on other threads, which the calling thread's CPU time would
// miss.
BENCHMARK(BM_FaceObjects_Screen)->UseRealTime()->Unit(benchmark::kMillisecond);

// The band is about 2835 x 1890 pixels (1200 * 600 / 254 by 800 * 600 / 254). The scale is a
// percentage of the canvas's own resolution, so a canvas of 96 dpi, for example, would need 600 *
// 100 / 96 = 625.
void BM_FaceObjects_PrintBand600(benchmark::State& state)
{
    const bench::TFaceUnits units;
    auto site = MakeFace();
    // The border frames the site on screen; a print leaves it out.
    site->SetBorder(false);
    TSafetyBitmap band;
    band.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    band.SetSize(vcl::MulDiv(FaceWidth, PrintDPI, UnitDPI), vcl::MulDiv(FaceHeight, PrintDPI, UnitDPI));
    vcl::TCanvas& canvas = *band.Canvas();
    // The zoom at which the site's units land on the band at 600 dpi.
    const int scale = vcl::MulDiv(PrintDPI, 100, GetCanvasDPI(canvas));
    for (auto _ : state) {
        // Clearing the band gives each pass the same white ground, so soft edges do not blend with
        // the last pass's pixels. The fill is part of the measured time.
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.FillRect(vcl::TRect{0, 0, band.Width(), band.Height()});
        site->DrawTo(canvas, vcl::TPoint{0, 0}, scale);
        benchmark::DoNotOptimize(band.ScanLine(band.Height() / 2)[band.Width() / 2]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(site->DrawObjects().size()));
    state.SetLabel(QStringLiteral("%1 x %2 px at %3 %").arg(band.Width()).arg(band.Height()).arg(scale).toStdString());
}
BENCHMARK(BM_FaceObjects_PrintBand600)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
