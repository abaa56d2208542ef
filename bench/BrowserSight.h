#pragma once
// What of a thumbnail browser a user sees: the items whose rectangles meet the list's view.

#include "materials/FImageBrowser.h"

#include "platform/ui/ListView.h"

#include <vector>

namespace bench {

inline std::vector<int> ItemsInSight(TfrmImageBrowser& browser)
{
    std::vector<int> items;
    const vcl::TRect view = browser.ListView1->ViewRect();
    for (int i = 0; i < browser.ListView1->Items()->Count(); ++i) {
        const vcl::TRect r = browser.ListView1->DisplayRect(browser.ListView1->Items()->Item(i), vcl::TDisplayCode::drBounds);
        if (r.Bottom > view.Top && r.Top < view.Bottom && r.Right > r.Left)
            items.push_back(i);
    }
    return items;
}

} // namespace bench
