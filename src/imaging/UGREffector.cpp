#include "imaging/UGREffector.h"

#include "imaging/ByteTableRows.h"
#include "imaging/EffectRows.h"
#include "imaging/ToneRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

using vcl::TPixelFormat;

namespace {

// The tables are built in extended precision: their truncations sit on exact
// boundaries (Brightness -50 maps j to j - 127 only so).
using TExtended = long double;

int64_t TruncExtended(TExtended value) { return static_cast<int64_t>(std::trunc(value)); }

struct THueSaturation {
    TExtended Hue = 0; // degrees, 0 <= Hue < 360
    TExtended Saturation = 0;
};

THueSaturation HueSaturationOf(vcl::TColor color)
{
    const vcl::TColor rgb = vcl::ColorToRGB(color);
    const TExtended red = TExtended(rgb & 0xFF) / 255;
    const TExtended green = TExtended((rgb >> 8) & 0xFF) / 255;
    const TExtended blue = TExtended((rgb >> 16) & 0xFF) / 255;
    const TExtended high = std::max({red, green, blue});
    const TExtended low = std::min({red, green, blue});
    THueSaturation result;
    if (high == low)
        return result;
    const TExtended lightness = (high + low) / 2;
    const TExtended spread = high - low;
    result.Saturation = lightness <= 0.5L ? spread / (high + low) : spread / (2 - high - low);
    TExtended hue;
    if (red == high)
        hue = (green - blue) / spread;
    else if (green == high)
        hue = 2 + (blue - red) / spread;
    else
        hue = 4 + (red - green) / spread;
    hue *= 60;
    if (hue < 0)
        hue += 360;
    else if (hue >= 360)
        hue -= 360;
    result.Hue = hue;
    return result;
}

// One channel of the hue-lightness-saturation model at hue Hue (degrees, any value
// within one turn of 0..360).
TExtended ChannelOfHue(TExtended m1, TExtended m2, TExtended hue)
{
    if (hue < 0)
        hue += 360;
    else if (hue > 360)
        hue -= 360;
    if (hue < 60)
        return m1 + (m2 - m1) * hue / 60;
    if (hue < 180)
        return m2;
    if (hue < 240)
        return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

// Blue, green, red of every lightness j / 255 at RefColor's hue and saturation.
TToneTable ToneTableOf(vcl::TColor refColor)
{
    const THueSaturation tone = HueSaturationOf(refColor);
    TToneTable table{};
    for (int j = 0; j < 256; ++j) {
        const TExtended lightness = TExtended(j) / 255;
        TExtended red = lightness, green = lightness, blue = lightness;
        if (tone.Saturation != 0) {
            const TExtended m2 = lightness <= 0.5L ? lightness * (1 + tone.Saturation)
                                                   : lightness + tone.Saturation - lightness * tone.Saturation;
            const TExtended m1 = 2 * lightness - m2;
            red = ChannelOfHue(m1, m2, tone.Hue + 120);
            green = ChannelOfHue(m1, m2, tone.Hue);
            blue = ChannelOfHue(m1, m2, tone.Hue - 120);
        }
        const auto byte = [](TExtended channel) { return uint32_t(static_cast<uint8_t>(TruncExtended(channel * 255))); };
        table[size_t(j)] = byte(blue) | byte(green) << 8 | byte(red) << 16;
    }
    return table;
}

TByteTable BrightnessContrastTable(int32_t brightnessPercent, int32_t contrastPercent)
{
    const TExtended brightness = std::clamp<TExtended>(TExtended(brightnessPercent) / 100, -1, 1);
    const TExtended contrast = std::clamp<TExtended>(TExtended(contrastPercent) / 100, -1, 1);
    TByteTable table{};
    for (int j = 0; j < 256; ++j) {
        const TExtended x = TExtended(j) / 255 + brightness;
        TExtended f;
        if (contrast < 0)
            f = (x - 0.5L) * (contrast + 1) + 0.5L;
        else if (contrast < 1)
            f = (x - 0.5L) / (1 - contrast) + 0.5L;
        else
            f = x >= 0.5L ? 1 : 0;
        table[size_t(j)] = static_cast<uint8_t>(std::clamp<int64_t>(TruncExtended(f * 255 + 0.5L), 0, 255));
    }
    return table;
}

// A colour as a pixel word: red in bits 16..23, blue in bits 0..7.
uint32_t PixelWordOf(vcl::TColor color)
{
    const uint32_t rgb = static_cast<uint32_t>(vcl::ColorToRGB(color));
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

void ChangeColorRow32(const uint8_t* source, uint8_t* dest, int width, uint32_t from, uint32_t to)
{
    for (int x = 0; x < width; ++x, source += 4, dest += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, source, 4);
        pixel = pixel == from ? to : pixel;
        std::memcpy(dest, &pixel, 4);
    }
}

void ChangeColorRow24(const uint8_t* source, uint8_t* dest, int width, uint32_t from, uint32_t to)
{
    const uint8_t fromBytes[3] = {uint8_t(from), uint8_t(from >> 8), uint8_t(from >> 16)};
    const uint8_t toBytes[3] = {uint8_t(to), uint8_t(to >> 8), uint8_t(to >> 16)};
    for (int x = 0; x < width; ++x, source += 3, dest += 3) {
        const bool match = source[0] == fromBytes[0] && source[1] == fromBytes[1] && source[2] == fromBytes[2];
        const uint8_t* pixel = match ? toBytes : source;
        dest[0] = pixel[0];
        dest[1] = pixel[1];
        dest[2] = pixel[2];
    }
}

} // namespace

TGREffector::~TGREffector() = default;

bool TGREffector::PrepareDest()
{
    if (!Source || !Dest)
        return false;
    const TPixelFormat format = Source->PixelFormat();
    if (format != TPixelFormat::pf24bit && format != TPixelFormat::pf32bit)
        return false;
    FBytesPerPixel = format == TPixelFormat::pf32bit ? 4 : 3;
    vcl::IntersectRect(FArea, Rect, vcl::TRect{0, 0, Source->Width(), Source->Height()});
    Dest->SetPixelFormat(format);
    Dest->SetSize(AreaWidth(), AreaHeight());
    return true;
}

TConstPixelRows TGREffector::SourceRows() const
{
    const TConstPixelRows rows = ReadableRows(*Source);
    return TConstPixelRows{rows.Row(FArea.Top) + static_cast<ptrdiff_t>(FArea.Left) * FBytesPerPixel, rows.Stride};
}

TPixelRows TGREffector::DestRows() const { return WritableRows(*Dest); }

void TGREffector::MapRows(const std::function<void(const uint8_t* source, uint8_t* dest)>& row) const
{
    const TConstPixelRows source = SourceRows();
    const TPixelRows dest = DestRows();
    RunEffectRows(AreaHeight(), int64_t(AreaWidth()) * FBytesPerPixel, Progress, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            row(source.Row(y), dest.Row(y));
    });
}

