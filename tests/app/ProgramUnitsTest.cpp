// The program's units and the picture formats of the start-up: what is open while the
// program runs, and which class reads which picture.

#include "app/DMainPictureFormats.h"
#include "app/ProgramUnits.h"
#include "app/StartupServices.h"
#include "materials/UPhotoCD.h"

#include "document/draw/UAction.h"
#include "document/draw/UDesigner.h"
#include "document/draw/UGhost.h"
#include "document/objects/ULODecoString.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UProductDB.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyJPEGImage.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/MemoryStream.h"
#include "platform/pictures/GIFImage.h"
#include "platform/pictures/PNGImage.h"
#include "platform/pictures/Picture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks what start-up makes available and what is withdrawn again at the end. The first test
// builds a TProgramUnits, looks at the global instances and the class registrations while it
// lives, and looks again once it is destroyed. The other tests use a fixture that calls
// RegisterPictureFormats directly, then ask the registry which class serves an extension,
// clipboard format or stored class name, or send pictures through a stream and look at the class
// that comes back.
TEST(ProgramUnits, OpenTheSingleInstancesAndRegistrationsAndCloseThemAgain)
{
    {
        // The globals are open only as long as this object lives; the inner block exists so that
        // its destructor runs before the checks for null.
        const TProgramUnits units;
        EXPECT_NE(GhostList, nullptr);
        EXPECT_NE(DesignerList, nullptr);
        ASSERT_NE(ActionHistory, nullptr);
        EXPECT_EQ(ActionHistory->Limit(), 10);
        ASSERT_NE(ProductDB, nullptr);
        EXPECT_EQ(ProductDB->FileName(), QStringLiteral("$(ProductDB)"));
        // Extension and stored name lead to different classes here: a .jpg file gets the safety
        // class, while the name "TJPEGImage" still finds the class of that name.
        EXPECT_EQ(vcl::GraphicClassOfExtension(QStringLiteral("jpg")), &TSafetyJPEGImage::StaticClassInfo());
        EXPECT_EQ(vcl::GraphicClassOfName(QStringLiteral("TJPEGImage")), &::TJPEGImage::StaticClassInfo());
        EXPECT_EQ(vcl::GetClass(QStringLiteral("TMatrixPaperInfo")), &TMatrixPaperInfo::StaticClassInfo());
        EXPECT_EQ(vcl::GetClass(QStringLiteral("TFreePaperInfo")), &TFreePaperInfo::StaticClassInfo());
        EXPECT_EQ(vcl::GetClass(QStringLiteral("TPLStreamer")), &TPLStreamer::StaticClassInfo());
        EXPECT_EQ(vcl::GetClass(QStringLiteral("TLODecoString")), &TLODecoString::StaticClassInfo());
    }
    EXPECT_EQ(GhostList, nullptr);
    EXPECT_EQ(DesignerList, nullptr);
    EXPECT_EQ(ActionHistory, nullptr);
    EXPECT_EQ(ProductDB, nullptr);
    EXPECT_EQ(vcl::GraphicClassOfName(QStringLiteral("TSafetyJPEGImage")), nullptr);
}

// Registers the picture formats before each test, and afterwards puts back the two pieces of
// shared state it handles, the default GIF drawing options and the start-up services, so that
// later tests do not inherit them.
class PictureFormats : public ::testing::Test {
protected:
    void SetUp() override { RegisterPictureFormats(); }
    void TearDown() override
    {
        vcl::TGIFImage::SetDefaultDrawOptions(SavedGifOptions);
        StartupServices() = TStartupServices();
    }

    // The picture stream of a picture holding Graphic, read back into a new picture.
    static QString ReadBackClassName(const vcl::TGraphic& graphic)
    {
        TPictureEx source;
        source.SetGraphic(&graphic);
        vcl::TMemoryStream stream;
        source.SaveToStream(stream);
        // Saving leaves the position at the end of the data, so the stream is rewound before it is
        // read.
        stream.SetPosition(0);
        TPictureEx target;
        target.LoadFromStream(stream);
        return target.Graphic() ? target.Graphic()->ClassType().ClassName() : QString();
    }

