/*
 * Tests JPEG pictures: compressing a bitmap, decoding at several scales and pixel formats, damaged
 * data, and streaming. Compressed makes the sample data from a two-coloured bitmap, and Loaded
 * reads such data into a new image. Loading already rejects data without a usable header, whereas
 * the pixels are asked for through Bitmap(), where damage in the coefficients may show.
 */
#include "platform/core/MemoryStream.h"
#include "platform/pictures/JPEGImage.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>


using namespace vcl;

namespace {

// A 100 x 75 picture: a red left half, a blue right half.
std::unique_ptr<TBitmap> TwoHalves()
{
    auto bitmap = std::make_unique<TBitmap>();
    PaintPixels(*bitmap, 100, 75, [](int x, int) { return x < 50 ? clRed : clBlue; });
    return bitmap;
}

QByteArray Compressed(int quality = 90)
{
    TJPEGImage jpeg;
    // Set before the bitmap is assigned, so that it is in force whether the compression takes
    // place on assignment or on saving.
    jpeg.SetCompressionQuality(quality);
    jpeg.Assign(TwoHalves().get());
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

std::unique_ptr<TJPEGImage> Loaded(const QByteArray& data)
{
    auto jpeg = std::make_unique<TJPEGImage>();
    TMemoryStream stream;
    stream.WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
    // The write has moved the position to the end, so without this step the image would find
    // nothing to read.
    stream.SetPosition(0);
    jpeg->LoadFromStream(stream);
    return jpeg;
}

} // namespace

TEST(JPEGImage, CompressesAndDecodesAgain)
{
    const QByteArray data = Compressed();
    ASSERT_GT(data.size(), 2);
    // FF D8 is the marker that starts a JPEG file.
    EXPECT_EQ(static_cast<uint8_t>(data[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(data[1]), 0xD8);
    auto jpeg = Loaded(data);
    EXPECT_EQ(jpeg->ClassName(), QStringLiteral("TJPEGImage"));
    EXPECT_EQ(jpeg->Width(), 100);
    EXPECT_EQ(jpeg->Height(), 75);
    TBitmap* bitmap = jpeg->Bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf24bit);
    // The const pointer selects the read-only ScanLine. A pixel is stored as blue, green, red, so
    // 3 * 10 + 2 is the red of pixel 10. The limits leave room because the compression is lossy.
    const uint8_t* row = static_cast<const TBitmap*>(bitmap)->ScanLine(40);
    EXPECT_GT(row[3 * 10 + 2], 230) << "red stays red";
    EXPECT_LT(row[3 * 10], 25);
    EXPECT_GT(row[3 * 90], 230) << "blue stays blue";
    EXPECT_LT(row[3 * 90 + 2], 25);
    EXPECT_LT(Compressed(10).size(), Compressed(95).size()) << "the quality is used";
}

TEST(JPEGImage, ReducedScalesDecodeSmallerBitmaps)
{
    auto jpeg = Loaded(Compressed());
    // Reduced sizes are rounded up: 75 / 2 = 37.5 gives 38, 100 / 8 = 12.5 gives 13 and 75 / 8 =
    // 9.375 gives 10. Full size comes last, to show that the same image can go back from a reduced
    // scale.
    const struct {
        TJPEGScale Scale;
        int Width, Height;
    } cases[] = {{TJPEGScale::jsHalf, 50, 38}, {TJPEGScale::jsQuarter, 25, 19}, {TJPEGScale::jsEighth, 13, 10},
                 {TJPEGScale::jsFullSize, 100, 75}};
    for (const auto& c : cases) {
        jpeg->SetScale(c.Scale);
        // The size has to follow the scale before a bitmap is asked for, and must agree with the
        // bitmap decoded afterwards.
        EXPECT_EQ(jpeg->Width(), c.Width) << "before decoding";
        EXPECT_EQ(jpeg->Height(), c.Height);
        EXPECT_EQ(jpeg->Bitmap()->Width(), c.Width) << "the decoded bitmap";
        EXPECT_EQ(jpeg->Bitmap()->Height(), c.Height);
    }
    EXPECT_EQ(jpeg->ImageWidth(), 100);
}

TEST(JPEGImage, EightBitAndGreyOutput)
{
    auto jpeg = Loaded(Compressed());
    jpeg->SetPixelFormat(TJPEGPixelFormat::jf8Bit);
    jpeg->SetPerformance(TJPEGPerformance::jpBestSpeed);
    TBitmap* bitmap = jpeg->Bitmap();
    EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_LE(bitmap->Handle()->ColorTable().size(), 256u);
    // With 8 bits a pixel is one byte, an index into the colour table, so byte 10 of the row leads
    // to the colour of pixel 10.
    const TRGBQuad left = bitmap->Handle()->ColorTable()[static_cast<const TBitmap*>(bitmap)->ScanLine(40)[10]];
    EXPECT_GT(left.rgbRed, 200);

    jpeg->SetGrayscale(true);
    // Asked for again, because the earlier pointer was obtained under the former settings.
    bitmap = jpeg->Bitmap();
    EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf8bit);
    const TColorTable& table = bitmap->Handle()->ColorTable();
    ASSERT_EQ(table.size(), 256u);
    // In the grey table, entry i has the value i in all three colours.
    EXPECT_EQ(table[77], (TRGBQuad{77, 77, 77, 0}));
}

TEST(JPEGImage, DamagedDataRaisesAClearError)
{
    QByteArray data = Compressed();
    // Garbage after the start marker: no image header anywhere.
    EXPECT_THROW(Loaded(data.left(2) + QByteArray(200, '\x13')), EJPEG);
    EXPECT_THROW(Loaded(QByteArray("plain text, not a picture")), EJPEG);
    // Written out instead of EXPECT_THROW because the message itself is examined; only its
    // beginning is fixed.
    try {
        Loaded(QByteArray());
        FAIL();
    } catch (const EJPEG& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("JPEG イメージが不正です")));
    }
    // Cut short inside the coefficients: decodes (the rest grey) without crashing.
    const qsizetype scan = data.indexOf(QByteArray("\xFF\xDA"));
    // FF DA starts the scan, and the headers lie before it. The cut and the scrambling below count
    // from here so that they leave those headers whole.
    ASSERT_GT(scan, 0);
    auto cut = Loaded(data.left(scan + (data.size() - scan) / 2));
    EXPECT_EQ(cut->Bitmap()->Width(), 100);
    // Scrambled coefficient data decodes to some picture of the right size or fails
    // with the error; either way nothing is read or written out of bounds.
    QByteArray scrambled = data;
    // Begins 20 bytes after the marker, past the scan header, and spares the last two bytes, the
    // end marker. Every seventh byte gets a value computed from its position, so each run damages
    // the data in the same way.
    for (qsizetype i = scan + 20; i < scrambled.size() - 2; i += 7)
        scrambled[i] = static_cast<char>((i * 31) & 0xFF);
    // Stands outside the try block: the headers are intact, so loading must succeed and only
    // decoding may raise the error.
    auto broken = Loaded(scrambled);
    bool handled = false;
    try {
        handled = broken->Bitmap()->Width() == 100;
    } catch (const EJPEG&) {
        handled = true;
    }
    EXPECT_TRUE(handled);
}

