#include "PictureFixtures.h"

#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"

#include "foundation/UZLIB.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/ResourceStream.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/metafile/Metafile.h"
#include "platform/pictures/Icon.h"
#include "support/MetafileRecords.h"
#include "support/ModuleResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using vcl::TMemoryStream;

namespace {

constexpr int FileHeaderSize = 14;

QByteArray PictureFile(int width, int height)
{
    return BuildBmp(TestPicture(width, height), TBmpLayout{});
}

QByteArray Compressed(const QByteArray& plain)
{
    TMemoryStream source, dest;
    Fill(source, plain);
    CompressStream(source, dest, TCompressionLevel::clMax);
    return BytesOf(dest);
}

// An icon file with one image of the test picture.
QByteArray IconFile(int width, int height)
{
    vcl::TIcon icon;
    icon.Assign(PictureBitmap<vcl::TBitmap>(width, height).get());
    TMemoryStream stream;
    icon.SaveToStream(stream);
    return BytesOf(stream);
}

QByteArray UInt32(uint32_t value)
{
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    return QByteArray(bytes, 4);
}

QByteArray Pad4(QByteArray bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
    return bytes;
}

QByteArray UnicodeName(const QString& name)
{
    QByteArray bytes;
    for (QChar c : name + QChar(0)) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// A 32-bit resource file: the empty entry resource compilers begin with, then one
// bitmap resource.
QByteArray ResourceFileWithBitmap(const QString& name, const QByteArray& data)
{
    const auto entry = [](const QByteArray& type, const QByteArray& id, const QByteArray& bytes) {
        const QByteArray fields = Pad4(type + id) + UInt32(0) + QByteArray("\x30\x10\x11\x04", 4) + UInt32(0) + UInt32(0);
        return UInt32(uint32_t(bytes.size())) + UInt32(uint32_t(8 + fields.size())) + fields + Pad4(bytes);
    };
    return entry(QByteArray("\0\0\0\0", 4), QByteArray("\0\0\0\0", 4), QByteArray()) +
           entry(QByteArray("\xFF\xFF\x02\x00", 4), UnicodeName(name), data);
}

// A component that publishes a picture and the loader that fills it, as image packs do.
class TPictureHolder : public vcl::TComponent {
    VCL_CLASS(TPictureHolder, vcl::TComponent)

    explicit TPictureHolder(vcl::TComponent* owner) : vcl::TComponent(owner), Loader(&Picture) {}

    TPictureEx Picture;
    TResourceImageLoader Loader;
};

class ResourceImageLoader : public ::testing::Test {
protected:
    ResourceImageLoader()
        : Resources({
              {QStringLiteral("resources/#2/PLAIN"), PictureFile(7, 5).mid(FileHeaderSize)},
              {QStringLiteral("resources/#2/OTHER"), PictureFile(3, 3).mid(FileHeaderSize)},
              {QStringLiteral("resources/#2/BROKEN"), QByteArray("not a bitmap at all")},
              {QStringLiteral("resources/CBM/PACKED"), Compressed(PictureFile(9, 4))},
              {QStringLiteral("resources/JPEG/PHOTO"), PictureJpegData(6, 6)},
              {QStringLiteral("resources/#3/SYMBOL"), IconFile(5, 5)},
              {QStringLiteral("resources/METAFILE/DRAWING"), metafiletest::TEmfWriter().Finish({0, 0, 2000, 1000})},
              {QStringLiteral("resources/PNG/OTHER"), QByteArray("\x89PNG")},
          }),
          Loader(&Picture)
    {
        Loader.SetOwnerLoaded(true);
        Picture.Notifier().OnChange = [this](vcl::TObject*) { ++Changes; };
    }
    void SetUp() override { ASSERT_TRUE(Resources.Error().isEmpty()) << Resources.Error().toStdString(); }

    TSafeRegistrations Registrations;
    TModuleResources Resources;
    TPictureEx Picture;
    TResourceImageLoader Loader;
    int Changes = 0;
};

} // namespace

const vcl::TClassInfo& TPictureHolder::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TPictureHolder>, QStringLiteral("TPictureHolder"), [](auto& b) {
        b.template Object<TPictureEx>(
            QStringLiteral("Picture"), [](const TPictureHolder& h) { return const_cast<TPictureEx*>(&h.Picture); },
            [](TPictureHolder& h, TPictureEx* value) { h.Picture.Assign(value); });
        b.template Object<TResourceImageLoader>(
            QStringLiteral("ImageLoader"),
            [](const TPictureHolder& h) { return const_cast<TResourceImageLoader*>(&h.Loader); },
            [](TPictureHolder& h, TResourceImageLoader* value) { h.Loader.Assign(value); });
    });
    return info;
}

