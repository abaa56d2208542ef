/*
 * Checks an image object that keeps a source picture, passes it through clip, blur, light and
 * monotone filters and caches the rendering. A change to the picture or a setting drops the cache
 * and notifies observers, and the next GetFilteredPicture builds the rendering anew. To tell a
 * kept rendering from a rebuilt one, the tests paint a marker pixel into the cached bitmap and
 * look whether it is still there. Others check how the clip follows the picture's size and which
 * graphic class comes out for bitmap, JPEG and PNG sources.
 */
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"

#include "ChangeCounter.h"
#include "FillFixtures.h"

#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/PNGImage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace picfix;
using vcl::TColor;
using vcl::TRect;

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
// Differs from the colours the tests fill with, so it can only come from MarkCache.
constexpr TColor Marker = 0x123456;

int CountOf(const std::vector<vcl::TGUID>& ids, const vcl::TGUID& id)
{
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

// Paints a marker pixel into the cached rendering, so that a rebuild shows.
void MarkCache(TImageData& data)
{
    // Asking for the rendering builds it if needed, so a picture must be loaded first. The cast to
    // a reference throws if the rendering is not a bitmap.
    auto& bitmap = dynamic_cast<vcl::TBitmap&>(*data.GetFilteredPicture()->Graphic());
    uint8_t* p = bitmap.ScanLine(0);
    // A scan line stores blue, green, red, while a TColor has red in its low byte, so the channels
    // are written one by one.
    p[0] = vcl::GetBValue(Marker);
    p[1] = vcl::GetGValue(Marker);
    p[2] = vcl::GetRValue(Marker);
}

} // namespace

TEST(ImageData, LoadingAPictureSetsTheClipToTheWholePicture)
{
    TImageData data;
    TChangeCounter counter(&data);
    EXPECT_TRUE(data.IsEmpty());
    Fill(*data.Picture(), 100, 80, Red);
    EXPECT_FALSE(data.IsEmpty());
    EXPECT_EQ(data.ClipFilter()->ClipRect(), (TRect{0, 0, 100, 80}));
    EXPECT_EQ(counter.Changes, 1);
    ASSERT_EQ(counter.Senders.size(), 1u);
    EXPECT_EQ(counter.Senders[0], &data);
    // Going from no picture to 100 x 80 changes both dimensions, which announces a resize besides
    // the change of picture.
    EXPECT_EQ(CountOf(counter.Others, ImageDataPictureResized), 1);
    EXPECT_EQ(CountOf(counter.Others, ImageDataPictureChanged), 1);
}

TEST(ImageData, ClipIsResetOnlyWhenWidthAndHeightBothChange)
{
    TImageData data;
    Fill(*data.Picture(), 100, 80, Red);
    data.ClipFilter()->SetClipRect({10, 10, 50, 50});

    TChangeCounter counter(&data);
    // Only the width changes, from 100 to 60, so the clip set by hand survives. The later step to
    // 30 x 20 changes both dimensions and resets it.
    Fill(*data.Picture(), 60, 80, Red);
    EXPECT_EQ(data.ClipFilter()->ClipRect(), (TRect{10, 10, 50, 50}));
    EXPECT_EQ(CountOf(counter.Others, ImageDataPictureResized), 0);
    EXPECT_EQ(CountOf(counter.Others, ImageDataPictureChanged), 1);

    Fill(*data.Picture(), 30, 20, Red);
    EXPECT_EQ(data.ClipFilter()->ClipRect(), (TRect{0, 0, 30, 20}));
    EXPECT_EQ(CountOf(counter.Others, ImageDataPictureResized), 1);
}

TEST(ImageData, EmptiedClipRectangleFallsBackToTheWholePicture)
{
    TImageData data;
    Fill(*data.Picture(), 40, 30, Red);
    // An empty rectangle means no clipping, not an empty result.
    data.ClipFilter()->SetClipRect({});
    EXPECT_EQ(data.ClipFilter()->ClipRect(), (TRect{0, 0, 40, 30}));
}

