// TShellTreeView made anew: turning the check boxes off builds the nodes again from the
// desktop and selects the folder selected before; a change of the system's settings
// reads the system's icons again.
#include "materials/shell/ShellTreeView.h"

#include "platform/ui/SystemImageList.h"
#include "platform/ui/SystemSettingChange.h"

void TShellTreeView::SetCheckboxes(bool checkboxes)
{
    const bool turnedOff = Checkboxes() && !checkboxes;
    TCustomTreeView::SetCheckboxes(checkboxes);
    if (turnedOff)
        RecreateNodes();
}

void TShellTreeView::RecreateNodes()
{
    const TItemIDList selected = GetSelectedIDList();
    PauseWatching();
    Items()->Clear();
    CreateRoot();
    SelectIDList(selected);
    ResumeWatching();
}

bool TShellTreeView::event(QEvent* event)
{
    // The icons keep their indexes: the views sharing the lists drop the pictures they
    // keep and draw the new ones.
    vcl::PostOnSystemSettingChange(*this, *event, [] { vcl::ReloadSystemImagesOnce(); });
    return TCustomTreeView::event(event);
}