    // Initialised when the fixture is constructed, before SetUp runs, so it holds the options as
    // they were before the formats were registered.
    const vcl::TGIFDrawOptions SavedGifOptions = vcl::TGIFImage::DefaultDrawOptions();
};

TEST_F(PictureFormats, BitmapsFilesAndClipboardGoToTheProgramsBitmapClass)
{
    const vcl::TClassInfo* bitmap = &::TBitmap::StaticClassInfo();
    EXPECT_EQ(bitmap->ClassName(), QStringLiteral("TBitmap"));
    // Asked in capitals on purpose: the lookup has to ignore case.
    EXPECT_EQ(vcl::GraphicClassOfExtension(QStringLiteral("BMP")), bitmap);
    EXPECT_EQ(vcl::GraphicClassOfExtension(QStringLiteral("cbm")), bitmap);
    EXPECT_EQ(vcl::GraphicClassOfClipboardFormat(vcl::CF_DIB), bitmap);
    EXPECT_EQ(vcl::GraphicClassOfClipboardFormat(vcl::CF_BITMAP), bitmap);
    EXPECT_EQ(vcl::GraphicClassOfExtension(QStringLiteral("png")), &vcl::TPNGImage::StaticClassInfo());
    EXPECT_TRUE(vcl::TGIFImage::DefaultDrawOptions().Empty());
}

TEST_F(PictureFormats, ThePhotoCDFormatComesFirstAndOutlivesTheBitmapReplacement)
{
    // SetUp has registered the formats once already; this second round shows that a repeat keeps
    // the order.
    RegisterPictureFormats();
    EXPECT_EQ(vcl::GraphicClassOfExtension(QStringLiteral("pcd")), &TPCDBitmap::StaticClassInfo());
    const std::vector<vcl::TFileFormat> formats = vcl::RegisteredFileFormats();
    // Searching from the back finds the latest "pcd" entry, so only the last round is looked at.
    const auto photoCD = std::find_if(formats.rbegin(), formats.rend(),
                                      [](const vcl::TFileFormat& f) { return f.Extension == QStringLiteral("pcd"); });
    ASSERT_NE(photoCD, formats.rend());
    QStringList after;
    // base() of a reverse iterator points one past the element found, so the walk starts at the
    // entry registered right after "pcd".
    for (auto f = photoCD.base(); f != formats.end(); ++f)
        after << f->Extension;
    EXPECT_EQ(after, (QStringList{"bmp", "bmp", "cbm", "png"}));
}

TEST_F(PictureFormats, StoredBitmapsReadBackUnderTheNameTheyWereWrittenWith)
{
    ::TBitmap programBitmap;
    programBitmap.SetSize(3, 2);
    TSafetyBitmap safetyBitmap;
    safetyBitmap.SetSize(2, 3);
    vcl::TBitmap platformBitmap;
    platformBitmap.SetSize(1, 1);
    EXPECT_EQ(ReadBackClassName(programBitmap), QStringLiteral("TBitmap"));
    EXPECT_EQ(ReadBackClassName(safetyBitmap), QStringLiteral("TSafetyBitmap"));
    // The platform class writes "TBitmap" too and reads back as the program's class.
    EXPECT_EQ(ReadBackClassName(platformBitmap), QStringLiteral("TBitmap"));
    TPictureEx picture;
    picture.SetGraphic(&platformBitmap);
    vcl::TMemoryStream stream;
    picture.SaveToStream(stream);
    stream.SetPosition(0);
    picture.LoadFromStream(stream);
    // The class name cannot tell the two classes apart, since both write "TBitmap"; the cast can,
    // and shows that the picture no longer holds the platform class it was given.
    EXPECT_NE(dynamic_cast<TSafetyBitmap*>(picture.Graphic()), nullptr);
}

} // namespace
