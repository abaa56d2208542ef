#pragma once
// TShellComboItem: one entry of the shell combo box: an object of the folder hierarchy
// (the desktop, its children, the volumes, the folders along a path). An entry follows
// its parent entry, which it knows; an entry made while following a path is temporary.

#include "materials/shell/ShellDataItem.h"

#include <memory>
#include <vector>

class TShellComboItem;
using TShellComboList = std::vector<std::unique_ptr<TShellComboItem>>;

class TShellComboItem : public TShellDataItem {
public:
    // An entry of List for Absolute, whose parent entry is Parent (null for the desktop).
    TShellComboItem(const TShellComboList& list, TShellComboItem* parent, TItemIDList absolute, TItemIDList relative,
                    bool temporary);

    // Position in the combo list.
    int GetIndex() const override;
    // Items in the absolute list.
    int GetLevel() override { return FAbsoluteIDList.Count(); }
    // Built once from the absolute list.
    const TItemIDList& GetParentIDList() override;
    const TItemIDList& GetAbsoluteIDList() override { return FAbsoluteIDList; }
    bool IsValid() const override { return !FAbsoluteIDList.IsNull() && !FRelativeIDList.IsNull(); }

    TShellComboItem* Parent() const { return FParent; }
    bool Temporary() const { return FTemporary; }

private:
    const TShellComboList& FList;
    TShellComboItem* FParent;
    bool FTemporary;
};
