/*
 * Hands the frame its function for picking a usable printer, then starts watching the printer
 * list.
 */
#include "printing/PrinterHooks.h"

#include "foundation/UAppFrameHooks.h"
#include "platform/printing/PrinterListChanges.h"
#include "printing/UmPrinterConfiguration.h"

void InstallPrinterHooks()
{
    AppFrameHooks().TrySelectUsablePrinter = UmPrinterConfiguration::TrySelectUsablePrinter;
    vcl::WatchPrinterList();
}
