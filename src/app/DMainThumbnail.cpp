// The data module's thumbnail service: a folder's ready-made cache, then the program's
// image cache, then a thumbnail made from the file.
#include "app/DMain.h"

#include "controls/UMiscUtils.h"

#include "foundation/UGeometry.h"

#include "imaging/UPictureUtil.h"
#include "imaging/USafetyJPEGImage.h"

#include "platform/graphics/Color.h"
#include "platform/text/StrUtil.h"

#include <algorithm>

namespace {

constexpr int ThumbnailSide = 200;

bool HasPicture(const vcl::TPicture* picture)
{
    return picture->Graphic() && !picture->Graphic()->Empty();
}

// Picture := the file's entry in "Preview.ic" beside it, when there is one with a picture.
// A folder cache that cannot be read is passed over.
void TakeFolderCacheEntry(const QString& fileName, TImageCacheItem& item, vcl::TPicture* picture)
{
    const QString folderCache = vcl::ExtractFilePath(fileName) + QStringLiteral("Preview.ic");
    if (!FindFileStamp(folderCache))
        return;
    try {
        TImageCacheStorage cache;
        cache.Open(folderCache, true);
        cache.ReadItem(vcl::ExtractFileName(fileName), item);
        if (HasPicture(item.Picture()))
            picture->Assign(item.Picture());
    } catch (const std::exception&) {
    }
}

// Whether Cache holds an entry for the file that is current; it is then in Item. A damaged
// entry (which the cache deletes) counts as none.
bool ReadCurrentEntry(TImageCacheStorage& cache, const QString& fileName, TImageCacheItem& item)
{
    try {
        cache.ReadItem(fileName, item);
    } catch (const std::exception&) {
        return false;
    }
    return item.IsUpToDate(fileName);
}

// Picture := a thumbnail made from the file, which is stored in Cache with the file's stamp.
void MakeAndStoreThumbnail(TImageCacheStorage& cache, const QString& fileName, TImageCacheItem& item,
                           vcl::TPicture* picture)
{
    if (!LoadMetafileSpecial(item.Picture(), fileName))
        item.Picture()->LoadFromFile(fileName);
    MakeThumbnail(item.Picture(), picture, ThumbnailSide, ThumbnailSide);
    item.ReadFileStamp(fileName);
    item.SetPicture(picture);
    try {
        cache.WriteItem(fileName, item);
    } catch (const std::exception&) {
        // The thumbnail is there all the same; a name the cache cannot hold is simply not cached.
    }
}

} // namespace

void LoadThumbnail(TImageCacheStorage& cache, const QString& fileName, vcl::TPicture* picture)
{
    picture->Assign(nullptr);
    TImageCacheItem item(nullptr);
    TakeFolderCacheEntry(fileName, item, picture);
    if (HasPicture(picture))
        return;
    if (ReadCurrentEntry(cache, fileName, item))
        picture->Assign(item.Picture());
    else
        MakeAndStoreThumbnail(cache, fileName, item, picture);
}

void MakeThumbnail(vcl::TPicture* source, vcl::TPicture* dest, int maxWidth, int maxHeight)
{
    if (source->Width() <= 0 || source->Height() <= 0) {
        dest->Assign(nullptr);
        return;
    }
    const vcl::TRect fitted = AspectFitRect(vcl::TRect{0, 0, source->Width(), source->Height()}, maxWidth, maxHeight);
    TSafetyJPEGImage jpeg;
    const vcl::TColor opaque = -1;
    PictureToJPEG(source, &jpeg, std::max(RectWidth(fitted), 1), std::max(RectHeight(fitted), 1), opaque,
                  vcl::clWhite, true);
    dest->SetGraphic(&jpeg);
}
