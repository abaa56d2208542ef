/*
 * Prints through CUPS, while Qt supplies the list of queues and their paper sizes. A job is
 * written to a temporary file first and reaches the queue only in Commit, which picks the media
 * name from the page and hands CUPS the file's name. Forms cannot be added, and there are no
 * driver libraries to load.
 */
#include "platform/printing/CupsPrinterBackEnd.h"

#include "platform/printing/PaperForms.h"
#include "platform/printing/PrinterErrors.h"

#include <QPrinterInfo>
#include <QSizeF>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <cmath>

namespace vcl {

namespace {

// The queue's name for a paper of Width x Height (0.1 mm, either orientation): its own
// page size of that size, else a custom size.
QString MediaOf(const QPrinterInfo& printer, const TJobPage& page)
{
    // Sorting the sides makes a landscape page match the same entry as a portrait one, since sizes
    // are compared with the shorter side as width.
    const int32_t shorter = std::min(page.PaperWidth, page.PaperHeight);
    const int32_t longer = std::max(page.PaperWidth, page.PaperHeight);
    for (const QPageSize& size : printer.supportedPageSizes()) {
        const QSizeF millimetres = size.size(QPageSize::Millimeter);
        // Rounding to 0.1 mm absorbs fractions from the unit conversion. Letter, 215.9 x 279.4 mm,
        // compares as 2159 x 2794.
        if (std::lround(millimetres.width() * 10) == shorter && std::lround(millimetres.height() * 10) == longer)
            return size.key();
    }
    // A page of 1000 x 1480 becomes "Custom.100x148mm".
    return QStringLiteral("Custom.%1x%2mm").arg(shorter / 10.0).arg(longer / 10.0);
}

class TCupsJobOutput : public TJobOutput {
public:
    explicit TCupsJobOutput(const QString& device) : FDevice(device)
    {
        // The file has a name only once it is open. It stays open until this object goes, and Qt
        // then deletes it.
        if (!FFile.open())
            throw EPrinter(QStringLiteral("印刷用の一時ファイルを作成できません: %1").arg(FFile.errorString()));
    }

    QIODevice& Device() override { return FFile; }

    void Commit(const QString& title, const TJobPage& page) override
    {
        // CUPS reads the file by name, so buffered data must be on disk before the call.
        if (!FFile.flush())
            throw EPrinter(QStringLiteral("印刷用の一時ファイルを書き込めません: %1").arg(FFile.errorString()));
        const QByteArray media = MediaOf(QPrinterInfo::printerInfo(FDevice), page).toUtf8();
        cups_option_t* options = nullptr;
        // Each call takes the count so far and returns the new one; the array may move, hence the
        // address of options.
        int count = cupsAddOption("media", media.constData(), 0, &options);
        count = cupsAddOption("print-scaling", "none", count, &options);
        const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, FDevice.toUtf8().constData(),
                                       FFile.fileName().toUtf8().constData(), title.toUtf8().constData(), count, options);
        // Freed before the result is tested, so the throwing path does not leak the options. Job
        // number 0 means failure.
        cupsFreeOptions(count, options);
        if (job == 0)
            throw EPrinter(QString::fromUtf8(cupsLastErrorString()));
    }

private:
    QString FDevice;
    QTemporaryFile FFile;
};

} // namespace

TCupsPrinterBackEnd::TCupsPrinterBackEnd()
{
    // Forget the scheduler chosen before, so that CUPS_SERVER is read again.
    cupsSetServer(nullptr);
}

std::vector<TPrinterEntry> TCupsPrinterBackEnd::Printers()
{
    std::vector<TPrinterEntry> printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        printers.push_back(TPrinterEntry{info.printerName(), info.makeAndModel(), QString()});
    return printers;
}

QString TCupsPrinterBackEnd::DefaultPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

bool TCupsPrinterBackEnd::CanOpen(const QString& device)
{
    return !QPrinterInfo::printerInfo(device).isNull();
}

TPrinterModel TCupsPrinterBackEnd::Model(const QString& device)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(device);
    TPrinterModel model;
    const QList<QPageSize> sizes = info.supportedPageSizes();
    // Without page sizes Forms stays unset, which the property sheet tests before it lists papers.
    if (sizes.isEmpty())
        return model;
    // One numbering serves all sizes of this printer.
    TPaperFormNumbering numbering;
    std::vector<TPaperForm> forms;
    for (const QPageSize& size : sizes)
        forms.push_back(numbering.FormOf(size));
    model.UserSizes = info.supportsCustomPageSizes();
    // The user size goes last, behind the queue's own sizes.
    if (model.UserSizes)
        forms.push_back(UserSizeForm());
    model.Forms = std::move(forms);
    return model;
}

bool TCupsPrinterBackEnd::AddForm(const QString&, const TPaperForm&, uint32_t& errorCode)
{
    errorCode = ERROR_NOT_SUPPORTED;
    return false;
}

// The device mode is not used here; the paper arrives with the page given to Commit. A temporary
// file that cannot be created raises EPrinter already at this point.
std::unique_ptr<TJobOutput> TCupsPrinterBackEnd::StartJob(const QString& device, const QByteArray&)
{
    return std::make_unique<TCupsJobOutput>(device);
}

std::shared_ptr<TDriverLibrary> TCupsPrinterBackEnd::LoadDriverLibrary(const QString&)
{
    return nullptr;
}

} // namespace vcl
