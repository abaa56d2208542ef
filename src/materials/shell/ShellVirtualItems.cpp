#include "materials/shell/ShellVirtualItems.h"

bool ShowsShellItem(const TItemIDList& parent, const TItemIDList& relative, TShVirtuaItems items)
{
    const int level = parent.Count();
    if (level == 0) {
        switch (relative.Kind(0)) {
        case TShellItemKind::Trash:
            return items.Contains(itBitBucket);
        case TShellItemKind::Network:
            return items.Contains(itNetWork);
        default:
            return true;
        }
    }
    // Everything under the network, at any depth.
    if (parent.Kind(0) == TShellItemKind::Network)
        return items.Contains(itNetWork);
    return true;
}
