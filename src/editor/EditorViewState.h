#pragma once
// The view state the main window shares with its two views: the zoom each view last used
// and the hidden switch that unlocks the extended paper functions. None of it is stored.

// Zoom percent the layout editor last used; 0 means fit the face to the window.
extern int LayoutZoom;
// Zoom percent the sheet view last used; 0 means fit the sheet to the window.
extern int SheetZoom;
// The extended paper functions ("用紙選択機能の拡張"); starts off on every run.
extern bool AdvancedPaperMode;
