#include "foundation/UInterfaceArray.h"

#include "platform/core/OleError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// An object that counts its references and never frees itself, so that it can live on
// the stack as well as on the heap.
template <class... I>
class TCounted : public virtual vcl::IUnknown, public I... {
public:
    vcl::HRESULT QueryInterface(const vcl::TGUID& iid, void** out) override
    {
        if (iid != vcl::IUnknown::IID) {
            *out = nullptr;
            return vcl::E_NOINTERFACE;
        }
        *out = static_cast<vcl::IUnknown*>(this);
        _AddRef();
        return vcl::S_OK;
    }
    int32_t _AddRef() override { return ++Refs; }
    int32_t _Release() override { return --Refs; }

    int32_t Refs = 0;
};

class TItem final : public TCounted<> {
public:
    explicit TItem(int key = 0) : Key(key) {}
    int Key;
};

int KeyOf(vcl::IUnknown* item)
{
    return dynamic_cast<TItem*>(item)->Key;
}

// Orders items by their keys; fails from the given call on.
class TKeyComparator : public TCounted<ImComparator> {
public:
    vcl::HRESULT Compare(vcl::IUnknown* item1, vcl::IUnknown* item2, int32_t& result) override
    {
        if (++Calls >= FailFrom)
            return vcl::E_FAIL;
        result = KeyOf(item1) - KeyOf(item2);
        return vcl::S_OK;
    }
    int Calls = 0;
    int FailFrom = INT_MAX;
};

// Answers every comparison with the same result, however the items stand.
class TConstantComparator : public TCounted<ImComparator> {
public:
    explicit TConstantComparator(int32_t answer) : Answer(answer) {}
    vcl::HRESULT Compare(vcl::IUnknown*, vcl::IUnknown*, int32_t& result) override
    {
        result = Answer;
        return vcl::S_OK;
    }
    int32_t Answer;
};

class TKeyFinder : public TCounted<ImInterfaceFinder> {
public:
    explicit TKeyFinder(int wanted) : Wanted(wanted) {}
    vcl::HRESULT Match(vcl::IUnknown* item, int32_t& result) override
    {
        if (Fail)
            return vcl::E_FAIL;
        result = KeyOf(item) - Wanted;
        return vcl::S_OK;
    }
    int Wanted;
    bool Fail = false;
};

std::vector<vcl::IUnknown*> Items(ImInterfaceArray& array)
{
    int32_t count = 0;
    EXPECT_EQ(array.GetCount(count), vcl::S_OK);
    std::vector<vcl::IUnknown*> items;
    for (int32_t i = 0; i < count; ++i) {
        vcl::TIntf<vcl::IUnknown> item;
        EXPECT_EQ(array.GetItem(i, item), vcl::S_OK);
        items.push_back(item.Get());
    }
    return items;
}

std::vector<int> Keys(ImInterfaceArray& array)
{
    std::vector<int> keys;
    for (vcl::IUnknown* item : Items(array))
        keys.push_back(KeyOf(item));
    return keys;
}

vcl::HRESULT Add(ImInterfaceArray& array, vcl::IUnknown* item)
{
    int32_t index = 0;
    return array.Add(item, index);
}

} // namespace

