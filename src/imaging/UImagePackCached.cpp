// TCachedImagePack and TCustomImagePack: pictures made on demand, the most recently
// used ones kept.
#include "imaging/UImagePack.h"

#include "imaging/UPictureEx.h"

#include "foundation/USupportUtil.h"

#include <QScopeGuard>

#include <algorithm>

VCL_DEFINE_CLASS(TCachedImagePack, "TCachedImagePack")

const vcl::TClassInfo& TCustomImagePack::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TCustomImagePack>, QStringLiteral("TCustomImagePack"),
                                      [](auto& b) {
        b.Integer(QStringLiteral("CacheLimit"), &TCustomImagePack::CacheLimit, &TCustomImagePack::SetCacheLimit)
            .Default(1);
        b.Event(QStringLiteral("OnGetCount"), &TCustomImagePack::OnGetCount);
        b.Event(QStringLiteral("OnGetImage"), &TCustomImagePack::OnGetImage);
    });
    return info;
}

namespace {

constexpr int MinCacheLimit = 1;
constexpr int MaxCacheLimit = 65535;

} // namespace

TCachedImagePack::TCachedImagePack(vcl::TComponent* owner) : TImagePack(owner)
{
}

TCachedImagePack::~TCachedImagePack() = default;

void TCachedImagePack::ClearCache()
{
    for (size_t i = FCache.size(); i-- > 0;) {
        if (FCache[i].Loading)
            FCache[i].Dropped = true;
        else
            FCache.erase(FCache.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

TPictureEx* TCachedImagePack::GetCachedPicture(int index)
{
    const auto found = std::find_if(FCache.rbegin(), FCache.rend(),
                                    [index](const TEntry& entry) { return entry.Index == index && !entry.Dropped; });
    if (found != FCache.rend()) {
        const auto entry = std::prev(found.base());
        std::rotate(entry, entry + 1, FCache.end());
        return FCache.back().Picture.get();
    }
    FCache.push_back(TEntry{index, std::make_unique<TPictureEx>()});
    TPictureEx* picture = FCache.back().Picture.get();
    TrimCache();
    return picture;
}

void TCachedImagePack::PutImage(const vcl::TPicture& picture, int index)
{
    GetCachedPicture(index)->Assign(&picture);
}

void TCachedImagePack::Refresh()
{
    ClearCache();
    Changed();
}

void TCachedImagePack::SetCacheLimit(int value)
{
    const int limit = std::clamp(value, MinCacheLimit, MaxCacheLimit);
    if (limit == FCacheLimit)
        return;
    FCacheLimit = static_cast<uint16_t>(limit);
    TrimCache();
}

void TCachedImagePack::TrimCache()
{
    auto entry = FCache.begin();
    while (FCache.size() > FCacheLimit && entry + 1 < FCache.end()) {
        if (entry->Loading)
            ++entry;
        else
            entry = FCache.erase(entry);
    }
}

vcl::TRect TCachedImagePack::GetImageRect(int index)
{
    if (InvalidIndex(index))
        return {};
    vcl::TPicture picture;
    GetImage(picture, index);
    return {0, 0, picture.Width(), picture.Height()};
}

void TCachedImagePack::DoGetImage(vcl::TPicture& picture, int index)
{
    picture.Assign(nullptr);
    if (InvalidIndex(index))
        return;
    TPictureEx* cached = GetCachedPicture(index);
    const auto entry = EntryOf(cached);
    // A picture asked for again by its own load is not loaded a second time.
    const bool beingLoaded = entry != FCache.end() && entry->Loading;
    if (IsPictureEmpty(cached) && !beingLoaded) {
        if (entry != FCache.end())
            entry->Loading = true;
        const auto finish = qScopeGuard([this, cached] { FinishLoading(cached); });
        LoadCachedPicture(*cached, index);
        picture.SetGraphic(cached->Graphic());
    } else {
        picture.SetGraphic(cached->Graphic());
    }
}

std::vector<TCachedImagePack::TEntry>::iterator TCachedImagePack::EntryOf(const TPictureEx* picture)
{
    return std::find_if(FCache.begin(), FCache.end(),
                        [picture](const TEntry& entry) { return entry.Picture.get() == picture; });
}

void TCachedImagePack::LoadCachedPicture(TPictureEx& picture, int index)
{
    try {
        LoadImage(picture, index);
    } catch (const std::exception&) {
        picture.Assign(GetErrorPicture());
    }
}

// The loaded entry is the one just used: it becomes the most recent, and what its
// load asked for meanwhile is trimmed now. An entry cleared meanwhile goes.
void TCachedImagePack::FinishLoading(const TPictureEx* picture)
{
    const auto entry = EntryOf(picture);
    if (entry == FCache.end())
        return;
    if (entry->Dropped) {
        FCache.erase(entry);
        return;
    }
    entry->Loading = false;
    std::rotate(entry, entry + 1, FCache.end());
    TrimCache();
}

TCustomImagePack::TCustomImagePack(vcl::TComponent* owner) : TCachedImagePack(owner)
{
}

int TCustomImagePack::GetCount()
{
    int count = 0;
    if (OnGetCount)
        OnGetCount(this, count);
    return count;
}

void TCustomImagePack::LoadImage(TPictureEx& picture, int index)
{
    if (OnGetImage)
        OnGetImage(this, &picture, index);
}
