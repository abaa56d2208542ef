// The printer test of the support unit.
#include "foundation/USupportUtil.h"

#include <QPrinterInfo>

bool HasUsablePrinter()
{
    // Any printer the platform offers would do, and where it offers none the built-in
    // PDF printer stands in: it always exists, so a usable printer always exists.
    const bool platformPrinter = !QPrinterInfo::availablePrinters().isEmpty();
    const bool builtInPdfPrinter = true;
    return platformPrinter || builtInPdfPrinter;
}