TEST(InterfaceArray, ANewArrayKeepsTheOrderOfAddingUntilItIsSortedByAddress)
{
    TItem first, second;
    {
        vcl::TIntf<ImInterfaceArray> array = CreateInterfaceArray();
        bool sorted = true;
        vcl::TIntf<ImComparator> comparator;
        EXPECT_EQ(array->GetSorted(sorted), vcl::S_OK);
        EXPECT_FALSE(sorted);
        EXPECT_EQ(array->GetComparator(comparator), vcl::S_OK);
        EXPECT_FALSE(comparator);

        int32_t index = -1;
        for (vcl::IUnknown* item : {&second, &first, &second}) {
            const int32_t expected = index + 1;
            EXPECT_EQ(array->Add(item, index), vcl::S_OK);
            EXPECT_EQ(index, expected);
        }
        EXPECT_EQ(Items(*array), (std::vector<vcl::IUnknown*>{&second, &first, &second}));
        EXPECT_EQ(second.Refs, 2);
        EXPECT_EQ(array->IndexOf(&second, index), vcl::S_OK);
        EXPECT_EQ(index, 0);

        EXPECT_EQ(array->SetSorted(true), vcl::S_OK);
        const bool firstIsLower = std::less<vcl::IUnknown*>()(&first, &second);
        const std::vector<vcl::IUnknown*> ordered = firstIsLower ? std::vector<vcl::IUnknown*>{&first, &second, &second}
                                                                 : std::vector<vcl::IUnknown*>{&second, &second, &first};
        EXPECT_EQ(Items(*array), ordered);
        // a third copy is refused, also to a caller that checks
        EXPECT_EQ(array->Add(&second, index), vcl::E_UNEXPECTED);
        EXPECT_EQ(index, -1);
        EXPECT_THROW(vcl::OleCheck(array->Add(&first, index)), vcl::EOleSysError);
        EXPECT_EQ(Items(*array), ordered);
    }
    // the last reference freed the array, and the array its items
    EXPECT_EQ(first.Refs, 0);
    EXPECT_EQ(second.Refs, 0);
}

TEST(InterfaceArray, ItemsOnTheStackAndOnTheHeapOrderByTheirWholeAddresses)
{
    std::array<TItem, 24> onStack;
    std::vector<std::unique_ptr<TItem>> onHeap;
    std::vector<vcl::IUnknown*> all;
    for (TItem& item : onStack) {
        onHeap.push_back(std::make_unique<TItem>());
        all.push_back(&item);
        all.push_back(onHeap.back().get());
    }
    std::shuffle(all.begin(), all.end(), std::mt19937(7));
    TItem absent;

    vcl::TIntf<ImInterfaceArray> array = CreateInterfaceArray();
    ASSERT_EQ(array->SetSorted(true), vcl::S_OK);
    for (vcl::IUnknown* item : all)
        ASSERT_EQ(Add(*array, item), vcl::S_OK);
    std::vector<vcl::IUnknown*> expected = all;
    std::sort(expected.begin(), expected.end(), std::less<vcl::IUnknown*>());
    EXPECT_EQ(Items(*array), expected);

    for (size_t i = 0; i < expected.size(); ++i) {
        int32_t index = -1;
        EXPECT_EQ(array->IndexOf(expected[i], index), vcl::S_OK);
        EXPECT_EQ(index, int32_t(i));
        EXPECT_EQ(Add(*array, expected[i]), vcl::E_UNEXPECTED);
    }
    int32_t index = 0;
    EXPECT_EQ(array->IndexOf(&absent, index), vcl::S_OK);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Items(*array), expected);

    // Sorting an unsorted array by address gives the same order.
    vcl::TIntf<ImInterfaceArray> unsorted = CreateInterfaceArray();
    for (vcl::IUnknown* item : all)
        ASSERT_EQ(Add(*unsorted, item), vcl::S_OK);
    EXPECT_EQ(unsorted->Sort(nullptr), vcl::S_OK);
    EXPECT_EQ(Items(*unsorted), expected);
}

TEST(InterfaceArray, SortingOrdersAnyNumberOfItemsOnceWithoutMakingTheArraySorted)
{
    std::vector<int> many(60);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = int((i * 37) % 23); // repeated keys in no order
    const std::vector<std::vector<int>> cases = {{}, {5}, {2, 1}, {1, 2}, many, std::vector<int>(40, 3)};
    for (const std::vector<int>& keys : cases) {
        std::vector<std::unique_ptr<TItem>> items;
        TKeyComparator comparator;
        vcl::TIntf<ImInterfaceArray> array = CreateInterfaceArray();
        for (int key : keys) {
            items.push_back(std::make_unique<TItem>(key));
            ASSERT_EQ(Add(*array, items.back().get()), vcl::S_OK);
        }
        EXPECT_EQ(array->Sort(&comparator), vcl::S_OK);
        std::vector<int> expected = keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Keys(*array), expected) << keys.size() << " items";
        bool sorted = true;
        array->GetSorted(sorted);
        EXPECT_FALSE(sorted);
        array = nullptr;
        for (const auto& item : items)
            EXPECT_EQ(item->Refs, 0);
    }
}

