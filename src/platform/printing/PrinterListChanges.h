#pragma once
// Changes of the installed printers. The system sends no message when printers come or go,
// so while the watch runs the printer names and the default printer are compared each time the
// application becomes active, and a difference is announced to the listeners (what the
// "devices" section of WM_WININICHANGE told). Back ends that know of a change themselves
// announce it directly.

#include <functional>

namespace vcl {

// Listeners are called in the order added; the number removes one again.
int AddPrinterListListener(std::function<void()> listener);
void RemovePrinterListListener(int id);
// Tells every listener that the printers changed, and remembers the list as seen.
void PrinterListChanged();
// Starts comparing the list when the application becomes active (once; needs the application).
void WatchPrinterList();

} // namespace vcl
