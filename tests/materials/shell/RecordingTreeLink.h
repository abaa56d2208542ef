#pragma once
// A tree view as the list view and the combo box see it: it records what it is asked to
// select and answers it as its selection.

#include "materials/shell/ShellTreeLink.h"

class TRecordingTree : public TShellTreeLink {
public:
    void SelectIDList(const TItemIDList& list) override { Selected = list; }
    TItemIDList GetSelectedIDList() const override { return Selected; }
    void RefreshTree() override {}

    TItemIDList Selected;
};
