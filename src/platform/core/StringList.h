#pragma once
// TStringList: the class library's string list over its own storage, optionally
// kept sorted (with a binary Find), with change events.

#include "platform/core/Events.h"
#include "platform/core/Strings.h"

#include <functional>
#include <vector>

namespace vcl {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Negative, zero or positive as the line at Index1 sorts before, with or after the one at Index2.
using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

class TStringList : public TStrings {
    VCL_CLASS(TStringList, TStrings)

    TStringList() = default;

    // In a sorted list Add puts S in its place; a duplicate is then ignored (the
    // index of the line already there), accepted, or refused with EStringListError.
    int Add(const QString& s) override;
    int AddObject(const QString& s, TObject* object) override;
    void Clear() override;
    void Delete(int index) override;
    // Insert and Put fail with EStringListError on a sorted list.
    void Insert(int index, const QString& s) override;
    void InsertObject(int index, const QString& s, TObject* object) override;
    void Put(int index, const QString& s) override;
    void PutObject(int index, TObject* object) override;
    void Exchange(int index1, int index2) override;
    // Fails with EStringListError on a sorted list, before anything moves.
    void Move(int curIndex, int newIndex) override;
    int IndexOf(const QString& s) const override;
    int Capacity() const override { return static_cast<int>(FItems.capacity()); }
    // Never below Count.
    void SetCapacity(int capacity) override;

    // Binary search of a sorted list: whether S is there, and in Index its place
    // (the first of equal lines unless duplicates are accepted).
    virtual bool Find(const QString& s, int& index) const;
    // Sort an unsorted list (a sorted list stays as it is).
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
    bool CaseSensitive() const { return FCaseSensitive; }
    // A sorted list is sorted again by the new comparison.
    void SetCaseSensitive(bool caseSensitive);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    QString Get(int index) const override;
    int GetCount() const override { return static_cast<int>(FItems.size()); }
    TObject* GetObject(int index) const override;
    void SetUpdateState(bool updating) override;
    // Ignores case unless CaseSensitive; with case, lower case sorts before upper case of the same letter.
    int CompareStrings(const QString& s1, const QString& s2) const override;
    // Called after and before every change; they fire OnChange and OnChanging
    // unless an update is in progress.
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(int index, const QString& s, TObject* object);

private:
    struct TStringItem {
        QString String;
        TObject* Object = nullptr;
    };

    void CheckIndex(int index) const;
    void SortBy(const TStringListSortCompare& compare);

    std::vector<TStringItem> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = TDuplicates::dupIgnore;
    bool FCaseSensitive = false;
};

} // namespace vcl
