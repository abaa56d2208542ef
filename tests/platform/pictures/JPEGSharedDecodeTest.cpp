// A copy of a decoded JPEG image takes its decoded pixels along instead of decoding the
// same data again; what either does afterwards stays its own.

#include "platform/graphics/Canvas.h"
#include "platform/pictures/JPEGImage.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A 120 x 80 JPEG image of a colour ramp, compressed and not yet decoded.
std::unique_ptr<TJPEGImage> Ramp()
{
    TBitmap bitmap;
    PaintPixels(bitmap, 120, 80, [](int x, int y) { return RGB(2 * x, 3 * y, 255 - 2 * x); });
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Assign(&bitmap);
    jpeg->Compress();
    TJPEGImage decoded; // drops the assigned bitmap: the image now holds only its data
    decoded.Assign(jpeg.get());
    jpeg->Assign(&decoded);
    return jpeg;
}

} // namespace

TEST(JPEGSharedDecode, ACopyOfADecodedImageSharesItsPixels)
{
    auto source = Ramp();
    TJPEGImage fresh;
    fresh.Assign(source.get());
    const TPixelBytes decoded = PixelBytes(*fresh.Bitmap());

    source->DIBNeeded();
    TJPEGImage copy;
    copy.Assign(source.get());
    ASSERT_NE(copy.Bitmap(), nullptr);
    EXPECT_EQ(copy.Bitmap()->Handle(), source->Bitmap()->Handle()) << "no second decode";
    EXPECT_EQ(PixelBytes(*copy.Bitmap()), decoded);

    // Drawing on the copy's pixels leaves the source's as they were decoded.
    copy.Bitmap()->Canvas()->Brush()->SetColor(clBlack);
    copy.Bitmap()->Canvas()->FillRect(TRect{0, 0, 10, 10});
    EXPECT_NE(copy.Bitmap()->Handle(), source->Bitmap()->Handle());
    EXPECT_EQ(PixelBytes(*source->Bitmap()), decoded);

    // New data in the source drops its pixels; the next copy takes the new ones.
    TBitmap other;
    PaintPixels(other, 50, 40, [](int, int) { return clGreen; });
    TJPEGImage green;
    green.Assign(&other);
    green.Compress();
    TJPEGImage greenData;
    greenData.Assign(&green);
    source->Assign(&greenData);
    TJPEGImage next;
    next.Assign(source.get());
    ASSERT_NE(next.Bitmap(), nullptr);
    EXPECT_EQ(next.Bitmap()->Width(), 50);
    EXPECT_EQ(PixelBytes(*next.Bitmap()), PixelBytes(*greenData.Bitmap()));
}

TEST(JPEGSharedDecode, OptionsAndSourcesThatDecodeOtherwiseDecodeAgain)
{
    auto source = Ramp();
    source->DIBNeeded();
    TJPEGImage halved;
    halved.Assign(source.get());
    halved.SetScale(TJPEGScale::jsHalf);
    ASSERT_NE(halved.Bitmap(), nullptr);
    EXPECT_EQ(halved.Bitmap()->Width(), 60) << "a new scale decodes anew";
    EXPECT_EQ(source->Bitmap()->Width(), 120);

    // An image made from a bitmap holds that bitmap, not the decoding of its data: a copy
    // decodes the compressed data, as a copy always did.
    TBitmap bitmap;
    PaintPixels(bitmap, 120, 80, [](int x, int) { return x < 60 ? clRed : clBlue; });
    TJPEGImage assigned;
    assigned.Assign(&bitmap);
    TJPEGImage copy;
    copy.Assign(&assigned);
    ASSERT_NE(copy.Bitmap(), nullptr);
    EXPECT_NE(copy.Bitmap()->Handle(), assigned.Bitmap()->Handle());
    TJPEGImage reloaded;
    reloaded.Assign(&copy);
    reloaded.SetSmoothing(false);
    reloaded.SetSmoothing(true); // an option change drops the pixels: decoded from the data
    EXPECT_EQ(PixelBytes(*copy.Bitmap()), PixelBytes(*reloaded.Bitmap()));
}
