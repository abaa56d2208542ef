#pragma once
// The system's list view: it can name the file behind the item being dragged, through a
// handler that the form filling the list assigns in code.

#include "platform/ui/ListView.h"

#include <functional>

// Sets FileName to the file of the dragged item.
using TGetDragFileNameEvent = std::function<void(QString& fileName)>;

class TListViewEx : public vcl::TListView {
    Q_OBJECT
    VCL_CLASS(TListViewEx, vcl::TListView)

    using vcl::TListView::TListView;

    // Empty, then what OnGetDragFileName makes of it.
    void GetDragFileName(QString& fileName);

    // Not published.
    TGetDragFileNameEvent OnGetDragFileName;
};
