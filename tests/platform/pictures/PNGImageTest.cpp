/*
 * Builds small PNG files in memory, loads them into TPNGImage and checks what comes out again.
 * Pixels are compared after drawing on a bitmap or on a QImage behind a painter, bytes after
 * saving to a memory stream. The stream tests expect the stored file back unchanged rather than
 * encoded anew. The rest covers damaged input, which must leave the loaded picture alone, and the
 * way from a bitmap to a PNG and back.
 */
#include "PictureFormatsSupport.h"

#include "platform/graphics/Clipping.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/PNGImage.h"
#include "platform/pictures/Picture.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace vcl;
using namespace picture_formats;

namespace {

// 2 x 1: red, blue; with a text chunk, so that a rewritten file would differ.
QByteArray OpaquePng()
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    image.setText(QStringLiteral("Comment"), QStringLiteral("kept as it is"));
    return Encoded(image, "png");
}

// 3 x 1: fully transparent, half-transparent red, opaque blue.
QByteArray TranslucentPng()
{
    QImage image(3, 1, QImage::Format_ARGB32);
    // The transparent pixel carries white as its colour, so a drawing that ignored alpha would
    // show white instead of the canvas colour.
    image.setPixel(0, 0, qRgba(255, 255, 255, 0));
    image.setPixel(1, 0, qRgba(255, 0, 0, 128));
    image.setPixel(2, 0, qRgba(0, 0, 255, 255));
    return Encoded(image, "png");
}

std::unique_ptr<TPNGImage> Loaded(const QByteArray& data)
{
    auto png = std::make_unique<TPNGImage>();
    png->LoadFromStream(*StreamOf(data));
    return png;
}

} // namespace

TEST(PNGImage, LoadsTheFileAndDrawsItStretched)
{
    auto png = Loaded(OpaquePng());
    EXPECT_EQ(png->ClassName(), QStringLiteral("TPNGImage"));
    EXPECT_EQ(png->Width(), 2);
    EXPECT_EQ(png->Height(), 1);
    EXPECT_FALSE(png->HasTransparentPixels());
    // Each source pixel covers a 2 x 2 block here: columns 0 and 1 are red, 2 and 3 blue. Columns
    // 1 and 2 lie on either side of the border, where smoothing would mix the colours.
    auto target = DrawnOn(*png, 4, 2, clLime);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(target->Canvas()->Pixels(1, y), clRed);
        EXPECT_EQ(target->Canvas()->Pixels(2, y), clBlue);
    }
}

TEST(PNGImage, BlendsTransparentPixelsOverTheCanvas)
{
    auto png = Loaded(TranslucentPng());
    ASSERT_TRUE(png->HasTransparentPixels());
    auto target = DrawnOn(*png, 3, 1, clLime);
    EXPECT_EQ(target->Canvas()->Pixels(0, 0), clLime);
    const TColor half = target->Canvas()->Pixels(1, 0);
    // TColor keeps red in the low byte. Alpha 128 over lime gives red 255 * 128 / 255 = 128 and
    // green 255 * 127 / 255 = 127; the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(half & 0xFF, 128, 2);          // red
    EXPECT_NEAR((half >> 8) & 0xFF, 127, 2);   // green from the canvas
    EXPECT_EQ((half >> 16) & 0xFF, 0);
    EXPECT_EQ(target->Canvas()->Pixels(2, 0), clBlue);
}

