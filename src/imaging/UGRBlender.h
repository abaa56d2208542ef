#pragma once
// Blending a source bitmap into a destination bitmap through an 8-bit alpha map, by
// table lookup per colour byte. The rectangles of the three bitmaps are clipped
// against each other first (ClipBlitRects).

#include "platform/core/Object.h"
#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"

#include <cstdint>

class TPhasedProgressBase;

// The blend table: for alpha K (0..255) and difference D = J - 255 (J = 0..510), the
// entry at K x 511 + J holds D x K div 255 (toward zero) as a byte.
constexpr int BlendTableRowLength = 511;
const uint8_t* BlendTable();

// The common part of the blenders: the bitmaps are not owned. Callers create one per
// blend, set the members and call Execute.
class TGRBlender : public vcl::TObject {
public:
    TGRBlender() = default;
    ~TGRBlender() override;

    // Source and Dest have the same pixel format, pf24bit or pf32bit.
    virtual bool CanBlend() const;
    virtual void Execute() = 0;

    vcl::TBitmap* Dest = nullptr;
    vcl::TRect DestRect;
    vcl::TBitmap* Source = nullptr;
    vcl::TRect SourceRect;
    // Optional: a blend steps once for every 64th row, in a phase of height div 64 + 1 steps.
    TPhasedProgressBase* Progress = nullptr;
};

// Mixes Source into Dest by the alpha map: 0 keeps Dest, 255 takes Source. Nothing
// happens when CanBlend is false, when AlphaRect is empty or leaves the alpha map,
// when clipping leaves nothing or when any rectangle would need scaling. The fourth
// byte of 32-bit destination pixels is not touched.
class TGRBlendAlphaMap : public TGRBlender {
public:
    // Also requires a pf8bit alpha map.
    bool CanBlend() const override;
    void Execute() override;

    vcl::TBitmap* AlphaMap = nullptr;
    vcl::TRect AlphaRect;

protected:
    // The alpha (the blend table's row) used for each value of the alpha map.
    virtual void FillAlphaWeights(uint8_t (&weights)[256]) const;
};

// The alpha-map blend with every alpha scaled by Ratio percent (clamped to 0..100):
// alpha a uses the table row Min(255, MulDiv(a, Ratio, 100)).
class TGRBlendAlphaMapRatio : public TGRBlendAlphaMap {
public:
    int32_t Ratio = 0;

protected:
    void FillAlphaWeights(uint8_t (&weights)[256]) const override;
};
