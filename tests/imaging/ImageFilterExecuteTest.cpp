#include "imaging/UGREffector.h"
#include "imaging/UImageFilter.h"

#include "FillFixtures.h"

#include "platform/pictures/JPEGImage.h"

#include <gtest/gtest.h>

using namespace picfix;
using vcl::TColor;
using vcl::TRect;

namespace {

constexpr TColor Grey100 = 0x646464;
constexpr TColor Grey200 = 0xC8C8C8;
constexpr TColor Red = 0x0000FF;

// Left half dark grey, right half light grey.
void TwoGreys(vcl::TPicture& picture, int width = 8, int height = 4)
{
    Fill(picture, width, height, [width](int x, int) { return x < width / 2 ? Grey100 : Grey200; });
}

} // namespace

TEST(ClipFilterExecute, CutsToTheRectangleAndFillsWhatLiesOutsideTheSource)
{
    vcl::TPicture source, dest;
    Fill(source, 4, 3, [](int x, int y) { return vcl::RGB(uint8_t(x * 10), uint8_t(y * 10), 0); });
    TClipFilter clip;
    clip.SetClipRect({2, 1, 6, 4});
    clip.SetFillColor(Red);
    TRect rect;
    clip.Execute(source, dest, rect);
    EXPECT_EQ(rect, (TRect{0, 0, 4, 3}));
    ASSERT_NE(dynamic_cast<TSafetyBitmap*>(dest.Graphic()), nullptr);
    EXPECT_EQ(PixelOf(dest, 0, 0), vcl::RGB(20, 10, 0));
    EXPECT_EQ(PixelOf(dest, 1, 1), vcl::RGB(30, 20, 0));
    EXPECT_EQ(PixelOf(dest, 2, 0), Red);  // right of the source
    EXPECT_EQ(PixelOf(dest, 0, 2), Red);  // below it
}

TEST(ClipFilterExecute, WholePictureWithoutFillIsCopiedAsItIs)
{
    vcl::TPicture source, dest;
    vcl::TBitmap plain;
    PaintPixels(plain, 5, 2, [](int, int) { return Red; });
    source.SetGraphic(&plain);
    for (const TRect& clipRect : {TRect{}, TRect{0, 0, 5, 2}}) {
        TClipFilter clip;
        clip.SetClipRect(clipRect);
        TRect rect;
        clip.Execute(source, dest, rect);
        EXPECT_EQ(rect, (TRect{0, 0, 5, 2}));
        ASSERT_NE(dest.Graphic(), nullptr);
        EXPECT_EQ(dest.Graphic()->ClassType().ClassName(), QStringLiteral("TBitmap"));
        EXPECT_EQ(dynamic_cast<TSafetyBitmap*>(dest.Graphic()), nullptr);
    }
}

TEST(ClipFilterExecute, IsEffectiveWhenItCutsOrMustMakeABitmap)
{
    vcl::TPicture safety, plainPicture;
    Fill(safety, 10, 8, Red);
    vcl::TBitmap plain;
    PaintPixels(plain, 10, 8, [](int, int) { return Red; });
    plainPicture.SetGraphic(&plain);
    const struct {
        TRect Clip;
        bool FillOutside;
        bool OnSafety, OnPlain;
    } cases[] = {
        {{}, false, false, false},
        {{0, 0, 10, 8}, false, false, false},
        {{1, 0, 10, 8}, false, true, true},
        {{0, 0, 12, 8}, false, true, true},
        {{}, true, false, true},
        {{0, 0, 10, 8}, true, false, true},
    };
    for (const auto& c : cases) {
        TClipFilter clip;
        clip.SetClipRect(c.Clip);
        clip.SetFillOutside(c.FillOutside);
        EXPECT_EQ(clip.IsEffective(safety), c.OnSafety) << c.Clip.Left << "," << c.Clip.Right << "," << c.FillOutside;
        EXPECT_EQ(clip.IsEffective(plainPicture), c.OnPlain) << c.Clip.Left << "," << c.Clip.Right << "," << c.FillOutside;
    }
}

