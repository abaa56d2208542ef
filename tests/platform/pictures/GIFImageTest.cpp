/*
 * Tests GIF pictures from loading and drawing to streaming, refusal of malformed data and
 * conversion to a bitmap. The tests build a tiny file in memory, load it through a stream and then
 * look at drawn pixels or compare the saved bytes with the input. Draw options have a class-wide
 * default, so the test that changes it holds a guard.
 */
#include "PictureFormatsSupport.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/GIFImage.h"
#include "platform/pictures/Picture.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace picture_formats;

namespace {

// 2 x 2: red, white (transparent) / green, blue.
QByteArray SmallGif(bool trailer = true)
{
    // The list gives the colour index of each pixel, row by row; index 3, the white one, is also
    // passed as the transparent index.
    return GifFile(2, 2, {0, 3, 1, 2}, 3, trailer);
}

std::unique_ptr<TGIFImage> Loaded(const QByteArray& data)
{
    auto gif = std::make_unique<TGIFImage>();
    gif->LoadFromStream(*StreamOf(data));
    return gif;
}

// Restores the class-wide draw options a test changes.
struct TDefaultOptionsGuard {
    TGIFDrawOptions Saved = TGIFImage::DefaultDrawOptions();
    ~TDefaultOptionsGuard() { TGIFImage::SetDefaultDrawOptions(Saved); }
};

} // namespace

TEST(GIFImage, DrawsTheFirstFrameLeavingOutItsTransparentColour)
{
    auto gif = Loaded(SmallGif());
    EXPECT_EQ(gif->ClassName(), QStringLiteral("TGIFImage"));
    EXPECT_EQ(gif->Width(), 2);
    EXPECT_EQ(gif->Height(), 2);
    EXPECT_TRUE(gif->DrawOptions().Contains(TGIFDrawOption::goTransparent));
    EXPECT_EQ(gif->TransparentIndexColor(), clWhite);
    // Drawn at twice its size, each pixel covers a 2 x 2 block: (1,1) still belongs to the red
    // pixel and (3,0) to the transparent one, where the black ground stays.
    auto target = DrawnOn(*gif, 4, 4, clBlack);
    EXPECT_EQ(target->Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(3, 0), clBlack); // transparent
    EXPECT_EQ(target->Canvas()->Pixels(0, 3), clLime);
    EXPECT_EQ(target->Canvas()->Pixels(3, 3), clBlue);
}

TEST(GIFImage, WithoutTransparencyTheTransparentIndexShowsItsColour)
{
    // Must come before the change, because the guard saves the options while it is constructed.
    TDefaultOptionsGuard guard;
    TGIFImage::SetDefaultDrawOptions({});
    auto gif = Loaded(SmallGif());
    EXPECT_TRUE(gif->DrawOptions().Empty());
    auto target = DrawnOn(*gif, 2, 2, clBlack);
    EXPECT_EQ(target->Canvas()->Pixels(1, 0), clWhite);
    EXPECT_EQ(target->Canvas()->Pixels(0, 0), clRed);

    TGIFImage copy;
    copy.Assign(gif.get());
    EXPECT_TRUE(copy.DrawOptions().Empty());
    EXPECT_TRUE(copy.Equals(gif.get()));
}

TEST(GIFImage, ReadsToTheTrailerInsideALongerStreamAndWritesTheFileBack)
{
    const QByteArray file = SmallGif();
    TPicture picture;
    // One length byte and nine letters of class name precede the file, hence the 10 in the
    // expected position. The bytes after it begin with another trailer byte, so reading on past
    // the first trailer would show in the position.
    auto stream = StreamOf(char(9) + QByteArray("TGIFImage") + file + QByteArray("\x3B\x21more"));
    picture.ReadData(*stream);
    EXPECT_EQ(stream->Position(), 10 + file.size());
    ASSERT_NE(dynamic_cast<TGIFImage*>(picture.Graphic()), nullptr);
    EXPECT_EQ(Saved(*picture.Graphic()), file);
    TMemoryStream written;
    picture.WriteData(written);
    EXPECT_EQ(BytesOf(written), char(9) + QByteArray("TGIFImage") + file);
}

TEST(GIFImage, AFileEndingWithoutTrailerAfterItsImageIsTaken)
{
    const QByteArray file = SmallGif(false);
    auto gif = Loaded(file);
    EXPECT_EQ(gif->Width(), 2);
    EXPECT_EQ(Saved(*gif), file);
}

TEST(GIFImage, RefusesEveryTruncationAndMalformedBlocks)
{
    const QByteArray file = SmallGif();
    // Every cut but the one that leaves out only the trailer.
    for (qsizetype length = 0; length < file.size() - 1; ++length)
        EXPECT_THROW(Loaded(file.left(length)), EInvalidGraphic) << length;
    QByteArray unknownBlock = file;
    // Goes in just before the trailer, where the reader expects a block to begin; 0x55 introduces
    // neither an image nor an extension and is not the trailer.
    unknownBlock.insert(file.size() - 1, char(0x55));
    // Signature of 6 bytes, screen descriptor of 7 and a table of four colours at 3 bytes each,
    // followed at once by the trailer.
    QByteArray noImage = file.left(6 + 7 + 12) + char(0x3B);
    QByteArray badSignature = file;
    // The signature then reads GIF88a, which is neither of the two GIF versions.
    badSignature[4] = '8';
    QByteArray hugeScreen = file;
    // Byte 7 is the high byte of the screen width, whose low byte is 2: 0xFF02 = 65282.
    hugeScreen[7] = char(0xFF); // 65282 wide
    for (const QByteArray& data : {unknownBlock, noImage, badSignature, hugeScreen})
        EXPECT_THROW(Loaded(data), EInvalidGraphic);
}

TEST(GIFImage, IsOnlyReadNotMadeFromBitmaps)
{
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    TGIFImage gif;
    EXPECT_THROW(gif.Assign(&bitmap), EConvertError);
    // The refused assignment has left the image empty.
    EXPECT_TRUE(gif.Empty());
    // The other way round a GIF gives its pixels, transparent ones in their colour.
    auto loaded = Loaded(SmallGif());
    bitmap.Assign(loaded.get());
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 1), clLime);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), clWhite);
}
