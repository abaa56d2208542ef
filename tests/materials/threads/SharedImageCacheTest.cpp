// The loader thread and the GUI thread on one image cache at once, as the material browsers
// use it: every look-up and store holds the cache's lock.
#include "materials/FImageBrowserLoader.h"

#include "materials/threads/GatedImagePack.h"

#include "imaging/UImageCache.h"
#include "imaging/UPictureEx.h"

#include "platform/core/NativePath.h"
#include "platform/graphics/Bitmap.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An image N pixels wide, stored in and read back from the cache under its own key.
class TCachingPack : public TImagePack {
public:
    explicit TCachingPack(TImageCacheStorage& cache) : TImagePack(nullptr), FCache(cache) {}

    int GetCount() override { return 100; }
    vcl::TRect GetImageRect(int index) override { return vcl::TRect{0, 0, index, 1}; }
    void DoGetImage(vcl::TPicture& picture, int index) override
    {
        StoreItem(FCache, QStringLiteral("\\worker\\%1.bmp").arg(index), index);
        TImageCacheItem item(nullptr);
        FCache.ReadItem(QStringLiteral("\\worker\\%1.bmp").arg(index), item);
        picture.Assign(item.Picture());
    }

    static void StoreItem(TImageCacheStorage& cache, const QString& key, int width)
    {
        vcl::TBitmap bitmap;
        bitmap.SetSize(width, 1);
        TImageCacheItem item(nullptr);
        item.Picture()->Assign(&bitmap);
        cache.WriteItem(key, item);
    }

private:
    TImageCacheStorage& FCache;
};

} // namespace

TEST(SharedImageCache, TheLoaderAndTheGuiThreadUseOneCacheAtOnce)
{
    QTemporaryDir folder;
    TImageCacheStorage cache;
    cache.Open(vcl::FromNativePath(folder.filePath(QStringLiteral("cache.ic"))), false);
    TCachingPack pack(cache);
    TPostCounter posts;
    TImageLoadThread loader;
    loader.OnResultPosted = [&posts] { posts.Post(); };
    loader.SetImagePack(&pack);
    constexpr int images = 20;
    for (int index = 1; index <= images; ++index)
        loader.RequestImage(index);
    // Meanwhile the GUI thread stores and reads entries of its own.
    for (int n = 1; n <= 40; ++n) {
        TCachingPack::StoreItem(cache, QStringLiteral("\\gui\\%1.bmp").arg(n), n);
        TImageCacheItem item(nullptr);
        cache.ReadItem(QStringLiteral("\\gui\\%1.bmp").arg(n), item);
        ASSERT_EQ(item.Picture()->Width(), n);
    }
    TPictureEx picture;
    bool failed = true;
    int total = 0;
    while (total < images) {
        ASSERT_TRUE(posts.WaitFor(total + 1));
        const int index = loader.TakeResult(picture, failed);
        ASSERT_GE(index, 1);
        EXPECT_FALSE(failed);
        EXPECT_EQ(picture.Width(), index);
        ++total;
    }
    EXPECT_EQ(total, images);
}
