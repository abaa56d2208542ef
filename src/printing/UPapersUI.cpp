/*
 * Holds one display entry per paper of the database, index arrays that sort the papers into
 * genres, and cached maker and group names, and fills pick lists from them. An entry's position
 * equals the paper's index in FPapers, and the genre arrays store these indexes. SetDefaultGenres
 * has to come before SetGenres, because genres are worked out while the lists are built, and
 * SetHistory after it. When the papers change, Rebuild brings everything up to date.
 */
#include "printing/UPapersUI.h"

#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

namespace {

// Appends S unless the list holds it already (without regard to case).
void AddUnlessThere(vcl::TStrings& list, const QString& s)
{
    if (list.IndexOf(s) < 0)
        list.Add(s);
}

// The names of List that Master holds come first, in Master's order; the rest follow.
void OrderByMaster(const vcl::TStrings& master, vcl::TStrings& list)
{
    // With the master A, B, C, a list of C, X, A becomes A, C, X.
    vcl::TStringList ordered;
    for (int i = 0; i < master.Count(); ++i) {
        const QString name = master.Strings(i);
        if (list.IndexOf(name) >= 0)
            AddUnlessThere(ordered, name);
    }
    for (int i = 0; i < list.Count(); ++i)
        if (master.IndexOf(list.Strings(i)) < 0)
            ordered.Add(list.Strings(i));
    list.Assign(&ordered);
}

// Puts the leading text first and the moved item last, adding the item if the list lacks it. A, B,
// C with "All" and "B" becomes All, A, C, B. An empty text skips its step.
void AdjustList(vcl::TStrings& list, const QString& leadingText, const QString& movedItem)
{
    if (!leadingText.isEmpty())
        list.Insert(0, leadingText);
    if (movedItem.isEmpty())
        return;
    const int at = list.IndexOf(movedItem);
    if (at >= 0)
        list.Delete(at);
    list.Add(movedItem);
}

} // namespace

QString TextOrNotSet(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("未設定") : s;
}

TPapersUI::TPapersUI(TPapers* papers) : FPapers(papers) {}

TPapersUI::~TPapersUI() = default;

void TPapersUI::SetDefaultGenres(int userGenre, int defaultGenre)
{
    FUserGenre = userGenre;
    FDefaultGenre = defaultGenre;
}

void TPapersUI::SetGenres(const vcl::TStrings& genreNames, const vcl::TStrings& genreInfo)
{
    FGenreNames.Assign(&genreNames);
    FGroupGenreMap.Assign(&genreInfo);
    BuildLists();
}

void TPapersUI::SetHistory(const vcl::TStrings& names, int genre)
{
    FHistoryNames.Assign(&names);
    FHistoryGenre = genre;
    // The entries must exist by now, since this marks them and passes over indexes beyond them.
    ApplyHistory();
}

void TPapersUI::Rebuild()
{
    // BuildLists appends and ApplyHistory inserts, so without clearing first the papers would be
    // listed twice.
    Clear();
    BuildLists();
    ApplyHistory();
}

// The entry still belongs to this object and is destroyed by Clear, so a pointer must not be kept
// across Rebuild.
TPaperInfoUI* TPapersUI::GetPaperInfo(int i)
{
    if (i < 0 || i >= GetPaperCount())
        return nullptr;
    TPaperInfoUI& entry = *FEntries[static_cast<size_t>(i)];
    if (!entry.Filled)
        FillPaperInfo(entry, i);
    return &entry;
}

int TPapersUI::GetGenrePaperCount(int genre)
{
    if (genre < 0 || genre >= static_cast<int>(FGenreArrays.size()))
        return 0;
    return FGenreArrays[static_cast<size_t>(genre)]->GetCount();
}

TPaperInfoUI* TPapersUI::GetGenrePaper(int genre, int i)
{
    if (i < 0 || i >= GetGenrePaperCount(genre))
        return nullptr;
    return GetPaperInfo(FGenreArrays[static_cast<size_t>(genre)]->GetItem(i));
}

int TPapersUI::GetGenreOfGroup(const QString& group) const
{
    // A group without a mapping gets the default genre. One mapped to a name missing from
    // FGenreNames gets -1, and BuildLists then keeps its papers out of the genre arrays.
    const QString genre = FGroupGenreMap.Values(group);
    return genre.isEmpty() ? FDefaultGenre : FGenreNames.IndexOf(genre);
}

void TPapersUI::GetAllMakers(vcl::TStrings& list, const QString& leadingText, const QString& movedItem)
{
    list.Assign(&GetNames(TNameKind::Maker));
    AdjustList(list, leadingText, movedItem);
}

void TPapersUI::GetAllGroups(vcl::TStrings& list, const QString& leadingText, const QString& movedItem)
{
    list.Assign(&GetNames(TNameKind::Group));
    AdjustList(list, leadingText, movedItem);
}

void TPapersUI::GetMakerList(vcl::TStrings& list, const QString& leadingText, int genre, const QString& movedItem)
{
    GetGenreNames(TNameKind::Maker, list, leadingText, genre, movedItem);
}

