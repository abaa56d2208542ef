/*
 * Computes frame positions from plain numbers, without the form or a movie. One function lays out
 * a fresh spread, the other carries existing positions over to a new count.
 */
#include "materials/FMPSelect.h"

#include <algorithm>
#include <cmath>

std::vector<int> SpreadFramePositions(int count, int a, int b)
{
    std::vector<int> positions(static_cast<size_t>(std::max(count, 0)));
    for (int j = 0; j < count; ++j) {
        int position;
        if (j == 0) {
            position = a;
        } else if (j == count - 1) {
            position = b;
        } else if (a <= b) {
            // With 4 pictures from 0 to 99 the inner ones fall on 33 and 67. The + 1 can
            // overshoot, hence the clamp: 5 pictures on the single frame 0 give 0.75 at j = 3,
            // rounded to 1.
            const double at = std::nearbyint(static_cast<double>(j) * (b - a + 1) / (count - 1) + a);
            position = std::clamp(static_cast<int>(at), a, b);
        } else {
            // Counted from b upwards, so 99 to 0 gives 99, 67, 33, 0.
            const double at = std::nearbyint(static_cast<double>(count - 1 - j) * (a - b + 1) / (count - 1) + b);
            position = std::clamp(static_cast<int>(at), b, a);
        }
        positions[static_cast<size_t>(j)] = position;
    }
    return positions;
}

std::vector<int> ResizedFramePositions(const std::vector<int>& old, int count)
{
    const int oldCount = static_cast<int>(old.size());
    std::vector<int> positions(static_cast<size_t>(std::max(count, 0)), -1);
    for (int k = 0; k < count; ++k) {
        // {0, 33, 67, 99} becomes {0, 33, 67, 67, 67} for 5.
        if (k < oldCount - 1 || (k == 0 && oldCount > 0))
            positions[static_cast<size_t>(k)] = old[static_cast<size_t>(k)];
        else if (k > 0)
            positions[static_cast<size_t>(k)] = positions[static_cast<size_t>(k - 1)];
    }
    return positions;
}
