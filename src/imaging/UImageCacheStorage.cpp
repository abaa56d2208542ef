// The cache file: opening, entries by key, the size limit with its trimming and compaction.
#include "imaging/UImageCache.h"

#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/OleError.h"
#include "platform/core/StringList.h"
#include "platform/storage/PosixFile.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringList>

#include <climits>

namespace {

constexpr int64_t Megabyte = 1048576;

int64_t StreamSize(TDocStorage& storage, const QString& name)
{
    // The stream is closed again on return, before the caller deletes the element.
    TDocStream stream(storage, name, vcl::fmOpenRead | vcl::fmShareExclusive);
    return stream.Size();
}

} // namespace

VCL_DEFINE_CLASS(TImageCacheStorage, "TImageCacheStorage")

TImageCacheStorage::TImageCacheStorage() : FLimit(INT_MAX) {}

TImageCacheStorage::~TImageCacheStorage() = default;

void TImageCacheStorage::Open(const QString& fileName, bool readOnly)
{
    const std::lock_guard lock(FLock);
    FFileName = fileName;
    FReadOnly = readOnly;
    // The old file is closed before the new one is opened, which matters when both are the same
    // file held exclusively. If opening then raises, no storage is left, and ReadItem and
    // WriteItem do nothing until a later Open or Clear succeeds.
    FStorage.reset();
    OpenStorage();
}

void TImageCacheStorage::OpenStorage()
{
    uint16_t mode = vcl::fmCreate;
    // Read-only is decided before the existence test, so a missing file raises instead of being
    // created.
    if (FReadOnly)
        mode = vcl::fmOpenRead | vcl::fmShareDenyWrite;
    else if (FindFileStamp(FFileName))
        mode = vcl::fmOpenReadWrite | vcl::fmShareExclusive;
    FStorage = std::make_unique<TFileStorage>(FFileName, mode);
}

void TImageCacheStorage::Clear()
{
    const std::lock_guard lock(FLock);
    FStorage.reset();
    FReadOnly = false;
    FStorage = std::make_unique<TFileStorage>(FFileName, vcl::fmCreate);
}

int64_t TImageCacheStorage::GetFileSize()
{
    const std::lock_guard lock(FLock);
    return FileSizeOnDisk();
}

// Takes no lock itself: WriteItem and SetLimit call it while holding FLock, and locking a
// std::mutex twice on one thread is undefined.
int64_t TImageCacheStorage::FileSizeOnDisk() const
{
    const std::optional<TFileStamp> stamp = FindFileStamp(FFileName);
    return stamp ? stamp->Size : 0;
}

QString TImageCacheStorage::PathToKey(const QString& path)
{
    QString key = QString(path).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts).join(u'\\');
    return key.replace(u':', QStringLiteral("?Drive"));
}

void TImageCacheStorage::ReadItem(const QString& path, TImageCacheItem& item)
{
    const std::lock_guard lock(FLock);
    const QString key = PathToKey(path);
    if (!FStorage || !FStorage->StreamExists(key))
        return;
    try {
        // Declared inside the try block so that the stream is already closed when the handler
        // deletes its element.
        TDocStream stream(*FStorage, key, vcl::fmOpenRead | vcl::fmShareExclusive);
        item.LoadFromStream(stream);
    } catch (const std::exception&) {
        // A damaged entry goes, so that the next store makes it anew; a read-only cache
        // cannot lose it.
        if (!FReadOnly)
            FStorage->DeleteElement(key);
        throw;
    }
}

void TImageCacheStorage::WriteItem(const QString& path, const TImageCacheItem& item)
{
    const std::lock_guard lock(FLock);
    // The division drops the fraction: with a limit of 10, a file of 9.9 megabytes still accepts
    // an entry and one of 10.0 does not. The entry's own size is not counted, so a store can carry
    // the file past the limit.
    if (!FStorage || FileSizeOnDisk() / Megabyte >= FLimit)
        return;
    TDocStream stream(*FStorage, PathToKey(path), vcl::fmCreate);
    item.SaveToStream(stream);
}

void TImageCacheStorage::SetLimit(int megabytes)
{
    const std::lock_guard lock(FLock);
    FLimit = megabytes;
    if (FReadOnly || !FStorage)
        return;
    // Computed in 64 bits, since the default limit of INT_MAX megabytes does not fit in 32 bits as
    // bytes.
    int64_t excess = FileSizeOnDisk() - int64_t(FLimit) * Megabyte;
    if (excess <= 0)
        return;
    TrimCacheStorage(*FStorage, excess);
    Compact();
}

void TImageCacheStorage::Compact()
{
    const QString copyName = FFileName + u'$';
    // Removes the copy on every way out, including an exception while copying.
    const auto removeCopy = qScopeGuard([&copyName] { QFile::remove(vcl::ToNativePath(copyName)); });
    {
        // The inner block closes the copy before it is moved over the cache file.
        TFileStorage copy(copyName, vcl::fmCreate);
        FStorage->CopyTo(copy);
    }
    FStorage.reset();
    const vcl::HRESULT replaced = vcl::ReplaceFile(vcl::ToNativePath(copyName), vcl::ToNativePath(FFileName));
    // The file is reopened before the result is checked, so a failed replacement still leaves a
    // usable cache when the exception goes out.
    FStorage = std::make_unique<TFileStorage>(FFileName, vcl::fmOpenReadWrite);
    vcl::OleCheck(replaced);
}

// Works depth first, with one excess shared by reference through the whole recursion, so bytes
// freed in a sub-storage count for its parents as well.
bool TrimCacheStorage(TDocStorage& storage, int64_t& excess)
{
    bool result = false;
    if (excess > 0) {
        vcl::TStringList names;
        storage.GetStorageNames(names);
        int visited = 0;
        while (visited < names.Count()) {
            const QString name = names.Strings(visited++);
            bool deletable = false;
            {
                // The child is closed at the end of this block, before its parent deletes it by
                // name.
                TDocStorage child(storage, name, false);
                deletable = TrimCacheStorage(child, excess);
            }
            if (deletable)
                storage.DeleteElement(name);
            if (excess < 0)
                break;
        }
        result = visited == names.Count();
    }
    if (excess > 0) {
        vcl::TStringList names;
        storage.GetStreamNames(names);
        int deleted = 0;
        while (deleted < names.Count()) {
            const QString name = names.Strings(deleted++);
            // The size is taken before the deletion, while the stream still exists. With an excess
            // of 100 and streams of 60, 30 and 20, the rest goes 40, 10, -10 and the loop stops
            // after the third; a fourth stream would stay and make the result false.
            excess -= StreamSize(storage, name);
            storage.DeleteElement(name);
            if (excess < 0)
                break;
        }
        result = result && deleted == names.Count();
    }
    return result;
}
