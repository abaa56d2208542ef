#pragma once
// The drawing steps the arranged-image layouts share: pictures as bitmaps, a picture
// placed turned with its coverage added to the mask, and a progress phase that ends
// whatever happens.

#include "document/arranged/ULOArrangedImage.h"

#include "imaging/USafetyBitmap.h"

#include "platform/core/Types.h"

#include <memory>

class TPhasedProgressBase;

// Picture drawn at its natural size into a 24-bit bitmap.
std::unique_ptr<TSafetyBitmap> NaturalBitmap(const vcl::TPicture& picture);
// A 24-bit DIB of Width x Height.
std::unique_ptr<TSafetyBitmap> NewImage24(int width, int height);

// Bitmap fitted (aspect kept) into Cell's size, made transparent by BitmapMask (set bits
// transparent; null: opaque), turned by Angle and drawn centred on Cell's centre; the
// covered pixels become white on Mask when it is given.
void DrawPictureTurned(vcl::TBitmap& image, vcl::TBitmap* mask, vcl::TBitmap& bitmap, int angle,
                       const vcl::TRect& cell, vcl::TBitmap* bitmapMask);

// A phase of Steps progress steps on Progress (null: none), ended when it goes.
class TLayoutProgress {
public:
    TLayoutProgress(TPhasedProgressBase* progress, int steps);
    ~TLayoutProgress();
    TLayoutProgress(const TLayoutProgress&) = delete;
    TLayoutProgress& operator=(const TLayoutProgress&) = delete;
    void Step();

private:
    TPhasedProgressBase* FProgress;
};
