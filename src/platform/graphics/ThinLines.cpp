#include "platform/graphics/ThinLines.h"

#include <algorithm>
#include <numeric>

namespace vcl {

namespace {

using TWide = __int128;

// The smallest integer not below P / Q (Q > 0).
int64_t CeilDiv(TWide p, TWide q)
{
    const TWide quotient = p / q;
    return static_cast<int64_t>(quotient + (p % q > 0 ? 1 : 0));
}

// The steps N of a walk from Start by Sign per step at which Start + Sign * N lies in [Low, High].
void StepsWithin(int64_t start, int sign, int64_t low, int64_t high, int64_t& first, int64_t& end)
{
    first = sign > 0 ? low - start : start - high;
    end = (sign > 0 ? high - start : start - low) + 1;
}

} // namespace

TSegmentWalk WalkSegment(const QPoint& a, const QPoint& b, const QRect& bounds)
{
    TSegmentWalk walk;
    const int64_t dx = std::abs(int64_t(b.x()) - a.x()), dy = std::abs(int64_t(b.y()) - a.y());
    const bool xMajor = dx >= dy;
    const int64_t major = std::max(dx, dy), minor = std::min(dx, dy);
    walk.Steps = major;
    if (major == 0 || bounds.isEmpty())
        return walk;
    const int majorSign = (xMajor ? b.x() >= a.x() : b.y() >= a.y()) ? 1 : -1;
    const int minorSign = (xMajor ? b.y() >= a.y() : b.x() >= a.x()) ? 1 : -1;
    const int64_t majorStart = xMajor ? a.x() : a.y(), minorStart = xMajor ? a.y() : a.x();
    // Step N sets the pixel at major Start + N and minor Start + K(N), where
    // K(N) = floor((2 minor N + major - 1) / (2 major)) counts the minor steps taken.
    int64_t first, end;
    StepsWithin(majorStart, majorSign, xMajor ? bounds.left() : bounds.top(),
                xMajor ? bounds.right() : bounds.bottom(), first, end);
    int64_t lowK, endK;
    StepsWithin(minorStart, minorSign, xMajor ? bounds.top() : bounds.left(),
                xMajor ? bounds.bottom() : bounds.right(), lowK, endK);
    if (minor == 0) {
        if (lowK > 0 || endK <= 0)
            return walk;
    } else {
        // K(N) >= LowK from the first N below, K(N) < EndK before the second.
        first = std::max(first, CeilDiv(TWide(2) * major * lowK - major + 1, TWide(2) * minor));
        end = std::min(end, CeilDiv(TWide(2) * major * endK - major + 1, TWide(2) * minor));
    }
    first = std::max<int64_t>(first, 0);
    end = std::min(end, major);
    if (first >= end)
        return walk;
    const int64_t k = static_cast<int64_t>((TWide(2) * minor * first + major - 1) / (TWide(2) * major));
    const int64_t majorAt = majorStart + majorSign * first, minorAt = minorStart + minorSign * k;
    walk.First = first;
    walk.End = end;
    walk.X = static_cast<int>(xMajor ? majorAt : minorAt);
    walk.Y = static_cast<int>(xMajor ? minorAt : majorAt);
    walk.Err = static_cast<int64_t>(TWide(2) * minor - major + TWide(2) * minor * first - TWide(2) * major * k);
    return walk;
}

void TDashWalk::Skip(int64_t count)
{
    const int64_t cycle = std::accumulate(FDashes.begin(), FDashes.end(), int64_t(0));
    if (cycle <= 0)
        return;
    // The pattern repeats after each whole cycle.
    for (int64_t n = count % cycle; n > 0; --n)
        Next();
}

} // namespace vcl
