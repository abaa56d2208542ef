/*
 * Tests icon files and the lookup of picture classes. Single-image icons come from an encoder; the
 * helpers join several of them into one file or change fields of the directory, and Loaded reads
 * the result through a memory stream. The last test finds classes by file extension and by stored
 * name, and follows a TPicture as its content changes from an icon to a JPEG and back.
 */
#include "PictureFormatsSupport.h"

#include "platform/core/FileStream.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/Icon.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/PNGImage.h"
#include "platform/pictures/Picture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vcl;
using namespace picture_formats;

namespace {

// Size x Size of Color with a transparent left half.
QImage HalfTransparent(int size, QRgb color)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    // For size 16, columns 0 to 7 become transparent and columns 8 to 15 keep the colour, which
    // qRgb makes opaque.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size / 2; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

uint32_t LongAt(const QByteArray& data, qsizetype offset)
{
    // Lowest byte first. Each byte passes through uint8_t because char may be signed, and a byte
    // such as 0xF0 would otherwise fill the upper bits with ones.
    return uint32_t(uint8_t(data[offset])) | uint32_t(uint8_t(data[offset + 1])) << 8 |
           uint32_t(uint8_t(data[offset + 2])) << 16 | uint32_t(uint8_t(data[offset + 3])) << 24;
}

void SetLongAt(QByteArray& data, qsizetype offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// One icon file holding the single images of the given one-image files, in order.
QByteArray JoinedIcons(const std::vector<QByteArray>& files)
{
    // The count is written as a low byte and a fixed zero high byte, so at most 255 files can be
    // joined.
    const int count = int(files.size());
    QByteArray header = QByteArray::fromHex("00000100");
    header.append(char(count));
    header.append(char(0));
    QByteArray images;
    // The images start after the 6-byte header and one 16-byte entry for each file: with three
    // files at 6 + 48 = 54.
    uint32_t offset = 6 + 16 * count;
    for (const QByteArray& file : files) {
        QByteArray entry = file.mid(6, 16);
        // In a one-image file the only entry starts at byte 6, so the image's length is at 6 + 8 =
        // 14 and its offset at 6 + 12 = 18.
        const QByteArray image = file.mid(LongAt(file, 18), LongAt(file, 14));
        // Only the offset has to change, since the image now lies elsewhere; size, colours and
        // length are taken over with the entry.
        SetLongAt(entry, 12, offset);
        header.append(entry);
        images.append(image);
        offset += uint32_t(image.size());
    }
    return header + images;
}

std::unique_ptr<TIcon> Loaded(const QByteArray& data)
{
    auto icon = std::make_unique<TIcon>();
    icon->LoadFromStream(*StreamOf(data));
    return icon;
}

} // namespace

TEST(Icon, DrawsItsImageLeavingOutMaskedPixels)
{
    auto icon = Loaded(Encoded(HalfTransparent(16, qRgb(0, 0, 255)), "ico"));
    EXPECT_EQ(icon->ClassName(), QStringLiteral("TIcon"));
    EXPECT_EQ(icon->Width(), 16);
    ASSERT_TRUE(icon->HasTransparentPixels());
    auto target = DrawnOn(*icon, 32, 32, clLime);
    // The 16 pixels are drawn 32 wide, so the transparent half covers x from 0 to 15: 5 shows the
    // lime ground and 25 the blue of the icon.
    EXPECT_EQ(target->Canvas()->Pixels(5, 20), clLime);
    EXPECT_EQ(target->Canvas()->Pixels(25, 20), clBlue);
}

TEST(Icon, ShowsTheImageNearestTheStandardSize)
{
    const QByteArray small = Encoded(HalfTransparent(16, qRgb(255, 0, 0)), "ico");
    const QByteArray standard = Encoded(HalfTransparent(32, qRgb(0, 0, 255)), "ico");
    const QByteArray large = Encoded(HalfTransparent(48, qRgb(0, 255, 0)), "ico");
    // The 32-pixel image stands last and is not the largest, so choosing the first or the largest
    // one would fail.
    auto icon = Loaded(JoinedIcons({small, large, standard}));
    EXPECT_EQ(icon->Width(), 32);
    EXPECT_EQ(icon->Image().pixel(31, 0), qRgb(0, 0, 255));
}

TEST(Icon, ReadsToTheEndOfItsImagesAndWritesTheFileBack)
{
    const QByteArray file = JoinedIcons({Encoded(HalfTransparent(16, qRgb(255, 0, 0)), "ico"),
                                         Encoded(HalfTransparent(32, qRgb(0, 0, 255)), "ico")});
    const QByteArray data = char(5) + QByteArray("TIcon") + file;
    // Seven further bytes follow the icon. An icon file has no end mark, so the reader has to work
    // out its end from the directory.
    auto stream = StreamOf(data + QByteArray(7, '\x01'));
    TPicture picture;
    picture.ReadData(*stream);
    EXPECT_EQ(stream->Position(), data.size());
    TMemoryStream written;
    picture.WriteData(written);
    EXPECT_EQ(BytesOf(written), data);
    EXPECT_EQ(Saved(*picture.Icon()), file);
}

TEST(Icon, RefusesTruncatedFilesAndBadDirectories)
{
    const QByteArray file = Encoded(HalfTransparent(16, qRgb(255, 0, 0)), "ico");
    ASSERT_EQ(LongAt(file, 18), 22u); // the image follows the directory
    QByteArray cursor = file;
    // Type 2 in the header means a cursor, not an icon.
    cursor[2] = 2;
    QByteArray noImages = file;
    noImages[4] = 0;
    QByteArray insideDirectory = file;
    // Offset 10 points into the directory itself, which takes up the first 22 bytes.
    SetLongAt(insideDirectory, 18, 10);
    QByteArray beyondEnd = file;
    // Offset 22 plus this length is 2147483654, just above the largest signed 32-bit value, so a
    // check that adds the two in 32 bits would overflow.
    SetLongAt(beyondEnd, 14, 0x7FFFFFF0);
    QByteArray damaged = file;
    damaged[22 + 14] = 7; // the image's bit count
    // The cuts fall inside the header (3), right after it (6), one byte before the end of the
    // directory (21), inside the image's own header (40) and one byte before the end of the file.
    for (const QByteArray& data : {file.left(3), file.left(6), file.left(21), file.left(40), file.chopped(1), cursor,
                                   noImages, insideDirectory, beyondEnd, damaged})
        EXPECT_THROW(Loaded(data), EInvalidGraphic) << data.size();
}

TEST(Icon, BitmapAssignedBecomesAnIconFile)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(16, 16);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(TRect{0, 0, 16, 16});
    TIcon icon;
    icon.Assign(&bitmap);
    // The bitmap has no icon data of its own, so saving must produce a complete file; it is loaded
    // again to prove that it can be read.
    const QByteArray file = Saved(icon);
    ASSERT_TRUE(file.startsWith(QByteArray::fromHex("00000100")));
    auto loaded = Loaded(file);
    EXPECT_EQ(loaded->Width(), 16);
    EXPECT_EQ(loaded->Image().pixel(8, 8), qRgb(255, 0, 0));
}

