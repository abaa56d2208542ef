/*
 * Checks how thumbnails are scaled and where they are taken from. MakeThumbnail fits a picture
 * into a box; LoadThumbnail takes the image from a Preview.ic beside the file, else from the
 * program's cache if the entry has the file's present time, else from the file itself. The tests
 * write one-colour BMP files with chosen modification times, so the size and the middle colour of
 * the result tell which source answered. Cache and Picture last for a whole test, so each load
 * meets what the one before it left.
 */
#include "app/DMain.h"

#include "imaging/UImageCache.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/USafetyJPEGImage.h"

#include "support/TestBitmaps.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/graphics/Color.h"
#include "platform/pictures/JPEGImage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The colour in the middle of a picture that holds a JPEG image.
vcl::TColor MiddleColour(vcl::TPicture& picture)
{
    // A picture that is empty or holds another kind of graphic gives null here and clNone as the
    // answer.
    auto* jpeg = dynamic_cast<vcl::TJPEGImage*>(picture.Graphic());
    if (!jpeg)
        return vcl::clNone;
    return PixelOf(*jpeg->Bitmap(), jpeg->Width() / 2, jpeg->Height() / 2);
}

// Whether two colours differ by at most what JPEG compression changes.
bool Near(vcl::TColor a, vcl::TColor b)
{
    // Each channel is compared on its own. The pure colours used here lie 255 apart in at least
    // one channel, so a tolerance of 8 cannot mix them up.
    return std::abs(vcl::GetRValue(a) - vcl::GetRValue(b)) <= 8 && std::abs(vcl::GetGValue(a) - vcl::GetGValue(b)) <= 8
           && std::abs(vcl::GetBValue(a) - vcl::GetBValue(b)) <= 8;
}

class ThumbnailTest : public ::testing::Test {
protected:
    // Both bitmap classes are set up before the cache is opened, and TearDown undoes them in
    // reverse order.
    void SetUp() override
    {
        InitializeSafetyBitmap();
        InitializeSafetyJPEGImage();
        Cache.Open(FileName(QStringLiteral("ImageCache.ic")), false);
    }
    void TearDown() override
    {
        FinalizeSafetyJPEGImage();
        FinalizeSafetyBitmap();
    }

    QString FileName(const QString& name) const { return vcl::FromNativePath(Folder.filePath(name)); }
    // A BMP file of one colour, with the given modification time (seconds since 1970).
    QString WriteBitmapFile(const QString& name, int width, int height, vcl::TColor colour, time_t time = 1000000)
    {
        const QString fileName = FileName(name);
        Filled(width, height, colour)->SaveToFile(fileName);
        // The first entry is the access time, left as it is; the second sets the modification time
        // to a whole second. This has to follow the save, which stamps the file with the current
        // time.
        const timespec times[2] = {{0, UTIME_OMIT}, {time, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, QFile::encodeName(vcl::ToNativePath(fileName)).constData(), times, 0), 0);
        return fileName;
    }
    // The program's cache entry for the file; an empty item when it has none.
    std::unique_ptr<TImageCacheItem> CachedEntry(const QString& fileName)
    {
        auto item = std::make_unique<TImageCacheItem>(nullptr);
        Cache.ReadItem(fileName, *item);
        return item;
    }

    // Declared first and so destroyed last, after the cache whose file lies in it.
    QTemporaryDir Folder;
    TImageCacheStorage Cache;
    vcl::TPicture Picture;
};

} // namespace

