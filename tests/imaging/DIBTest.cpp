/*
 * Checks how TDIB reads bitmap data, refuses damaged data and exchanges images with TBitmap.
 * BuildBmp makes the file bytes from a layout, Patched overwrites single header fields, and a
 * memory stream or the counting stream hands them to LoadFromStream. The result is turned back
 * into a QImage through ImageOf and compared with the source picture or with Qt's reading. Several
 * tests also check the stream position after the load, since data behind a bitmap has to stay
 * unread for the next reader.
 */
#include "BmpFixtures.h"

#include "imaging/UDIB.h"

#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsExceptions.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Leaves the stream at position 0, ready for a load; bytes already in it are not cleared, so it is
// meant for a fresh stream.
void Fill(TMemoryStream& stream, const QByteArray& bytes)
{
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
}

// A stream that is not a memory stream, counting what is read from it.
class TCountingStream : public TStream {
public:
    explicit TCountingStream(QByteArray data) : FData(std::move(data)) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        // A request past the end is cut to what is left, so the caller gets a short count, or 0 at
        // the end, and no exception.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, FData.size() - FPosition));
        std::memcpy(buffer, FData.constData() + FPosition, static_cast<size_t>(n));
        FPosition += n;
        return n;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        // The offset is added to 0, the current position or the size, so a negative offset steps
        // back. A loader that has read too far ahead can return bytes this way.
        FPosition = (origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPosition : FData.size()) + offset;
        return FPosition;
    }
    int64_t Size() override { return FData.size(); }

private:
    QByteArray FData;
    // Moves with reads and seeks alike, so after a load it shows the net number of bytes taken.
    int64_t FPosition = 0;
};

// Goes through a TBitmap, so a comparison on the result covers AssignTo as well as the load.
QImage ImageOf(TDIB& dib)
{
    TBitmap bitmap;
    dib.AssignTo(&bitmap);
    return bitmap.Image();
}

// Takes the file by value, so the caller's bytes stay as they were and calls can be nested. The
// value is stored low byte first: 5000, or 0x1388, becomes 88 13 00 00. Four bytes are always
// written, so patching a 16-bit field also sets the two bytes behind it.
QByteArray Patched(QByteArray file, int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[offset + i] = static_cast<char>(value >> (8 * i));
    return file;
}

} // namespace

TEST(DIB, NewInfoIsA24BitHeader)
{
    TBMPInfo info;
    const TBitmapInfoHeader h = info.Header();
    EXPECT_EQ(info.Size(), 40);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biWidth, 0);
}

TEST(DIB, CoreHeaderIsWidenedToAnInfoHeaderWithQuads)
{
    const QImage picture = ReducedPicture(TestPicture(), 8);
    TMemoryStream stream;
    Fill(stream, BuildBmp(picture, {8, 12, 0, false, 0, false}));
    TDIB dib;
    dib.LoadFromStream(stream);
    const TBitmapInfoHeader h = dib.Info().Header();
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 23);
    EXPECT_EQ(h.biHeight, 13);
    // The 12-byte core header has no colour count, so an 8-bit file brings all 256 colours: 40 + 4
    // * 256 = 1064 bytes.
    EXPECT_EQ(dib.Info().Size(), 40 + 4 * 256);
    const QRgb first = picture.pixel(0, 0); // the generator lists colours from the top left
    const uint8_t* quad = dib.Info().ColorTable();
    EXPECT_EQ(quad[0], qBlue(first));
    EXPECT_EQ(quad[1], qGreen(first));
    EXPECT_EQ(quad[2], qRed(first));
    // The file stores three bytes per colour, so the fourth byte of the quad has to be filled with
    // 0.
    EXPECT_EQ(quad[3], 0);
    EXPECT_TRUE(SamePixels(ImageOf(dib), picture));
}

TEST(DIB, MemoryStreamsHoldingSeveralBitmapsReadInTurn)
{
    const QImage a = TestPicture(5, 3), b = TestPicture(9, 4);
    TMemoryStream stream;
    Fill(stream, BuildBmp(a, {24, 40, 0, false, 0, false}) + BuildBmp(b, {16, 124, 3, true, 0, false}) + "tail");
    TDIB first, second;
    first.LoadFromStream(stream);
    // Starts where the first load stopped; a wrong end position there would make this one miss its
    // BM signature.
    second.LoadFromStream(stream);
    EXPECT_TRUE(SamePixels(ImageOf(first), a));
    EXPECT_EQ(second.Width(), 9);
    // The second file is top-down, which its header marks with a negative height, yet Height()
    // gives the positive row count.
    EXPECT_EQ(second.Height(), 4);
    // Only the four bytes of "tail" may be left over.
    EXPECT_EQ(stream.Position(), stream.Size() - 4);
}

