// The extra-information stores of the paper database, and the lists gathered from them.

#include "document/papers/UPapers.h"

#include "document/papers/PaperStreams.h"

#include <algorithm>

namespace {

// The stream name used inside each paper's own storage in TImageInfoBase.
const QString ImageInfoName = QStringLiteral("ImageInfo");

void WriteInfoStream(TDocStorage& storage, const QString& name, const TExtraPaperInfo& info)
{
    TDocStream stream(storage, name, vcl::fmCreate);
    // The cast only satisfies WriteComponent's parameter type, so that callers can pass a const
    // object.
    vcl::WriteComponent(stream, const_cast<TExtraPaperInfo&>(info));
}

// Upper and lower case count as different here, unlike in AddUnlessThere.
int IndexOfExact(const vcl::TStrings& list, const QString& s)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.Strings(i) == s)
            return i;
    return -1;
}

// The first spelling met is kept; a later one that differs only in case is dropped.
void AddUnlessThere(vcl::TStrings& list, const QString& s)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.Strings(i).compare(s, Qt::CaseInsensitive) == 0)
            return;
    list.Add(s);
}

} // namespace

// ---- TExInfoBase ----

void TExInfoBase::Attach(TDocStorage& storage)
{
    // The storage is kept by pointer and must outlive its use here. Names and cache are emptied
    // together because they belong together: the first FCache.size() entries of FNames are the
    // streams already read, and the rest are still unread.
    FStorage = &storage;
    FNames.Clear();
    FCache.clear();
    storage.GetStreamNames(FNames);
}

std::vector<TExInfoBase::TCached>::iterator TExInfoBase::CachePlace(const QString& paperName)
{
    // The cache is ordered by paper name without regard to case. Insertions must go through this
    // place, or the binary search stops finding entries.
    return std::lower_bound(FCache.begin(), FCache.end(), paperName, [](const TCached& c, const QString& n) {
        return c.PaperName.compare(n, Qt::CaseInsensitive) < 0;
    });
}

std::vector<TExInfoBase::TCached>::iterator TExInfoBase::FindCached(const QString& paperName)
{
    const auto place = CachePlace(paperName);
    // The place found may hold the next larger name or be the end, so equality has to be tested
    // separately.
    if (place != FCache.end() && place->PaperName.compare(paperName, Qt::CaseInsensitive) == 0)
        return place;
    return FCache.end();
}

void TExInfoBase::AddToCache(const QString& streamName, std::unique_ptr<TExtraPaperInfo> info)
{
    // A copy of the name, because info is moved away in the insertion below. A second entry for
    // the same paper raises an exception.
    const QString paperName = info->PaperName();
    if (FindCached(paperName) != FCache.end())
        throw vcl::Exception(QStringLiteral("用紙情報更新エラー(%1)").arg(paperName));
    FCache.insert(CachePlace(paperName), TCached{paperName, streamName, std::move(info)});
}

std::unique_ptr<TExtraPaperInfo> TExInfoBase::ReadStream(const QString& streamName)
{
    return ReadStoredComponent<TExtraPaperInfo>(*FStorage, streamName);
}

QString TExInfoBase::StreamNameOf(const QString& paperName)
{
    const auto cached = FindCached(paperName);
    if (cached != FCache.end())
        return cached->StreamName;
    // Reads on from the first unread stream and stops at the wanted paper. With 5 names and 2
    // cached, reading starts at index 2; whatever is read on the way stays cached for later
    // searches. An empty result means that no stream matched.
    while (static_cast<int>(FCache.size()) < FNames.Count()) {
        const QString streamName = FNames.Strings(static_cast<int>(FCache.size()));
        std::unique_ptr<TExtraPaperInfo> info = ReadStream(streamName);
        const bool found = info->PaperName() == paperName;
        AddToCache(streamName, std::move(info));
        if (found)
            return streamName;
    }
    return {};
}

void TExInfoBase::DeleteInfo(const QString& paperName)
{
    const QString streamName = StreamNameOf(paperName);
    if (streamName.isEmpty())
        return;
    FStorage->DeleteElement(streamName);
    // The name and the cache entry must go together, or the count of cached entries no longer
    // marks the first unread name. StreamNameOf has put the paper in the cache, so there is an
    // entry to erase.
    FNames.Delete(IndexOfExact(FNames, streamName));
    FCache.erase(FindCached(paperName));
}

