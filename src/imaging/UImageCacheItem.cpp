// The cache entry and the file stamps it is compared with.
#include "imaging/UImageCache.h"

#include "platform/core/NativePath.h"
#include "platform/storage/FileTime.h"

#include <QFile>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// Version, size and the time's two halves.
constexpr int32_t EntryHeaderSize = 16;

} // namespace

// Any failure of stat gives an empty result, so a file that may not be reached looks the same as a
// missing one.
std::optional<TFileStamp> FindFileStamp(const QString& path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(vcl::ToNativePath(path)).constData(), &info) != 0)
        return std::nullopt;
    return TFileStamp{int64_t(info.st_size), int64_t(vcl::TimespecToFileTime(info.st_mtim).Value())};
}

const vcl::TClassInfo& TImageCacheItem::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TImageCacheItem>, QStringLiteral("TImageCacheItem"),
                                      [](auto& p) {
                                          p.template Object<vcl::TPicture>(QStringLiteral("Picture"),
                                                                           &TImageCacheItem::Picture,
                                                                           &TImageCacheItem::SetPicture);
                                          // Without a default, Size and Time are streamed even
                                          // when they are 0.
                                          p.Integer(QStringLiteral("Size"), &TImageCacheItem::Size,
                                                    &TImageCacheItem::SetSize)
                                              .NoDefault();
                                          p.Int64(QStringLiteral("Time"), &TImageCacheItem::Time,
                                                  &TImageCacheItem::SetTime)
                                              .NoDefault();
                                      });
    return info;
}

TImageCacheItem::TImageCacheItem(vcl::TComponent* owner)
    : vcl::TComponent(owner), FPicture(std::make_unique<TPictureEx>())
{
}

TImageCacheItem::~TImageCacheItem() = default;

void TImageCacheItem::SetPicture(const vcl::TPicture* value)
{
    // Copies into the picture object the item already owns, so a pointer obtained from Picture()
    // stays valid for the item's life.
    FPicture->Assign(value);
}

bool TImageCacheItem::IsUpToDate(const QString& path) const
{
    if (!FPicture->Graphic() || FPicture->Graphic()->Empty())
        return false;
    const std::optional<TFileStamp> stamp = FindFileStamp(path);
    // The size is cut to 32 bits to match what is stored: a file of 4294967396 bytes compares as
    // 100. The time must be equal, not merely no newer, so a file replaced by an older one is
    // noticed too.
    return stamp && static_cast<uint32_t>(stamp->Size) == FSize && stamp->Time == FTime;
}

bool TImageCacheItem::ReadFileStamp(const QString& path)
{
    // Cleared before the file is looked up, so the old picture is gone even when the answer is
    // false, and IsUpToDate fails until a new one is set.
    FPicture->Assign(nullptr);
    const std::optional<TFileStamp> stamp = FindFileStamp(path);
    if (!stamp)
        return false;
    FSize = static_cast<uint32_t>(stamp->Size);
    FTime = stamp->Time;
    return true;
}

void TImageCacheItem::SaveToStream(vcl::TStream& stream) const
{
    uchar header[EntryHeaderSize];
    qToLittleEndian<int32_t>(0, header);
    // Offsets 4 and 8 follow the 4-byte version and the 4-byte size. The little-endian 64-bit time
    // puts its low half first, and the picture starts at byte 16.
    qToLittleEndian<uint32_t>(FSize, header + 4);
    qToLittleEndian<int64_t>(FTime, header + 8);
    stream.WriteBuffer(header, EntryHeaderSize);
    FPicture->SaveToStream(stream);
}

void TImageCacheItem::LoadFromStream(vcl::TStream& stream)
{
    uchar version[4];
    // The version is read alone, because nothing after it may be interpreted when it is above 0.
    stream.ReadBuffer(version, sizeof version);
    if (qFromLittleEndian<int32_t>(version) > 0) {
        FSize = 0;
        FTime = 0;
        FPicture->Assign(nullptr);
        return;
    }
    uchar stamp[EntryHeaderSize - 4];
    stream.ReadBuffer(stamp, sizeof stamp);
    // Offsets are 4 less than in SaveToStream, as the version has already been consumed. Size and
    // time are replaced before the picture loads, so a failure there leaves the item with the new
    // stamp.
    FSize = qFromLittleEndian<uint32_t>(stamp);
    FTime = qFromLittleEndian<int64_t>(stamp + 4);
    FPicture->LoadFromStream(stream);
}
