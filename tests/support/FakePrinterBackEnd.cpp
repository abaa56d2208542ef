#include "FakePrinterBackEnd.h"

#include "platform/printing/PdfPrinterBackEnd.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrinterListChanges.h"
#include "platform/printing/PrinterErrors.h"

#include <QDir>

#include <algorithm>

namespace {

class TFakeJobOutput : public vcl::TJobOutput {
public:
    TFakeJobOutput(TFakePrinterBackEnd& backEnd, size_t job, const QString& path)
        : FBackEnd(backEnd), FJob(job), FPath(path), FFile(vcl::CreateFileJobOutput(path))
    {
    }
    QIODevice& Device() override { return FFile->Device(); }
    void Commit(const QString& title, const vcl::TJobPage& page) override
    {
        FFile->Commit(title, page);
        TFakeJob& job = FBackEnd.Jobs[FJob];
        job.Title = title;
        job.Media = page.MediaName;
        job.File = FPath;
        job.Committed = true;
    }

private:
    TFakePrinterBackEnd& FBackEnd;
    size_t FJob;
    QString FPath;
    std::unique_ptr<vcl::TJobOutput> FFile;
};

} // namespace

std::vector<vcl::TPrinterEntry> TFakePrinterBackEnd::Printers()
{
    std::vector<vcl::TPrinterEntry> entries;
    for (const TFakePrinter& printer : Printers_)
        entries.push_back(printer.Entry);
    return entries;
}

TFakePrinter* TFakePrinterBackEnd::Find(const QString& device)
{
    const auto found = std::find_if(Printers_.begin(), Printers_.end(),
                                    [&](const TFakePrinter& printer) { return printer.Entry.Device == device; });
    return found == Printers_.end() ? nullptr : &*found;
}

bool TFakePrinterBackEnd::CanOpen(const QString& device)
{
    const TFakePrinter* printer = Find(device);
    return printer && printer->Opens;
}

vcl::TPrinterModel TFakePrinterBackEnd::Model(const QString& device)
{
    const TFakePrinter* printer = Find(device);
    return printer ? printer->Model : vcl::TPrinterModel{};
}

bool TFakePrinterBackEnd::AddForm(const QString& device, const vcl::TPaperForm& form, uint32_t& errorCode)
{
    TFakePrinter* printer = Find(device);
    if (!printer || !printer->Model.Forms) {
        errorCode = vcl::ERROR_NOT_SUPPORTED;
        return false;
    }
    std::vector<vcl::TPaperForm>& forms = *printer->Model.Forms;
    if (std::any_of(forms.begin(), forms.end(), [&](const vcl::TPaperForm& f) { return f.Name == form.Name; })) {
        errorCode = vcl::ERROR_FILE_EXISTS;
        return false;
    }
    int16_t id = 257;
    for (const vcl::TPaperForm& f : forms)
        id = std::max<int16_t>(id, static_cast<int16_t>(f.PaperID + 1));
    forms.push_back(vcl::TPaperForm{form.Name, id, form.Width, form.Height});
    return true;
}

std::unique_ptr<vcl::TJobOutput> TFakePrinterBackEnd::StartJob(const QString& device, const QByteArray& deviceMode)
{
    Jobs.push_back(TFakeJob{device, QString(), QString(), QString(), deviceMode, false});
    const QString path = QDir(JobFolder).filePath(QStringLiteral("job%1.pdf").arg(Jobs.size()));
    return std::make_unique<TFakeJobOutput>(*this, Jobs.size() - 1, path);
}

std::shared_ptr<vcl::TDriverLibrary> TFakePrinterBackEnd::LoadDriverLibrary(const QString& path)
{
    return Libraries.value(path);
}

TFakePrinter GenericFakePrinter(const QString& device)
{
    TFakePrinter printer;
    printer.Entry = vcl::TPrinterEntry{device, QStringLiteral("Generic Driver"), QStringLiteral("USB001")};
    printer.Model.Forms = std::vector<vcl::TPaperForm>{
        {QStringLiteral("A4"), 9, 2100, 2970},
        {QStringLiteral("B5 (JIS)"), 13, 1820, 2570},
        {QStringLiteral("Letter"), 1, 2159, 2794},
        {QStringLiteral("ユーザー定義サイズ"), 256, 0, 0},
    };
    printer.Model.UserSizes = true;
    return printer;
}

TFakePrinter FormlessFakePrinter(const QString& device)
{
    TFakePrinter printer;
    printer.Entry = vcl::TPrinterEntry{device, QStringLiteral("Raw Driver"), QStringLiteral("LPT1")};
    return printer;
}

TFakePrinter EpsonFakePrinter(TFakePrinterBackEnd& backEnd, const QString& device, const vcl::TEpsonDriverModel& model,
                              std::shared_ptr<vcl::TEpsonLibraryLog> log)
{
    TFakePrinter printer = GenericFakePrinter(device);
    printer.Entry.Driver = QStringLiteral("EPSON PX-G Series");
    printer.Model.Bins = {7, 4, 259, 256, 257};
    printer.Model.DriverBytes = vcl::EpsonDriverBytes();
    printer.Model.DriverPath = QStringLiteral("\\drivers\\epson\\E_DRV.DLL");
    backEnd.Libraries.insert(QStringLiteral("\\drivers\\epson\\EPSET32.DLL"),
                             vcl::CreateEpsonSettingsLibrary(model, std::move(log)));
    return printer;
}

TFakePrinter CanonFakePrinter(TFakePrinterBackEnd& backEnd, const QString& device, const vcl::TCanonDriverModel& model)
{
    TFakePrinter printer = GenericFakePrinter(device);
    printer.Entry.Driver = QStringLiteral("Canon BJ Series");
    printer.Model.DriverBytes = vcl::CanonDriverBytes(model);
    printer.Model.ConfigFile = QStringLiteral("\\drivers\\canon\\CNBJCFG.DLL");
    backEnd.Libraries.insert(printer.Model.ConfigFile, vcl::CreateCanonConfigLibrary(model));
    return printer;
}

TFakePrinters::TFakePrinters()
{
    auto backEnd = std::make_unique<TFakePrinterBackEnd>();
    FBackEnd = backEnd.get();
    FJobFolder = std::make_unique<QTemporaryDir>();
    FBackEnd->JobFolder = FJobFolder->path();
    vcl::SetSystemPrinterBackEnd(std::move(backEnd));
}

TFakePrinters::~TFakePrinters()
{
    vcl::SetSystemPrinterBackEnd(nullptr);
}

void TFakePrinters::AnnounceChange()
{
    vcl::PrinterListChanged();
}

QString CurrentPrinterDevice()
{
    QString device, driver, port;
    vcl::HGLOBAL mode = nullptr;
    vcl::Printer()->GetPrinter(device, driver, port, mode);
    return device;
}
