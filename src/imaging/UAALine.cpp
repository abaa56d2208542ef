#include "imaging/UAALine.h"

#include "imaging/UImageUtil.h"

#include "platform/graphics/Bitmap.h"
#include "platform/text/MathUtil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int32_t OnePixel = 65536;

// Entry i: the perpendicular distance (16.16 pixels) between two pixel centres one
// minor step apart on a line of slope i / 1024.
const std::array<int32_t, 1025>& SlopeDistances()
{
    static const std::array<int32_t, 1025> table = [] {
        std::array<int32_t, 1025> t{};
        for (int i = 0; i < 1024; ++i) {
            const double slope = i / 1024.0;
            t[i] = static_cast<int32_t>(vcl::Trunc(65536 / std::sqrt(1 + slope * slope) + 0.5));
        }
        t[1024] = static_cast<int32_t>(vcl::Trunc(0.70710678 * 65536 + 0.5));
        return t;
    }();
    return table;
}

// The part of a disc of radius R that lies beyond a chord at signed offset X from its
// centre; 0 where the formula fails (a radius of 0, an offset beyond the disc).
double CoveredBeyond(double x, double r)
{
    const double pi = std::numbers::pi;
    const double v = 0.5 - std::asin(x / r) / pi - x * std::sqrt(r * r - x * x) / (pi * r * r);
    return std::isfinite(v) ? v : 0.0;
}

struct TStep {
    int32_t X;
    int32_t Y;
};

// Straight, diagonal and perpendicular steps of the four octants of a line whose
// ends are ordered left to right: 0 flat falling, 1 steep falling, 2 flat rising,
// 3 steep rising (y grows downward).
constexpr TStep StraightSteps[4] = {{1, 0}, {0, 1}, {1, 0}, {0, -1}};
constexpr TStep DiagonalSteps[4] = {{1, 1}, {1, 1}, {1, -1}, {1, -1}};
constexpr TStep PerpendicularSteps[4] = {{0, 1}, {1, 0}, {0, -1}, {1, 0}};

} // namespace

void TAALineRec::SetHalfWidth(double value)
{
    FHalfWidth = value;
    FDirty = true;
}

void TAALineRec::SetFilterRadius(double value)
{
    FFilterRadius = value;
    FDirty = true;
}

void TAALineRec::SetIntensity(double value)
{
    FIntensity = value;
    FDirty = true;
}

void TAALineRec::MoveTo(int x, int y)
{
    FCurrent = {x, y};
}

void TAALineRec::EnsureTables()
{
    if (FDirty)
        BuildTables();
}

void TAALineRec::BuildTables()
{
    const double w = FHalfWidth;
    const double r = FFilterRadius;
    const double reach = std::min(w + r, AALineMaxReach);
    FProfile.assign(2, 0);
    FShift = 0;
    FExtent = 0;
    int64_t steps = 0;
    if (reach > 0) {
        FShift = std::max<int32_t>(0, 10 + static_cast<int32_t>(vcl::Trunc(std::log2(reach))));
        const int64_t extent = vcl::Trunc(reach * 65536 + 0.5) & ~((int64_t(1) << FShift) - 1);
        steps = extent >> FShift;
        if (steps > 0)
            FExtent = static_cast<int32_t>(extent);
    }
    if (steps > 0) {
        FProfile.assign(static_cast<size_t>(steps) + 2, 0);
        const size_t last = FProfile.size() - 1; // stays 0
        const double step = reach / double(steps);
        double d = 0;
        size_t k = 0;
        auto put = [&](double coverage) {
            FProfile[k++] = static_cast<int32_t>(vcl::Trunc(coverage * 255 + 0.5));
            d += step;
        };
        if (w >= r) {
            while (k < last && d < w - r)
                put(1.0);
            while (k < last && d < w)
                put(1 - CoveredBeyond(w - d, r));
            while (k < last && d < w + r)
                put(CoveredBeyond(d - w, r));
        } else {
            while (k < last && d < std::min(r - w, w))
                put(1 - CoveredBeyond(w - d, r) - CoveredBeyond(w + d, r));
            while (k < last && d < r - w)
                put(CoveredBeyond(d - w, r) - CoveredBeyond(d + w, r));
            while (k < last && d < w)
                put(1 - CoveredBeyond(w - d, r));
            while (k < last && d < w + r)
                put(CoveredBeyond(d - w, r));
        }
        for (int32_t& entry : FProfile) {
            const double scaled = entry * FIntensity;
            entry = !(scaled > 0) ? 0 : scaled >= 255 ? 255 : static_cast<int32_t>(vcl::Round(scaled));
        }
    }
    FillDot();
    FDirty = false;
}

