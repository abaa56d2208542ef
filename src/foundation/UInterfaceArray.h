#pragma once
// The interface array: a growable, optionally sorted array of interface references, the
// list type that crosses the plug-in and printer-form boundaries. It is reached only
// through ImInterfaceArray; comparator objects order it and finder objects search it.
// Without a comparator two items compare by their addresses, so the array is ordered by
// identity.
//
// Every operation answers an HRESULT. A failure inside one (an index out of range, a
// duplicate for a sorted array, a positional change of a sorted array, a comparator's or
// finder's failure) answers E_UNEXPECTED and leaves the array as it was. Out arguments are
// cleared (nil, 0 or -1) before anything can fail.

#include "platform/core/Guid.h"
#include "platform/core/Interface.h"

#include <cstdint>

class ImComparator : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{0075981D-CAF8-4EA1-B7EF-976AA80E5DB1}");

    // Result: negative when Item1 orders before Item2, 0 when they are equal, positive after.
    virtual vcl::HRESULT Compare(vcl::IUnknown* item1, vcl::IUnknown* item2, int32_t& result) = 0;
};

class ImInterfaceFinder : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{B46C1897-699E-4843-BD5A-40DE20660A28}");

    // Result: negative when Item lies before the wanted one in the array's order, 0 when it
    // is the wanted one, positive after.
    virtual vcl::HRESULT Match(vcl::IUnknown* item, int32_t& result) = 0;
};

class ImInterfaceArray : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{A924278F-68A3-41B1-A129-37120B3BAD0D}");

    virtual vcl::HRESULT GetComparator(vcl::TIntf<ImComparator>& comparator) = 0;
    virtual vcl::HRESULT GetSorted(bool& sorted) = 0;
    virtual vcl::HRESULT GetCount(int32_t& count) = 0;
    virtual vcl::HRESULT GetItem(int32_t index, vcl::TIntf<vcl::IUnknown>& item) = 0;
    // Stores the comparator; the array is not sorted again.
    virtual vcl::HRESULT SetComparator(ImComparator* comparator) = 0;
    // Switching on sorts the items with the stored comparator first.
    virtual vcl::HRESULT SetSorted(bool sorted) = 0;
    // Releases the items beyond Count, the last first, or adds nil items. Not on a sorted array.
    virtual vcl::HRESULT SetCount(int32_t count) = 0;
    // Not on a sorted array.
    virtual vcl::HRESULT SetItem(int32_t index, vcl::IUnknown* item) = 0;
    virtual vcl::HRESULT Clear() = 0;
    virtual vcl::HRESULT Delete(int32_t index) = 0;
    // Nothing when both indexes are equal. Not on a sorted array.
    virtual vcl::HRESULT Move(int32_t currentIndex, int32_t newIndex) = 0;
    // The first equal item, on a sorted array the leftmost by binary search; -1 for none.
    virtual vcl::HRESULT IndexOf(vcl::IUnknown* item, int32_t& index) = 0;
    // Appends, or on a sorted array inserts in order, where an equal item is refused.
    virtual vcl::HRESULT Add(vcl::IUnknown* item, int32_t& index) = 0;
    // At 0 .. count. Not on a sorted array.
    virtual vcl::HRESULT Insert(int32_t index, vcl::IUnknown* item) = 0;
    // Sorts an unsorted array once by the comparator (the stored one for nil), not stably,
    // without making it sorted.
    virtual vcl::HRESULT Sort(ImComparator* comparator) = 0;
    // The leftmost item the finder answers with 0, by binary search over an array in the
    // finder's order; -1 for none.
    virtual vcl::HRESULT Find(ImInterfaceFinder* finder, int32_t& index) = 0;
    // The first item the finder answers with 0, from index 0 upward; -1 for none.
    virtual vcl::HRESULT FindLinear(ImInterfaceFinder* finder, int32_t& index) = 0;
};

// A new, empty, unsorted array without a comparator, freed with its last reference.
vcl::TIntf<ImInterfaceArray> CreateInterfaceArray();
