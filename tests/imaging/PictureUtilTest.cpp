#include "imaging/ULockedDraw.h"
#include "imaging/UPictureUtil.h"

#include "platform/core/MemoryStream.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace vcl;

namespace {

QByteArray JpegData(const TBitmap& bitmap)
{
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

std::unique_ptr<TJPEGImage> LoadedJpeg(const QByteArray& data)
{
    TMemoryStream stream;
    stream.WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
    stream.SetPosition(0);
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromStream(stream);
    return jpeg;
}

// A small JPEG whose frame header announces Width x Height.
std::unique_ptr<TJPEGImage> JpegAnnouncing(int width, int height)
{
    QByteArray data = JpegData(*Filled(8, 8, clGray));
    const qsizetype sof = data.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    data[sof + 5] = static_cast<char>(height >> 8);
    data[sof + 6] = static_cast<char>(height & 0xFF);
    data[sof + 7] = static_cast<char>(width >> 8);
    data[sof + 8] = static_cast<char>(width & 0xFF);
    return LoadedJpeg(data);
}

} // namespace

TEST(PictureUtil, DecodeScaleForTheFittedSize)
{
    const struct {
        int ImageWidth, ImageHeight, Width, Height;
        TJPEGScale Scale;
    } cases[] = {
        {4000, 3000, 100, 100, TJPEGScale::jsEighth},  // 4000 > 8 x 100
        {4000, 3000, 600, 600, TJPEGScale::jsQuarter}, // 4000 > 4 x 600, not > 8 x 600
        {4000, 3000, 1500, 1500, TJPEGScale::jsHalf},
        {4000, 3000, 2000, 2000, TJPEGScale::jsFullSize}, // 4000 is not > 2 x 2000
        {3000, 4000, 100, 100, TJPEGScale::jsEighth},     // fitted by height
        {4000, 1000, 1000, 200, TJPEGScale::jsQuarter},   // fitted 800 x 200
        {0, 0, 100, 100, TJPEGScale::jsFullSize},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JPEGScaleForFit(c.ImageWidth, c.ImageHeight, c.Width, c.Height), c.Scale)
            << c.ImageWidth << "x" << c.ImageHeight << " into " << c.Width << "x" << c.Height;
}

TEST(PictureUtil, PrepareSetsTheDecodeOptions)
{
    auto jpeg = JpegAnnouncing(4000, 3000);
    ASSERT_EQ(jpeg->ImageWidth(), 4000);
    PrepareJPEGFast(jpeg.get(), 100, 100);
    EXPECT_EQ(jpeg->Scale(), TJPEGScale::jsEighth);
    EXPECT_EQ(jpeg->PixelFormat(), TJPEGPixelFormat::jf8Bit);
    EXPECT_FALSE(jpeg->Smoothing());
    EXPECT_EQ(jpeg->Performance(), TJPEGPerformance::jpBestSpeed);

    PrepareJPEGQuality(jpeg.get(), 600, 600);
    EXPECT_EQ(jpeg->Scale(), TJPEGScale::jsQuarter);
    EXPECT_EQ(jpeg->PixelFormat(), TJPEGPixelFormat::jf24Bit);
    EXPECT_TRUE(jpeg->Smoothing());
    EXPECT_EQ(jpeg->Performance(), TJPEGPerformance::jpBestQuality);

    auto bitmap = Filled(4, 4, clRed);
    PrepareJPEGFast(bitmap.get(), 1, 1);
    EXPECT_EQ(bitmap->Width(), 4);
}

TEST(PictureUtil, LockedDrawingHoldsBothCanvasesAndLetsGo)
{
    auto target = Filled(8, 8, clWhite);
    auto source = Filled(4, 4, clRed);
    int targetLocks = -1, sourceLocks = -1;
    target->Canvas()->OnChanging = [&](TObject*) {
        targetLocks = target->Canvas()->LockCount();
        sourceLocks = source->Canvas()->LockCount();
    };
    LockedStretchDraw(*target->Canvas(), TRect{0, 0, 8, 8}, source.get());
    EXPECT_EQ(targetLocks, 1);
    EXPECT_EQ(sourceLocks, 1);
    EXPECT_EQ(PixelOf(*target, 7, 7), clRed);
    EXPECT_EQ(target->Canvas()->LockCount(), 0);
    EXPECT_EQ(source->Canvas()->LockCount(), 0);

    auto jpeg = LoadedJpeg(JpegData(*Filled(16, 16, clBlue)));
    target->Canvas()->OnChanging = [&](TObject*) {
        sourceLocks = jpeg->Bitmap()->Canvas()->LockCount();
        throw std::runtime_error("drawing failed");
    };
    EXPECT_THROW(LockedDraw(*target->Canvas(), 0, 0, jpeg.get()), std::runtime_error);
    EXPECT_EQ(sourceLocks, 1) << "the decoded bitmap's canvas";
    EXPECT_EQ(target->Canvas()->LockCount(), 0);
    EXPECT_EQ(jpeg->Bitmap()->Canvas()->LockCount(), 0);
}

TEST(PictureUtil, OpaqueBitmapIsShrunkWithoutTheBackColour)
{
    TPicture picture;
    auto source = Filled(4, 4, clWhite);
    source->Canvas()->Brush()->SetColor(clBlack);
    source->Canvas()->FillRect(TRect{0, 0, 2, 4});
    source->SetTransparentColor(clWhite);
    source->SetTransparent(true);
    picture.SetGraphic(source.get());

    auto target = Filled(2, 1, clBlue);
    RenderPictureToBitmap(&picture, target.get(), clNone, clRed, false);
    EXPECT_EQ(PixelOf(*target, 0, 0), clBlack);
    EXPECT_EQ(PixelOf(*target, 1, 0), clWhite) << "white is kept, never the back colour";
}

TEST(PictureUtil, TransparentColourShowsTheBackColourWithoutNotifying)
{
    TPicture picture;
    auto source = Filled(2, 2, clWhite);
    source->Canvas()->SetPixels(1, 1, clBlue);
    picture.SetGraphic(source.get());
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };

    auto target = Filled(2, 2, clBlack);
    RenderPictureToBitmap(&picture, target.get(), clWhite, clRed, false);
    EXPECT_EQ(PixelOf(*target, 0, 0), clRed);
    EXPECT_EQ(PixelOf(*target, 1, 1), clBlue);
    EXPECT_TRUE(picture.Graphic()->Transparent());
    EXPECT_EQ(changes, 0);

    // -1: the bitmap is drawn opaque.
    RenderPictureToBitmap(&picture, target.get(), -1, clRed, false);
    EXPECT_EQ(PixelOf(*target, 0, 0), clWhite);
    EXPECT_FALSE(picture.Graphic()->Transparent());
    EXPECT_EQ(changes, 0);
}

TEST(PictureUtil, JpegIsStretchedAtTheFastScale)
{
    TPicture picture;
    picture.SetGraphic(LoadedJpeg(JpegData(*Filled(64, 64, RGB(0, 200, 0)))).get());
    auto target = Filled(8, 8, clBlack);
    RenderPictureToBitmap(&picture, target.get(), clNone, clRed, true);
    auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->Scale(), TJPEGScale::jsQuarter) << "64 > 4 x 8, not > 8 x 8";
    // Decoded to 256 colours with dithering: green, roughly.
    const TColor pixel = PixelOf(*target, 4, 4);
    EXPECT_NEAR(GetGValue(pixel), 200, 20);
    EXPECT_LE(GetRValue(pixel), 20);
    EXPECT_LE(GetBValue(pixel), 20);
}

TEST(PictureUtil, PictureToJpegEncodesTheRenderedSize)
{
    TPicture picture;
    picture.SetGraphic(Filled(40, 30, RGB(200, 100, 50)).get());
    TJPEGImage jpeg;
    PictureToJPEG(&picture, &jpeg, 20, 15, clNone, clWhite, false);
    auto decoded = LoadedJpeg(jpeg.Data());
    EXPECT_EQ(decoded->Width(), 20);
    EXPECT_EQ(decoded->Height(), 15);
    const TColor pixel = PixelOf(*decoded->Bitmap(), 10, 7);
    EXPECT_NEAR(GetRValue(pixel), 200, 6);
    EXPECT_NEAR(GetGValue(pixel), 100, 6);
    EXPECT_NEAR(GetBValue(pixel), 50, 6);
}
