// Files written by ImageMagick and by our own generator load to the same pixels as
// Qt's reader gives; files we write open in ImageMagick with our pixels.
#include "BmpFixtures.h"

#include "imaging/USafetyBitmap.h"

#include "platform/core/MemoryStream.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Runs ImageMagick's convert and returns its standard output. A program that does not start, takes
// over 60 seconds, crashes or exits with a non-zero code gives an empty array, which the callers'
// size check or image load then turns into a test failure.
QByteArray RunConvert(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("convert"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

void LoadBytes(TSafetyBitmap& bitmap, const QByteArray& file)
{
    TMemoryStream stream;
    stream.WriteBuffer(file.constData(), static_cast<int32_t>(file.size()));
    // Writing leaves the position at the end, so without this the load would find no data.
    stream.SetPosition(0);
    bitmap.LoadFromStream(stream);
}

// The fatal check and the catch both leave only this helper, so one bad file is reported under its
// name and the caller's loop goes on to the next case.
void ExpectSameAsQt(const QByteArray& file, const char* what)
{
    QImage qt;
    ASSERT_TRUE(qt.loadFromData(file, "BMP")) << what;
    TSafetyBitmap bitmap;
    try {
        LoadBytes(bitmap, file);
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << e.what();
        return;
    }
    QString where;
    EXPECT_TRUE(SamePixels(bitmap.Image(), qt, &where)) << what << ": " << where.toStdString();
}

struct TMagickCase {
    const char* Name;
    QStringList Options;
    QString Output;
    int BitCount;
    uint32_t HeaderSize;
};

} // namespace

TEST(DIBInterop, ImageMagickFilesLoadAsQtReadsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(TestPicture().save(picture));
    const TMagickCase cases[] = {
        {"1 bit", {"-monochrome"}, "BMP:", 1, 108},
        {"4 bits", {"-colors", "16", "-type", "palette"}, "BMP:", 4, 124},
        {"8 bits", {"-colors", "200", "-type", "palette", "-compress", "none"}, "BMP:", 8, 124},
        {"24 bits", {"-type", "truecolor"}, "BMP:", 24, 124},
        {"32 bits", {"-type", "truecolormatte"}, "BMP:", 32, 124},
        {"RLE8", {"-colors", "200", "-type", "palette", "-compress", "rle"}, "BMP:", 8, 124},
        {"5-6-5 bit fields", {"-define", "bmp:subtype=RGB565"}, "BMP:", 16, 124},
        {"V3 24 bits", {"-type", "truecolor"}, "BMP3:", 24, 40},
        {"V3 8 bits", {"-colors", "200", "-type", "palette", "-compress", "none"}, "BMP3:", 8, 40},
    };
    for (const TMagickCase& c : cases) {
        QStringList arguments{picture};
        // The first case becomes "picture.png -monochrome BMP:-", where the dash sends the file to
        // standard output.
        arguments << c.Options << c.Output + QStringLiteral("-");
        const QByteArray file = RunConvert(arguments);
        // 54 is the 14-byte file header plus a 40-byte info header. The check stops an empty
        // result from a failed convert and keeps the byte reads below in range.
        ASSERT_GT(file.size(), 54) << c.Name;
        // The case really is the header form and bit count it claims.
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.constData());
        // The header size follows the 14-byte file header, low byte first: 124 is stored as 7C 00,
        // and 0x7C | (0 << 8) gives 124.
        ASSERT_EQ(bytes[14] | (bytes[15] << 8), static_cast<int>(c.HeaderSize)) << c.Name;
        ASSERT_EQ(bytes[28], c.BitCount) << c.Name;
        ExpectSameAsQt(file, c.Name);
    }
}

TEST(DIBInterop, OwnFilesOfEveryFormLoadAsQtReadsThem)
{
    const QImage picture = TestPicture();
    struct TCase {
        const char* Name;
        TBmpLayout Layout;
    };
    // Each layout gives bit count, header size, compression code, top-down flag, gap before the
    // pixels and whether bfOffBits is left 0.
    const TCase cases[] = {
        {"RLE4", {4, 40, 2, false, 0, false}},
        {"RLE8", {8, 40, 1, false, 0, false}},
        {"top-down 24 bits", {24, 40, 0, true, 0, false}},
        {"top-down 8 bits", {8, 40, 0, true, 0, false}},
        {"top-down 1 bit", {1, 40, 0, true, 0, false}},
        {"top-down 5-6-5 in a V5 header", {16, 124, 3, true, 0, false}},
        {"16 bits 5-5-5", {16, 40, 0, false, 0, false}},
        {"5-6-5 after a 40-byte header", {16, 40, 3, false, 0, false}},
        {"5-6-5 inside a V4 header", {16, 108, 3, false, 0, false}},
        {"32 bits", {32, 40, 0, false, 0, false}},
        {"core 8 bits", {8, 12, 0, false, 0, false}},
        {"core 4 bits", {4, 12, 0, false, 0, false}},
        {"gap before the pixels", {8, 40, 0, false, 6, false}},
    };
    for (const TCase& c : cases) {
        // Files of up to 8 bits need a picture with few enough colours for their table. Deeper
        // ones take the full picture, and colour lost at 16 bits does no harm, since both readers
        // start from the same bytes.
        const QImage image = c.Layout.BitCount <= 8 ? ReducedPicture(picture, c.Layout.BitCount) : picture;
        ExpectSameAsQt(BuildBmp(image, c.Layout), c.Name);
    }
}

TEST(DIBInterop, FilesWeWriteOpenInImageMagickWithOurPixels)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage picture = TestPicture();
    const TPixelFormat formats[] = {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit,
                                    TPixelFormat::pf16bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit};
    for (TPixelFormat format : formats) {
        TSafetyBitmap bitmap;
        bitmap.AssignImage(picture);
        bitmap.SetPixelFormat(format);
        const QString name = dir.filePath(QStringLiteral("ours%1.bmp").arg(static_cast<int>(format)));
        bitmap.SaveToFile(name);
        // PPM at depth 8 holds plain one-byte samples, so the way back to Qt loses nothing.
        const QByteArray ppm = RunConvert({name, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("PPM:-")});
        QImage magick;
        ASSERT_TRUE(magick.loadFromData(ppm, "PPM")) << static_cast<int>(format);
        QString where;
        // The comparison is with the bitmap after SetPixelFormat, not with the source picture,
        // because the smaller formats have already dropped colours.
        EXPECT_TRUE(SamePixels(bitmap.Image(), magick, &where)) << static_cast<int>(format) << ": " << where.toStdString();
    }
}
