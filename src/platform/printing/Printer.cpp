/*
 * Keeps one printer object for the application, with its current printer, device mode and print
 * job. Selecting a printer only stores its names and block; the driver's defaults are fetched when
 * the device mode is first needed. BeginDoc copies that block, lets the back end start an output
 * and builds the job from both, after which NewPage, EndDoc and Abort pass through to the job. The
 * printing flag guards these calls and blocks changes of printer or orientation during a job.
 */
#include "platform/printing/Printer.h"

#include "platform/graphics/Canvas.h"
#include "platform/printing/PrinterErrors.h"
#include "platform/printing/Spooler.h"
#include "platform/printing/internal/PrintJob.h"

#include <QByteArray>
#include <QCoreApplication>

namespace vcl {

namespace {

// The printer object goes when the application object does: its device mode and job are
// global memory and Qt resources, which static destructors would free after their own tables.
std::unique_ptr<TPrinter>& PrinterObject()
{
    static std::unique_ptr<TPrinter> printer;
    // A static initialiser runs once, so the clean-up routine is registered a single time however
    // often the object is asked for.
    static const bool freedWithApplication = [] {
        qAddPostRoutine([] { PrinterObject().reset(); });
        return true;
    }();
    (void)freedWithApplication;
    return printer;
}

QByteArray BytesOf(HGLOBAL block)
{
    const void* memory = GlobalLock(block);
    // Copies the whole block, including driver bytes beyond the fixed structure, because the
    // pointer is not valid after the unlock.
    QByteArray bytes(static_cast<const char*>(memory), static_cast<qsizetype>(GlobalSize(block)));
    GlobalUnlock(block);
    return bytes;
}

// The driver's defaults for Device in a new block; null when the printer does not open.
HGLOBAL DefaultDeviceMode(const QString& device)
{
    HANDLE printer = nullptr;
    if (!OpenPrinter(device, &printer))
        return nullptr;
    HGLOBAL block = nullptr;
    // With no output buffer and mode 0 the call only reports the size needed, private driver bytes
    // included; a failure gives a negative number, which the next test rejects as well.
    const int size = DocumentProperties(0, printer, device, nullptr, nullptr, 0);
    if (size >= DevModeASize) {
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<size_t>(size));
        auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
        const int result = DocumentProperties(0, printer, device, mode, nullptr, DM_OUT_BUFFER);
        GlobalUnlock(block);
        // GlobalFree returns null on success, so a failed fill also ends in a null result.
        if (result != IDOK)
            block = GlobalFree(block);
    }
    ClosePrinter(printer);
    return block;
}

} // namespace

VCL_DEFINE_CLASS(TPrinter, "TPrinter")

TPrinter::TPrinter()
{
    // The list must be filled first, since selecting the default printer looks its name up in it.
    for (const TPrinterEntry& entry : InstalledPrinters())
        FPrinters.append(entry.Device);
    SetPrinterIndex(-1);
}

TPrinter::~TPrinter()
{
    FJob.reset();
    FreeDeviceMode();
}

int TPrinter::PrinterIndex() const
{
    return static_cast<int>(FPrinters.indexOf(FDevice));
}

void TPrinter::SetPrinterIndex(int index)
{
    const std::vector<TPrinterEntry> printers = InstalledPrinters();
    if (index < 0) {
        // Any negative index means the default printer; when there is none, or it is not in the
        // list, the first printer is taken.
        const QStringList defaults = EnumDefaultPrinters();
        index = defaults.isEmpty() ? 0 : static_cast<int>(FPrinters.indexOf(defaults.front()));
        if (index < 0)
            index = 0;
    }
    if (index >= static_cast<int>(printers.size()))
        throw EPrinter(QStringLiteral("選択されたプリンタは無効です"));
    const TPrinterEntry& entry = printers[static_cast<size_t>(index)];
    SetPrinter(entry.Device, entry.Driver, entry.Port, nullptr);
}

void TPrinter::GetPrinter(QString& device, QString& driver, QString& port, HGLOBAL& deviceMode)
{
    device = FDevice;
    driver = FDriver;
    port = FPort;
    // The caller gets the block itself, not a copy, and must not free it while this object holds
    // it.
    deviceMode = DeviceMode();
}