TEST_F(ThumbnailTest, AThumbnailIsAJPEGPictureFittedIntoTheBoxWithTheAspectKept)
{
    // The scale is the smaller of 200 / width and 200 / height: 400 x 100 is halved to 200 x 50,
    // and 50 x 20 grows four times to 200 x 80. At 1000 x 2 the height would come to 0.4 and is
    // held at 1.
    const struct {
        int width, height;
        int fittedWidth, fittedHeight;
    } cases[] = {
        {400, 100, 200, 50}, {100, 400, 50, 200}, {200, 200, 200, 200},
        {50, 20, 200, 80},   // small pictures grow to the box
        {1000, 2, 200, 1},   // never less than a pixel
    };
    for (const auto& c : cases) {
        vcl::TPicture source;
        source.SetGraphic(Filled(c.width, c.height, vcl::clRed).get());
        MakeThumbnail(&source, &Picture, 200, 200);
        ASSERT_NE(Picture.Graphic(), nullptr);
        EXPECT_EQ(Picture.Graphic()->ClassType().ClassName(), QStringLiteral("TSafetyJPEGImage"));
        EXPECT_EQ(Picture.Width(), c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(Picture.Height(), c.fittedHeight) << c.width << "x" << c.height;
        EXPECT_TRUE(Near(MiddleColour(Picture), vcl::clRed));
    }
    // Picture still holds the last thumbnail here, so the call has to clear it.
    vcl::TPicture empty;
    MakeThumbnail(&empty, &Picture, 200, 200);
    EXPECT_EQ(Picture.Graphic(), nullptr);
}

TEST_F(ThumbnailTest, TheSecondRequestTakesTheCacheUntilTheFilesTimeChanges)
{
    const QString image = WriteBitmapFile(QStringLiteral("photo.bmp"), 400, 300, vcl::clRed);
    LoadThumbnail(Cache, image, &Picture);
    EXPECT_EQ(Picture.Width(), 200);
    EXPECT_EQ(Picture.Height(), 150);
    EXPECT_TRUE(Near(MiddleColour(Picture), vcl::clRed));
    const auto entry = CachedEntry(image);
    EXPECT_EQ(entry->Picture()->Width(), 200);
    EXPECT_TRUE(entry->IsUpToDate(image));

    // Another picture of the same size in bytes under the old time: the cache still answers.
    WriteBitmapFile(QStringLiteral("photo.bmp"), 400, 300, vcl::clBlue);
    LoadThumbnail(Cache, image, &Picture);
    EXPECT_TRUE(Near(MiddleColour(Picture), vcl::clRed));

    // A new time: the thumbnail is made again, and the cache takes it.
    WriteBitmapFile(QStringLiteral("photo.bmp"), 400, 300, vcl::clBlue, 2000000);
    LoadThumbnail(Cache, image, &Picture);
    EXPECT_TRUE(Near(MiddleColour(Picture), vcl::clBlue));
    // Reads the entry again from the cache, since the one fetched earlier still holds the red
    // image.
    EXPECT_TRUE(Near(MiddleColour(*CachedEntry(image)->Picture()), vcl::clBlue));
}

TEST_F(ThumbnailTest, AReadyMadeCacheBesideTheFileWinsAndADamagedOneIsPassedOver)
{
    const QString image = WriteBitmapFile(QStringLiteral("photo.bmp"), 400, 300, vcl::clRed);
    const QString preview = FileName(QStringLiteral("Preview.ic"));
    {
        // The block closes the folder's cache, and with it the file, before LoadThumbnail opens
        // the same file.
        TImageCacheStorage folderCache;
        folderCache.Open(preview, false);
        TImageCacheItem item(nullptr);
        vcl::TPicture green;
        green.SetGraphic(Filled(30, 20, vcl::clLime).get());
        // The box has the picture's own size, so nothing is scaled and a width of 30 sets this
        // image apart from the 200 of a fresh thumbnail.
        MakeThumbnail(&green, item.Picture(), 30, 20);
        // Stored under the bare file name, while the program's cache is asked with the full path.
        folderCache.WriteItem(QStringLiteral("photo.bmp"), item);
    }
    LoadThumbnail(Cache, image, &Picture);
    EXPECT_EQ(Picture.Width(), 30);
    EXPECT_TRUE(Near(MiddleColour(Picture), vcl::clLime));
    EXPECT_EQ(CachedEntry(image)->Picture()->Graphic(), nullptr); // the program's cache was not asked

    ASSERT_TRUE(QFile::remove(vcl::ToNativePath(preview)));
    QFile damaged(vcl::ToNativePath(preview));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("no compound file");
    damaged.close();
    LoadThumbnail(Cache, image, &Picture);
    EXPECT_EQ(Picture.Width(), 200);
    EXPECT_TRUE(Near(MiddleColour(Picture), vcl::clRed));
}

TEST_F(ThumbnailTest, AFileWhoseNameTheCacheCannotHoldGetsItsThumbnailUncached)
{
    // The name comes to 44 characters, more than the 31 a compound file allows for an element.
    const QString image = WriteBitmapFile(QString(40, u'n') + QStringLiteral(".bmp"), 40, 30, vcl::clRed);
    ASSERT_NO_THROW(LoadThumbnail(Cache, image, &Picture));
    EXPECT_EQ(Picture.Width(), 200);
    EXPECT_EQ(CachedEntry(image)->Picture()->Graphic(), nullptr);
}

TEST_F(ThumbnailTest, AFileThatCannotBeLoadedRaisesWithThePictureEmpty)
{
    // Filled beforehand, so that an empty picture at the end proves the failing call cleared it.
    Picture.SetGraphic(Filled(4, 4, vcl::clRed).get());
    EXPECT_THROW(LoadThumbnail(Cache, FileName(QStringLiteral("missing.bmp")), &Picture), vcl::Exception);
    EXPECT_EQ(Picture.Graphic(), nullptr);
}
