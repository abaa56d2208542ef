#pragma once
// A custom image pack of one small painted tile that counts its drawings, for the tests
// of the controls that tile or show pack images.

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include "support/TestBitmaps.h"

// The colour of pixel (X, Y) of the tile.
inline vcl::TColor TileColor(int x, int y)
{
    return vcl::RGB(static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(60 * y + 10), 200);
}

// A custom pack of one tile (4 x 3 unless changed) that counts its drawings.
class TTilePack : public TCustomImagePack {
public:
    TTilePack() : TCustomImagePack(nullptr)
    {
        OnGetCount = [](vcl::TObject*, int& count) { count = 1; };
        OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int) {
            if (TileWidth > 0)
                PaintPixels(*picture->Bitmap(), TileWidth, TileHeight, TileColor);
        };
    }
    void StretchDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, int index) override
    {
        ++Draws;
        TCustomImagePack::StretchDraw(canvas, rect, index);
    }

    int TileWidth = 4;
    int TileHeight = 3;
    int Draws = 0;
};

// Pictures of the packs are safety bitmaps while one of these lives.
struct TSafetyBitmapRegistration {
    TSafetyBitmapRegistration() { InitializeSafetyBitmap(); }
    ~TSafetyBitmapRegistration() { FinalizeSafetyBitmap(); }
    TSafetyBitmapRegistration(const TSafetyBitmapRegistration&) = delete;
    TSafetyBitmapRegistration& operator=(const TSafetyBitmapRegistration&) = delete;
};