TEST(DIB, OtherStreamsGiveExactlyTheAnnouncedBytes)
{
    // A core file shorter than 54 bytes too: what was read ahead goes back.
    for (const TBmpLayout& layout : {TBmpLayout{24, 124, 0, false, 0, false}, TBmpLayout{1, 12, 0, false, 0, false}}) {
        const QImage picture = ReducedPicture(TestPicture(3, 2), layout.BitCount);
        const QByteArray file = BuildBmp(picture, layout);
        // The extra bytes give a loader that reads too far something to take, which the position
        // check would then show. The core file has 14 + 12 header bytes, two 3-byte colours and
        // two 4-byte rows, 40 bytes in all, so reading 54 bytes ahead would run into them.
        TCountingStream stream(file + "next");
        TDIB dib;
        dib.LoadFromStream(stream);
        EXPECT_EQ(stream.Position(), file.size()) << layout.HeaderSize;
        EXPECT_TRUE(SamePixels(ImageOf(dib), picture)) << layout.HeaderSize;
    }
}

TEST(DIB, BitFieldMasksInsideLongHeadersAreCountedOnce)
{
    // bfOffBits 0 (as clipboard data has it) leaves the offset to the header: the masks
    // lie inside a V4 or V5 header, after a 40-byte one.
    const QImage picture = TestPicture();
    for (int headerSize : {40, 108, 124}) {
        // With no offset given, the pixels start at 14 + 40 + 12 = 66 after a short header, but at
        // 14 + 108 = 122 or 14 + 124 = 138 when the masks are part of the header. Counting the
        // masks twice would shift the pixels by 12 bytes.
        const QByteArray file = BuildBmp(picture, {16, headerSize, 3, false, 0, true});
        QImage qt;
        // Qt gets the same picture with the offset filled in, so the reference does not depend on
        // how Qt treats a zero.
        ASSERT_TRUE(qt.loadFromData(BuildBmp(picture, {16, headerSize, 3, false, 0, false}), "BMP"));
        TMemoryStream stream;
        Fill(stream, file);
        TDIB dib;
        dib.LoadFromStream(stream);
        QString where;
        EXPECT_TRUE(SamePixels(ImageOf(dib), qt, &where)) << headerSize << ": " << where.toStdString();
        EXPECT_EQ(stream.Position(), file.size()) << headerSize;
    }
}

TEST(DIB, OffBitsIsUsedOnlyWhenItFitsTheData)
{
    const QImage picture = ReducedPicture(TestPicture(), 8);
    const QByteArray withGap = BuildBmp(picture, {8, 40, 0, false, 8, false});
    const QByteArray plain = BuildBmp(picture, {8, 40, 0, false, 0, false});
    struct TCase {
        const char* Name;
        QByteArray File;
    };
    // The colour table ends at 14 + 40 + 4 * 256 = 1078. An offset of 0 or 100 lies before that
    // and 1 << 30 lies past the data, so in these cases the pixels are taken from right behind the
    // table; only the gap file's offset is followed.
    const TCase cases[] = {
        {"a gap before the pixels", withGap},
        {"bfOffBits 0", Patched(plain, 10, 0)},
        {"bfOffBits inside the colour table", Patched(plain, 10, 100)},
        {"bfOffBits beyond the data", Patched(plain, 10, 1u << 30)},
    };
    for (const TCase& c : cases) {
        TMemoryStream stream;
        Fill(stream, c.File);
        TDIB dib;
        dib.LoadFromStream(stream);
        EXPECT_TRUE(SamePixels(ImageOf(dib), picture)) << c.Name;
    }
}

