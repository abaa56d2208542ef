#pragma once
// TPrinter: the application's printer object. It lists the installed printers, holds the
// current printer with its device mode (a global-memory block it owns) and runs print jobs:
// each job is drawn into a PDF at the device mode's paper, orientation and resolution and
// handed to the printer when it ends. Printer() is the one object; SetPrinter replaces it, and
// after SetPrinter(nullptr) the next Printer() reads the installed printers anew.

#include "platform/core/GlobalMemory.h"
#include "platform/core/Object.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vcl {

class TCanvas;
class TPrintJob;

enum class TPrinterOrientation { poPortrait, poLandscape };

class TPrinter : public TObject {
    VCL_CLASS(TPrinter, TObject)

    // Reads the installed printers; the current one is the default printer, else the first.
    TPrinter();
    ~TPrinter() override;

    // The printers' device names in list order.
    const QStringList& Printers() const { return FPrinters; }
    // The current printer's position in Printers, -1 for a printer not listed.
    int PrinterIndex() const;
    // Makes printer Index current with its driver's default device mode; -1 the default printer.
    void SetPrinterIndex(int index);

    // The current printer; DeviceMode stays the printer's (driver defaults are fetched
    // when it has none).
    void GetPrinter(QString& device, QString& driver, QString& port, HGLOBAL& deviceMode);
    // Makes Device current with the driver, port and device mode given; the printer object
    // owns DeviceMode from then on (null: the driver's defaults are fetched when needed).
    void SetPrinter(const QString& device, const QString& driver, const QString& port, HGLOBAL deviceMode);

    TPrinterOrientation Orientation();
    void SetOrientation(TPrinterOrientation orientation);
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& title) { FTitle = title; }

    // BeginDoc raises EPrinter while printing, EAbort when the user cancels the file of the
    // PDF printer. EndDoc hands the job to the printer (EPrinter when refused); Abort hands on
    // nothing. EndDoc, NewPage and Abort raise EPrinter "印刷中ではありません" while not printing.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const { return FPrinting; }
    bool Aborted() const { return FAborted; }
    // The job's canvas; it and its DC live until the next BeginDoc. EPrinter before any job.
    TCanvas* Canvas();

private:
    void FreeDeviceMode();
    // The device mode, fetched from the driver when there is none.
    HGLOBAL DeviceMode();
    void CheckPrinting() const;

    QStringList FPrinters;
    QString FDevice;
    QString FDriver;
    QString FPort;
    HGLOBAL FDeviceMode = nullptr;
    QString FTitle;
    bool FPrinting = false;
    bool FAborted = false;
    std::unique_ptr<TPrintJob> FJob;
};

// The application's printer object, made on first use.
TPrinter* Printer();
// Replaces the printer object and hands back the one before; null makes the next Printer()
// read the installed printers anew.
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer);

} // namespace vcl
