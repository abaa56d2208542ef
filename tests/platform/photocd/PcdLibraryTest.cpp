/*
 * Exercises the Photo CD calls in the order a caller uses them: open, choose resolution, transform
 * and format, load a bitmap into global memory, free it, close. The suite setup makes the sample
 * files once in a shared temporary folder, and the tests only read them. Loaded turns the
 * library's bitmap into a QImage, so that results can be compared pixel by pixel with the
 * reference files.
 */
#include "platform/core/GlobalMemory.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/photocd/PcdLibrary.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Photo CD files written by ImageMagick from a picture with a red mark at its top left
// and a green one at its bottom right; ImageMagick's own reading of each resolution is
// the reference.
class PcdLibraryTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Folder = new QTemporaryDir;
        ASSERT_TRUE(Folder->isValid());
        MakePhotoCD("land", 768, 512);
        MakePhotoCD("port", 512, 768);
        QFile whole(Path("land.pcd"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile cut(Path("cut.pcd"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // The first 0x30000 = 196608 bytes hold resolutions 1 and 2 whole but only a part of
        // resolution 3. The test of refused files relies on exactly this, so another length may
        // change the resolutions it finds.
        cut.write(whole.read(0x30000));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the sample files from the disk.
        delete Folder;
        Folder = nullptr;
    }
    static QString Path(const QString& name) { return Folder->filePath(name); }
    // Returns void because the ASSERT macros leave a function with a plain return. The wait is
    // limited to 30 seconds, and the error output of the program becomes part of the failure
    // message.
    static void Convert(const QStringList& arguments)
    {
        QProcess convert;
        convert.start(QStringLiteral("convert"), arguments);
        ASSERT_TRUE(convert.waitForFinished(30000)) << "ImageMagick's convert is needed";
        ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    }
    static void MakePhotoCD(const QString& name, int width, int height)
    {
        // Both marks are 96 x 64 pixels. For the 768 x 512 picture the green one runs from 672,448
        // to 767,511; the rest is a grey gradient whose channels lie between 64 and 192. At
        // resolution 1, a quarter of the size, a mark still covers 24 x 16 pixels, so a pixel two
        // steps in from the corner is well inside it.
        Convert({QStringLiteral("-size"), QStringLiteral("%1x%2").arg(width).arg(height),
                 QStringLiteral("gradient:#404040-#c0c0c0"), QStringLiteral("-fill"), QStringLiteral("red"),
                 QStringLiteral("-draw"), QStringLiteral("rectangle 0,0 95,63"), QStringLiteral("-fill"),
                 QStringLiteral("lime"), QStringLiteral("-draw"),
                 QStringLiteral("rectangle %1,%2 %3,%4").arg(width - 96).arg(height - 64).arg(width - 1).arg(height - 1),
                 Path(name + ".pcd")});
        // The index in brackets picks one image of the Photo CD file. The same n later goes to
        // PCDsetResolution and into the name of the reference, such as land2.ppm for resolution 2.
        for (int n = 1; n <= 3; ++n)
            Convert({Path(name + QStringLiteral(".pcd[%1]").arg(n)), Path(name + QStringLiteral("%1.ppm").arg(n))});
    }

    // The image of the open file at its current settings.
    static QImage Loaded(HPCD handle)
    {
        HGLOBAL dib = nullptr;
        EXPECT_EQ(PCDloadImage(handle, 0, &dib), pcdSuccess);
        const auto* memory = static_cast<const char*>(GlobalLock(dib));
        // This constructor copies the bytes, so the global memory can be unlocked and freed before
        // the image is decoded.
        const QByteArray packed(memory, static_cast<qsizetype>(GlobalSize(dib)));
        GlobalUnlock(dib);
        EXPECT_EQ(PCDfreeBitmap(dib), pcdSuccess);
        // A packed DIB starts at its info header, while Qt's BMP reader expects a complete file,
        // so the file header is put in front first.
        return QImage::fromData(BitmapFileOfPackedDib(packed), "BMP");
    }
    // Gives the largest difference found in a single channel: (200, 10, 10) against (198, 13, 10)
    // gives 3. The loops run over the size of a, so b must be at least as large; the caller
    // asserts equal sizes first.
    static int LargestDifference(const QImage& a, const QImage& b)
    {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
        return largest;
    }

    static QTemporaryDir* Folder;
};

QTemporaryDir* PcdLibraryTest::Folder = nullptr;

TEST_F(PcdLibraryTest, EveryResolutionReadsAsTheReferenceDoesUprightInBothOrientations)
{
    for (const QString& name : {QStringLiteral("land"), QStringLiteral("port")}) {
        HPCD pcd = nullptr;
        ASSERT_EQ(PCDopen(Path(name + ".pcd"), &pcd), pcdSuccess) << name.toStdString();
        uint32_t resolutions = 0;
        uint32_t images = 0;
        ASSERT_EQ(PCDgetCount(pcd, &resolutions, &images), pcdSuccess);
        // Bit n stands for resolution n: bits 1, 2 and 3 are set, and bit 0 is not.
        EXPECT_EQ(resolutions, 0b1110u);
        EXPECT_EQ(images, 1u);
        int resolution = 0;
        EXPECT_EQ(PCDgetResolution(pcd, &resolution), pcdSuccess);
        // Resolution 1 is in force right after opening, before a call has set one.
        EXPECT_EQ(resolution, 1);
        for (int n = 1; n <= 3; ++n) {
            ASSERT_EQ(PCDsetResolution(pcd, n), pcdSuccess);
            const QImage image = Loaded(pcd);
            const QImage reference(Path(name + QStringLiteral("%1.ppm").arg(n)));
            ASSERT_EQ(image.size(), reference.size()) << name.toStdString() << n;
            EXPECT_LE(LargestDifference(image, reference), 2) << name.toStdString() << n;
            // The marks are also checked without the reference, so a picture turned the same way
            // in both readings would still be noticed.
            EXPECT_GT(qRed(image.pixel(2, 2)), 200) << name.toStdString() << n;
            EXPECT_GT(qGreen(image.pixel(image.width() - 3, image.height() - 3)), 200) << name.toStdString() << n;
        }
        EXPECT_EQ(PCDclose(pcd), pcdSuccess);
    }
}

TEST_F(PcdLibraryTest, TransformsTurnThenFlipAndFormatsGiveGreyOrPalettePixels)
{
    HPCD pcd = nullptr;
    ASSERT_EQ(PCDopen(Path("land.pcd"), &pcd), pcdSuccess);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int own = -1;
    ASSERT_EQ(PCDgetTransform(pcd, &own), pcdSuccess);
    EXPECT_EQ(own, 0);
    // Where the red mark of the top left lands: a corner as (right, bottom).
    struct TCase {
        int Transform;
        QSize Size;
        bool Right;
        bool Bottom;
    };
    // The sizes are those of resolution 1, which stays in force here. Transform 1 exchanges top
    // and bottom, 2 exchanges left and right, and 3 does both. Transform 4 is a quarter turn
    // counterclockwise: width and height change places and the mark goes from top left to bottom
    // left. With 7 that turn comes first, and the two flips then take the mark from bottom left to
    // top right.
    const TCase cases[] = {
        {0, {192, 128}, false, false}, {1, {192, 128}, false, true}, {2, {192, 128}, true, false},
        {3, {192, 128}, true, true},   {4, {128, 192}, false, true}, {7, {128, 192}, true, false},
    };
    for (const TCase& c : cases) {
        ASSERT_EQ(PCDsetTransform(pcd, c.Transform), pcdSuccess);
        const QImage image = Loaded(pcd);
        ASSERT_EQ(image.size(), c.Size) << c.Transform;
        const int x = c.Right ? image.width() - 3 : 2;
        const int y = c.Bottom ? image.height() - 3 : 2;
        // Red above 200 rules out the gradient, which ends at 192, and green below 60 rules out
        // the green mark, so only the red mark passes both checks.
        EXPECT_GT(qRed(image.pixel(x, y)), 200) << c.Transform;
        EXPECT_LT(qGreen(image.pixel(x, y)), 60) << c.Transform;
    }
    ASSERT_EQ(PCDsetTransform(pcd, 0), pcdSuccess);
    const QImage colour = Loaded(pcd);
    ASSERT_EQ(PCDsetFormat(pcd, pcdFormatGrey), pcdSuccess);
    const QImage grey = Loaded(pcd);
    EXPECT_EQ(grey.format(), QImage::Format_Indexed8);
    EXPECT_TRUE(grey.isGrayscale());
    // The point (100, 64) lies in the gradient, away from both marks. Grey output has to agree
    // there with the grey value of the colour output, within 3 levels.
    EXPECT_NEAR(qGray(grey.pixel(100, 64)), qGray(colour.pixel(100, 64)), 3);
    ASSERT_EQ(PCDsetFormat(pcd, pcdFormatPalette), pcdSuccess);
    const QImage palette = Loaded(pcd);
    EXPECT_EQ(palette.format(), QImage::Format_Indexed8);
    EXPECT_EQ(palette.colorCount(), 256);
    EXPECT_GT(qRed(palette.pixel(2, 2)), 200);
    int format = 0;
    EXPECT_EQ(PCDgetFormat(pcd, &format), pcdSuccess);
    EXPECT_EQ(format, pcdFormatPalette);
    EXPECT_EQ(PCDclose(pcd), pcdSuccess);
}

TEST_F(PcdLibraryTest, FilesAndArgumentsOutsideWhatTheLibraryReadsAreRefused)
{
    HPCD pcd = nullptr;
    // A missing file and a readable file of another kind give different errors, and a failed open
    // leaves the handle null.
    EXPECT_EQ(PCDopen(Path("none.pcd"), &pcd), pcdCannotOpen);
    EXPECT_EQ(pcd, nullptr);
    EXPECT_EQ(PCDopen(Path("land1.ppm"), &pcd), pcdNotPhotoCD);

    // A file cut inside the largest base offers the smaller two.
    ASSERT_EQ(PCDopen(Path("cut.pcd"), &pcd), pcdSuccess);
    uint32_t resolutions = 0;
    // The caller may pass null for a count it does not want.
    EXPECT_EQ(PCDgetCount(pcd, &resolutions, nullptr), pcdSuccess);
    EXPECT_EQ(resolutions, 0b0110u);
    // Resolution 3 is a valid number that this file cannot supply, while 4 lies outside the
    // numbering; the two cases have their own error codes.
    EXPECT_EQ(PCDsetResolution(pcd, 3), pcdNoResolution);
    EXPECT_EQ(PCDsetResolution(pcd, 4), pcdBadArgument);
    EXPECT_EQ(PCDsetFormat(pcd, 12), pcdBadArgument);
    EXPECT_EQ(PCDsetTransform(pcd, 8), pcdBadArgument);
    HGLOBAL dib = nullptr;
    EXPECT_EQ(PCDloadImage(pcd, 1, &dib), pcdBadArgument);
    ASSERT_EQ(PCDsetResolution(pcd, 2), pcdSuccess);
    // The refused calls above have not spoiled the handle: a valid resolution still loads.
    EXPECT_EQ(Loaded(pcd).size(), QSize(384, 256));
    EXPECT_EQ(PCDclose(pcd), pcdSuccess);

    // A closed handle is refused by every call.
    int value = 0;
    // PCDclose takes the handle by value, so pcd still holds the old value here, and the library
    // has to recognise it as closed.
    EXPECT_EQ(PCDclose(pcd), pcdBadHandle);
    EXPECT_EQ(PCDgetResolution(pcd, &value), pcdBadHandle);
    EXPECT_EQ(PCDloadImage(pcd, 0, &dib), pcdBadHandle);
    EXPECT_EQ(PCDfreeBitmap(nullptr), pcdBadHandle);
}

} // namespace
