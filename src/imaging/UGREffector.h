#pragma once
// Pixel effects over a rectangle of a 24- or 32-bit bitmap: a tint, brightness and
// contrast, a box blur, the replacement of one colour and an unsharp mask. Each effect
// writes a destination bitmap of the rectangle's size in the source's pixel format;
// sources of any other format are ignored and leave the destination untouched.
// Callers create an effect, set its members, call Execute and free it.

#include "imaging/PixelRows.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

#include <cstdint>
#include <functional>

class TPhasedProgressBase;

class TGREffector : public vcl::TObject {
public:
    TGREffector() = default;
    ~TGREffector() override;

    virtual void Execute() = 0;

    // Not owned; two different bitmaps. Dest gets Source's pixel format and Rect's size
    // (Rect is cut to Source's bounds). Effects write the first three bytes of 32-bit
    // pixels; the fourth keeps the value the resized Dest gave it.
    vcl::TBitmap* Source = nullptr;
    vcl::TBitmap* Dest = nullptr;
    vcl::TRect Rect;
    // Optional: each Execute opens one phase on it, steps it and closes it.
    TPhasedProgressBase* Progress = nullptr;

protected:
    // Checks Source's format (pf24bit or pf32bit) and sizes Dest; false leaves Dest alone.
    bool PrepareDest();
    // Rect cut to Source's bounds (valid after PrepareDest).
    const vcl::TRect& Area() const { return FArea; }
    int AreaWidth() const { return FArea.Right - FArea.Left; }
    int AreaHeight() const { return FArea.Bottom - FArea.Top; }
    // 3 or 4 (valid after PrepareDest).
    int BytesPerPixel() const { return FBytesPerPixel; }
    // The rows of the area, starting at its left edge, and Dest's rows (only for a
    // non-empty area).
    TConstPixelRows SourceRows() const;
    TPixelRows DestRows() const;
    // Calls Row(source row, dest row) for every row of a non-empty area, in bands on
    // several threads, stepping Progress once for every row whose index is a multiple of 64.
    void MapRows(const std::function<void(const uint8_t* source, uint8_t* dest)>& row) const;

private:
    vcl::TRect FArea;
    int FBytesPerPixel = 0;
};

// Tints with the hue and saturation of RefColor: every pixel becomes the colour of
// RefColor's hue and saturation at the pixel's luminance.
class TGREffectMonoTone : public TGREffector {
public:
    void Execute() override;

    vcl::TColor RefColor = vcl::clBlack;
};

// Brightness and Contrast in percent, each effectively -100..100: a 256-entry table
// applied to every colour byte.
class TGREffectBrightnessContrast : public TGREffector {
public:
    void Execute() override;

    int32_t Brightness = 0;
    int32_t Contrast = 0;
};

// Radius passes (at least one) of a 3 x 3 box filter that repeats the edge pixels.
class TGREffectBlur : public TGREffector {
public:
    void Execute() override;

    int32_t Radius = 1;
};

// Copies the pixels, those of FromColor replaced by ToColor. 32-bit pixels match only
// with a fourth byte of 0, and the replacement's fourth byte is 0.
class TGREffectColorChange : public TGREffector {
public:
    void Execute() override;

    vcl::TColor FromColor = vcl::clBlack;
    vcl::TColor ToColor = vcl::clBlack;
};

// Sharpens by 2 x Source - blur, with Round(Amount) blur passes.
class TGREffectUnsharpMask : public TGREffector {
public:
    void Execute() override;

    double Amount = 1.0;
};