TEST_F(ResourceImageLoader, EachResourceTypeLoadsIntoItsGraphicClass)
{
    const struct {
        const char* Type;
        const char* Name;
        const char* ClassName;
        int Width;
        int Height;
    } cases[] = {
        {"RT_BITMAP", "PLAIN", "TSafetyBitmap", 7, 5}, // bitmap data without a file header
        {"RT_BITMAP", "plain", "TSafetyBitmap", 7, 5}, // names in any case
        {"CBM", "PACKED", "TSafetyBitmap", 9, 4},      // a compressed BMP file
        {"cbm", "PACKED", "TSafetyBitmap", 9, 4},
        {"JPEG", "PHOTO", "TSafetyJPEGImage", 6, 6},
        {"RT_ICON", "SYMBOL", "TIcon", 5, 5},
        {"METAFILE", "DRAWING", "TMetafile", 0, 0}, // its size follows the screen's resolution
    };
    for (const auto& c : cases) {
        TPictureEx picture;
        TResourceImageLoader loader(&picture);
        loader.SetResType(QString::fromLatin1(c.Type));
        loader.SetResName(QString::fromLatin1(c.Name));
        loader.LoadImage();
        ASSERT_NE(picture.Graphic(), nullptr) << c.Type << " " << c.Name;
        EXPECT_EQ(picture.Graphic()->ClassName(), QString::fromLatin1(c.ClassName)) << c.Type;
        if (c.Width != 0) {
            EXPECT_EQ(picture.Width(), c.Width) << c.Type;
            EXPECT_EQ(picture.Height(), c.Height) << c.Type;
        }
        EXPECT_TRUE(picture.ResourceLoaded()) << c.Type;
    }
    auto* bitmap = dynamic_cast<TSafetyBitmap*>(Picture.GetSafetyBitmap());
    Loader.SetResType(QStringLiteral("RT_BITMAP"));
    Loader.SetResName(QStringLiteral("PLAIN"));
    EXPECT_TRUE(SamePixels(bitmap->Image(), TestPicture(7, 5)));
}

TEST_F(ResourceImageLoader, OtherTypesAndIncompleteReferencesLoadNothing)
{
    Loader.SetResType(QStringLiteral("PNG"));
    Loader.SetResName(QStringLiteral("OTHER"));
    EXPECT_EQ(Picture.Graphic(), nullptr);
    EXPECT_FALSE(Picture.ResourceLoaded());

    // The predefined type is named exactly; this is a named type nobody has.
    EXPECT_THROW(Loader.SetResType(QStringLiteral("rt_bitmap")), vcl::EResNotFound);

    TResourceImageLoader nameless(&Picture);
    nameless.SetResType(QStringLiteral("RT_BITMAP"));
    nameless.LoadImage();
    EXPECT_EQ(Picture.Graphic(), nullptr);
}

TEST_F(ResourceImageLoader, MissingAndDamagedResourcesRaise)
{
    Loader.SetResType(QStringLiteral("RT_BITMAP"));
    try {
        Loader.SetResName(QStringLiteral("ABSENT"));
        FAIL() << "no error";
    } catch (const vcl::EResNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ABSENT リソースが見つかりません"));
    }
    EXPECT_THROW(Loader.SetResName(QStringLiteral("BROKEN")), vcl::EInvalidGraphic);
    EXPECT_FALSE(Picture.ResourceLoaded());
}