void TAALineRec::FillDot()
{
    int32_t n = 1;
    for (int64_t distance = OnePixel; distance < FExtent; distance += OnePixel)
        ++n;
    FDotRadius = n;
    const size_t side = 2 * size_t(n) + 1;
    FDot.assign(side * side, 0);
    auto set = [&](int32_t dx, int32_t dy, int32_t value) {
        FDot[size_t(n + dx) * side + size_t(n + dy)] = static_cast<uint8_t>(value);
    };
    set(0, 0, ProfileAt(0));
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t value = ProfileAt(i * OnePixel);
        set(i, 0, value);
        set(-i, 0, value);
        set(0, i, value);
        set(0, -i, value);
    }
    for (int32_t l = 1; l < n; ++l) {
        for (int32_t k = 1; k <= l; ++k) {
            const double distance = std::hypot(double(l), double(k));
            const int32_t value =
                distance > n - 1 ? 0 : ProfileAt(static_cast<int32_t>(vcl::Trunc(distance * OnePixel)));
            for (const auto& [a, b] : {std::pair{k, l}, std::pair{l, k}}) {
                set(a, b, value);
                set(-a, b, value);
                set(a, -b, value);
                set(-a, -b, value);
            }
        }
    }
}

int32_t TAALineRec::ProfileAt(int32_t distance) const
{
    const uint32_t magnitude = distance < 0 ? 0u - uint32_t(distance) : uint32_t(distance);
    const size_t index = magnitude >> FShift;
    return index < FProfile.size() ? FProfile[index] : 0;
}

void TAALineRec::LineTo(int x, int y)
{
    int32_t x1 = FCurrent.X;
    int32_t y1 = FCurrent.Y;
    int32_t x2 = x;
    int32_t y2 = y;
    FCurrent = {x, y};
    if (!OnPixel)
        return;
    EnsureTables();
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t dx = int64_t(x2) - x1;
    const int64_t dy = int64_t(y2) - y1;
    const int64_t major = std::max(dx, std::abs(dy));
    const int64_t minor = std::min(dx, std::abs(dy));
    if (major == 0) {
        OnPixel(x1, y1, ProfileAt(0));
        return;
    }
    const int octant = (dy < 0 ? 2 : 0) + (std::abs(dy) > dx ? 1 : 0);
    const TStep straight = StraightSteps[octant];
    const TStep diagonal = DiagonalSteps[octant];
    const TStep across = PerpendicularSteps[octant];

    const int32_t s = static_cast<int32_t>(minor * OnePixel / major);
    const int32_t u = SlopeDistances()[size_t(s) >> 6];
    const int32_t v = FixedMul(s, u);
    int64_t error = 2 * minor - major;
    int32_t offset = 0; // of the current pixel from the true line, 16.16
    int32_t px = x1;
    int32_t py = y1;
    for (int64_t i = 0;; ++i) {
        OnPixel(px, py, ProfileAt(offset));
        int32_t qx = px;
        int32_t qy = py;
        for (int32_t away = u - offset; away < FExtent; away += u) {
            qx = vcl::WrapAdd(qx, across.X);
            qy = vcl::WrapAdd(qy, across.Y);
            OnPixel(qx, qy, ProfileAt(away));
        }
        qx = px;
        qy = py;
        for (int32_t away = u + offset; away < FExtent; away += u) {
            qx = vcl::WrapSub(qx, across.X);
            qy = vcl::WrapSub(qy, across.Y);
            OnPixel(qx, qy, ProfileAt(away));
        }
        if (i == major)
            break;
        if (error < 0) {
            error += 2 * minor;
            px += straight.X;
            py += straight.Y;
            offset += v;
        } else {
            error += 2 * (minor - major);
            px += diagonal.X;
            py += diagonal.Y;
            offset += v - u;
        }
    }
}

void TAALineRec::PutDot(int x, int y)
{
    if (!OnPixel)
        return;
    EnsureTables();
    const int32_t n = FDotRadius;
    if (n <= 1)
        return;
    const size_t side = 2 * size_t(n) + 1;
    for (int32_t j = -n; j < n; ++j)
        for (int32_t l = -n; l < n; ++l)
            OnPixel(vcl::WrapAdd(x, l), vcl::WrapAdd(y, j), FDot[size_t(n + l) * side + size_t(n + j)]);
}

void TAALineAlphaMap::SetBitmap(vcl::TBitmap* bitmap)
{
    FBitmap = bitmap;
    FScanLines.clear();
    FWidth = 0;
    FHeight = 0;
    if (bitmap && bitmap->PixelFormat() == vcl::TPixelFormat::pf8bit && bitmap->Width() > 0 &&
        bitmap->Height() > 0) {
        FWidth = bitmap->Width();
        FHeight = bitmap->Height();
        FScanLines.reserve(size_t(FHeight));
        for (int y = 0; y < FHeight; ++y)
            FScanLines.push_back(bitmap->ScanLine(y));
    }
    OnPixel = [this](int x, int y, int value) { WritePixel(x, y, value); };
}

void TAALineAlphaMap::WritePixel(int x, int y, int value)
{
    if (unsigned(x) >= unsigned(FWidth) || unsigned(y) >= unsigned(FHeight))
        return;
    uint8_t& pixel = FScanLines[size_t(y)][x];
    if (value > pixel)
        pixel = static_cast<uint8_t>(value);
}
