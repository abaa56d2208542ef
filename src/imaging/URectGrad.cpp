#include "imaging/URectGrad.h"

#include "imaging/UCanvas.h"
#include "imaging/UImageUtil.h"
#include "imaging/ULockedDraw.h"

#include "platform/graphics/PagePixels.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int MaxIndex = GradRampSize - 1;
// Half the ramp's span in the 16.16 steps of the linear and box maps.
constexpr int64_t HalfSpan = 33554432;

uint8_t Channel(vcl::TColor color, int shift)
{
    return static_cast<uint8_t>((static_cast<uint32_t>(color) >> shift) & 0xFF);
}

// The 16.16 steps of a linear map for the angle: cosine and sine scaled so that the
// ramp spans the tile exactly at multiples of 45 degrees.
struct TLinearSteps {
    long double Cs;
    long double Ss;
    int64_t C0;
    int64_t S0;
    int64_t Sx;
    int64_t Cy;
};

TLinearSteps LinearSteps(int angle)
{
    const long double t = static_cast<long double>(360 - angle) * std::numbers::pi_v<long double> / 180;
    const long double c = std::cos(t);
    const long double s = std::sin(t);
    const long double m = std::max(std::fabs(c), std::fabs(s));
    TLinearSteps steps;
    steps.Cs = c * m * 512 * 65536;
    steps.Ss = s * m * 512 * 65536;
    steps.C0 = -static_cast<int64_t>(steps.Cs);
    steps.S0 = static_cast<int64_t>(steps.Ss - HalfSpan);
    steps.Sx = static_cast<int64_t>(steps.Ss * 2 / 127);
    steps.Cy = static_cast<int64_t>(steps.Cs * 2 / 127);
    return steps;
}

// Restores the canvas's copy mode when it goes.
class TCopyModeSaver {
public:
    explicit TCopyModeSaver(vcl::TCanvas& canvas) : FCanvas(canvas), FMode(canvas.CopyMode()) {}
    ~TCopyModeSaver() { FCanvas.SetCopyMode(FMode); }
    TCopyModeSaver(const TCopyModeSaver&) = delete;
    TCopyModeSaver& operator=(const TCopyModeSaver&) = delete;

private:
    vcl::TCanvas& FCanvas;
    vcl::TCopyMode FMode;
};

// The tile and the printer's work bitmap, made on first use and freed when the
// application object goes (bitmaps hold fonts, which must not outlive it).
struct TGradientBitmaps {
    vcl::TBitmap Tile;
    vcl::TBitmap Work;
};

std::unique_ptr<TGradientBitmaps> GradientBitmaps;

TGradientBitmaps& SharedGradientBitmaps()
{
    if (!GradientBitmaps) {
        auto bitmaps = std::make_unique<TGradientBitmaps>();
        bitmaps->Tile.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        bitmaps->Tile.SetSize(GradTileSize, GradTileSize);
        GradientBitmaps = std::move(bitmaps);
        qAddPostRoutine([] { GradientBitmaps.reset(); });
    }
    return *GradientBitmaps;
}

vcl::TBitmap& SharedWorkBitmap()
{
    return SharedGradientBitmaps().Work;
}

std::unique_ptr<TGradFill> MakeGradFill(rgGradationKind kind, int angle)
{
    switch (kind) {
    case rgGradationKind::rgkSimple: {
        auto fill = std::make_unique<TGradFillAngled>();
        fill->SetAngle(angle);
        return fill;
    }
    case rgGradationKind::rgkBoxToRim:
    case rgGradationKind::rgkBoxToCenter: {
        auto fill = std::make_unique<TGradFillDiamond>();
        fill->SetAngle(angle);
        fill->SetReversed(kind == rgGradationKind::rgkBoxToRim);
        return fill;
    }
    case rgGradationKind::rgkCircleToRim:
    case rgGradationKind::rgkCircleToCenter: {
        auto fill = std::make_unique<TGradFillCircle>();
        fill->SetReversed(kind == rgGradationKind::rgkCircleToRim);
        return fill;
    }
    case rgGradationKind::rgkConeClockwise:
    case rgGradationKind::rgkConeCounterClockwise: {
        auto fill = std::make_unique<TGradFillCone>();
        fill->SetAngle(angle);
        fill->SetReversed(kind == rgGradationKind::rgkConeClockwise);
        return fill;
    }
    }
    return nullptr;
}

void PutTile(vcl::TCanvas& canvas, const vcl::TRect& rect, bool invert)
{
    TCopyModeSaver saver(canvas);
    canvas.SetCopyMode(invert ? vcl::cmSrcInvert : vcl::cmSrcCopy);
    vcl::TBitmap& tile = SharedGradientTile();
    if (!IsPrinterCanvas(canvas)) {
        LockedStretchDraw(canvas, rect, &tile);
        return;
    }
    const int width = rect.Right - rect.Left;
    const int height = rect.Bottom - rect.Top;
    if (width <= 0 || height <= 0)
        return;
    // A raster page takes the resampled tile straight into its own pixels.
    if (!invert) {
        const vcl::TPagePixels page = vcl::PagePixelsUnder(canvas.Handle(), rect);
        if (page.Top) {
            ResampleToOpaque32(TPixelRows{page.Top, page.Stride}, width, height, tile, rfLinear);
            return;
        }
    }
    vcl::TBitmap& work = SharedWorkBitmap();
    work.SetSize(width, height);
    work.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    ResampleBitmap(&work, &tile, 1);
    canvas.Draw(rect.Left, rect.Top, &work);
}

} // namespace