TEST(InterfaceArray, AComparatorThatContradictsItselfNeverLeadsTheSortOffTheArray)
{
    for (int32_t answer : {-1, 1}) {
        std::vector<std::unique_ptr<TItem>> items;
        vcl::TIntf<ImInterfaceArray> array = CreateInterfaceArray();
        for (int key = 0; key < 30; ++key) {
            items.push_back(std::make_unique<TItem>(key));
            ASSERT_EQ(Add(*array, items.back().get()), vcl::S_OK);
        }
        TConstantComparator comparator(answer);
        EXPECT_EQ(array->Sort(&comparator), vcl::S_OK);
        std::vector<int> keys = Keys(*array);
        std::sort(keys.begin(), keys.end());
        std::vector<int> all(30);
        for (int key = 0; key < 30; ++key)
            all[size_t(key)] = key;
        EXPECT_EQ(keys, all) << answer; // the same items, in some order
    }
}

TEST(InterfaceArray, TheStoredComparatorSortsOnceAndAFailingOneChangesNothing)
{
    std::array<TItem, 4> items{TItem(30), TItem(10), TItem(40), TItem(20)};
    TKeyComparator byKey, other;
    vcl::TIntf<ImInterfaceArray> array = CreateInterfaceArray();
    for (TItem& item : items)
        ASSERT_EQ(Add(*array, &item), vcl::S_OK);
    ASSERT_EQ(array->SetComparator(&byKey), vcl::S_OK);
    EXPECT_EQ(Keys(*array), (std::vector<int>{30, 10, 40, 20})); // not sorted by storing it

    byKey.FailFrom = byKey.Calls + 3;
    EXPECT_EQ(array->SetSorted(true), vcl::E_UNEXPECTED);
    bool sorted = true;
    array->GetSorted(sorted);
    EXPECT_FALSE(sorted);
    EXPECT_EQ(Keys(*array), (std::vector<int>{30, 10, 40, 20}));

    byKey.FailFrom = INT_MAX;
    EXPECT_EQ(array->SetSorted(true), vcl::S_OK);
    EXPECT_EQ(Keys(*array), (std::vector<int>{10, 20, 30, 40}));
    TItem twenty(20), twentyFive(25);
    int32_t index = -1;
    EXPECT_EQ(array->IndexOf(&twenty, index), vcl::S_OK); // an equal item, not the same one
    EXPECT_EQ(index, 1);
    EXPECT_EQ(array->Add(&twenty, index), vcl::E_UNEXPECTED);
    EXPECT_EQ(array->Add(&twentyFive, index), vcl::S_OK);
    EXPECT_EQ(index, 2);

    // A new comparator does not sort again, and Sort leaves a sorted array alone.
    TConstantComparator reverse(1);
    ASSERT_EQ(array->SetComparator(&other), vcl::S_OK);
    EXPECT_EQ(array->Sort(&reverse), vcl::S_OK);
    EXPECT_EQ(Keys(*array), (std::vector<int>{10, 20, 25, 30, 40}));
    array = nullptr;
    EXPECT_EQ(byKey.Refs, 0);
    EXPECT_EQ(other.Refs, 0);
}

