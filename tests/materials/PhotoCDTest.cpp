#include "MaterialFolderFixture.h"
#include "PhotoCDFiles.h"

#include "materials/FPhotoCD.h"
#include "materials/UPhotoCD.h"

#include "platform/core/NativePath.h"

#include "controls/UMiscUtils.h"
#include "support/ScriptedMessageBoxes.h"

#include "platform/core/GlobalMemory.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RadioGroup.h"

#include <QFile>
#include <QImage>

#include <cstring>

namespace {

// Counts the image loads of the library, which it passes through.
int ImageLoads = 0;
vcl::PCDstatus CountedLoad(vcl::HPCD handle, int reserved, vcl::HGLOBAL* dib)
{
    ++ImageLoads;
    return vcl::PCDloadImage(handle, reserved, dib);
}

class PhotoCDTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        Frame->OnMessageBox = ScriptedMessageBoxes(Shown, Script);
        PhotoCDChoices() = TPhotoCDChoices();
        ImageLoads = 0;
        PcdCalls().LoadImage = CountedLoad;
        WriteFile(QStringLiteral("grey.pcd"), PhotoCDFile(3, 128, 156, 137));
        WriteFile(QStringLiteral("turned.pcd"), PhotoCDFile(2, 128, 156, 137, 1));
        WriteFile(QStringLiteral("damaged.pcd"), PhotoCDFile(1, 128, 156, 137).left(0x4000));
    }
    void TearDown() override
    {
        PcdCalls() = TPcdCalls();
        PhotoCDChoices() = TPhotoCDChoices();
        EXPECT_TRUE(Script.empty());
        MaterialFolderFixture::TearDown();
    }
    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString Path(const QString& name) const { return Folder.filePath(name); }

    QStringList Shown;
    TMessageScript Script;
};

TEST_F(PhotoCDTest, OpeningTakesTheSmallestResolutionAndTheScreensFormatAndChecksEachCall)
{
    struct TCase {
        int ScreenBits;
        int Format;
    };
    for (const TCase& c : {TCase{8, vcl::pcdFormatPalette}, TCase{16, vcl::pcdFormatRGB}, TCase{32, vcl::pcdFormatRGB}}) {
        static int bits;
        bits = c.ScreenBits;
        PcdCalls().ScreenBitsPerPixel = [] { return bits; };
        TPCDAccess access;
        ASSERT_TRUE(access.Open(Path("grey.pcd")));
        EXPECT_EQ(access.GetFormat(), c.Format) << c.ScreenBits;
        EXPECT_EQ(access.GetResolution(), 1);
    }
    TPCDAccess access;
    ASSERT_TRUE(access.Open(Path("damaged.pcd"))); // a pac without a whole base
    EXPECT_FALSE(access.HasResolution(1));
    try {
        access.SetResolution(1);
        FAIL() << "no error";
    } catch (const EPCDError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot support specified Resolution(1)"));
        EXPECT_EQ(e.Status, 1);
    }
    try {
        access.SetFormat(12);
        FAIL() << "no error";
    } catch (const EPCDError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot set Format from PCD(%1)").arg(vcl::pcdBadArgument));
        EXPECT_EQ(e.Status, vcl::pcdBadArgument);
    }
    vcl::TMemoryStream stream;
    EXPECT_FALSE(access.LoadToStream(stream));
    EXPECT_EQ(access.Status(), vcl::pcdNoResolution);
    EXPECT_TRUE(access.Close());
    EXPECT_FALSE(access.IsOpen());
    EXPECT_FALSE(access.Open(Path("none.pcd")));
    EXPECT_EQ(access.Status(), vcl::pcdCannotOpen);
    // The whole name, however long, is the file's.
    const QString longName = QString(250, u'a') + QStringLiteral(".pcd");
    WriteFile(longName, PhotoCDFile(1, 128, 156, 137));
    ASSERT_GT(Path(longName).size(), 255);
    EXPECT_TRUE(access.Open(Path(longName)));
    // A name in the system's form, "\" separated, as the file pages give it.
    EXPECT_TRUE(access.Open(vcl::FromNativePath(Path("grey.pcd"))));
}

// Packed DIBs of the library's forms: the BMP file written from each.
vcl::HGLOBAL Packed(const QByteArray& bytes)
{
    vcl::HGLOBAL block = vcl::GlobalAlloc(vcl::GMEM_MOVEABLE, static_cast<size_t>(bytes.size()));
    std::memcpy(vcl::GlobalLock(block), bytes.constData(), static_cast<size_t>(bytes.size()));
    vcl::GlobalUnlock(block);
    return block;
}

