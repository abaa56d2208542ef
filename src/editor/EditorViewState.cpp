/*
 * Defines the two shared zooms, both starting as fit to window.
 */
#include "editor/EditorViewState.h"

int LayoutZoom = 0;
int SheetZoom = 0;
