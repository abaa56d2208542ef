#pragma once
// The built-in PDF printer "PDFファイル": always present and always opens, with the standard
// forms and form 256 for any size. A job asks for its file when it begins and writes it whole
// when it ends; a job that is aborted or fails leaves an earlier file as it was.

#include "platform/printing/PrinterBackEnd.h"

namespace vcl {

class TPdfPrinterBackEnd : public TPrinterBackEnd {
public:
    std::vector<TPrinterEntry> Printers() override;
    QString DefaultPrinter() override { return QString(); }
    bool CanOpen(const QString& device) override;
    TPrinterModel Model(const QString& device) override;
    bool AddForm(const QString& device, const TPaperForm& form, uint32_t& errorCode) override;
    std::unique_ptr<TJobOutput> StartJob(const QString& device, const QByteArray& deviceMode) override;
    std::shared_ptr<TDriverLibrary> LoadDriverLibrary(const QString& path) override;
};

// A job's PDF written through QSaveFile to a native path: Commit keeps it, an object
// destroyed before leaves the file that was there.
std::unique_ptr<TJobOutput> CreateFileJobOutput(const QString& nativePath);

} // namespace vcl