TEST(ImageData, ClipAspectIsCentredInThePicture)
{
    TImageData data;
    Fill(*data.Picture(), 100, 50, Red);
    // The largest square in 100 x 50 is 50 wide, and centring puts its left edge at (100 - 50) / 2
    // = 25. A zero in the ratio, as below, lifts the restriction and gives the whole picture.
    data.SetClipAspect(1, 1);
    EXPECT_EQ(data.ClipFilter()->ClipRect(), (TRect{25, 0, 75, 50}));
    data.SetClipAspect(0, 1);
    EXPECT_EQ(data.ClipFilter()->ClipRect(), (TRect{0, 0, 100, 50}));
}

TEST(ImageData, ClipBeyondThePictureIsWhiteOrTheTransparentColour)
{
    TImageData data;
    Fill(*data.Picture(), 4, 4, Red);
    // The clip is two columns wider than the picture, so columns 4 and 5 have no source pixels and
    // show the fill colour.
    data.ClipFilter()->SetClipRect({0, 0, 6, 4});
    vcl::TPicture* filtered = data.GetFilteredPicture();
    EXPECT_EQ(filtered->Width(), 6);
    EXPECT_EQ(PixelOf(*filtered, 1, 1), Red);
    EXPECT_EQ(PixelOf(*filtered, 5, 1), vcl::clWhite);
    EXPECT_FALSE(filtered->Graphic()->Transparent());

    data.SetTransparentColor(Green);
    // The rendering has to be fetched again, because the new transparent colour makes the earlier
    // one out of date.
    filtered = data.GetFilteredPicture();
    EXPECT_EQ(PixelOf(*filtered, 5, 1), Green);
    EXPECT_TRUE(filtered->Graphic()->Transparent());
    TSafetyBitmap& bitmap = dynamic_cast<TSafetyBitmap&>(*filtered->Graphic());
    vcl::TBitmap mask;
    bitmap.GetMask(&mask);
    EXPECT_FALSE(mask.Empty());
}

TEST(ImageData, FilteredPictureIsCachedUntilSomethingChanges)
{
    TImageData data;
    Fill(*data.Picture(), 8, 8, Red);
    MarkCache(data);
    EXPECT_EQ(PixelOf(*data.GetFilteredPicture(), 0, 0), Marker);

    data.LightFilter()->SetBrightness(0);  // unchanged: the cache stays
    EXPECT_EQ(PixelOf(*data.GetFilteredPicture(), 0, 0), Marker);

    data.LightFilter()->SetBrightness(40);
    const TColor brighter = PixelOf(*data.GetFilteredPicture(), 0, 0);
    EXPECT_NE(brighter, Marker);
    EXPECT_NE(brighter, Red);

    // The rebuild has wiped the marker, so it is painted again before each further change.
    MarkCache(data);
    data.SetTransparentColor(Green);
    EXPECT_NE(PixelOf(*data.GetFilteredPicture(), 0, 0), Marker);
    MarkCache(data);
    Fill(*data.Picture(), 8, 8, Green);
    EXPECT_NE(PixelOf(*data.GetFilteredPicture(), 0, 0), Marker);
}

