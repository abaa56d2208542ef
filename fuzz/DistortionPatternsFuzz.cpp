// The distortion-pattern file: the input is the file, a compound file whose name list
// "CoonsDistortionData\NameList" names one stream per pattern. Opening it, its list and
// each pattern either raises an exception of ours or gives patterns that, set between a
// source and a destination, map points without fault.
// max_len: 16384

#include "FuzzSupport.h"

#include "foundation/UDocFile.h"

#include "imaging/UCoonsDistortion.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"

#include <cstdint>
#include <memory>

namespace {

void MapPoints(TCoonsDistortion& pattern)
{
    pattern.SetSourceRect({0, 0, 100, 100});
    pattern.SetDestRect({0, 0, 1000, 1000});
    if (!pattern.IsReady())
        return;
    for (vcl::TPoint point : {vcl::TPoint{0, 0}, vcl::TPoint{50, 50}, vcl::TPoint{100, 30}, vcl::TPoint{-40, 170}})
        pattern.TransformPoint(point);
}

void ReadPatterns(const QString& file)
{
    TFileStorage root(file, vcl::fmOpenRead | vcl::fmShareDenyWrite);
    TDocStreamList names(root, QStringLiteral("CoonsDistortionData\\NameList"));
    for (int i = 0; i < names.Count(); ++i) {
        TCoonsDistortion pattern;
        fuzz::Refusable<vcl::Exception>([&] {
            const std::unique_ptr<TDocStream> stream = names.OpenStream(i, vcl::fmOpenRead | vcl::fmShareExclusive);
            pattern.ReadData(*stream);
        });
        MapPoints(pattern);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::WriteInputFile(data, size, QStringLiteral("input.cdd"));
    fuzz::Refusable<vcl::Exception>([&] { ReadPatterns(file); });
    return 0;
}