// ---- TGradFill

TGradFill::TGradFill() : FColors(1, vcl::clBlack)
{
}

TGradFill::~TGradFill() = default;

void TGradFill::SetColorCount(int n)
{
    if (n < 0 || n == FCount)
        return;
    FCount = n;
    FColors.resize(static_cast<size_t>(n) + 1, vcl::clBlack);
}

void TGradFill::SetColor(int i, vcl::TColor value)
{
    if (i < 0)
        return;
    if (i >= FCount)
        SetColorCount(i + 1);
    FColors[static_cast<size_t>(i)] = value;
}

vcl::TColor TGradFill::GetRampColor(int pos, int steps) const
{
    if (steps <= 0 || FCount < 1)
        return vcl::clBlack;
    pos = std::clamp(pos, 0, steps - 1);
    const int p = FReversed ? steps - 1 - pos : pos;
    const long double x = static_cast<long double>(static_cast<int64_t>(p) * (FCount - 1)) / steps;
    const auto i = static_cast<size_t>(x);
    const long double f = x - static_cast<long double>(i);
    const vcl::TColor a = FColors[i];
    const vcl::TColor b = FColors[i + 1];
    vcl::TColor result = 0;
    for (int shift : {0, 8, 16}) {
        const int from = Channel(a, shift);
        const int to = Channel(b, shift);
        const int value = std::clamp(from + static_cast<int>(f * (to - from)), 0, 255);
        result |= static_cast<vcl::TColor>(value << shift);
    }
    return result;
}

void TGradFill::BuildRamp()
{
    for (int j = 0; j < GradRampSize; ++j) {
        const vcl::TColor color = GetRampColor(j, GradRampSize);
        FRamp[static_cast<size_t>(j) * 3] = Channel(color, 0);
        FRamp[static_cast<size_t>(j) * 3 + 1] = Channel(color, 8);
        FRamp[static_cast<size_t>(j) * 3 + 2] = Channel(color, 16);
    }
}

void TGradFill::SetIndex(int row, int column, int64_t value)
{
    FIndexMap[static_cast<size_t>(row) * GradTileSize + static_cast<size_t>(column)] =
        static_cast<uint16_t>(std::clamp<int64_t>(value, 0, MaxIndex));
}

void TGradFill::Render()
{
    BuildIndexMap();
    BuildRamp();
    vcl::TBitmap& tile = SharedGradientTile();
    for (int row = 0; row < GradTileSize; ++row) {
        uint8_t* out = tile.ScanLine(row);
        const uint16_t* indices = &FIndexMap[static_cast<size_t>(row) * GradTileSize];
        for (int column = 0; column < GradTileSize; ++column) {
            const uint8_t* rgb = &FRamp[static_cast<size_t>(indices[column]) * 3];
            out[column * 3] = rgb[2];
            out[column * 3 + 1] = rgb[1];
            out[column * 3 + 2] = rgb[0];
        }
    }
}

// ---- TGradFillAngled

void TGradFillAngled::SetAngle(int value)
{
    FAngle = NormalizedGradAngle(value);
}

void TGradFillAngled::BuildIndexMap()
{
    const TLinearSteps s = LinearSteps(FAngle);
    for (int j = 0; j < GradTileSize; ++j) {
        const int64_t rowStart = (s.C0 + j * s.Cy) - s.S0;
        for (int k = 0; k < GradTileSize; ++k)
            SetIndex(j, k, (rowStart + k * s.Sx) >> 16);
    }
}

// ---- TGradFillDiamond

void TGradFillDiamond::SetAngle(int value)
{
    FAngle = NormalizedGradAngle(value);
}

void TGradFillDiamond::BuildIndexMap()
{
    const TLinearSteps s = LinearSteps(FAngle);
    const auto s1 = static_cast<int64_t>(s.Ss);
    const auto c1 = static_cast<int64_t>(s.Cs - HalfSpan);
    const auto cx = static_cast<int64_t>(s.Cs * 2 / 127);
    const auto sy = static_cast<int64_t>(-s.Ss * 2 / 127);
    for (int j = 0; j < GradTileSize; ++j) {
        const int64_t uStart = (s.C0 + j * s.Cy) - s.S0;
        const int64_t vStart = (s1 + j * sy) - c1;
        for (int k = 0; k < GradTileSize; ++k) {
            const int64_t u = uStart + k * s.Sx;
            const int64_t v = vStart + k * cx;
            SetIndex(j, k, std::max(std::abs(2 * u - 2 * HalfSpan), std::abs(2 * v - 2 * HalfSpan)) >> 16);
        }
    }
}

// ---- the shared tile and painting

vcl::TBitmap& SharedGradientTile()
{
    return SharedGradientBitmaps().Tile;
}

void PaintGradation(vcl::TCanvas& canvas, const vcl::TRect& rect, std::span<const vcl::TColor> colors, int count,
                    rgGradationKind kind, int angle, bool invert)
{
    count = std::min(count, static_cast<int>(colors.size()));
    if (count < 1)
        return;
    if (std::unique_ptr<TGradFill> fill = MakeGradFill(kind, angle)) {
        fill->SetColorCount(count);
        for (int i = 0; i < count; ++i)
            fill->SetColor(i, colors[static_cast<size_t>(i)]);
        fill->Render();
    }
    PutTile(canvas, rect, invert);
}
