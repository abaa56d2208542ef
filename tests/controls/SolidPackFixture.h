#pragma once
// A custom image pack of images of their own sizes, solid or painted pixel by pixel, for
// the tests of the controls that show pack images by index.

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "support/TestBitmaps.h"

#include <functional>
#include <vector>

struct TSolidImage {
    int Width;
    int Height;
    vcl::TColor Color;
    // The colour of each pixel instead of Color, when set.
    std::function<vcl::TColor(int x, int y)> Pixels = nullptr;
};

class TSolidPack : public TCustomImagePack {
public:
    explicit TSolidPack(std::vector<TSolidImage> images) : TCustomImagePack(nullptr), Images(std::move(images))
    {
        SetCacheLimit(64);
        OnGetCount = [this](vcl::TObject*, int& count) { count = static_cast<int>(Images.size()); };
        OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int index) {
            const TSolidImage& image = Images.at(static_cast<size_t>(index));
            if (image.Width > 0 && image.Height > 0)
                PaintPixels(*picture->Bitmap(), image.Width, image.Height,
                            image.Pixels ? image.Pixels : [&image](int, int) { return image.Color; });
        };
    }

    std::vector<TSolidImage> Images;
};
