#include "printing/CurrentPrinterForms.h"

#include "printing/UmPrinterConfiguration.h"

#include "platform/core/Exceptions.h"

vcl::TIntf<ImPrinterForm> CurrentPrinterForms()
{
    vcl::TIntf<ImPrinterForm> forms;
    try {
        const auto configuration = UmPrinterConfiguration::CreatePrinterConfiguration();
        if (!vcl::SUCCEEDED(configuration->GetPrinterForm(forms)))
            forms = nullptr;
    } catch (const vcl::Exception&) {
        forms = nullptr;
    }
    return forms;
}