TEST(PictureFormats, RegisteredByExtensionAndByStoredName)
{
    // Extensions are found in upper and lower case alike, which the file name ending in ICO
    // further down needs too.
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("PNG")), &TPNGImage::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("gif"))->ClassName(), QStringLiteral("TGIFImage"));
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("ico")), &TIcon::StaticClassInfo());
    for (const char* name : {"TPNGImage", "TGIFImage", "TIcon"})
        EXPECT_EQ(GraphicClassOfName(QString::fromLatin1(name))->ClassName(), QString::fromLatin1(name));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.ICO"));
    {
        // The block closes the file stream before LoadFromFile opens the same path.
        const QByteArray file = Encoded(HalfTransparent(16, qRgb(0, 0, 255)), "ico");
        TFileStream stream(path, fmCreate);
        stream.WriteBuffer(file.constData(), static_cast<int32_t>(file.size()));
    }
    TPicture picture;
    picture.LoadFromFile(path);
    TIcon* icon = picture.Icon();
    // When the picture already holds an icon, Icon() gives that very object.
    EXPECT_EQ(icon, picture.Graphic());
    EXPECT_EQ(icon->Width(), 16);

    TJPEGImage jpeg;
    picture.SetGraphic(&jpeg);
    // With a JPEG inside, Icon() replaces the content by a new empty icon; the JPEG is not
    // converted.
    TIcon* fresh = picture.Icon();
    EXPECT_EQ(fresh, picture.Graphic());
    EXPECT_TRUE(fresh->Empty());
}
