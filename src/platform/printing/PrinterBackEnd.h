#pragma once
// What the spooler calls ask of the system's printers. A back end serves a set of printers:
// the system's queues (CUPS), the fake's fixed printers in tests, and the built-in PDF
// printer, which is always listed last. The spooler calls (Spooler.h) build device modes,
// form lists and capabilities from a printer's model, so a back end only describes its
// printers and carries out their jobs.

#include <QByteArray>
#include <QIODevice>
#include <QMargins>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vcl {

struct TPrinterEntry {
    QString Device;
    QString Driver;
    QString Port;
};

// A paper form a printer offers; sizes in 0.1 mm.
struct TPaperForm {
    QString Name;
    int16_t PaperID = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

struct TPrinterModel {
    // None: the driver reports no forms (DeviceCapabilities answers -1).
    std::optional<std::vector<TPaperForm>> Forms;
    // Form 256 takes any size.
    bool UserSizes = false;
    std::vector<int16_t> Bins{7};
    // The unprintable edges of the paper in 0.1 mm.
    QMargins Margins;
    int Resolution = 600;
    // The driver's private bytes after the fixed device mode.
    QByteArray DriverBytes;
    // Where the driver lies and its configuration library, in the system's path form.
    QString DriverPath;
    QString ConfigFile;
};

// The page a job draws on, as GetDeviceCaps reports it.
struct TJobPage {
    int32_t PaperWidth = 0; // 0.1 mm, in the job's orientation
    int32_t PaperHeight = 0;
    QString MediaName; // the form's name, for the printer's "media"
};

// Where one job's PDF goes. Commit hands it on when the job ends; an object destroyed
// without Commit hands on nothing.
class TJobOutput {
public:
    virtual ~TJobOutput() = default;
    virtual QIODevice& Device() = 0;
    // Raises EPrinter when the printer refuses the job or the file cannot be kept.
    virtual void Commit(const QString& title, const TJobPage& page) = 0;
};

// A module the driver ships (a maker's settings library), found by its path.
class TDriverLibrary {
public:
    virtual ~TDriverLibrary() = default;
    // The entry point's address, null when the library has none of that name.
    virtual void* ProcAddress(const char* name) = 0;
};

class TPrinterBackEnd {
public:
    virtual ~TPrinterBackEnd() = default;
    virtual std::vector<TPrinterEntry> Printers() = 0;
    // Empty when the system names no default printer.
    virtual QString DefaultPrinter() = 0;
    // Whether the printer can be opened now.
    virtual bool CanOpen(const QString& device) = 0;
    virtual TPrinterModel Model(const QString& device) = 0;
    // Adds a user form; False with the Windows error number when the back end keeps none.
    virtual bool AddForm(const QString& device, const TPaperForm& form, uint32_t& errorCode) = 0;
    // Starts a job's output for the job's device mode; raises EAbort when the user cancels.
    virtual std::unique_ptr<TJobOutput> StartJob(const QString& device, const QByteArray& deviceMode) = 0;
    // The library at Path (system form), null when there is none.
    virtual std::shared_ptr<TDriverLibrary> LoadDriverLibrary(const QString& path) = 0;
};

// The back end in the system's place: CUPS unless a test installed another. Changing it
// drops the current printer object.
TPrinterBackEnd& SystemPrinterBackEnd();
void SetSystemPrinterBackEnd(std::unique_ptr<TPrinterBackEnd> backEnd);

} // namespace vcl
