/*
 * Serves a single printer whose jobs end up in a PDF file the user picks. Starting a job shows the
 * save dialog and opens an output on the chosen path; the job then writes through that output's
 * device, and Commit puts the result in place. The forms come from the standard list, and requests
 * to add one are refused with an error number.
 */
#include "platform/printing/PdfPrinterBackEnd.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/printing/PaperForms.h"
#include "platform/printing/PrinterErrors.h"
#include "platform/printing/Spooler.h"
#include "platform/ui/FileDialogs.h"

#include <QSaveFile>

namespace vcl {

namespace {

class TFileJobOutput : public TJobOutput {
public:
    explicit TFileJobOutput(const QString& nativePath) : FFile(nativePath)
    {
        if (!FFile.open(QIODevice::WriteOnly))
            throw EPrinter(QStringLiteral("%1 を作成できません: %2").arg(nativePath, FFile.errorString()));
    }
    ~TFileJobOutput() override
    {
        // A successful commit has closed the file already, so only an uncommitted one is discarded
        // here.
        if (FFile.isOpen())
            FFile.cancelWriting();
    }

    QIODevice& Device() override { return FFile; }
    void Commit(const QString&, const TJobPage&) override
    {
        // QSaveFile has been writing to a temporary file; commit renames it over the target, which
        // is why an earlier file survives until this point.
        if (!FFile.commit())
            throw EPrinter(QStringLiteral("%1 を書き込めません: %2").arg(FFile.fileName(), FFile.errorString()));
    }

private:
    QSaveFile FFile;
};

} // namespace

std::unique_ptr<TJobOutput> CreateFileJobOutput(const QString& nativePath)
{
    return std::make_unique<TFileJobOutput>(nativePath);
}

std::vector<TPrinterEntry> TPdfPrinterBackEnd::Printers()
{
    return {TPrinterEntry{PdfPrinterName(), PdfPrinterName(), QString()}};
}

bool TPdfPrinterBackEnd::CanOpen(const QString& device)
{
    return device == PdfPrinterName();
}

TPrinterModel TPdfPrinterBackEnd::Model(const QString&)
{
    // Built on the first call and copied into each model after that, with the free-size form
    // placed last.
    static const std::vector<TPaperForm> forms = [] {
        std::vector<TPaperForm> standard = StandardPaperForms();
        standard.push_back(UserSizeForm());
        return standard;
    }();
    TPrinterModel model;
    model.Forms = forms;
    model.UserSizes = true;
    return model;
}

bool TPdfPrinterBackEnd::AddForm(const QString&, const TPaperForm&, uint32_t& errorCode)
{
    errorCode = ERROR_NOT_SUPPORTED;
    return false;
}

std::unique_ptr<TJobOutput> TPdfPrinterBackEnd::StartJob(const QString&, const QByteArray&)
{
    TSaveDialog dialog(nullptr);
    dialog.SetFilter(QStringLiteral("PDFファイル (*.pdf)|*.pdf"));
    dialog.SetDefaultExt(QStringLiteral("pdf"));
    dialog.SetOptions(TOpenOptions{TOpenOption::ofOverwritePrompt, TOpenOption::ofPathMustExist});
    // Cancelling raises EAbort before an output exists, so no file is touched and the caller
    // receives no job.
    if (!dialog.Execute())
        throw EAbort(QString());
    return CreateFileJobOutput(ToNativePath(dialog.FileName()));
}

std::shared_ptr<TDriverLibrary> TPdfPrinterBackEnd::LoadDriverLibrary(const QString&)
{
    return nullptr;
}

} // namespace vcl