QByteArray InfoHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t used)
{
    QByteArray header(40, '\0');
    const uint32_t size = 40;
    const uint16_t planes = 1;
    std::memcpy(header.data(), &size, 4);
    std::memcpy(header.data() + 4, &width, 4);
    std::memcpy(header.data() + 8, &height, 4);
    std::memcpy(header.data() + 12, &planes, 2);
    std::memcpy(header.data() + 14, &bitCount, 2);
    std::memcpy(header.data() + 32, &used, 4);
    return header;
}

QByteArray NextDib;
int FreedBlocks = 0;
vcl::PCDstatus LoadNextDib(vcl::HPCD, int, vcl::HGLOBAL* dib)
{
    *dib = Packed(NextDib);
    return vcl::pcdSuccess;
}
vcl::PCDstatus FreeCounted(vcl::HGLOBAL dib)
{
    ++FreedBlocks;
    return vcl::PCDfreeBitmap(dib);
}

TEST_F(PhotoCDTest, TheImageIsWrittenAsABitmapFileWithTheColourTableItsHeaderCallsFor)
{
    PcdCalls().LoadImage = LoadNextDib;
    PcdCalls().FreeBitmap = FreeCounted;
    FreedBlocks = 0;
    // A 2 x 1 image each: the first pixel red, the second blue where colours are shown.
    struct TCase {
        const char* What;
        QByteArray Dib;
        int ExpectedBitsOffset;
        QRgb First;
    };
    const QByteArray redBlue24 = QByteArray("\x00\x00\xff\xff\x00\x00\x00\x00", 8);
    QByteArray table8(256 * 4, '\0');
    table8[0 * 4 + 2] = char(0xff); // entry 0 red
    table8[1 * 4 + 0] = char(0xff); // entry 1 blue
    QByteArray core(12, '\0');
    const uint32_t coreSize = 12;
    const uint16_t coreWidth = 2, coreHeight = 1, corePlanes = 1, coreBits = 1;
    std::memcpy(core.data(), &coreSize, 4);
    std::memcpy(core.data() + 4, &coreWidth, 2);
    std::memcpy(core.data() + 6, &coreHeight, 2);
    std::memcpy(core.data() + 8, &corePlanes, 2);
    std::memcpy(core.data() + 10, &coreBits, 2);
    const TCase cases[] = {
        {"24 bits, a suggested table left out", InfoHeader(2, 1, 24, 3) + QByteArray(12, '\x7f') + redBlue24, 14 + 40,
         qRgb(255, 0, 0)},
        {"8 bits, the whole table", InfoHeader(2, 1, 8, 0) + table8 + QByteArray("\x00\x01\x00\x00", 4),
         14 + 40 + 1024, qRgb(255, 0, 0)},
        {"core header, 1 bit", core + QByteArray("\x00\x00\xff\xff\x00\x00", 6) + QByteArray("\x40\x00\x00\x00", 4),
         14 + 12 + 6, qRgb(255, 0, 0)},
    };
    TPCDAccess access;
    ASSERT_TRUE(access.Open(Path("grey.pcd")));
    for (const TCase& c : cases) {
        NextDib = c.Dib;
        vcl::TMemoryStream stream;
        ASSERT_TRUE(access.LoadToStream(stream)) << c.What;
        stream.SetPosition(0);
        QByteArray file(static_cast<qsizetype>(stream.Size()), '\0');
        stream.ReadBuffer(file.data(), static_cast<int32_t>(file.size()));
        uint32_t fileSize = 0;
        uint32_t bitsOffset = 0;
        std::memcpy(&fileSize, file.constData() + 2, 4);
        std::memcpy(&bitsOffset, file.constData() + 10, 4);
        EXPECT_EQ(file.left(2), QByteArray("BM")) << c.What;
        EXPECT_EQ(fileSize, static_cast<uint32_t>(file.size())) << c.What;
        EXPECT_EQ(bitsOffset, static_cast<uint32_t>(c.ExpectedBitsOffset)) << c.What;
        const QImage image = QImage::fromData(file, "BMP");
        ASSERT_EQ(image.size(), QSize(2, 1)) << c.What;
        EXPECT_EQ(image.pixel(0, 0), c.First) << c.What;
    }
    NextDib = QByteArray(20, '\0'); // no header the writer knows
    vcl::TMemoryStream stream;
    EXPECT_FALSE(access.LoadToStream(stream));
    EXPECT_EQ(FreedBlocks, 4); // every block, written or not
}

