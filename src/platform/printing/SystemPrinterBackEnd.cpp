// The back end in the system's place.
#include "platform/printing/CupsPrinterBackEnd.h"
#include "platform/printing/Printer.h"

namespace vcl {

namespace {

std::unique_ptr<TPrinterBackEnd>& SystemBackEnd()
{
    static std::unique_ptr<TPrinterBackEnd> backEnd;
    return backEnd;
}

} // namespace

TPrinterBackEnd& SystemPrinterBackEnd()
{
    std::unique_ptr<TPrinterBackEnd>& backEnd = SystemBackEnd();
    // Created on first use, and again if a null back end was set, so the reference returned has an
    // object behind it.
    if (!backEnd)
        backEnd = std::make_unique<TCupsPrinterBackEnd>();
    return *backEnd;
}

void SetSystemPrinterBackEnd(std::unique_ptr<TPrinterBackEnd> backEnd)
{
    // Comes before the old back end is destroyed, since open printer handles hold a plain pointer
    // to theirs.
    SetPrinter(nullptr);
    SystemBackEnd() = std::move(backEnd);
}

} // namespace vcl
