/*
 * Implements an array of interface references that can keep itself sorted. Operations that can
 * fail run inside Guarded, which turns exceptions into an error result for the caller. While
 * FSorted is set, Add finds the place by binary search and refuses duplicates, and the calls that
 * would set positions by hand fail. The order comes from the comparator, or from the items'
 * addresses when there is none. IndexOf and Add share BinarySearch with Find, which takes its
 * answers from a finder instead.
 */
#include "foundation/UInterfaceArray.h"

#include "foundation/UInterfacedObject.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ListQuickSort.h"
#include "platform/core/OleError.h"

#include <functional>
#include <vector>

namespace {

using TItems = std::vector<vcl::TIntf<vcl::IUnknown>>;

// Meant to be thrown inside Guarded, so the caller receives E_UNEXPECTED and not this text.
[[noreturn]] void IndexError(int32_t index)
{
    throw vcl::EListError(QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
}

// The steps of one operation: a failure inside answers E_UNEXPECTED.
template <class TSteps>
vcl::HRESULT Guarded(TSteps&& steps)
{
    // Exceptions stop here and do not cross the interface. Nothing is rolled back, so the steps do
    // their checks before they change the items.
    try {
        steps();
        return vcl::S_OK;
    } catch (const std::exception&) {
        return vcl::E_UNEXPECTED;
    }
}

// The comparator's answer, or without one the addresses' order (three-way, never a
// difference, which would not fit 32 bits).
int32_t CompareItems(ImComparator* comparator, vcl::IUnknown* item1, vcl::IUnknown* item2)
{
    if (comparator) {
        int32_t result = 0;
        // A failed result code is raised as an exception, which ends the running sort or search.
        vcl::OleCheck(comparator->Compare(item1, item2, result));
        return result;
    }
    // std::less orders unrelated pointers consistently, which the plain < operator does not
    // promise.
    const std::less<vcl::IUnknown*> before;
    return before(item1, item2) ? -1 : before(item2, item1) ? 1 : 0;
}

class TInterfaceArray : public TInterfacedObjectEx, public ImInterfaceArray {
    VCL_CLASS(TInterfaceArray, TInterfacedObjectEx)

    TInterfaceArray() { SetAutoFree(true); }

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<ImInterfaceArray>(this, iid, out) || inherited::GetInterface(iid, out);
    }

    vcl::HRESULT GetComparator(vcl::TIntf<ImComparator>& comparator) override
    {
        comparator = FComparator;
        return vcl::S_OK;
    }
    vcl::HRESULT GetSorted(bool& sorted) override
    {
        sorted = FSorted;
        return vcl::S_OK;
    }
    vcl::HRESULT GetCount(int32_t& count) override
    {
        count = Count();
        return vcl::S_OK;
    }
    vcl::HRESULT GetItem(int32_t index, vcl::TIntf<vcl::IUnknown>& item) override
    {
        // Cleared first, so the caller holds no stale reference when the index is out of range.
        item = nullptr;
        return Guarded([&] {
            CheckIndex(index);
            item = FItems[size_t(index)];
        });
    }
    vcl::HRESULT SetComparator(ImComparator* comparator) override
    {
        FComparator = comparator;
        return vcl::S_OK;
    }
    vcl::HRESULT SetSorted(bool sorted) override
    {
        if (sorted == FSorted)
            return vcl::S_OK;
        // The flag changes only after the sort has succeeded; if the comparator fails, the array
        // stays unsorted. Turning the flag off keeps the present order.
        return Guarded([&] {
            if (sorted)
                SortItems(FComparator.Get());
            FSorted = sorted;
        });
    }
    vcl::HRESULT SetCount(int32_t count) override
    {
        return Guarded([&] {
            CheckUnsorted();
            if (count < 0)
                IndexError(count);
            // Shrinking from 5 to 3 releases item 4 and then item 3. Growing from 3 to 5 appends
            // two null references.
            while (Count() > count)
                FItems.pop_back();
            FItems.resize(size_t(count));
        });
    }
    vcl::HRESULT SetItem(int32_t index, vcl::IUnknown* item) override
    {
        return Guarded([&] {
            CheckUnsorted();
            CheckIndex(index);
            FItems[size_t(index)] = item;
        });
    }
    vcl::HRESULT Clear() override
    {
        // Allowed on a sorted array too, since an empty one is in order.
        FItems.clear();
        return vcl::S_OK;
    }
    vcl::HRESULT Delete(int32_t index) override
    {
        // Removing an item cannot disturb the order, so a sorted array allows it.
        return Guarded([&] {
            CheckIndex(index);
            FItems.erase(FItems.begin() + index);
        });
    }
    vcl::HRESULT Move(int32_t currentIndex, int32_t newIndex) override
    {
        return Guarded([&] {
            CheckUnsorted();
            // Equal indices succeed without a range check, even when they lie outside the array.
            if (currentIndex == newIndex)
                return;
            CheckIndex(newIndex);
            CheckIndex(currentIndex);
            // The new index is the position after the move, because the item is taken out before
            // it is put back: moving 0 to 2 in A, B, C, D gives B, C, A, D. The reference is held
            // in a local meanwhile, so the item is not released.
            vcl::TIntf<vcl::IUnknown> item = std::move(FItems[size_t(currentIndex)]);
            FItems.erase(FItems.begin() + currentIndex);
            FItems.insert(FItems.begin() + newIndex, std::move(item));
        });
    }
    vcl::HRESULT IndexOf(vcl::IUnknown* item, int32_t& index) override
    {
        index = -1;
        return Guarded([&] {
            // A sorted array is searched by halves and gives the leftmost equal item.
            if (FSorted) {
                int32_t position = 0;
                if (SortedSearch(item, position))
                    index = position;
                return;
            }
            // Equality is what the comparator says, so another object that compares as equal is
            // found too; without a comparator it is the same address.
            for (int32_t i = 0; i < Count(); ++i)
                if (CompareItems(FComparator.Get(), FItems[size_t(i)].Get(), item) == 0) {
                    index = i;
                    return;
                }
        });
    }
    vcl::HRESULT Add(vcl::IUnknown* item, int32_t& index) override
    {
        index = -1;
        return Guarded([&] {
            // An unsorted array appends at Count. In a sorted one SortedSearch replaces the
            // position with the insertion point, or finds an equal item, and then Add fails and
            // index stays -1.
            int32_t position = Count();
            if (FSorted && SortedSearch(item, position))
                throw vcl::EListError(QStringLiteral("文字列リストは重複を許しません"));
            FItems.insert(FItems.begin() + position, vcl::TIntf<vcl::IUnknown>(item));
            index = position;
        });
    }
    vcl::HRESULT Insert(int32_t index, vcl::IUnknown* item) override
    {
        return Guarded([&] {
            CheckUnsorted();
            // An index equal to Count is valid and appends.
            if (index < 0 || index > Count())
                IndexError(index);
            FItems.insert(FItems.begin() + index, vcl::TIntf<vcl::IUnknown>(item));
        });
    }
    vcl::HRESULT Sort(ImComparator* comparator) override
    {
        // A sorted array ignores the call, and the comparator passed in, because another order
        // would break the searches.
        if (FSorted || Count() < 2)
            return vcl::S_OK;
        return Guarded([&] { SortItems(comparator ? comparator : FComparator.Get()); });
    }
    vcl::HRESULT Find(ImInterfaceFinder* finder, int32_t& index) override
    {
        index = -1;
        if (!finder)
            return vcl::E_POINTER;
        return Guarded([&] {
            int32_t position = 0;
            // The items must already be ordered in the way the finder judges them; FSorted is not
            // checked. FindLinear needs no order. A finder that matches nothing leaves index at -1
            // and the call still succeeds.
            index = BinarySearch([&](int32_t middle) { return MatchItem(*finder, middle); }, position);
        });
    }
    vcl::HRESULT FindLinear(ImInterfaceFinder* finder, int32_t& index) override
    {
        index = -1;
        if (!finder)
            return vcl::E_POINTER;
        return Guarded([&] {
            for (int32_t i = 0; i < Count(); ++i)
                if (MatchItem(*finder, i) == 0) {
                    index = i;
                    return;
                }
        });
    }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    int32_t Count() const { return int32_t(FItems.size()); }
    void CheckIndex(int32_t index) const
    {
        if (index < 0 || index >= Count())
            IndexError(index);
    }
    void CheckUnsorted() const
    {
        if (FSorted)
            throw vcl::EListError(QStringLiteral("ソートされる文字列リストに対しては許されない動作です"));
    }
    int32_t MatchItem(ImInterfaceFinder& finder, int32_t index) const
    {
        int32_t result = 0;
        vcl::OleCheck(finder.Match(FItems[size_t(index)].Get(), result));
        return result;
    }
    // Whether an item equal to Item is there; Position := the leftmost equal item, or
    // where Item would be inserted.
    bool SortedSearch(vcl::IUnknown* item, int32_t& position) const
    {
        const auto compare = [&](int32_t middle) {
            return CompareItems(FComparator.Get(), FItems[size_t(middle)].Get(), item);
        };
        return BinarySearch(compare, position) >= 0;
    }
    // Binary search by Answer(middle): negative when the middle item lies before the wanted
    // one, 0 when it is one, positive after. The last middle answered with 0 (the leftmost
    // wanted one), or -1; Low := the leftmost wanted one, or where it would be inserted.
    template <class TAnswer>
    int32_t BinarySearch(const TAnswer& answer, int32_t& low) const
    {
        int32_t found = -1;
        low = 0;
        int32_t high = Count() - 1;
        while (low <= high) {
            // Written this way the sum cannot overflow, as low + high could.
            const int32_t middle = low + (high - low) / 2;
            const int32_t result = answer(middle);
            if (result < 0) {
                low = middle + 1;
            } else {
                // The search goes on to the left after a hit. For 20 in 10, 20, 20, 30 the middle
                // 1 matches, then 0 lies before it, so found and low end at 1. For 25 the middles
                // 1, 2 and 3 leave low at 3 and found at -1.
                high = middle - 1;
                if (result == 0)
                    found = middle;
            }
        }
        return found;
    }
    // Sorts a copy, which takes the items' place once it is complete: a comparator that
    // fails leaves the order as it was.
    void SortItems(ImComparator* comparator)
    {
        if (Count() < 2)
            return;
        // Copying takes a further reference to each item, so both orders are valid until the swap.
        TItems sorted = FItems;
        // Both callbacks work on the copy by index, and exchanging two references leaves the items
        // themselves alone.
        vcl::ListQuickSort(
            0, Count() - 1,
            [&](int i, int pivot) { return CompareItems(comparator, sorted[size_t(i)].Get(), sorted[size_t(pivot)].Get()); },
            [&](int i, int j) { sorted[size_t(i)].Swap(sorted[size_t(j)]); });
        FItems.swap(sorted);
    }

    TItems FItems;
    vcl::TIntf<ImComparator> FComparator;
    bool FSorted = false;
};

VCL_DEFINE_CLASS(TInterfaceArray, "TInterfaceArray")

} // namespace

vcl::TIntf<ImInterfaceArray> CreateInterfaceArray()
{
    // The returned reference is the caller's hold on the new array, which the constructor has set
    // to free itself.
    return vcl::TIntf<ImInterfaceArray>(new TInterfaceArray());
}
