#pragma once
// Bends a rectangular picture into a sector of a ring: the picture's rows follow
// circles about a centre below it, its columns the rays through that centre, as for
// pictures arranged around a disc label.

#include "platform/core/Object.h"
#include "platform/graphics/Bitmap.h"

#include <cstdint>

class TGRBaumkuchen : public vcl::TObject {
    VCL_CLASS(TGRBaumkuchen, vcl::TObject)

    // The radius of the ring's centre line, in source pixels.
    int32_t Radius() const { return FRadius; }
    void SetRadius(int32_t value) { FRadius = value; }
    // Maps the sector onto the whole source (by angle and by radius) instead of
    // copying pixels by plain offsets.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value) { FStretch = value; }
    // Takes the ring's own inner radius as the inner limit of the sector's top part.
    bool FitRing() const { return FFitRing; }
    void SetFitRing(bool value) { FFitRing = value; }
    // Rows run from the outer edge (top) inward; false mirrors the rows of source,
    // destination and mask.
    bool TopDown() const { return FTopDown; }
    void SetTopDown(bool value) { FTopDown = value; }
    // The picture to bend, the result (sized by the caller) and an optional coverage
    // mask; none of them is owned.
    vcl::TBitmap* Source() const { return FSource; }
    void SetSource(vcl::TBitmap* value) { FSource = value; }
    vcl::TBitmap* Dest() const { return FDest; }
    void SetDest(vcl::TBitmap* value) { FDest = value; }
    vcl::TBitmap* Mask() const { return FMask; }
    void SetMask(vcl::TBitmap* value) { FMask = value; }

    // Draws the sector into Dest over its whole size; pixels outside the sector keep
    // their colour. Needs both Source and Dest, and Source in 8, 16, 24 or 32 bits
    // per pixel; otherwise nothing happens. Dest takes Source's pixel format. The
    // Mask becomes a 1-bit bitmap of Dest's size with a set bit (most significant
    // first) for every pixel outside the sector, all of them when nothing is drawn:
    // an empty Source or Dest, or a Radius below the picture's half width less its
    // half height.
    void Execute();

    // The centre-line radius of a sector of Angle (radians) whose chord is Width long
    // and whose band is Height wide.
    static double CalcRadius(double Width, double Height, double Angle);

private:
    int32_t FRadius = 0;
    bool FStretch = true;
    bool FFitRing = false;
    bool FTopDown = true;
    vcl::TBitmap* FSource = nullptr;
    vcl::TBitmap* FDest = nullptr;
    vcl::TBitmap* FMask = nullptr;
};
