#pragma once
// The printing subsystem's part in the application frame: the printer selection of the
// execution conditions, and the watch on the installed printers.

void InstallPrinterHooks();