void TPapersUI::GetGroupList(vcl::TStrings& list, const QString& leadingText, int genre, const QString& movedItem)
{
    GetGenreNames(TNameKind::Group, list, leadingText, genre, movedItem);
}

void TPapersUI::Clear()
{
    FEntries.clear();
    FGenreArrays.clear();
    FMakerCache.Clear();
    FGroupCache.Clear();
}

void TPapersUI::BuildLists()
{
    for (int j = 0; j < FPapers->GetCount(); ++j) {
        auto entry = std::make_unique<TPaperInfoUI>();
        FillPaperInfo(*entry, j);
        if (entry->Genre >= 0) {
            TIntArray& genre = GenreArray(entry->Genre);
            // Writing at the current count appends. Papers come in rising order, which leaves each
            // array sorted by index.
            genre.SetItem(genre.GetCount(), j);
        }
        FEntries.push_back(std::move(entry));
    }
}

void TPapersUI::ApplyHistory()
{
    // A negative history genre turns the history off.
    if (FHistoryGenre < 0)
        return;
    for (int n = 0; n < FHistoryNames.Count(); ++n) {
        const int a = FPapers->IndexOfPaper(FHistoryNames.Strings(n));
        if (a < 0 || a >= GetPaperCount())
            continue;
        FEntries[static_cast<size_t>(a)]->RecentlyUsed = true;
        TIntArray& history = GenreArray(FHistoryGenre);
        int at = history.GetCount();
        // Keeps the array in paper order, not in order of use: 6 goes into 2, 5, 9 at position 2,
        // giving 2, 5, 6, 9.
        while (at > 0 && history.GetItem(at - 1) > a)
            --at;
        history.Insert(at, a);
    }
}

void TPapersUI::FillPaperInfo(TPaperInfoUI& entry, int i) const
{
    const TPaperInfo& paper = *FPapers->GetPaper(i);
    entry.PaperIndex = i;
    entry.PaperName = paper.PaperName();
    entry.Group = paper.GroupName();
    // Only read-only papers are sorted by their group; the others go to the user genre.
    entry.Genre = paper.ReadOnly() ? GetGenreOfGroup(entry.Group) : FUserGenre;
    QString maker;
    // Only a TPapersV2 can name a maker; for other paper lists, or without extra information, the
    // "not set" text stands in.
    if (const auto* database = dynamic_cast<const TPapersV2*>(FPapers)) {
        const auto info = database->GetExtraPaperInfo(QStringLiteral("ExtraInfos"), paper.PaperName());
        if (const auto* extra = dynamic_cast<const TExPaperInfo*>(info.get()))
            maker = extra->Company();
    }
    entry.Maker = TextOrNotSet(maker);
    entry.Filled = true;
}

TIntArray& TPapersUI::GenreArray(int genre)
{
    // Fills the gap with empty arrays, so each genre below the asked one can be indexed too. The
    // genre must not be negative, which the callers check.
    while (genre >= static_cast<int>(FGenreArrays.size()))
        FGenreArrays.push_back(std::make_unique<TIntArray>());
    return *FGenreArrays[static_cast<size_t>(genre)];
}

bool TPapersUI::IsInGenre(const TPaperInfoUI& entry, int genre) const
{
    // A paper in the history keeps its own genre, so membership there is told by the flag.
    return genre == FHistoryGenre ? entry.RecentlyUsed : entry.Genre == genre;
}

const vcl::TStringList& TPapersUI::GetNames(TNameKind kind)
{
    vcl::TStringList& cache = kind == TNameKind::Maker ? FMakerCache : FGroupCache;
    // An empty cache counts as not yet built; Clear empties it so that the next call collects the
    // names afresh.
    if (cache.Count() > 0)
        return cache;
    if (const auto* database = dynamic_cast<const TPapersV2*>(FPapers))
        cache.Assign(kind == TNameKind::Maker ? &database->GetCompanyList() : &database->GetGroupList());
    // Adds names the database's own lists lack, such as the "not set" maker, after those lists.
    for (int i = 0; i < GetPaperCount(); ++i) {
        const TPaperInfoUI& entry = *GetPaperInfo(i);
        AddUnlessThere(cache, kind == TNameKind::Maker ? entry.Maker : entry.Group);
    }
    return cache;
}

void TPapersUI::GetGenreNames(TNameKind kind, vcl::TStrings& list, const QString& leadingText, int genre,
                              const QString& movedItem)
{
    list.Clear();
    if (genre >= 0) {
        // A genre beyond the arrays is searched over all papers instead, with IsInGenre as the
        // filter. A negative genre collects nothing, leaving just the leading text and the moved
        // item.
        const bool listed = genre < static_cast<int>(FGenreArrays.size());
        const int count = listed ? GetGenrePaperCount(genre) : GetPaperCount();
        for (int i = 0; i < count; ++i) {
            const TPaperInfoUI& entry = listed ? *GetGenrePaper(genre, i) : *GetPaperInfo(i);
            if (IsInGenre(entry, genre))
                AddUnlessThere(list, kind == TNameKind::Maker ? entry.Maker : entry.Group);
        }
        OrderByMaster(GetNames(kind), list);
    }
    AdjustList(list, leadingText, movedItem);
}
