#pragma once
// What the shell list view and the shell combo box ask of the tree view linked to them;
// the tree sets itself on them.

#include "materials/shell/ShellIDFunc.h"

class TShellTreeLink {
public:
    // Selects the node of an absolute list.
    virtual void SelectIDList(const TItemIDList& list) = 0;
    // The absolute list of the selected node.
    virtual TItemIDList GetSelectedIDList() const = 0;
    // Reads the tree anew (objects were deleted).
    virtual void RefreshTree() = 0;

protected:
    ~TShellTreeLink() = default;
};
