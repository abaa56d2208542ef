#pragma once
// The view state the main window shares with its two views: the zoom each view last used.
// None of it is stored.

// Zoom percent the layout editor last used; 0 means fit the face to the window.
extern int LayoutZoom;
// Zoom percent the sheet view last used; 0 means fit the sheet to the window.
extern int SheetZoom;
