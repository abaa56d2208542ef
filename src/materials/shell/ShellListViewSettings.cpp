// TShellListView made anew after a change of the system's settings: the system's icons are
// read again and the listed folder is read again into the rows.
#include "materials/shell/ShellListView.h"

#include "platform/ui/SystemImageList.h"
#include "platform/ui/SystemSettingChange.h"

bool TShellListView::event(QEvent* event)
{
    if (!ComponentState().Contains(vcl::TComponentStateFlag::csDesigning))
        vcl::PostOnSystemSettingChange(*this, *event, [this] {
            vcl::ReloadSystemImagesOnce();
            Refresh();
        });
    return vcl::TListView::event(event);
}