TEST(EffectFilter, CreatesTheEffectOfItsSettings)
{
    TBlurFilter blur;
    EXPECT_EQ(blur.CreateEffector(), nullptr);
    blur.SetBlurCount(3);
    auto effect = blur.CreateEffector();
    ASSERT_NE(dynamic_cast<TGREffectBlur*>(effect.get()), nullptr);
    EXPECT_EQ(static_cast<TGREffectBlur&>(*effect).Radius, 3);
    blur.SetBlurCount(-2);
    effect = blur.CreateEffector();
    ASSERT_NE(dynamic_cast<TGREffectUnsharpMask*>(effect.get()), nullptr);
    EXPECT_EQ(static_cast<TGREffectUnsharpMask&>(*effect).Amount, 2.0);

    TLightFilter light;
    EXPECT_EQ(light.CreateEffector(), nullptr);
    light.SetContrast(-4);
    effect = light.CreateEffector();
    ASSERT_NE(dynamic_cast<TGREffectBrightnessContrast*>(effect.get()), nullptr);
    EXPECT_EQ(static_cast<TGREffectBrightnessContrast&>(*effect).Contrast, -4);
    EXPECT_EQ(static_cast<TGREffectBrightnessContrast&>(*effect).Brightness, 0);

    TMonotoneFilter mono;
    EXPECT_EQ(mono.CreateEffector(), nullptr);
    mono.SetRefColor(Red);
    effect = mono.CreateEffector();
    ASSERT_NE(dynamic_cast<TGREffectMonoTone*>(effect.get()), nullptr);
    EXPECT_EQ(static_cast<TGREffectMonoTone&>(*effect).RefColor, Red);
}

TEST(EffectFilter, AcceptsOnlyBitmapsAndJpegImages)
{
    vcl::TPicture empty, bitmap, jpeg;
    Fill(bitmap, 2, 2, Red);
    vcl::TJPEGImage image;
    image.Assign(bitmap.Graphic());
    jpeg.SetGraphic(&image);
    TBlurFilter blur;
    EXPECT_FALSE(blur.CanFilter(empty));
    EXPECT_TRUE(blur.CanFilter(bitmap));
    EXPECT_TRUE(blur.CanFilter(jpeg));
}

TEST(EffectFilter, BlurSmoothsAndNegativeCountSharpensTheEdge)
{
    vcl::TPicture source;
    TwoGreys(source);
    TBlurFilter filter;

    filter.SetBlurCount(1);
    vcl::TPicture blurred;
    TRect rect;
    filter.Execute(source, blurred, rect);
    EXPECT_EQ(rect, (TRect{0, 0, 8, 4}));
    ASSERT_NE(dynamic_cast<TSafetyBitmap*>(blurred.Graphic()), nullptr);
    EXPECT_GT(vcl::GetRValue(PixelOf(blurred, 3, 1)), 100);
    EXPECT_LT(vcl::GetRValue(PixelOf(blurred, 4, 1)), 200);
    EXPECT_EQ(PixelOf(blurred, 0, 1), Grey100);

    filter.SetBlurCount(-2);
    vcl::TPicture sharpened;
    filter.Execute(source, sharpened, rect);
    EXPECT_LT(vcl::GetRValue(PixelOf(sharpened, 3, 1)), 100);
    EXPECT_GT(vcl::GetRValue(PixelOf(sharpened, 4, 1)), 200);
}

TEST(EffectFilter, InactiveSettingsCopyTheSource)
{
    vcl::TPicture source;
    TwoGreys(source, 6, 3);
    TBlurFilter blur;
    TLightFilter light;
    TMonotoneFilter mono;
    for (TGREFilter* filter : std::initializer_list<TGREFilter*>{&blur, &light, &mono}) {
        EXPECT_FALSE(filter->IsEffective(source)) << filter->ClassName().toStdString();
        vcl::TPicture dest;
        TRect rect;
        filter->Execute(source, dest, rect);
        EXPECT_EQ(rect, (TRect{0, 0, 6, 3}));
        EXPECT_TRUE(dest.Graphic()->Equals(source.Graphic())) << filter->ClassName().toStdString();
    }
}

TEST(EffectFilter, LightAndMonotoneChangeThePixels)
{
    vcl::TPicture source;
    TwoGreys(source);
    TLightFilter light;
    light.SetBrightness(50);
    EXPECT_TRUE(light.IsEffective(source));
    vcl::TPicture brighter;
    TRect rect;
    light.Execute(source, brighter, rect);
    EXPECT_GT(vcl::GetRValue(PixelOf(brighter, 0, 0)), 100);

    TMonotoneFilter mono;
    mono.SetRefColor(Red);
    EXPECT_TRUE(mono.IsEffective(source));
    vcl::TPicture tinted;
    mono.Execute(source, tinted, rect);
    const TColor c = PixelOf(tinted, 6, 0);
    EXPECT_GT(vcl::GetRValue(c), vcl::GetBValue(c));
}
