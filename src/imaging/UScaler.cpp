/*
 * Converts between layout units and device pixels with one ratio: canvas DPI times Scale over
 * UnitDPI times 100. The point and rectangle conversions apply it in 128-bit integers, whereas
 * ApplyTo installs it in the DC, so that GDI does the mapping. The setters and AssignTo end in
 * Changed, which fires OnChange.
 */
#include "imaging/UScaler.h"

#include "imaging/UCanvas.h"
#include "platform/graphics/Mapping.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using Wide = __int128;

int ClampToInt(Wide value)
{
    return static_cast<int>(std::clamp<Wide>(value, std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max()));
}

// value * numerator / denominator, rounded half away from zero (as MulDiv rounds);
// the denominator is positive.
int MulDivWide(int value, int64_t numerator, int64_t denominator)
{
    const Wide product = Wide(value) * numerator;
    // Half the denominator is added away from zero before the truncating division: 5 * 1 / 2 gives
    // (5 + 1) / 2 = 3, and -5 gives (-5 - 1) / 2 = -3.
    const Wide half = denominator / 2;
    return ClampToInt(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Integer division truncates towards zero, so a negative quotient with a remainder needs one less:
// -7 / 2 gives -3, corrected to -4. The divisor must be positive, here and in CeilDiv, where 7 / 2
// becomes 4.
Wide FloorDiv(Wide a, Wide b)
{
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

Wide CeilDiv(Wide a, Wide b)
{
    const Wide q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

int64_t GreatestCommonDivisor(int64_t a, int64_t b)
{
    while (b != 0)
        a = std::exchange(b, a % b);
    return a;
}

} // namespace

const vcl::TClassInfo& TScaler::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TScaler>, QStringLiteral("TScaler"), [](auto& p) {
        p.Integer(QStringLiteral("Scale"), &TScaler::Scale, &TScaler::SetScale).Default(100);
        // The initial value depends on the screen, so there is no fixed default to compare with
        // when storing.
        p.Integer(QStringLiteral("UnitDPI"), &TScaler::UnitDPI, &TScaler::SetUnitDPI).NoDefault();
        p.Event(QStringLiteral("OnChange"), &TScaler::OnChange);
    });
    return info;
}

TScaler::TScaler() : FUnitDPI(GetScreenDPI())
{
}

void TScaler::SetScale(int value)
{
    // Clamped before the comparison, so setting 0 while the scale is 1 fires no event. At least 1
    // also keeps the divisor in DevToLog from becoming zero through the scale.
    value = std::max(value, 1);
    if (value == FScale)
        return;
    FScale = value;
    Changed();
}

void TScaler::SetUnitDPI(int value)
{
    value = std::max(value, 1);
    if (value == FUnitDPI)
        return;
    FUnitDPI = value;
    Changed();
}

void TScaler::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TScaler::AssignTo(vcl::TPersistent* dest) const
{
    auto* scaler = dynamic_cast<TScaler*>(dest);
    if (!scaler) {
        inherited::AssignTo(dest);
        return;
    }
    // Written straight to the fields, because the setters would fire OnChange once for each
    // number.
    scaler->FScale = FScale;
    scaler->FUnitDPI = FUnitDPI;
    scaler->Changed();
}

vcl::TPoint TScaler::LogToDev(vcl::TCanvas& canvas, const vcl::TPoint& logPoint) const
{
    // For a canvas of 192 DPI, Scale 150 and UnitDPI 96 the ratio is 28800 / 9600, so 10 units
    // become 30 pixels.
    const int64_t a = int64_t(GetCanvasDPI(canvas)) * FScale;
    const int64_t b = int64_t(FUnitDPI) * 100;
    return {MulDivWide(logPoint.X, a, b), MulDivWide(logPoint.Y, a, b)};
}

vcl::TPoint TScaler::DevToLog(vcl::TCanvas& canvas, const vcl::TPoint& devPoint) const
{
    const int64_t a = int64_t(FUnitDPI) * 100;
    const int64_t b = int64_t(GetCanvasDPI(canvas)) * FScale;
    return {MulDivWide(devPoint.X, a, b), MulDivWide(devPoint.Y, a, b)};
}

vcl::TRect TScaler::LogRectToDev(vcl::TCanvas& canvas, const vcl::TRect& logRect) const
{
    const Wide a = Wide(GetCanvasDPI(canvas)) * FScale;
    const Wide b = Wide(FUnitDPI) * 100;
    // With a ratio of 14400 / 9600, an edge at 1 maps to 1.5: as Left it becomes 1, as Right 2.
    return {ClampToInt(FloorDiv(logRect.Left * a, b)), ClampToInt(FloorDiv(logRect.Top * a, b)),
            ClampToInt(CeilDiv(logRect.Right * a, b)), ClampToInt(CeilDiv(logRect.Bottom * a, b))};
}

void TScaler::ApplyTo(vcl::TCanvas& canvas, int dpi) const
{
    vcl::HDC dc = canvas.Handle();
    vcl::TPoint windowOrg, viewportOrg;
    // Both origins are zeroed and their old values kept. LPtoDP then scales the old window origin
    // by the mapping still in force, and the difference is the device position of logical 0,0:
    // with a 1:1 scale, window origin 10 and viewport origin 50 it is 40.
    vcl::SetWindowOrgEx(dc, 0, 0, &windowOrg);
    vcl::SetViewportOrgEx(dc, 0, 0, &viewportOrg);
    vcl::LPtoDP(dc, &windowOrg, 1);
    viewportOrg = {viewportOrg.X - windowOrg.X, viewportOrg.Y - windowOrg.Y};

    if (dpi == 0)
        dpi = GetCanvasDPI(canvas);
    int64_t viewportExt = int64_t(std::max(dpi, 1)) * FScale;
    int64_t windowExt = int64_t(FUnitDPI) * 100;
    const int64_t g = GreatestCommonDivisor(windowExt, viewportExt);
    viewportExt /= g;
    windowExt /= g;
    // Extents are 32-bit in the DC: halve both (keeping their ratio closely) until they fit.
    while (std::max(viewportExt, windowExt) > std::numeric_limits<int32_t>::max()) {
        // Rounding up keeps an extent of 1 at 1, so neither can reach zero.
        viewportExt = (viewportExt + 1) / 2;
        windowExt = (windowExt + 1) / 2;
    }

    // The mode must be set before the extents, which GDI ignores in its fixed mapping modes.
    vcl::SetMapMode(dc, vcl::MM_ANISOTROPIC);
    vcl::SetWindowExtEx(dc, int(windowExt), int(windowExt), nullptr);
    vcl::SetViewportExtEx(dc, int(viewportExt), int(viewportExt), nullptr);
    vcl::SetViewportOrgEx(dc, viewportOrg.X, viewportOrg.Y, nullptr);

    vcl::TFont* font = canvas.Font();
    if (font->PixelsPerInch() != FUnitDPI) {
        // The point size is derived from the pixel height and PixelsPerInch, so it is read before
        // the resolution changes and set again afterwards.
        const int size = font->Size();
        font->SetPixelsPerInch(FUnitDPI);
        font->SetSize(size);
    }
}