TEST(ImageData, InactiveFiltersLeaveThePictureAsItIs)
{
    TImageData data;
    // No two pixels have the same colour, so a shifted, mirrored or swapped copy would fail. The
    // largest values, 160 and 120, fit in a byte.
    Fill(*data.Picture(), 5, 3, [](int x, int y) { return vcl::RGB(uint8_t(x * 40), uint8_t(y * 60), 7); });
    vcl::TPicture* filtered = data.GetFilteredPicture();
    ASSERT_EQ(filtered->Width(), 5);
    ASSERT_EQ(filtered->Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(PixelOf(*filtered, x, y), vcl::RGB(uint8_t(x * 40), uint8_t(y * 60), 7)) << x << "," << y;
}

TEST(ImageData, PlainBitmapIsRenderedAsASafetyBitmap)
{
    TImageData data;
    vcl::TBitmap plain;
    PaintPixels(plain, 3, 3, [](int, int) { return Red; });
    data.Picture()->SetGraphic(&plain);
    // Blurring a single colour gives that colour again, so the pixel stays red while the class of
    // the result shows the conversion.
    data.BlurFilter()->SetBlurCount(1);
    EXPECT_NE(dynamic_cast<TSafetyBitmap*>(data.GetFilteredPicture()->Graphic()), nullptr);
    EXPECT_EQ(PixelOf(*data.GetFilteredPicture(), 1, 1), Red);
}

TEST(ImageData, AssignCopiesSettingsAndTheCachedRenderingInOneChange)
{
    TImageData source;
    Fill(*source.Picture(), 20, 10, Red);
    source.ClipFilter()->SetClipRect({2, 2, 12, 8});
    source.BlurFilter()->SetBlurCount(2);
    source.LightFilter()->SetContrast(5);
    source.MonotoneFilter()->SetRefColor(Green);
    source.SetTransparentColor(Red);
    // The marker exists in the cached bitmap alone. Finding it in the copy at the end proves that
    // the rendering was taken over and not computed again.
    MarkCache(source);

    TImageData dest;
    TChangeCounter counter(&dest);
    dest.Assign(&source);
    // The picture and all the settings arrive as one notification, not one for each setter.
    EXPECT_EQ(counter.Changes, 1);
    EXPECT_EQ(dest.Picture()->Width(), 20);
    EXPECT_EQ(dest.ClipFilter()->ClipRect(), (TRect{2, 2, 12, 8}));
    EXPECT_EQ(dest.BlurFilter()->BlurCount(), 2);
    EXPECT_EQ(dest.LightFilter()->Contrast(), 5);
    EXPECT_EQ(dest.MonotoneFilter()->RefColor(), Green);
    EXPECT_EQ(dest.TransparentColor(), Red);
    EXPECT_EQ(PixelOf(*dest.GetFilteredPicture(), 0, 0), Marker);
}

TEST(ImageData, ClearEmptiesTheSourceAndTheRendering)
{
    TImageData data;
    Fill(*data.Picture(), 4, 4, Red);
    ASSERT_NE(data.GetFilteredPicture()->Graphic(), nullptr);
    data.Clear();
    EXPECT_TRUE(data.IsEmpty());
    EXPECT_EQ(data.GetFilteredPicture()->Graphic(), nullptr);
}

TEST(ImageData, JpegSourceIsFilteredAsABitmap)
{
    TSafetyBitmap grey;
    PaintPixels(grey, 16, 16, [](int, int) { return TColor(0x646464); });
    vcl::TJPEGImage jpeg;
    jpeg.Assign(&grey);
    TImageData data;
    data.Picture()->SetGraphic(&jpeg);
    ASSERT_TRUE(data.IsRasterPicture());
    data.LightFilter()->SetBrightness(50);
    vcl::TPicture* filtered = data.GetFilteredPicture();
    ASSERT_NE(dynamic_cast<TSafetyBitmap*>(filtered->Graphic()), nullptr);
    EXPECT_EQ(filtered->Width(), 16);
    // JPEG is lossy, so the test asks for a clear rise from 0x64 to above 0x70 and not for an
    // exact value.
    EXPECT_GT(vcl::GetGValue(PixelOf(*filtered, 8, 8)), 0x70);
}

TEST(ImageData, PngSourceIsARasterPictureThatTheEffectFiltersPassUnchanged)
{
    TSafetyBitmap grey;
    PaintPixels(grey, 8, 8, [](int, int) { return TColor(0x646464); });
    vcl::TPNGImage png;
    png.Assign(&grey);
    TImageData data;
    data.Picture()->SetGraphic(&png);
    EXPECT_TRUE(data.IsRasterPicture());
    EXPECT_FALSE(data.IsTransparent());
    data.SetTransparentColor(TColor(0x646464));
    EXPECT_TRUE(data.IsTransparent());
    // The colour is taken away again, so that the brightness is the only setting left that could
    // alter the picture.
    data.SetTransparentColor(vcl::clNone);
    data.LightFilter()->SetBrightness(50);
    vcl::TPicture* filtered = data.GetFilteredPicture();
    const auto* passed = dynamic_cast<const vcl::TPNGImage*>(filtered->Graphic());
    ASSERT_NE(passed, nullptr);
    // Equal data shows that the brightness of 50 was not applied: the PNG comes through in its own
    // class and with its pixels untouched.
    EXPECT_EQ(passed->Data(), png.Data());
}
