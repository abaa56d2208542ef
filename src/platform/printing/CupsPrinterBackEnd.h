#pragma once
// The system's printers: the queues of the CUPS scheduler that CUPS_SERVER names, else the
// system's own (none reachable: no printers). Queues, the default, make and model (the driver
// name) and the page sizes come from Qt's printer information; a job's PDF is sent with
// cupsPrintFile2 at the printer's paper, unscaled.

#include "platform/printing/PrinterBackEnd.h"

namespace vcl {

class TCupsPrinterBackEnd : public TPrinterBackEnd {
public:
    // Takes the scheduler CUPS_SERVER names now.
    TCupsPrinterBackEnd();

    std::vector<TPrinterEntry> Printers() override;
    QString DefaultPrinter() override;
    bool CanOpen(const QString& device) override;
    TPrinterModel Model(const QString& device) override;
    bool AddForm(const QString& device, const TPaperForm& form, uint32_t& errorCode) override;
    std::unique_ptr<TJobOutput> StartJob(const QString& device, const QByteArray& deviceMode) override;
    std::shared_ptr<TDriverLibrary> LoadDriverLibrary(const QString& path) override;
};

} // namespace vcl
