#pragma once
// The printer spooler's calls as the printing subsystem makes them, over the back ends
// (PrinterBackEnd.h): the system's printers first, the built-in PDF printer last. Calls that
// fail answer False (DocumentProperties and DeviceCapabilities a negative number) and leave a
// Windows error number for GetLastError.

#include "platform/printing/DeviceModes.h"
#include "platform/printing/PrinterBackEnd.h"
#include "platform/ui/Messages.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace vcl {

struct TPrinterHandle;
using HANDLE = TPrinterHandle*;
struct TDriverModule;
using HMODULE = TDriverModule*;

// The name of the built-in PDF printer.
QString PdfPrinterName();

// Every printer, in list order.
std::vector<TPrinterEntry> InstalledPrinters();
// The back end serving Device; null when no printer has that name.
TPrinterBackEnd* PrinterBackEndOf(const QString& device);

bool OpenPrinter(const QString& printerName, HANDLE* printer);
bool ClosePrinter(HANDLE printer);

// DocumentProperties modes.
inline constexpr uint32_t DM_OUT_BUFFER = 2;
inline constexpr uint32_t DM_IN_PROMPT = 4;
inline constexpr uint32_t DM_IN_BUFFER = 8;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Mode 0: the size of the printer's device mode (fixed part and driver bytes). With
// DM_OUT_BUFFER the printer's defaults, merged with Input's fields under DM_IN_BUFFER and
// edited in the property sheet under DM_IN_PROMPT, go to Output; IDOK, IDCANCEL when the sheet
// was cancelled (Output unchanged), negative on failure. Input and Output may be the same.
int DocumentProperties(HWND parent, HANDLE printer, const QString& deviceName, DEVMODEA* output,
                       const DEVMODEA* input, uint32_t mode);

// DeviceCapabilities capabilities.
inline constexpr uint16_t DC_PAPERS = 2;     // int16_t per form
inline constexpr uint16_t DC_PAPERSIZE = 3;  // POINT (two int32_t, 0.1 mm) per form
inline constexpr uint16_t DC_BINS = 6;       // int16_t per bin
inline constexpr uint16_t DC_PAPERNAMES = 16; // 64 ANSI characters per form, zero-padded

// The number of entries, written to Output when it is not null; -1 when the printer reports
// none or is unknown. The device mode chooses nothing here.
int DeviceCapabilities(const QString& device, const QString& port, uint16_t capability, void* output,
                       const DEVMODEA* devMode);

// AddForm, level 1.
struct FORM_INFO_1 {
    uint32_t Flags = 0;
    QString Name;
    int32_t Width = 0; // thousandths of a millimetre
    int32_t Height = 0;
    int32_t ImageableLeft = 0, ImageableTop = 0, ImageableRight = 0, ImageableBottom = 0;
};
bool AddForm(HANDLE printer, uint32_t level, const FORM_INFO_1& form);

// GetPrinter level 2 and GetPrinterDriver level 2, the fields the subsystem reads.
struct PRINTER_INFO_2 {
    QString PrinterName;
    QString PortName;
    QString DriverName;
};
bool GetPrinter(HANDLE printer, PRINTER_INFO_2& info);
struct DRIVER_INFO_2 {
    QString Name;
    QString DriverPath;
    QString ConfigFile;
};
bool GetPrinterDriver(HANDLE printer, DRIVER_INFO_2& info);

// EnumPrinters with PRINTER_ENUM_DEFAULT: the default printer, or nothing.
QStringList EnumDefaultPrinters();

// The modules of the printers' drivers (LoadLibraryEx of a driver's library): null with
// ERROR_MOD_NOT_FOUND when no printer's driver ships one at Path.
HMODULE LoadDriverLibrary(const QString& path);
void* GetProcAddress(HMODULE module, const char* name);
bool FreeLibrary(HMODULE module);

} // namespace vcl
