#pragma once
// Window regions: a widget shows, and takes the mouse, only inside its region.

#include "platform/graphics/Region.h"

class QWidget;

namespace vcl {

// Gives Window the shape of Region (client coordinates; the widget keeps a copy), or its
// whole rectangle back for a null region; Redraw repaints it. Answers nonzero.
int SetWindowRgn(QWidget* window, const HRGN& region, bool redraw);

} // namespace vcl