void TGREffectMonoTone::Execute()
{
    if (!PrepareDest())
        return;
    TEffectPhase phase(Progress, EffectRowSteps(AreaHeight()) + 1);
    const TToneTable table = ToneTableOf(RefColor);
    phase.Step();
    if (AreaWidth() == 0 || AreaHeight() == 0)
        return;
    const int width = AreaWidth();
    const int bytes = BytesPerPixel();
    MapRows([&](const uint8_t* source, uint8_t* dest) { ToneRow(bytes, source, dest, width, table); });
}

void TGREffectBrightnessContrast::Execute()
{
    if (!PrepareDest())
        return;
    TEffectPhase phase(Progress, EffectRowSteps(AreaHeight()) + 1);
    const TByteTable table = BrightnessContrastTable(Brightness, Contrast);
    phase.Step();
    if (AreaWidth() == 0 || AreaHeight() == 0)
        return;
    const int width = AreaWidth();
    const int bytes = BytesPerPixel();
    MapRows([&](const uint8_t* source, uint8_t* dest) { MapBytesRow(bytes, source, dest, width, table); });
}

void TGREffectColorChange::Execute()
{
    if (!PrepareDest())
        return;
    TEffectPhase phase(Progress, EffectRowSteps(AreaHeight()));
    if (AreaWidth() == 0 || AreaHeight() == 0)
        return;
    const uint32_t from = PixelWordOf(FromColor);
    const uint32_t to = PixelWordOf(ToColor);
    const int width = AreaWidth();
    if (BytesPerPixel() == 4)
        MapRows([&](const uint8_t* source, uint8_t* dest) { ChangeColorRow32(source, dest, width, from, to); });
    else
        MapRows([&](const uint8_t* source, uint8_t* dest) { ChangeColorRow24(source, dest, width, from, to); });
}