TEST(PNGImage, BlendingKeepsToTheCanvasClip)
{
    auto png = Loaded(TranslucentPng());
    auto target = std::make_unique<TBitmap>();
    target->SetPixelFormat(TPixelFormat::pf24bit);
    target->SetSize(6, 2);
    target->Canvas()->Brush()->SetColor(clLime);
    target->Canvas()->FillRect(TRect{0, 0, 6, 2});
    // Only the top row stays drawable, while the target rectangle below covers both rows.
    IntersectClipRect(target->Canvas()->Handle(), 0, 0, 6, 1);
    // Mirrored: blue comes first.
    target->Canvas()->StretchDraw(TRect{6, 0, 0, 2}, png.get());
    // The left edge 6 and right edge 0 mirror the picture, and each source pixel takes two
    // columns: blue 0 and 1, half red 2 and 3, transparent 4 and 5. Pixel (0, 1) would be blue too
    // if the blending ignored the clip.
    const QImage pixels = target->Image();
    EXPECT_EQ(pixels.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(pixels.pixel(5, 0), qRgb(0, 255, 0));
    EXPECT_EQ(pixels.pixel(0, 1), qRgb(0, 255, 0)); // outside the clip
}

TEST(PNGImage, BlendsOnPainterCanvasesToo)
{
    auto png = Loaded(TranslucentPng());
    QImage image(6, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    {
        // The inner block ends before the pixels are read: the canvas goes first, then the painter
        // it draws with, which finishes the painting on the image.
        QPainter painter(&image);
        TPainterCanvas canvas(painter, image.size());
        canvas.StretchDraw(TRect{0, 0, 6, 2}, png.get());
    }
    // Three pixels over six columns: column 1 belongs to the transparent one, column 2 to the
    // half-transparent red, column 5 to the blue.
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_NEAR(qRed(image.pixel(2, 0)), 128, 2);
    EXPECT_NEAR(qGreen(image.pixel(2, 0)), 127, 2);
    EXPECT_EQ(image.pixel(5, 1), qRgb(0, 0, 255));
}

TEST(PNGImage, FileAndPictureStreamRoundTripByteForByte)
{
    const QByteArray file = OpaquePng();
    auto png = Loaded(file);
    EXPECT_EQ(Saved(*png), file);

    TPicture picture;
    picture.SetGraphic(png.get());
    TMemoryStream data;
    picture.WriteData(data);
    const QByteArray written = BytesOf(data);
    // The 9 is the length of the class name, and the file follows directly. A reader therefore has
    // to find the end of the picture from the PNG chunks themselves.
    EXPECT_EQ(written, char(9) + QByteArray("TPNGImage") + file); // no length in front

    // Inside a longer stream the reader stops at IEND.
    auto longer = StreamOf(written + QByteArray("after"));
    TPicture read;
    read.ReadData(*longer);
    // The five bytes of "after" must stay unread, since whatever follows in the stream belongs to
    // someone else.
    EXPECT_EQ(longer->Position(), written.size());
    ASSERT_NE(dynamic_cast<TPNGImage*>(read.Graphic()), nullptr);
    TMemoryStream again;
    read.WriteData(again);
    EXPECT_EQ(BytesOf(again), written);
    EXPECT_TRUE(read.Graphic()->Equals(png.get()));
}

TEST(PNGImage, RefusesTruncatedAndMalformedFilesAndKeepsItsPicture)
{
    const QByteArray file = OpaquePng();
    QByteArray noHeader = file;
    // Offset 12 is the type of the first chunk, after 8 signature bytes and 4 length bytes, so the
    // file no longer starts with IHDR.
    noHeader.replace(12, 4, "IDAT");
    QByteArray badSignature = file;
    badSignature[1] = 'Q';
    QByteArray hugeHeader = file;
    hugeHeader.replace(16, 4, QByteArray::fromHex("00010000")); // 65536 wide
    QByteArray badData = file;
    const qsizetype idat = file.indexOf("IDAT");
    // Four bytes of chunk type and two of data are skipped, so the third byte of the compressed
    // data changes. XOR with a non-zero value makes sure that it really differs.
    badData[idat + 6] = char(badData[idat + 6] ^ 0x5A);
    // The cuts fall at different stages: nothing at all, one byte short of the signature, the
    // signature alone, inside the header just after the width, six bytes into the image data, and
    // one byte before the end.
    const QByteArray cases[] = {QByteArray(),         file.left(7),    file.left(8),  file.left(20),
                                file.left(idat + 10), file.chopped(1), noHeader,      badSignature,
                                hugeHeader,           badData};
    for (const QByteArray& data : cases) {
        // The picture loaded first is 3 wide and the damaged files derive from one 2 wide, so a
        // partly taken over load would show in the width or in the saved bytes.
        auto png = Loaded(TranslucentPng());
        EXPECT_THROW(png->LoadFromStream(*StreamOf(data)), EInvalidGraphic) << data.size();
        EXPECT_EQ(png->Width(), 3);
        EXPECT_EQ(Saved(*png), TranslucentPng());
    }
}

TEST(PNGImage, AssignedBitmapBecomesAValidFileAndComesBack)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(3, 2);
    bitmap.Canvas()->Brush()->SetColor(clBlue);
    bitmap.Canvas()->FillRect(TRect{0, 0, 3, 2});
    // One odd pixel in the last row and column shows up rows or columns that get swapped on the
    // way through the file.
    bitmap.Canvas()->SetPixels(2, 1, clRed);

    TPNGImage png;
    png.Assign(&bitmap);
    const QByteArray file = Saved(png);
    EXPECT_TRUE(file.startsWith("\x89PNG\r\n\x1a\n"));
    auto loaded = Loaded(file);
    TBitmap back;
    back.Assign(loaded.get());
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(back.Canvas()->Pixels(2, 1), clRed);

    // The size of a PNG cannot be set from outside; the attempt raises. Assigning null is allowed
    // and empties the image, which then saves no bytes at all.
    EXPECT_THROW(png.SetWidth(10), EInvalidGraphicOperation);
    png.Assign(nullptr);
    EXPECT_TRUE(png.Empty());
    EXPECT_TRUE(Saved(png).isEmpty());
}
