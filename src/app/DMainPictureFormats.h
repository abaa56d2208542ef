#pragma once
// The program's own bitmap class and the picture formats it registers at start-up.
// TBitmap (class name "TBitmap") is a safety bitmap under the class library's name:
// pictures stored as "TBitmap" load as safety bitmaps, and pictures it writes keep
// that name.

#include "imaging/USafetyBitmap.h"

class TBitmap : public TSafetyBitmap {
    VCL_CLASS(TBitmap, TSafetyBitmap)
};

// Replaces the platform bitmap class in the picture registry, first by the Photo CD
// format, then by TBitmap for "bmp", "cbm" and the bitmap clipboard formats; registers
// "PNG" for the PNG class, and switches GIF pictures to still drawing without
// transparency or dithering.
void RegisterPictureFormats();