TEST(DIB, DataThatDoesNotFitIsRefused)
{
    const QImage picture = ReducedPicture(TestPicture(), 8);
    const QByteArray plain = BuildBmp(picture, {8, 40, 0, false, 0, false});
    const QByteArray rle = BuildBmp(picture, {8, 40, 1, false, 0, false});
    QByteArray longRun = rle;
    // Byte 1078 is the first one behind the colour table and holds the length of the first run:
    // 200 pixels against a row of 23, padded to 24.
    longRun[1078] = static_cast<char>(200); // the first run covers more than a padded row
    QByteArray cutCode = rle.left(rle.size() - 1); // the end-of-bitmap code cut in half
    // The image size field is lowered to match the shortened data, so the refusal comes from the
    // half code and not from a size that is too large.
    cutCode = Patched(cutCode, 34, static_cast<uint32_t>(cutCode.size() - 1078));
    struct TCase {
        const char* Name;
        QByteArray File;
    };
    // The patched offsets are 14 header size, 18 width, 22 height, 28 bit count, 30 compression,
    // 34 image size and 46 colour count.
    const TCase cases[] = {
        {"not BM", QByteArray("XM") + plain.mid(2)},
        {"empty", QByteArray()},
        {"file header only", plain.left(14)},
        {"header cut short", plain.left(40)},
        {"colour table cut short", plain.left(14 + 40 + 100)},
        {"pixels cut short", plain.left(plain.size() - 1)},
        {"colour count beyond the data", Patched(plain, 46, 100000)},
        {"header size beyond the data", Patched(plain, 14, 5000)},
        {"header size 20", Patched(plain, 14, 20)},
        {"zero width", Patched(plain, 18, 0)},
        {"huge width", Patched(plain, 18, 0x7FFFFFFF)},
        {"zero height", Patched(plain, 22, 0)},
        {"bit count 7", Patched(plain, 28, 0x00010007)},
        {"RLE8 with 24 bits", Patched(Patched(plain, 28, 0x00010018), 30, 1)},
        {"JPEG compression", Patched(plain, 30, 4)},
        {"RLE image size beyond the data", Patched(rle, 34, 1u << 20)},
        {"RLE image size 0", Patched(rle, 34, 0)},
        {"RLE run beyond its row", longRun},
        {"RLE code cut in half", cutCode},
        {"top-down RLE", Patched(rle, 22, static_cast<uint32_t>(-13))},
        // 32 MB of coded rows, but 128 MB once decoded into a 32-bit bitmap
        {"RLE image too large once decoded", Patched(Patched(rle, 18, 8192), 22, 4096)},
    };
    for (const TCase& c : cases) {
        TMemoryStream stream;
        Fill(stream, c.File);
        TDIB dib;
        try {
            dib.LoadFromStream(stream);
            // Some faults may show only when the rows are decoded, so a refusal by either call
            // counts. The failure below is reached only if both went through.
            dib.CreateHandle();
            ADD_FAILURE() << c.Name << " was accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("ビットマップイメージが不正です")) << c.Name;
        }
    }
}

TEST(DIB, FailedLoadKeepsThePreviousImage)
{
    const QImage picture = TestPicture(4, 4);
    TMemoryStream good, bad;
    Fill(good, BuildBmp(picture, {24, 40, 0, false, 0, false}));
    // The signature is right, so the load gets past it and fails later: x is 0x78, which makes the
    // header size 0x78787878.
    Fill(bad, QByteArray("BMxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"));
    TDIB dib;
    dib.LoadFromStream(good);
    EXPECT_THROW(dib.LoadFromStream(bad), EInvalidGraphic);
    EXPECT_TRUE(SamePixels(ImageOf(dib), picture));
}

TEST(DIB, AssignSharesTheRowsAndAttachReferencesSections)
{
    TBitmap bitmap;
    bitmap.AssignImage(TestPicture(6, 5));
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    TDIB dib;
    dib.AssignBitmap(&bitmap);
    EXPECT_EQ(dib.Bits()->GetBits(), bitmap.Handle()->Bits()); // referenced, not copied
    EXPECT_LT(dib.Info().Header().biHeight, 0);                // top row first
    ASSERT_NE(dib.Bitmap(), nullptr);
    TDIB copy;
    copy.Assign(dib);
    // Assign passes on the same bits object, so both DIBs refer to one set of rows.
    EXPECT_EQ(copy.Bits().Get(), dib.Bits().Get());
    TBitmap out;
    copy.AssignTo(&out);
    EXPECT_TRUE(SamePixels(out.Image(), bitmap.Image()));

    // A device bitmap is copied into bottom-up rows.
    TBitmap device;
    device.AssignImage(TestPicture(6, 5));
    device.SetHandleType(TBitmapHandleType::bmDDB);
    TDIB copied;
    copied.AssignBitmap(&device);
    // With no section to reference, the DIB holds rows of its own and Bitmap() stays null.
    EXPECT_EQ(copied.Bitmap(), nullptr);
    EXPECT_GT(copied.Info().Header().biHeight, 0);
    EXPECT_TRUE(SamePixels(ImageOf(copied), device.Image()));
}

TEST(DIB, RunLengthRowsGiveADeviceBitmap)
{
    const QImage picture = ReducedPicture(TestPicture(), 4);
    TMemoryStream stream;
    Fill(stream, BuildBmp(picture, {4, 40, 2, false, 0, false}));
    TDIB dib;
    dib.LoadFromStream(stream);
    TBitmap bitmap;
    dib.AssignTo(&bitmap);
    // The result is a device bitmap and not pf4bit: the file's bit count is not carried over, only
    // its pixels.
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pfDevice);
    EXPECT_TRUE(SamePixels(bitmap.Image(), picture));
}
