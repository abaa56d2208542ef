/*
 * Keeps lines of text, each with an object pointer, in a vector that can be held in sorted order.
 * While the list is sorted, Find locates lines by binary search, and AddObject uses the position
 * it reports to keep the order, whereas Put, InsertObject and real moves are refused. Edits to the
 * lines run between Changing and Changed, which call the event handlers only while no update is
 * open.
 */
#include "platform/core/StringList.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ListQuickSort.h"

#include <algorithm>
#include <utility>

namespace vcl {

namespace {

[[noreturn]] void SortedListError()
{
    throw EStringListError(QStringLiteral("ソートされたリストに対しては実行できません"));
}

} // namespace

VCL_DEFINE_CLASS(TStringList, "TStringList")

int TStringList::Add(const QString& s)
{
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const QString& s, TObject* object)
{
    int index = GetCount();
    // An unsorted list appends at the end and never looks for duplicates. In a sorted one Find
    // replaces index with the place where the line belongs, even when it reports no match.
    if (FSorted && Find(s, index)) {
        switch (FDuplicates) {
        case TDuplicates::dupIgnore:
            // The line already there keeps its own object; the one passed in is not stored.
            return index;
        case TDuplicates::dupError:
            throw EStringListError(QStringLiteral("重複は許されていません"));
        case TDuplicates::dupAccept:
            break;
        }
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::Clear()
{
    if (FItems.empty())
        return;
    Changing();
    // Swapping with an empty temporary gives back the storage too, which clear() would leave
    // allocated.
    std::vector<TStringItem>().swap(FItems);
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Insert(int index, const QString& s)
{
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const QString& s, TObject* object)
{
    if (FSorted)
        SortedListError();
    // An index equal to the count is valid here and appends, unlike in CheckIndex.
    if (index < 0 || index > GetCount())
        ListIndexError(index);
    InsertItem(index, s, object);
}

void TStringList::Put(int index, const QString& s)
{
    if (FSorted)
        SortedListError();
    CheckIndex(index);
    Changing();
    FItems[static_cast<size_t>(index)].String = s;
    Changed();
}

void TStringList::PutObject(int index, TObject* object)
{
    // Allowed on a sorted list, since the order depends on the strings alone.
    CheckIndex(index);
    Changing();
    FItems[static_cast<size_t>(index)].Object = object;
    Changed();
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex)
{
    // A move to the same index passes even when sorted because it cannot disturb the order.
    if (FSorted && curIndex != newIndex)
        SortedListError();
    TStrings::Move(curIndex, newIndex);
}

int TStringList::IndexOf(const QString& s) const
{
    if (!FSorted)
        return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

void TStringList::SetCapacity(int capacity)
{
    // A capacity below the count is raised to the count, so no line is lost.
    const size_t wanted = static_cast<size_t>(std::max(capacity, GetCount()));
    if (wanted == FItems.capacity())
        return;
    std::vector<TStringItem> items;
    items.reserve(wanted);
    std::move(FItems.begin(), FItems.end(), std::back_inserter(items));
    FItems.swap(items);
}

// Needs the lines in CompareStrings order. Index is set in either case: to a matching line, or to
// the place where s would be inserted. In a, b, d a search for c ends with index 2 and false.
bool TStringList::Find(const QString& s, int& index) const
{
    bool found = false;
    int low = 0;
    int high = GetCount() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int c = CompareStrings(FItems[static_cast<size_t>(middle)].String, s);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                // Without dupAccept the first hit ends the search, as low now exceeds high. With
                // dupAccept it goes on to the left, so that index becomes the first of several
                // equal lines: in a, b, b, b, b the first hit for b is at 2, but the result is 1.
                if (FDuplicates != TDuplicates::dupAccept)
                    low = middle;
            }
        }
    }
    index = low;
    return found;
}

void TStringList::Sort()
{
    CustomSort([](TStringList& list, int index1, int index2) {
        return list.CompareStrings(list.FItems[static_cast<size_t>(index1)].String,
                                   list.FItems[static_cast<size_t>(index2)].String);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& compare)
{
    if (!FSorted)
        SortBy(compare);
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == FSorted)
        return;
    // Sorting must come before the flag is set, because CustomSort does nothing on a list already
    // marked as sorted. Turning the flag off leaves the lines in their present order.
    if (sorted)
        Sort();
    FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == FCaseSensitive)
        return;
    FCaseSensitive = caseSensitive;
    if (FSorted) {
        // The flag is lowered for a moment so that Sort takes effect. The new case rule is already
        // stored, so the lines are put in the order that Find will now expect.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

QString TStringList::Get(int index) const
{
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)].String;
}

TObject* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)].Object;
}

void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

int TStringList::CompareStrings(const QString& s1, const QString& s2) const
{
    const int ignoringCase = TStrings::CompareStrings(s1, s2);
    if (ignoringCase != 0 || !FCaseSensitive)
        return ignoringCase;
    // Only the case of some letter differs: the lower-case letter (the larger code) comes first.
    const int exact = QString::compare(s1, s2, Qt::CaseSensitive);
    // The sign is turned round: for "a" and "A" the exact comparison is positive (97 against 65),
    // so the result is -1 and "a" stands first.
    return exact > 0 ? -1 : (exact < 0 ? 1 : 0);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

// Does not check the index or the order; callers must pass 0 to the count, and in a sorted list
// the position from Find.
void TStringList::InsertItem(int index, const QString& s, TObject* object)
{
    Changing();
    FItems.insert(FItems.begin() + index, TStringItem{s, object});
    Changed();
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= GetCount())
        ListIndexError(index);
}

void TStringList::SortBy(const TStringListSortCompare& compare)
{
    // With fewer than two lines nothing can move, so no change is announced either.
    if (FItems.size() < 2)
        return;
    // One pair of notifications covers the whole sort, not one for each swap.
    Changing();
    // The comparison sees the lines where they stand at each moment.
    ListQuickSort(
        0, GetCount() - 1, [&](int i, int pivot) { return compare(*this, i, pivot); },
        [this](int i, int j) { std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]); });
    Changed();
}

} // namespace vcl
