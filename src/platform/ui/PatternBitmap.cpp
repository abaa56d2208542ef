/*
 * Serves chessboard bitmaps from a map that owns one per colour pair, so callers asking for the
 * same pair share one bitmap and must not delete it.
 */
#include "platform/ui/PatternBitmap.h"

#include "platform/graphics/Bitmap.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <utility>

namespace vcl {

namespace {

using TPatternKey = std::pair<TColor, TColor>;

std::map<TPatternKey, std::unique_ptr<TBitmap>>& Patterns()
{
    static std::map<TPatternKey, std::unique_ptr<TBitmap>> patterns;
    return patterns;
}

std::unique_ptr<TBitmap> MakePattern(TColor bkColor, TColor fgColor)
{
    auto pattern = std::make_unique<TBitmap>();
    pattern->SetSize(8, 8);
    TCanvas& canvas = *pattern->Canvas();
    const TColor colors[2] = {ColorToRGB(bkColor), ColorToRGB(fgColor)};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            canvas.SetPixels(x, y, colors[(x + y) % 2]);
    return pattern;
}

} // namespace

TBitmap* AllocPatternBitmap(TColor bkColor, TColor fgColor)
{
    auto& patterns = Patterns();
    // An empty map means the first request, or the first after a clear, so the clean-up is
    // registered once per filling.
    if (patterns.empty())
        qAddPostRoutine([] { Patterns().clear(); });
    // A new pair gets a null entry here, and that null is what asks for MakePattern.
    std::unique_ptr<TBitmap>& pattern = patterns[TPatternKey{bkColor, fgColor}];
    if (!pattern)
        pattern = MakePattern(bkColor, fgColor);
    return pattern.get();
}

} // namespace vcl