TEST_F(PhotoCDTest, ThePhotoCDBitmapReadsTheSmallestImageAndADamagedFileRaises)
{
    RegisterPhotoCDFormat();
    vcl::TPicture picture;
    picture.LoadFromFile(Path("grey.pcd"));
    ASSERT_NE(dynamic_cast<TPCDBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 192);
    EXPECT_EQ(picture.Height(), 128);
    const QColor grey = dynamic_cast<vcl::TBitmap*>(picture.Graphic())->Image().pixelColor(10, 10);
    EXPECT_NEAR(grey.red(), 128, 1); // 1.3584 x 128 x 255 / 346
    EXPECT_EQ(grey.red(), grey.blue());

    TPCDBitmap bitmap;
    bitmap.SetSize(5, 5);
    EXPECT_THROW(bitmap.LoadFromFile(Path("damaged.pcd")), vcl::EInvalidGraphic);
    EXPECT_THROW(bitmap.LoadFromFile(Path("none.pcd")), vcl::EInvalidGraphic);
    EXPECT_EQ(bitmap.Width(), 5);
}

TEST_F(PhotoCDTest, TheDialogShowsTheChosenSizeAndColoursAndRemembersThemOnOK)
{
    TfrmPhotoCD dialog(nullptr);
    dialog.FileName = Path("grey.pcd");
    WhenModal([&](QWidget*) {
        // The remembered items: the largest size in 16 million colours.
        ASSERT_NE(dialog.Preview(), nullptr);
        EXPECT_EQ(dialog.Preview()->Width(), 768);
        EXPECT_EQ(dialog.Preview()->PixelFormat(), vcl::TPixelFormat::pf24bit);
        EXPECT_TRUE(dialog.cbRotate->isVisible());
        EXPECT_TRUE(dialog.btnOK->isEnabled());
        const int loads = ImageLoads;
        dialog.rgSize->SetItemIndex(0);
        dialog.rgColor->SetItemIndex(0);
        EXPECT_EQ(dialog.Preview()->Width(), 192);
        EXPECT_EQ(dialog.Preview()->PixelFormat(), vcl::TPixelFormat::pf8bit);
        EXPECT_EQ(ImageLoads, loads + 2);
        dialog.rgSize->SetItemIndex(0); // the same again: nothing reloads
        dialog.cbRotate->SetItemIndex(0);
        EXPECT_EQ(ImageLoads, loads + 2);
        dialog.btnOK->Click();
    });
    ASSERT_EQ(dialog.ShowModal(), vcl::mrOk);
    EXPECT_EQ(dialog.Picture->Width(), 192);
    EXPECT_EQ(PhotoCDChoices().SizeItem, 0);
    EXPECT_EQ(PhotoCDChoices().ColourItem, 0);

    // The file's own orientation preselects the turn; Cancel keeps the remembered items.
    TfrmPhotoCD turned(nullptr);
    turned.FileName = Path("turned.pcd");
    WhenModal([&](QWidget*) {
        EXPECT_EQ(turned.cbRotate->ItemIndex(), 3);
        EXPECT_FALSE(turned.chkFlipVertical->Checked());
        ASSERT_NE(turned.Preview(), nullptr);
        EXPECT_EQ(turned.Preview()->Width(), 128); // 192 x 128 turned upright
        turned.rgSize->SetItemIndex(1);
        turned.btnCancel->Click();
    });
    EXPECT_EQ(turned.ShowModal(), vcl::mrCancel);
    EXPECT_EQ(PhotoCDChoices().SizeItem, 0);
}

TEST_F(PhotoCDTest, AFileThatDoesNotOpenIsReportedAndLeavesNothingToTake)
{
    TfrmPhotoCD dialog(nullptr);
    dialog.FileName = Path("none.pcd");
    Script.push_back({Path("none.pcd") + QStringLiteral("をオープンできません"), vcl::mrOk});
    WhenModal([&](QWidget*) {
        EXPECT_EQ(dialog.Preview(), nullptr);
        EXPECT_FALSE(dialog.btnOK->isEnabled());
        EXPECT_FALSE(dialog.cbRotate->isVisible());
        dialog.btnOK->Click();
        EXPECT_TRUE(dialog.Modal());
        dialog.btnCancel->Click();
    });
    EXPECT_EQ(dialog.ShowModal(), vcl::mrCancel);
    EXPECT_TRUE(dialog.Picture->Graphic() == nullptr);

    // Through the picture loader, a cancelled dialog gives no picture.
    RegisterPhotoCDFormat();
    vcl::TPicture picture;
    WhenModal([](QWidget* modal) { static_cast<TfrmPhotoCD*>(modal)->btnCancel->Click(); });
    EXPECT_FALSE(LoadPictureFromFile(nullptr, &picture, Path("grey.pcd")));
    EXPECT_TRUE(picture.Graphic() == nullptr);
}

} // namespace
