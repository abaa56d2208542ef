/*
 * Forwards the explorer's pane requests to the thumbnail browser in Browser, which the deriving
 * pane must have set before any of these methods is called.
 */
#include "materials/ExplorerBrowserPane.h"

#include "materials/FImageBrowser.h"

#include <algorithm>

uint8_t TExplorerBrowserPane::GetViewStyle()
{
    return static_cast<uint8_t>(Browser->ViewStyle());
}

void TExplorerBrowserPane::SetThumbnailSize(int size)
{
    Browser->SetThumbnailSize(size);
}

int TExplorerBrowserPane::GetThumbnailSize()
{
    return Browser->GetThumbnailSize();
}

void TExplorerBrowserPane::SortBy(uint8_t column)
{
    Browser->SortByColumn(column);
}

bool TExplorerBrowserPane::HasSelection()
{
    return Browser->GetSelectedIndex() >= 0;
}

void TExplorerBrowserPane::SetBrowserViewStyle(uint8_t style)
{
    // The clamp keeps the cast within the known styles: 9 becomes 5.
    Browser->SetViewStyle(static_cast<TImageBrowserViewStyle>(std::min<uint8_t>(style, 5)));
}
