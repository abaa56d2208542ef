/*
 * Finds an entry's place in the list that owns it and derives its parent's item-ID list on first
 * use.
 */
#include "materials/shell/ShellComboItem.h"

#include <algorithm>

TShellComboItem::TShellComboItem(const TShellComboList& list, TShellComboItem* parent, TItemIDList absolute,
                                 TItemIDList relative, bool temporary)
    : TShellDataItem(std::move(relative)), FList(list), FParent(parent), FTemporary(temporary)
{
    FAbsoluteIDList = std::move(absolute);
}

int TShellComboItem::GetIndex() const
{
    // Searched by address each time, since insertions and removals shift positions; -1 while the
    // list does not hold the entry.
    const auto it = std::find_if(FList.begin(), FList.end(), [this](const auto& p) { return p.get() == this; });
    return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

const TItemIDList& TShellComboItem::GetParentIDList()
{
    if (FParentIDList.IsNull())
        FParentIDList = FAbsoluteIDList.Count() <= 1 ? TItemIDList::Desktop() : ParentIDList(FAbsoluteIDList);
    return FParentIDList;
}