TEST_F(ResourceImageLoader, ChangesReloadOnceAndOnlyWhenTheOwnerHasLoaded)
{
    Loader.SetResType(QStringLiteral("RT_BITMAP"));
    Loader.SetResName(QStringLiteral("PLAIN"));
    const int afterFirstLoad = Changes;
    EXPECT_GT(afterFirstLoad, 0);
    Loader.SetResName(QStringLiteral("PLAIN"));
    EXPECT_EQ(Changes, afterFirstLoad) << "the same name again does not reload";

    Loader.SetResName(QString());
    EXPECT_EQ(Picture.Width(), 7) << "clearing the name keeps the image";
    EXPECT_FALSE(Picture.ResourceLoaded());

    TPictureEx picture;
    TResourceImageLoader loading(&picture); // its owner is still being read
    loading.SetResType(QStringLiteral("RT_BITMAP"));
    loading.SetResName(QStringLiteral("PLAIN"));
    EXPECT_EQ(picture.Graphic(), nullptr);
    loading.SetOwnerLoaded(true);
    loading.SetAutoLoad(false);
    loading.SetResName(QStringLiteral("OTHER"));
    EXPECT_EQ(picture.Graphic(), nullptr);
    loading.LoadImage();
    EXPECT_EQ(picture.Width(), 3);
}

TEST_F(ResourceImageLoader, AssignToCopiesTheReferenceAndLetsTheTargetReload)
{
    Loader.SetAutoLoad(false);
    Loader.SetResFile(QStringLiteral("Absent.res"));
    Loader.SetResType(QStringLiteral("CBM"));
    Loader.SetResName(QStringLiteral("PACKED"));

    TPictureEx picture;
    TResourceImageLoader target(&picture);
    target.SetOwnerLoaded(true);
    target.Assign(&Loader);
    EXPECT_EQ(target.ResFile(), QStringLiteral("Absent.res"));
    EXPECT_EQ(target.ResType(), QStringLiteral("CBM"));
    EXPECT_EQ(target.ResName(), QStringLiteral("PACKED"));
    EXPECT_TRUE(target.AutoLoad()) << "AutoLoad is not copied";
    EXPECT_EQ(picture.Width(), 9) << "a missing resource file falls back to the program's resources";
    EXPECT_TRUE(picture.ResourceLoaded());

    EXPECT_THROW(Picture.Assign(&Loader), vcl::EConvertError);
}

TEST_F(ResourceImageLoader, AResourceFileInTheProgramFolderComesFirst)
{
    const QString fileName = QStringLiteral("ResourceImageLoaderTest-%1.res").arg(QCoreApplication::applicationPid());
    QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ResourceFileWithBitmap(QStringLiteral("Plain"), PictureFile(11, 2).mid(FileHeaderSize)));
    file.close();

    Loader.SetResFile(fileName);
    Loader.SetResType(QStringLiteral("RT_BITMAP"));
    Loader.SetResName(QStringLiteral("PLAIN"));
    const int width = Picture.Width();
    bool missingFromFile = false;
    try {
        Loader.SetResName(QStringLiteral("OTHER")); // only the module has it
    } catch (const vcl::EResNotFound&) {
        missingFromFile = true;
    }
    file.remove();
    EXPECT_EQ(width, 11);
    EXPECT_TRUE(missingFromFile) << "an existing resource file is the only source";
}

TEST_F(ResourceImageLoader, AResourcePictureStoresOnlyItsReferenceInComponentStreams)
{
    TPictureHolder holder(nullptr);
    holder.Picture.SetImageID(QStringLiteral("logo"));
    holder.Loader.SetOwnerLoaded(true);
    holder.Loader.SetResType(QStringLiteral("RT_BITMAP"));
    holder.Loader.SetResName(QStringLiteral("PLAIN"));
    ASSERT_TRUE(holder.Picture.ResourceLoaded());

    TMemoryStream stream;
    vcl::WriteComponent(stream, holder);
    const QByteArray written = BytesOf(stream);
    EXPECT_TRUE(written.contains("Picture.ImageID"));
    EXPECT_TRUE(written.contains("ImageLoader.ResName"));
    EXPECT_FALSE(written.contains("Picture.Data"));

    holder.Loader.SetAutoLoad(false);
    holder.Loader.SetResFile(QStringLiteral("Other.res")); // no longer the loaded resource
    TMemoryStream again;
    vcl::WriteComponent(again, holder);
    const QByteArray withData = BytesOf(again);
    ASSERT_TRUE(withData.contains("Picture.Data"));

    TPictureHolder copy(nullptr);
    again.SetPosition(0);
    vcl::ReadComponent(again, copy);
    EXPECT_EQ(copy.Picture.ImageID(), QStringLiteral("logo"));
    EXPECT_EQ(copy.Picture.Width(), 7);
    EXPECT_EQ(copy.Loader.ResName(), QStringLiteral("PLAIN"));
}
