#pragma once
// The part of IExplorerPane that an explorer pane hands straight to its thumbnail browser: the
// view style read back, the thumbnail size, the column sort and whether something is selected.
// The pane makes the browser and keeps it in Browser; it switches the view style itself (with
// SetBrowserViewStyle, then its own refill) and names the selected file.

#include "materials/ExplorerPanes.h"

class TfrmImageBrowser;

class TExplorerBrowserPane : public IExplorerPane {
public:
    uint8_t GetViewStyle() override;
    void SetThumbnailSize(int size) override;
    int GetThumbnailSize() override;
    void SortBy(uint8_t column) override;
    bool HasSelection() override;

    TfrmImageBrowser* Browser = nullptr;

protected:
    // The browser's style; numbers beyond the last style count as the last.
    void SetBrowserViewStyle(uint8_t style);
};
