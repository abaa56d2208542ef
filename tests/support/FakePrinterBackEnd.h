#pragma once
// A printer back end for tests in the system's place: printers with fixed forms (or none),
// bins, margins, resolution, driver bytes and maker libraries; each job's PDF goes into a
// folder, and each job is logged with its final device mode. Only this back end keeps forms
// that AddForm adds. Install it with TFakePrinters, which puts the system's back end back.

#include "platform/printing/MakerDriverLibraries.h"
#include "platform/printing/PrinterBackEnd.h"

#include <QMap>
#include <QTemporaryDir>
#include <QString>

#include <memory>
#include <vector>

struct TFakePrinter {
    vcl::TPrinterEntry Entry;
    vcl::TPrinterModel Model;
    bool Opens = true;
};

struct TFakeJob {
    QString Device;
    QString Title;
    QString Media;
    QString File; // native path of the PDF, set once committed
    QByteArray DeviceMode;
    bool Committed = false;
};

class TFakePrinterBackEnd : public vcl::TPrinterBackEnd {
public:
    std::vector<TFakePrinter> Printers_;
    QString Default;
    QString JobFolder; // native
    std::vector<TFakeJob> Jobs;
    QMap<QString, std::shared_ptr<vcl::TDriverLibrary>> Libraries; // by path, system form

    std::vector<vcl::TPrinterEntry> Printers() override;
    QString DefaultPrinter() override { return Default; }
    bool CanOpen(const QString& device) override;
    vcl::TPrinterModel Model(const QString& device) override;
    bool AddForm(const QString& device, const vcl::TPaperForm& form, uint32_t& errorCode) override;
    std::unique_ptr<vcl::TJobOutput> StartJob(const QString& device, const QByteArray& deviceMode) override;
    std::shared_ptr<vcl::TDriverLibrary> LoadDriverLibrary(const QString& path) override;

    TFakePrinter* Find(const QString& device);
};

// A generic printer: A4, B5, Letter and the user size, one bin, 600 dpi, no margins.
TFakePrinter GenericFakePrinter(const QString& device);
// A printer whose driver reports no forms.
TFakePrinter FormlessFakePrinter(const QString& device);

// An Epson printer of the generic forms whose driver folder holds the simulated settings
// library (added to the back end's libraries), with bins 7, 4, 259, 256 and 257.
TFakePrinter EpsonFakePrinter(TFakePrinterBackEnd& backEnd, const QString& device, const vcl::TEpsonDriverModel& model,
                              std::shared_ptr<vcl::TEpsonLibraryLog> log = nullptr);
// A Canon printer of the generic forms whose configuration library is the simulated one.
TFakePrinter CanonFakePrinter(TFakePrinterBackEnd& backEnd, const QString& device, const vcl::TCanonDriverModel& model);

// The device of the application printer's current printer.
QString CurrentPrinterDevice();

// Installs a fake back end for the object's life, with no printers until the test adds them.
class TFakePrinters {
public:
    TFakePrinters();
    ~TFakePrinters();
    TFakePrinters(const TFakePrinters&) = delete;
    TFakePrinters& operator=(const TFakePrinters&) = delete;

    TFakePrinterBackEnd& BackEnd() { return *FBackEnd; }
    // Announces a change of the printers, as the system's back end does when it sees one.
    void AnnounceChange();
    TFakePrinterBackEnd* operator->() { return FBackEnd; }

private:
    std::unique_ptr<QTemporaryDir> FJobFolder;
    TFakePrinterBackEnd* FBackEnd;
};
