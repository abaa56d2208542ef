// The round gradations: circle and cone, from tables of one octant of the tile that
// the eightfold symmetry spreads over all of it.
#include "imaging/URectGrad.h"

#include "platform/text/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int Half = GradTileSize / 2;
constexpr int OctantEntries = Half * (Half + 1) / 2;
// Angles in 1/4096 radian.
constexpr int QuarterTurn = 6434;
constexpr int HalfTurn = 12868;
constexpr int FullTurn = 25736;

// Distance from the tile centre and angle of the pixel pairs (a, b), 0 <= a <= b < 64,
// in the order a = 0..63, b = a..63; both in 1/4096 units.
struct TOctantTables {
    std::array<int32_t, OctantEntries> Distance;
    std::array<int32_t, OctantEntries> Angle;

    static int Offset(int a, int b) { return a * Half - a * (a - 1) / 2 + (b - a); }
};

const TOctantTables& OctantTables()
{
    static const TOctantTables tables = [] {
        TOctantTables t;
        constexpr long double centre = (GradTileSize - 1) / 2.0L;
        for (int a = 0; a < Half; ++a)
            for (int b = a; b < Half; ++b) {
                const long double da = a - centre;
                const long double db = b - centre;
                const auto i = static_cast<size_t>(TOctantTables::Offset(a, b));
                t.Distance[i] = static_cast<int32_t>(vcl::Round(static_cast<double>(std::hypot(da, db) * 4096)));
                t.Angle[i] = static_cast<int32_t>(vcl::Round(static_cast<double>(std::atan2(db, da) * 4096)));
            }
        return t;
    }();
    return tables;
}

// The position of a row or column folded into the top-left quadrant.
int Folded(int position)
{
    return position < Half ? position : GradTileSize - 1 - position;
}

int Distance(int row, int column)
{
    const int r = Folded(row);
    const int c = Folded(column);
    return OctantTables().Distance[static_cast<size_t>(TOctantTables::Offset(std::min(r, c), std::max(r, c)))];
}

// atan2(column - 63.5, row - 63.5): measured from straight down towards increasing
// columns, in 1/4096 radian, up to whole turns.
int PixelAngle(int row, int column)
{
    const TOctantTables& tables = OctantTables();
    const int r = Folded(row);
    const int c = Folded(column);
    int angle = r <= c ? tables.Angle[static_cast<size_t>(TOctantTables::Offset(r, c))]
                       : QuarterTurn - tables.Angle[static_cast<size_t>(TOctantTables::Offset(c, r))];
    if (column >= Half)
        angle = -angle;
    if (row >= Half)
        angle = HalfTurn - angle;
    return angle;
}

// PixelAngle of every tile pixel, row by row, made once: the cones' maps are made per
// painting.
const std::array<int32_t, GradTileSize * GradTileSize>& PixelAngles()
{
    static const auto angles = [] {
        std::array<int32_t, GradTileSize * GradTileSize> a{};
        for (int row = 0; row < GradTileSize; ++row)
            for (int column = 0; column < GradTileSize; ++column)
                a[static_cast<size_t>(row * GradTileSize + column)] = PixelAngle(row, column);
        return a;
    }();
    return angles;
}

// MulDiv(Turned, GradRampSize, FullTurn) for 0 < Turned < FullTurn (rounded, halves up)
// with a constant divisor.
constexpr int RampIndexOfTurn(int turned)
{
    return (2 * turned * GradRampSize + FullTurn) / (2 * FullTurn);
}

} // namespace

// ---- TGradFillCircle

TGradFillCircle::TGradFillCircle()
    : FRadius(static_cast<int>(vcl::Round((GradTileSize - 1) / 2.0 * std::numbers::sqrt2 * 4096)))
{
}

void TGradFillCircle::BuildIndexMap()
{
    // Every circle has the same radius, and so the same map: made once.
    static const auto indices = [radius = FRadius] {
        std::array<int, GradTileSize * GradTileSize> map{};
        for (int row = 0; row < GradTileSize; ++row)
            for (int column = 0; column < GradTileSize; ++column) {
                const int d = Distance(row, column);
                map[static_cast<size_t>(row * GradTileSize + column)] =
                    d <= 0 ? 0 : d >= radius ? GradRampSize - 1 : vcl::MulDiv(d, GradRampSize, radius);
            }
        return map;
    }();
    for (int row = 0; row < GradTileSize; ++row)
        for (int column = 0; column < GradTileSize; ++column)
            SetIndex(row, column, indices[static_cast<size_t>(row * GradTileSize + column)]);
}

// ---- TGradFillCone

void TGradFillCone::SetAngle(int value)
{
    FAngle = NormalizedGradAngle(value);
    FStart = static_cast<int>(vcl::Round(FAngle * std::numbers::pi / 180 * 4096));
}

void TGradFillCone::BuildRamp()
{
    FColors[static_cast<size_t>(FCount)] = FColors[0];
    ++FCount;
    TGradFill::BuildRamp();
    --FCount;
}

void TGradFillCone::BuildIndexMap()
{
    const auto& angles = PixelAngles();
    for (int row = 0; row < GradTileSize; ++row)
        for (int column = 0; column < GradTileSize; ++column) {
            int n = angles[static_cast<size_t>(row * GradTileSize + column)] + FStart;
            while (n < -HalfTurn)
                n += FullTurn;
            while (n > HalfTurn)
                n -= FullTurn;
            int index;
            if (n <= -HalfTurn)
                index = 0;
            else if (n >= HalfTurn)
                index = GradRampSize - 1;
            else
                index = RampIndexOfTurn(n + HalfTurn);
            SetIndex(row, column, index);
        }
}
