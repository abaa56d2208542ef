#pragma once
// Anti-aliased lines in integer arithmetic. TAALineRec draws lines of a given half
// width: a pixel takes the value of a profile indexed by its perpendicular distance
// from the line's centre (16.16 pixels), walked with a Bresenham error term; round
// dots cover the joints. A pixel is modelled as a disc of FilterRadius, so a value is
// the part of that disc that the line covers. TAALineAlphaMap writes the values into
// an 8-bit bitmap, keeping the larger of old and new.

#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vcl {
class TBitmap;
}

// The largest HalfWidth + FilterRadius the tables are built for, in pixels; a larger
// reach counts as this one (it keeps the 16.16 extent and the dot within bounds).
inline constexpr double AALineMaxReach = 1024.0;

class TAALineRec : public vcl::TObject {
public:
    using TPixelEvent = std::function<void(int x, int y, int value)>;

    double HalfWidth() const { return FHalfWidth; }
    void SetHalfWidth(double value);
    double FilterRadius() const { return FFilterRadius; }
    void SetFilterRadius(double value);
    double Intensity() const { return FIntensity; }
    void SetIntensity(double value);

    void MoveTo(int x, int y);
    // Draws from the current point to (X, Y), which becomes the current point.
    void LineTo(int x, int y);
    // Stamps the round dot centred on (X, Y); a dot of radius 1 draws nothing.
    void PutDot(int x, int y);
    vcl::TPoint CurrentPoint() const { return FCurrent; }

    // Builds the profile and the dot from the parameters (done by the first drawing
    // after a change).
    void BuildTables();
    // Pixel values 0..255 by distance: entry Distance shr Shift.
    const std::vector<int32_t>& Profile() const { return FProfile; }
    int32_t Shift() const { return FShift; }
    // The reach of the profile in 16.16 pixels; offsets at or beyond it draw nothing.
    int32_t Extent() const { return FExtent; }
    // The dot's radius in whole pixels.
    int32_t DotRadius() const { return FDotRadius; }

    // Receives every pixel value; nothing is drawn while it is unassigned.
    TPixelEvent OnPixel;

private:
    void EnsureTables();
    // The profile value of a 16.16 distance; 0 beyond the profile.
    int32_t ProfileAt(int32_t distance) const;
    void FillDot();

    double FHalfWidth = 0.6;
    double FFilterRadius = 0.4;
    double FIntensity = 1.0;
    vcl::TPoint FCurrent;
    bool FDirty = true;
    std::vector<int32_t> FProfile;
    int32_t FShift = 0;
    int32_t FExtent = 0;
    int32_t FDotRadius = 0;
    std::vector<uint8_t> FDot; // (2n + 1) x (2n + 1), row by row
};

// Lines into an 8-bit bitmap (not owned). Pixels outside the bitmap are dropped;
// a bitmap of another pixel format or without pixels takes nothing.
class TAALineAlphaMap : public TAALineRec {
public:
    // Binds Bitmap, caches its size and scan lines, and makes OnPixel the writer.
    void SetBitmap(vcl::TBitmap* bitmap);
    vcl::TBitmap* Bitmap() const { return FBitmap; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    void WritePixel(int x, int y, int value);

    vcl::TBitmap* FBitmap = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint8_t*> FScanLines;
};