void TPrinter::SetPrinter(const QString& device, const QString& driver, const QString& port, HGLOBAL deviceMode)
{
    // Checked before anything changes, so when this raises the caller still owns the block it
    // passed.
    CheckPrinting();
    // A caller may hand back the block it got from GetPrinter; freeing it then would leave the
    // stored handle dangling.
    if (deviceMode != FDeviceMode)
        FreeDeviceMode();
    FDevice = device;
    FDriver = driver;
    FPort = port;
    FDeviceMode = deviceMode;
}

void TPrinter::FreeDeviceMode()
{
    if (FDeviceMode)
        GlobalFree(FDeviceMode);
    FDeviceMode = nullptr;
}

HGLOBAL TPrinter::DeviceMode()
{
    // A failed fetch leaves the handle null, so the next call tries the driver again.
    if (!FDeviceMode)
        FDeviceMode = DefaultDeviceMode(FDevice);
    return FDeviceMode;
}

TPrinterOrientation TPrinter::Orientation()
{
    HGLOBAL block = DeviceMode();
    // Without a complete device mode the answer is portrait, whereas SetOrientation raises in the
    // same case.
    if (!block || GlobalSize(block) < DevModeASize)
        return TPrinterOrientation::poPortrait;
    const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(block));
    const bool landscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
    GlobalUnlock(block);
    return landscape ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation)
{
    CheckPrinting();
    HGLOBAL block = DeviceMode();
    if (!block || GlobalSize(block) < DevModeASize)
        throw EPrinter(QStringLiteral("プリンタのデバイスモードがありません"));
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
    mode->dmOrientation = orientation == TPrinterOrientation::poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // The bit in dmFields marks the orientation as a value that has been set.
    mode->dmFields |= DM_ORIENTATION;
    GlobalUnlock(block);
}

void TPrinter::CheckPrinting() const
{
    if (FPrinting)
        throw EPrinter(QStringLiteral("印刷中です"));
}

void TPrinter::BeginDoc()
{
    CheckPrinting();
    // The previous job goes before the new one is attempted, so its canvas is lost even if this
    // call then raises.
    FJob.reset();
    TPrinterBackEnd* backEnd = PrinterBackEndOf(FDevice);
    HGLOBAL block = DeviceMode();
    if (!backEnd || !block)
        throw EPrinter(QStringLiteral("選択されたプリンタは無効です"));
    // The job works from this copy, so later changes to the block do not reach it.
    const QByteArray deviceMode = BytesOf(block);
    std::unique_ptr<TJobOutput> output = backEnd->StartJob(FDevice, deviceMode);
    FJob = std::make_unique<TPrintJob>(std::move(output), deviceMode, backEnd->Model(FDevice), FTitle);
    FAborted = false;
    // Set last: if the user cancels or the job cannot be built, the object is still not printing
    // and BeginDoc can be called again.
    FPrinting = true;
}

void TPrinter::NewPage()
{
    if (!FPrinting)
        throw EPrinter(QStringLiteral("印刷中ではありません"));
    FJob->NewPage();
}

void TPrinter::EndDoc()
{
    if (!FPrinting)
        throw EPrinter(QStringLiteral("印刷中ではありません"));
    // Cleared before End, so an exception from there does not leave the object stuck in the
    // printing state. The job itself is kept for its canvas.
    FPrinting = false;
    FJob->End();
}

void TPrinter::Abort()
{
    if (!FPrinting)
        throw EPrinter(QStringLiteral("印刷中ではありません"));
    FPrinting = false;
    FAborted = true;
    FJob->Abort();
}

TCanvas* TPrinter::Canvas()
{
    // Tests the job rather than the printing flag, because the canvas stays usable after EndDoc or
    // Abort.
    if (!FJob)
        throw EPrinter(QStringLiteral("印刷中ではありません"));
    return &FJob->Canvas();
}

TPrinter* Printer()
{
    std::unique_ptr<TPrinter>& printer = PrinterObject();
    if (!printer)
        printer = std::make_unique<TPrinter>();
    return printer.get();
}

std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer)
{
    // Moving out empties the slot, and the caller now owns the old object; dropping the result
    // destroys it.
    std::unique_ptr<TPrinter> previous = std::move(PrinterObject());
    PrinterObject() = std::move(printer);
    return previous;
}

} // namespace vcl
