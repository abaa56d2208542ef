#pragma once
// TDrawSiteEx: the draw site of the layout editor. It publishes the drag-and-drop events
// and takes a drag that is over its own window itself, so drops on its objects reach
// the site's OnDragOver and OnDragDrop.

#include "document/draw/UDrawSite.h"

class TDrawSiteEx : public TDrawSite {
    VCL_CLASS(TDrawSiteEx, TDrawSite)

    using TDrawSite::TDrawSite;

protected:
    // The site itself when it is shown and its own window lies under the drag position;
    // else the inherited find-target step.
    vcl::TCustomControl* FindDragTarget(const vcl::TPoint& clientPos) override;
};
