/*
 * Takes the current printer and its locked device mode, reads that printer's forms once at
 * construction, and finds a form by exact size.
 */
#include "printing/UPrinterForm.h"

#include "platform/core/GlobalMemory.h"
#include "platform/printing/Printer.h"

#include <QScopeGuard>

namespace UPrinterForm {

TPrinterForm::TPrinterForm()
{
    QString device, driver, port;
    vcl::HGLOBAL handle = nullptr;
    vcl::Printer()->GetPrinter(device, driver, port, handle);
    const auto* mode = static_cast<const vcl::DEVMODEA*>(vcl::GlobalLock(handle));
    // The unlock waits for the end of the constructor because ReadPrinterForms still reads through
    // mode.
    const auto unlock = qScopeGuard([handle] { vcl::GlobalUnlock(handle); });
    FItems = ReadPrinterForms(device, port, mode);
}

int TPrinterForm::IndexOfSize(int32_t width, int32_t height) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Width == width && FItems[i].Height == height)
            return static_cast<int>(i);
    return -1;
}

} // namespace UPrinterForm
