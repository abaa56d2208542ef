/*
 * Tests the conversion between logical and device units in TScaler, which depends on its scale in
 * percent, its logical units per inch and the resolution of the canvas. Points are converted both
 * ways, rectangles are rounded outwards, and ApplyTo hands the same ratio to the mapping of a
 * device context. The last tests cover change events, assignment and the limits of the settings.
 */
#include "imaging/UScaler.h"

#include "CanvasFixtures.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Mapping.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct TScaleCase {
    int Scale;
    int UnitDPI;
    int DPI;
};

class ScalerRoundTrip : public testing::TestWithParam<TScaleCase> {};

// Points round to the nearest unit, so one conversion is off by at most half a unit; 1e-9 absorbs
// floating-point error.
TEST_P(ScalerRoundTrip, ConvertsBothWaysWithinHalfAUnit)
{
    const TScaleCase c = GetParam();
    TDibCanvas canvas(c.DPI);
    TScaler scaler;
    scaler.SetScale(c.Scale);
    scaler.SetUnitDPI(c.UnitDPI);
    // Device units per logical unit: scale 100 with 254 units per inch at 96 DPI gives 96 * 100 /
    // 25400, about 0.378.
    const double devPerLog = double(c.DPI) * c.Scale / (double(c.UnitDPI) * 100);
    for (int v : {0, 1, 7, 127, 254, 1000, -1, -255, 99999, -123457}) {
        // Opposite values in X and Y show that rounding is symmetric around zero.
        const vcl::TPoint dev = scaler.LogToDev(canvas, {v, -v});
        EXPECT_LE(std::abs(dev.X - v * devPerLog), 0.5 + 1e-9) << v;
        EXPECT_EQ(dev.Y, -dev.X) << v;
        const vcl::TPoint back = scaler.DevToLog(canvas, dev);
        // The coarser of the two units decides how far the round trip may land.
        EXPECT_LE(std::abs(back.X - v), 0.5 / devPerLog + 0.5 + 1e-9) << v;
        // A round trip is exact only when it passes through the finer unit. At a ratio of 1 or
        // more that is the device unit; below 1 the trip has to start from a device value instead.
        if (devPerLog >= 1) {
            EXPECT_EQ(back.X, v) << v;
        } else {
            EXPECT_EQ(scaler.LogToDev(canvas, scaler.DevToLog(canvas, {v, 0})).X, v) << v;
        }
    }
}

// The ratios run from about 0.09 to 37.8 and include exactly 1, so both branches of the round trip
// are taken.
INSTANTIATE_TEST_SUITE_P(ScalesAndResolutions, ScalerRoundTrip,
                         testing::Values(TScaleCase{100, 254, 96}, TScaleCase{25, 254, 96}, TScaleCase{400, 254, 600},
                                         TScaleCase{100, 96, 96}, TScaleCase{800, 254, 1200},
                                         TScaleCase{33, 254, 72}, TScaleCase{1600, 254, 96}));

TEST(Scaler, ConvertsKnownValues)
{
    TDibCanvas screen(96);
    TScaler scaler;
    scaler.SetUnitDPI(254);
    EXPECT_EQ(scaler.LogToDev(screen, {254, 2540}), (vcl::TPoint{96, 960}));
    EXPECT_EQ(scaler.LogToDev(screen, {-254, 0}), (vcl::TPoint{-96, 0}));
    EXPECT_EQ(scaler.DevToLog(screen, {96, -48}), (vcl::TPoint{254, -127}));
    scaler.SetScale(25);
    EXPECT_EQ(scaler.LogToDev(screen, {254, 0}), (vcl::TPoint{24, 0}));
    // 32-bit products would overflow here: 2,000,000 * 1200 * 800.
    TDibCanvas printer(1200);
    scaler.SetScale(800);
    // 1.92e12 / 25400 is 75590551.18, rounded to the nearest unit.
    EXPECT_EQ(scaler.LogToDev(printer, {2000000, 0}).X, 75590551);
}

