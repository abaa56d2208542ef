/*
 * Checks which graphic classes the process-wide picture registry holds for JPEG files while
 * TSafetyJPEGImage is registered, and how such an image draws. Initialisation and finalisation are
 * counted and have to be paired, because the registry outlives a single test.
 */
#include "PictureFixtures.h"

#include "imaging/USafetyJPEGImage.h"

#include "platform/graphics/Canvas.h"
#include "platform/pictures/Picture.h"

#include <gtest/gtest.h>

#include <vector>

using vcl::GraphicClassOfExtension;
using vcl::GraphicClassOfName;
using vcl::TGraphicClass;

namespace {

// Lists the matches in the order of the registry and keeps duplicates, so a class registered twice
// would be noticed.
std::vector<TGraphicClass> ClassesOfExtension(const QString& extension)
{
    std::vector<TGraphicClass> classes;
    for (const vcl::TFileFormat& format : vcl::RegisteredFileFormats())
        if (format.Extension.compare(extension, Qt::CaseInsensitive) == 0)
            classes.push_back(format.GraphicClass);
    return classes;
}

} // namespace

TEST(SafetyJPEGImage, RegistrationsReplaceThePlatformJpegAndNest)
{
    const TGraphicClass safe = &TSafetyJPEGImage::StaticClassInfo();
    // The leading :: picks the global TJPEGImage, a different class from vcl::TJPEGImage, which
    // must be absent from the registry.
    const TGraphicClass named = &::TJPEGImage::StaticClassInfo();
    InitializeSafetyJPEGImage();
    InitializeSafetyJPEGImage();
    // Two initialisations leave just one entry per class. Both classes handle jpg, and the lookup
    // by extension below yields the later entry.
    EXPECT_EQ(ClassesOfExtension(QStringLiteral("jpg")), (std::vector<TGraphicClass>{named, safe}));
    EXPECT_EQ(ClassesOfExtension(QStringLiteral("jpeg")), (std::vector<TGraphicClass>{safe}));
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("JPG")), safe);
    EXPECT_EQ(GraphicClassOfName(QStringLiteral("TJPEGImage")), named);
    EXPECT_EQ(GraphicClassOfName(QStringLiteral("TSafetyJPEGImage")), safe);
    for (const vcl::TFileFormat& format : vcl::RegisteredFileFormats())
        EXPECT_NE(format.GraphicClass, &vcl::TJPEGImage::StaticClassInfo()) << "the platform's JPEG is gone";

    FinalizeSafetyJPEGImage();
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("jpg")), safe);
    FinalizeSafetyJPEGImage();
    // The last finalisation leaves no class for the extension; the platform's own is not put back.
    EXPECT_TRUE(ClassesOfExtension(QStringLiteral("jpg")).empty());
    EXPECT_TRUE(ClassesOfExtension(QStringLiteral("jpeg")).empty());
}

TEST(SafetyJPEGImage, DrawsTheDecodedPictureAndKeepsItsChangeEvent)
{
    auto jpeg = PictureJpeg<TSafetyJPEGImage>(8, 8);
    int changes = 0;
    // Installed after the picture is built, so that only drawing and the later change are counted.
    jpeg->OnChange = [&](vcl::TObject*) { ++changes; };
    vcl::TBitmap target;
    target.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    target.SetSize(8, 8);
    target.Canvas()->Draw(0, 0, jpeg.get());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(SamePixels(target.Image(), jpeg->Bitmap()->Image())) << "the decoded picture is drawn";

    jpeg->SetGrayscale(true);
    EXPECT_EQ(changes, 1) << "the event is back after drawing";
}