TEST(JPEGImage, StreamsAndAssignment)
{
    auto jpeg = Loaded(Compressed());
    TMemoryStream stream;
    jpeg->WriteData(stream);
    int32_t length = 0;
    // The stream form starts with the length of the data as a four-byte integer, followed by the
    // data.
    std::memcpy(&length, stream.Memory(), 4);
    EXPECT_EQ(length, jpeg->Data().size());
    stream.SetPosition(0);
    TJPEGImage copy;
    copy.ReadData(stream);
    EXPECT_TRUE(copy.Equals(jpeg.get()));
    TMemoryStream cut; // a length beyond the stream's end
    // Claims 2147483647 bytes where only 16 follow.
    const int32_t huge = 0x7FFFFFFF;
    cut.WriteBuffer(&huge, 4);
    cut.WriteBuffer(jpeg->Data().constData(), 16);
    cut.SetPosition(0);
    EXPECT_THROW(copy.ReadData(cut), EReadError);
    EXPECT_TRUE(copy.Equals(jpeg.get())) << "the image is kept";
    TBitmap bitmap;
    bitmap.Assign(&copy);
    EXPECT_EQ(bitmap.Width(), 100);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    // The size belongs to the compressed data and cannot be set from outside.
    EXPECT_THROW(copy.SetWidth(5), EInvalidGraphicOperation);
}