void TExInfoBase::StoreInfo(const TExtraPaperInfo& info)
{
    // Storing replaces: the old stream goes first, and an empty info ends there, leaving the paper
    // without an entry.
    DeleteInfo(info.PaperName());
    if (info.IsEmpty())
        return;
    // FNames follows the order of reading, not of names, so the last name is taken from a sorted
    // copy. A last number of 7 gives 8, and an empty list gives 1.
    vcl::TStringList sorted;
    sorted.Assign(&FNames);
    sorted.SetCaseSensitive(true);
    sorted.Sort();
    const QString streamName =
        PaperElementName(sorted.Count() == 0 ? 1 : PaperElementNumber(sorted.Strings(sorted.Count() - 1)) + 1);
    WriteInfoStream(*FStorage, streamName, info);
    // The new name goes to the end of the part already read, and the cache then grows by one to
    // cover it. Appending it to the list would make an unread stream count as read.
    FNames.Insert(static_cast<int>(FCache.size()), streamName);
    AddToCache(streamName, CloneExtraPaperInfo(info));
}

std::unique_ptr<TExtraPaperInfo> TExInfoBase::FindInfo(const QString& paperName)
{
    if (StreamNameOf(paperName).isEmpty())
        return nullptr;
    // A clone, so the caller can change the result without touching the cache.
    return CloneExtraPaperInfo(*FindCached(paperName)->Info);
}

std::unique_ptr<TExtraPaperInfo> TExInfoBase::GetInfo(int index)
{
    // Reads the stream afresh, bypassing the cache. The index refers to FNames, whose order
    // changes with storing and deleting.
    return ReadStream(FNames.Strings(index));
}

// ---- TImageInfoBase ----

void TImageInfoBase::Attach(TDocStorage& storage)
{
    FStorage = &storage;
    FNames.Clear();
    // Here each paper has a storage of its own, not a single stream, and no cache is kept.
    storage.GetStorageNames(FNames);
}

std::unique_ptr<TExtraPaperInfo> TImageInfoBase::ReadInfo(const QString& storageName, bool withImages)
{
    TDocStorage storage(*FStorage, storageName, false);
    std::unique_ptr<TExtraPaperInfo> info = ReadStoredComponent<TExtraPaperInfo>(storage, ImageInfoName);
    // Images are loaded only on request and while the paper's storage is still open.
    if (auto* images = dynamic_cast<TImagePaperInfo*>(info.get()); images && withImages)
        images->LoadImages(storage);
    return info;
}

int TImageInfoBase::IndexOfPaper(const QString& paperName)
{
    // Opens the storages one after another until the name matches, leaving the images out to keep
    // the search cheap.
    for (int i = 0; i < FNames.Count(); ++i)
        if (ReadInfo(FNames.Strings(i), false)->PaperName() == paperName)
            return i;
    return -1;
}

void TImageInfoBase::DeleteInfo(const QString& paperName)
{
    const int index = IndexOfPaper(paperName);
    if (index < 0)
        return;
    FStorage->DeleteElement(FNames.Strings(index));
    FNames.Delete(index);
}

void TImageInfoBase::StoreInfo(const TExtraPaperInfo& info)
{
    DeleteInfo(info.PaperName());
    if (info.IsEmpty())
        return;
    // Numbers on from the last name in the list: 4 at the end gives 5, and an empty list gives 1.
    const QString storageName =
        PaperElementName(FNames.Count() == 0 ? 1 : PaperElementNumber(FNames.Strings(FNames.Count() - 1)) + 1);
    TDocStorage storage(*FStorage, storageName, true);
    WriteInfoStream(storage, ImageInfoName, info);
    if (const auto* images = dynamic_cast<const TImagePaperInfo*>(&info))
        images->SaveImages(storage);
    // Listed only after everything is written, so an exception on the way leaves no name in the
    // list for an incomplete storage.
    FNames.Add(storageName);
}

std::unique_ptr<TExtraPaperInfo> TImageInfoBase::FindInfo(const QString& paperName)
{
    const int index = IndexOfPaper(paperName);
    return index < 0 ? nullptr : ReadInfo(FNames.Strings(index), true);
}

std::unique_ptr<TExtraPaperInfo> TImageInfoBase::GetInfo(int index)
{
    return ReadInfo(FNames.Strings(index), true);
}

// ---- Lists gathered from the stores ----

void CollectCompaniesAndPurposes(const TPapersV2& database, vcl::TStrings& companies, vcl::TStrings& purposes)
{
    // The company list is replaced, whereas purposes keeps what the caller had in it and is only
    // added to.
    companies.Assign(&database.GetCompanyList());
    for (int i = 0; i < database.GetCount(); ++i) {
        const std::unique_ptr<TExtraPaperInfo> info =
            database.GetExtraPaperInfo(QStringLiteral("ExtraInfos"), database.GetPaper(i)->PaperName());
        // A missing info is null, and the cast of null is null again, so such a paper lands in the
        // else branch: it adds the entry for an unset company once and no purpose.
        if (const auto* extra = dynamic_cast<const TExPaperInfo*>(info.get())) {
            AddUnlessThere(companies, extra->Company());
            AddUnlessThere(purposes, extra->Purpose());
        } else {
            AddUnlessThere(companies, QStringLiteral("未設定"));
        }
    }
}
