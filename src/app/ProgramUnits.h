#pragma once
// The program's units opened before the start-up data module runs, in a fixed order,
// and closed again in the reverse order: the picture classes' registrations and the
// canvas hooks first, then the classification of the installed fonts and the text
// engine's placeholder line and measuring bitmap, then the drawing framework's single
// instances (the ghost list, the designer registry with the editing framework's
// designers, the undo history), the stored paper classes' registration and the product
// database, which is saved on closing when it was modified, and last the scanners' source
// manager connection (closed first). Nothing here
// shows a window or reads a setting.

class TProgramUnits {
public:
    TProgramUnits();
    ~TProgramUnits();
    TProgramUnits(const TProgramUnits&) = delete;
    TProgramUnits& operator=(const TProgramUnits&) = delete;
};
