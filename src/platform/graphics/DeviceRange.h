#pragma once
// The range device coordinates are held within on their way into drawing and clipping:
// +-2^29 is far beyond any real page, yet a box spanning the whole range still has a
// width and height that fit an int, with room for a pen's width around it.

#include <QPoint>

#include <algorithm>
#include <cmath>

namespace vcl {

constexpr int DeviceCoordinateLimit = 1 << 29;

// The nearest whole device coordinate within the range (0 for NaN).
inline int DeviceCoordinate(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double limit = DeviceCoordinateLimit;
    return static_cast<int>(std::lround(std::clamp(v, -limit, limit)));
}

inline QPoint DevicePointWithinRange(const QPoint& p)
{
    return QPoint(std::clamp(p.x(), -DeviceCoordinateLimit, DeviceCoordinateLimit),
                  std::clamp(p.y(), -DeviceCoordinateLimit, DeviceCoordinateLimit));
}

} // namespace vcl
