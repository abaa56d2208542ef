#pragma once
// The masked image of a safety bitmap: a cached monochrome mask (a set bit, drawn
// white, marks a transparent pixel) and a 24-bit copy of the pixels in which every
// transparent pixel is white. Drawing the mask with MERGEPAINT and then the masked
// pixels with SRCAND paints the bitmap transparently in two raster-operation passes.
// Both parts are rebuilt only when they are stale.

#include "platform/graphics/Bitmap.h"

#include <memory>

class TMaskedImage {
public:
    virtual ~TMaskedImage() = default;

    // Copies the staleness flags (the variants first copy their parts).
    virtual void Assign(const TMaskedImage& source);
    // The mask if stale, then the masked pixels if stale.
    virtual void Update(vcl::TBitmap* bitmap, vcl::TColor transparentColor) = 0;
    // Transparent drawing into Rect; the caller has set the DC's background colour to
    // white and its text colour to black.
    virtual void Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) = 0;
    virtual void UpdateMask(vcl::TBitmap* graphic, vcl::TColor transparentColor) = 0;
    // Mask becomes the mask (valid); the masked pixels become stale.
    virtual void SetMask(vcl::TBitmap* mask) = 0;
    virtual void GetMask(vcl::TBitmap* mask) = 0;

    void Invalidate();
    bool MaskStale() const { return FMaskStale; }
    bool ImageStale() const { return FImageStale; }

    // Makes Mask a monochrome mask of Graphic's size: set bits where the pixels have
    // Color (8-bit pixels: the palette index of exactly that colour).
    static void CreateMask(vcl::TBitmap* graphic, vcl::TBitmap* mask, vcl::TColor color);

protected:
    bool FMaskStale = false;
    bool FImageStale = false;
};

// The variant over bitmaps of the platform.
class TMaskedImageNT : public TMaskedImage {
public:
    TMaskedImageNT();

    void Assign(const TMaskedImage& source) override;
    void Update(vcl::TBitmap* bitmap, vcl::TColor transparentColor) override;
    void Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) override;
    void UpdateMask(vcl::TBitmap* graphic, vcl::TColor transparentColor) override;
    void SetMask(vcl::TBitmap* mask) override;
    void GetMask(vcl::TBitmap* mask) override;

    const vcl::TBitmap& Mask() const { return FMask; }
    const vcl::TBitmap& MaskedBits() const { return FMaskedBits; }

private:
    vcl::TBitmap FMask;
    vcl::TBitmap FMaskedBits;
};
