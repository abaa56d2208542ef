#include "platform/graphics/ThinLines.h"

#include <cmath>

namespace vcl {

bool ClipLongSegment(QPoint& a, QPoint& b, const QRect& bounds)
{
    const QRect near = bounds.adjusted(-64, -64, 64, 64);
    if (near.contains(a) && near.contains(b))
        return true;
    // Liang-Barsky against the widened bounds.
    const double x0 = a.x(), y0 = a.y(), dx = b.x() - x0, dy = b.y() - y0;
    double t0 = 0, t1 = 1;
    auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
        return true;
    };
    if (!clip(-dx, x0 - near.left()) || !clip(dx, near.right() - x0) || !clip(-dy, y0 - near.top()) ||
        !clip(dy, near.bottom() - y0))
        return false;
    const QPoint na(static_cast<int>(std::lround(x0 + t0 * dx)), static_cast<int>(std::lround(y0 + t0 * dy)));
    const QPoint nb(static_cast<int>(std::lround(x0 + t1 * dx)), static_cast<int>(std::lround(y0 + t1 * dy)));
    a = na;
    b = nb;
    return true;
}

} // namespace vcl