TEST(InterfaceArray, PositionalChangesFollowTheIndexRulesAndASortedArrayRefusesThem)
{
    std::array<TItem, 4> items{TItem(1), TItem(2), TItem(3), TItem(4)};
    vcl::TIntf<ImInterfaceArray> array = CreateInterfaceArray();
    ASSERT_EQ(Add(*array, &items[1]), vcl::S_OK);
    EXPECT_EQ(array->Insert(0, &items[0]), vcl::S_OK);
    EXPECT_EQ(array->Insert(2, &items[2]), vcl::S_OK); // at the count: appended
    EXPECT_EQ(array->Insert(4, &items[3]), vcl::E_UNEXPECTED);
    EXPECT_EQ(array->Insert(-1, &items[3]), vcl::E_UNEXPECTED);
    EXPECT_EQ(Keys(*array), (std::vector<int>{1, 2, 3}));

    EXPECT_EQ(array->Move(1, 1), vcl::S_OK);
    EXPECT_EQ(array->Move(0, 3), vcl::E_UNEXPECTED);
    EXPECT_EQ(array->Move(3, 0), vcl::E_UNEXPECTED);
    EXPECT_EQ(array->Move(0, 2), vcl::S_OK);
    EXPECT_EQ(Keys(*array), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(array->SetItem(1, &items[3]), vcl::S_OK);
    EXPECT_EQ(array->SetItem(3, &items[3]), vcl::E_UNEXPECTED);
    EXPECT_EQ(Keys(*array), (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(items[2].Refs, 0);

    vcl::TIntf<vcl::IUnknown> item(&items[0]);
    EXPECT_EQ(array->GetItem(-1, item), vcl::E_UNEXPECTED);
    EXPECT_FALSE(item);
    EXPECT_EQ(array->Delete(3), vcl::E_UNEXPECTED);
    EXPECT_EQ(array->Delete(0), vcl::S_OK);
    EXPECT_EQ(Keys(*array), (std::vector<int>{4, 1}));

    ASSERT_EQ(array->SetSorted(true), vcl::S_OK);
    const std::vector<vcl::IUnknown*> before = Items(*array);
    EXPECT_EQ(array->Insert(0, &items[2]), vcl::E_UNEXPECTED);
    EXPECT_EQ(array->SetItem(0, &items[2]), vcl::E_UNEXPECTED);
    EXPECT_EQ(array->SetCount(0), vcl::E_UNEXPECTED);
    EXPECT_EQ(array->Move(0, 1), vcl::E_UNEXPECTED);
    EXPECT_EQ(Items(*array), before);
    EXPECT_EQ(array->Delete(0), vcl::S_OK);
    EXPECT_EQ(array->Clear(), vcl::S_OK);
    for (const TItem& each : items)
        EXPECT_EQ(each.Refs, 0);
}

TEST(InterfaceArray, SetCountReleasesTheItemsBeyondItAndFillsNewPlacesWithNil)
{
    std::array<TItem, 3> items;
    vcl::TIntf<ImInterfaceArray> array = CreateInterfaceArray();
    for (TItem& item : items)
        ASSERT_EQ(Add(*array, &item), vcl::S_OK);
    EXPECT_EQ(array->SetCount(1), vcl::S_OK);
    EXPECT_EQ(Items(*array), (std::vector<vcl::IUnknown*>{&items[0]}));
    EXPECT_EQ(items[1].Refs + items[2].Refs, 0);
    EXPECT_EQ(array->SetCount(0), vcl::S_OK);
    EXPECT_EQ(items[0].Refs, 0);
    EXPECT_EQ(array->SetCount(-1), vcl::E_UNEXPECTED);
    EXPECT_EQ(array->SetCount(2), vcl::S_OK);
    EXPECT_EQ(Items(*array), (std::vector<vcl::IUnknown*>{nullptr, nullptr}));
}

TEST(InterfaceArray, FindersSearchInTheirOrderForTheLeftmostMatch)
{
    std::array<TItem, 4> items{TItem(10), TItem(20), TItem(20), TItem(30)};
    vcl::TIntf<ImInterfaceArray> array = CreateInterfaceArray();
    for (TItem& item : items)
        ASSERT_EQ(Add(*array, &item), vcl::S_OK);
    const struct {
        int wanted;
        int32_t index;
    } cases[] = {{20, 1}, {25, -1}, {10, 0}, {30, 3}, {5, -1}, {35, -1}};
    for (const auto& c : cases) {
        TKeyFinder finder(c.wanted);
        int32_t index = -2;
        EXPECT_EQ(array->Find(&finder, index), vcl::S_OK);
        EXPECT_EQ(index, c.index) << c.wanted;
        index = -2;
        EXPECT_EQ(array->FindLinear(&finder, index), vcl::S_OK);
        EXPECT_EQ(index, c.index) << c.wanted;
    }
    TKeyFinder failing(20);
    failing.Fail = true;
    int32_t index = 0;
    EXPECT_EQ(array->Find(&failing, index), vcl::E_UNEXPECTED);
    EXPECT_EQ(index, -1);
    index = 0;
    EXPECT_EQ(array->FindLinear(&failing, index), vcl::E_UNEXPECTED);
    EXPECT_EQ(index, -1);
}
