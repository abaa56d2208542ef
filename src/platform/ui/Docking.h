#pragma once
// Docking widgets into widget controls and floating them out again, as far as forms use
// it: a form docked into a panel becomes the panel's child window (without a frame of its
// own); floated, it is a top-level window again.

#include "platform/core/Types.h"
#include "platform/ui/ControlAlign.h"

class QWidget;

namespace vcl {

class TCustomControl;

// Docks Control into Site (the site's DockClient) at the site's client top-left, keeping its
// size; a null site floats it at its place. DropControl and Align are handed to the site.
void ManualDock(QWidget* control, TCustomControl* site, QWidget* dropControl, TAlign align);
// Makes Control a top-level window at ScreenRect; an empty rectangle keeps its size and
// puts it where it lay on the screen. A control that is a window already only moves.
void ManualFloat(QWidget* control, const TRect& screenRect);

} // namespace vcl