TEST(Scaler, RectangleNearEdgesRoundDownFarEdgesUp)
{
    TDibCanvas canvas(96);
    TScaler scaler;
    scaler.SetUnitDPI(254);
    const struct {
        vcl::TRect Log;
        vcl::TRect Dev;
    } cases[] = {
        {{0, 0, 1, 1}, {0, 0, 1, 1}},
        {{10, 10, 137, 137}, {3, 3, 52, 52}},
        {{254, 508, 762, 1016}, {96, 192, 288, 384}},
        {{-3, -300, -1, -254}, {-2, -114, 0, -96}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaler.LogRectToDev(canvas, c.Log), c.Dev);

    TDibCanvas printer(1200);
    scaler.SetScale(800);
    EXPECT_EQ(scaler.LogRectToDev(printer, {0, 0, 2000000, 1}), (vcl::TRect{0, 0, 75590552, 38}));
}

TEST(Scaler, ApplyToInstallsReducedExtentsAndKeepsTheOrigin)
{
    TDibCanvas canvas(96);
    vcl::HDC dc = canvas.Handle();
    vcl::SetWindowOrgEx(dc, 50, -20, nullptr);
    vcl::SetViewportOrgEx(dc, 10, 5, nullptr);
    vcl::TPoint zero{0, 0};
    // Records where the logical origin lies on the device before the mapping changes; it must
    // still lie there afterwards.
    vcl::LPtoDP(dc, &zero, 1);
    canvas.Font()->SetSize(12);

    TScaler scaler;
    scaler.SetUnitDPI(254);
    scaler.ApplyTo(canvas);

    vcl::TSize windowExt, viewportExt;
    vcl::GetWindowExtEx(dc, &windowExt);
    vcl::GetViewportExtEx(dc, &viewportExt);
    EXPECT_EQ(vcl::GetMapMode(dc), vcl::MM_ANISOTROPIC);
    // 254 to 96 is reduced by the common factor 2 to 127 to 48.
    EXPECT_EQ(windowExt, (vcl::TSize{127, 127}));
    EXPECT_EQ(viewportExt, (vcl::TSize{48, 48}));
    vcl::TPoint points[] = {{0, 0}, {254, 508}};
    vcl::LPtoDP(dc, points, 2);
    EXPECT_EQ(points[0], zero);
    EXPECT_EQ(points[1], (vcl::TPoint{zero.X + 96, zero.Y + 192}));
    EXPECT_EQ(canvas.Font()->PixelsPerInch(), 254);
    // The font keeps its size in points while its resolution follows the logical units.
    EXPECT_EQ(canvas.Font()->Size(), 12);

    scaler.SetScale(50);
    // The explicit 600 DPI replaces the canvas's 96: 600 * 50 to 254 * 100 reduces to 150 to 127.
    scaler.ApplyTo(canvas, 600);
    vcl::GetWindowExtEx(dc, &windowExt);
    vcl::GetViewportExtEx(dc, &viewportExt);
    EXPECT_EQ(windowExt, (vcl::TSize{127, 127}));
    EXPECT_EQ(viewportExt, (vcl::TSize{150, 150}));
}

TEST(Scaler, ChangeNotification)
{
    TScaler scaler;
    int changes = 0;
    scaler.OnChange = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, &scaler);
        ++changes;
    };
    // Setting a value that is already in place raises no event.
    scaler.SetScale(100);
    scaler.SetUnitDPI(scaler.UnitDPI());
    EXPECT_EQ(changes, 0);
    scaler.SetScale(50);
    scaler.SetUnitDPI(254);
    EXPECT_EQ(changes, 2);

    TScaler same;
    same.SetScale(50);
    same.SetUnitDPI(254);
    // Unlike the setters, an assignment notifies even when nothing differs, and it does so once
    // although it covers both settings.
    scaler.Assign(&same);
    EXPECT_EQ(changes, 3);

    TScaler other;
    other.SetScale(200);
    scaler.Assign(&other);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(scaler.Scale(), 200);
    EXPECT_EQ(scaler.UnitDPI(), other.UnitDPI());
}

TEST(Scaler, RejectsForeignAssignmentAndNonPositiveNumbers)
{
    TScaler scaler;
    vcl::TFont font;
    EXPECT_THROW(font.Assign(&scaler), vcl::Exception);
    EXPECT_EQ(scaler.UnitDPI(), GetScreenDPI());
    // Values below 1 are raised to 1, which keeps UnitDPI usable as a divisor.
    scaler.SetScale(0);
    scaler.SetUnitDPI(-5);
    EXPECT_EQ(scaler.Scale(), 1);
    EXPECT_EQ(scaler.UnitDPI(), 1);
}

} // namespace
