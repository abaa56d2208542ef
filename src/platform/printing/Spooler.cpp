/*
 * Answers spooler calls on top of two back ends, the system's and the PDF one, searched in that
 * order. OpenPrinter resolves a name to its back end and stores both in a handle; calls that take
 * a handle check it against the set of live ones, refuse others with ERROR_INVALID_HANDLE, and
 * then ask the back end or its model. DocumentProperties builds a device mode from that model,
 * merges the caller's fields, optionally shows the sheet and copies the result out last. Driver
 * modules are tracked in a second set of the same kind.
 */
#include "platform/printing/Spooler.h"

#include "platform/core/Cp932.h"
#include "platform/printing/DeviceModeSheet.h"
#include "platform/printing/PaperForms.h"
#include "platform/printing/PdfPrinterBackEnd.h"
#include "platform/printing/PrinterErrors.h"

#include <QMutex>

#include <algorithm>
#include <cstring>
#include <set>

namespace vcl {

struct TPrinterHandle {
    QString Device;
    TPrinterBackEnd* BackEnd;
};

// Its shared pointer keeps the driver library alive for as long as the module handle is live.
struct TDriverModule {
    std::shared_ptr<TDriverLibrary> Library;
};

namespace {

// Handles are checked against the live ones, so a closed or foreign handle is refused.
template <typename T>
class THandleSet {
public:
    // The set takes ownership. The raw pointer returned is the handle value, and it points to a
    // live item until Remove erases it.
    T* Add(std::unique_ptr<T> item)
    {
        QMutexLocker lock(&FMutex);
        return FItems.insert(std::move(item)).first->get();
    }
    bool Contains(const T* item)
    {
        QMutexLocker lock(&FMutex);
        // Only addresses are compared and the argument is never dereferenced, so a pointer to an
        // item already freed can be tested too.
        return std::any_of(FItems.begin(), FItems.end(), [item](const auto& live) { return live.get() == item; });
    }
    bool Remove(const T* item)
    {
        QMutexLocker lock(&FMutex);
        const auto found = std::find_if(FItems.begin(), FItems.end(), [item](const auto& live) { return live.get() == item; });
        if (found == FItems.end())
            return false;
        FItems.erase(found);
        return true;
    }

private:
    QMutex FMutex;
    std::set<std::unique_ptr<T>> FItems;
};

THandleSet<TPrinterHandle>& PrinterHandles()
{
    static THandleSet<TPrinterHandle> handles;
    return handles;
}

THandleSet<TDriverModule>& DriverModules()
{
    static THandleSet<TDriverModule> modules;
    return modules;
}

TPrinterBackEnd& PdfBackEnd()
{
    static TPdfPrinterBackEnd backEnd;
    return backEnd;
}

// The back end that serves Device, with its list entry; null when none does.
TPrinterBackEnd* BackEndOf(const QString& device, TPrinterEntry* entry = nullptr)
{
    // A name that both back ends list resolves to the system's, because it is searched first.
    for (TPrinterBackEnd* backEnd : {&SystemPrinterBackEnd(), &PdfBackEnd()}) {
        for (const TPrinterEntry& printer : backEnd->Printers()) {
            if (printer.Device == device) {
                if (entry)
                    *entry = printer;
                return backEnd;
            }
        }
    }
    return nullptr;
}

// Answers false every time, so a caller can write "return done || Fail(code)" and set the error
// only when the first part failed.
bool Fail(uint32_t errorCode)
{
    SetLastError(errorCode);
    return false;
}

// Text into a fixed ANSI field, cut at a whole character and zero-filled.
void PutAnsi(uint8_t* field, size_t size, const QString& text, bool terminated)
{
    std::memset(field, 0, size);
    // With terminated set, one byte is kept for the closing zero: a field of 64 bytes takes at
    // most 63 bytes of text, otherwise all 64.
    const QByteArray bytes = ToCp932(TruncateToCp932Bytes(text, static_cast<int>(terminated ? size - 1 : size)));
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
}

const TPaperForm* FindForm(const TPrinterModel& model, int16_t paperID)
{
    // Null means the model has no form list at all, which counts here as the form not being found.
    if (!model.Forms)
        return nullptr;
    const auto found = std::find_if(model.Forms->begin(), model.Forms->end(),
                                    [paperID](const TPaperForm& form) { return form.PaperID == paperID; });
    return found == model.Forms->end() ? nullptr : &*found;
}

// Builds the fixed part from the model alone. The driver bytes are not appended here; only their
// count goes into dmDriverExtra, and the caller places them behind the structure.
DEVMODEA DefaultDevMode(const QString& device, const TPrinterModel& model)
{
    DEVMODEA mode{};
    PutAnsi(mode.dmDeviceName, sizeof mode.dmDeviceName, device, true);
    mode.dmSpecVersion = 0x0401;
    mode.dmDriverVersion = 0x0100;
    mode.dmSize = DevModeASize;
    mode.dmDriverExtra = static_cast<uint16_t>(model.DriverBytes.size());
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES
                    | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_FORMNAME;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    // A4 is preferred, then the model's first form. A model without forms gets a built-in A4 of
    // 2100 by 2970 tenths of a millimetre.
    const TPaperForm* a4 = FindForm(model, DMPAPER_A4);
    if (a4)
        SetPaperForm(mode, *a4);
    else if (model.Forms && !model.Forms->empty())
        SetPaperForm(mode, model.Forms->front());
    else
        SetPaperForm(mode, TPaperForm{QStringLiteral("A4"), DMPAPER_A4, 2100, 2970});
    mode.dmScale = 100;
    mode.dmCopies = 1;
    mode.dmDefaultSource = model.Bins.empty() ? DMBIN_AUTO : model.Bins.front();
    mode.dmPrintQuality = static_cast<int16_t>(model.Resolution);
    mode.dmYResolution = static_cast<int16_t>(model.Resolution);
    return mode;
}

// The driver's merge of a caller's fields into its own device mode: what the printer
// cannot do keeps the driver's value.
void MergeDevMode(DEVMODEA& mode, const DEVMODEA& input, const TPrinterModel& model)
{
    // Each field counts only when its flag is set and its value is usable; otherwise the value
    // already in the mode stays.
    const uint32_t fields = input.dmFields;
    if ((fields & DM_ORIENTATION)
        && (input.dmOrientation == DMORIENT_PORTRAIT || input.dmOrientation == DMORIENT_LANDSCAPE))
        mode.dmOrientation = input.dmOrientation;
    // A custom size needs both flags and both measures above zero; width alone changes nothing.
    const bool sizeGiven = (fields & DM_PAPERWIDTH) && (fields & DM_PAPERLENGTH) && input.dmPaperWidth > 0
                           && input.dmPaperLength > 0;
    // A user size of 1000 by 1500 gives a 100 by 150 mm page if the model allows user sizes.
    // Without usable measures the request is ignored, since the second branch excludes
    // DMPAPER_USER and so keeps that form's own entry from being taken as a size.
    if (fields & DM_PAPERSIZE) {
        const TPaperForm* form = FindForm(model, input.dmPaperSize);
        if (input.dmPaperSize == DMPAPER_USER && model.UserSizes && sizeGiven)
            SetPaperForm(mode, TPaperForm{form ? form->Name : QString(), DMPAPER_USER, input.dmPaperWidth,
                                      input.dmPaperLength});
        else if (form && form->PaperID != DMPAPER_USER)
            SetPaperForm(mode, *form);
    } else if (sizeGiven && model.UserSizes) {
        // Measures without a paper number are treated as a user size. The model's user form, if
        // there is one, only lends its name.
        const TPaperForm* form = FindForm(model, DMPAPER_USER);
        SetPaperForm(mode, TPaperForm{form ? form->Name : QString(), DMPAPER_USER, input.dmPaperWidth, input.dmPaperLength});
    }
    if ((fields & DM_DEFAULTSOURCE)
        && std::find(model.Bins.begin(), model.Bins.end(), input.dmDefaultSource) != model.Bins.end())
        mode.dmDefaultSource = input.dmDefaultSource;
    if ((fields & DM_COPIES) && input.dmCopies > 0)
        mode.dmCopies = input.dmCopies;
    if ((fields & DM_SCALE) && input.dmScale > 0)
        mode.dmScale = input.dmScale;
    // The media type is taken without a check against the model. Its flag is added because the
    // default mode does not set it.
    if (fields & DM_MEDIATYPE) {
        mode.dmMediaType = input.dmMediaType;
        mode.dmFields |= DM_MEDIATYPE;
    }
}

} // namespace

QString PdfPrinterName()
{
    return QStringLiteral("PDFファイル");
}

TPrinterBackEnd* PrinterBackEndOf(const QString& device)
{
    return BackEndOf(device);
}

std::vector<TPrinterEntry> InstalledPrinters()
{
    // The order matches the search in BackEndOf, the system's printers before the PDF one.
    std::vector<TPrinterEntry> printers = SystemPrinterBackEnd().Printers();
    for (const TPrinterEntry& printer : PdfBackEnd().Printers())
        printers.push_back(printer);
    return printers;
}

// Clears the result first, so it is null after a failure. A printer that is listed but that its
// back end cannot open fails with the same error as an unknown name.
bool OpenPrinter(const QString& printerName, HANDLE* printer)
{
    *printer = nullptr;
    TPrinterBackEnd* backEnd = BackEndOf(printerName);
    if (!backEnd || !backEnd->CanOpen(printerName))
        return Fail(ERROR_INVALID_PRINTER_NAME);
    *printer = PrinterHandles().Add(std::make_unique<TPrinterHandle>(TPrinterHandle{printerName, backEnd}));
    return true;
}

bool ClosePrinter(HANDLE printer)
{
    // Removing the entry also destroys the handle. One that is no longer in the set fails here
    // instead of being freed again.
    return PrinterHandles().Remove(printer) || Fail(ERROR_INVALID_HANDLE);
}

int DocumentProperties(HWND parent, HANDLE printer, const QString& deviceName, DEVMODEA* output,
                       const DEVMODEA* input, uint32_t mode)
{
    // This must come before anything reads through the handle, because the pointer may belong to a
    // closed printer.
    if (!PrinterHandles().Contains(printer)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    const TPrinterModel model = printer->BackEnd->Model(printer->Device);
    // A model with 40 driver bytes needs DevModeASize + 40. Callers allocate this size, and the
    // copy at the end writes exactly as much.
    const int size = DevModeASize + static_cast<int>(model.DriverBytes.size());
    if (mode == 0)
        return size;
    // The driver bytes are read at offset DevModeASize, so an input whose fixed part has another
    // size would be read at the wrong place.
    if ((mode & DM_IN_BUFFER) && input && input->dmSize != DevModeASize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // The work is done on locals and copied out at the end, which is what lets Input and Output be
    // the same block.
    DEVMODEA result = DefaultDevMode(deviceName, model);
    QByteArray driverBytes = model.DriverBytes;
    if ((mode & DM_IN_BUFFER) && input) {
        MergeDevMode(result, *input, model);
        // The caller's driver bytes are used only when their count equals the model's. Otherwise
        // the model's own bytes stay, so the output size does not depend on the input.
        if (input->dmDriverExtra == driverBytes.size())
            driverBytes = QByteArray(reinterpret_cast<const char*>(input) + DevModeASize, driverBytes.size());
    }
    // The sheet edits the fixed part only; the driver bytes pass by it unchanged. Leaving on
    // cancel comes before the copy, so Output keeps its contents.
    if (mode & DM_IN_PROMPT) {
        if (!RunDeviceModeSheet(FindWidget(parent), deviceName, model, result))
            return IDCANCEL;
    }
    if ((mode & DM_OUT_BUFFER) && output) {
        std::memcpy(output, &result, DevModeASize);
        std::memcpy(reinterpret_cast<char*>(output) + DevModeASize, driverBytes.constData(),
                    static_cast<size_t>(driverBytes.size()));
    }
    return IDOK;
}

int DeviceCapabilities(const QString& device, const QString& port, uint16_t capability, void* output,
                       const DEVMODEA* devMode)
{
    Q_UNUSED(port)
    Q_UNUSED(devMode)
    TPrinterBackEnd* backEnd = BackEndOf(device);
    if (!backEnd) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    // With a null output only the count is returned, which tells the caller how large a buffer the
    // second call needs.
    const TPrinterModel model = backEnd->Model(device);
    // Handled before the forms are looked at, so a printer without a form list still reports its
    // bins.
    if (capability == DC_BINS) {
        if (output)
            std::memcpy(output, model.Bins.data(), model.Bins.size() * sizeof(int16_t));
        return static_cast<int>(model.Bins.size());
    }
    if (capability != DC_PAPERS && capability != DC_PAPERSIZE && capability != DC_PAPERNAMES) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return -1;
    }
    // No form list gives -1, while a list that is empty gives 0.
    if (!model.Forms)
        return -1;
    const std::vector<TPaperForm>& forms = *model.Forms;
    if (output) {
        for (size_t i = 0; i < forms.size(); ++i) {
            if (capability == DC_PAPERS) {
                static_cast<int16_t*>(output)[i] = forms[i].PaperID;
            } else if (capability == DC_PAPERSIZE) {
                // Each form takes two numbers, width then height: form 2 fills elements 4 and 5.
                static_cast<int32_t*>(output)[2 * i] = forms[i].Width;
                static_cast<int32_t*>(output)[2 * i + 1] = forms[i].Height;
            } else {
                // Names sit in slots of 64 bytes, so form 3 starts at byte 192. A name that fills
                // its slot has no closing zero, and a reader must stop at 64.
                PutAnsi(static_cast<uint8_t*>(output) + 64 * i, 64, forms[i].Name, false);
            }
        }
    }
    return static_cast<int>(forms.size());
}

bool AddForm(HANDLE printer, uint32_t level, const FORM_INFO_1& form)
{
    if (!PrinterHandles().Contains(printer))
        return Fail(ERROR_INVALID_HANDLE);
    if (level != 1 || form.Name.isEmpty() || form.Width <= 0 || form.Height <= 0)
        return Fail(ERROR_INVALID_PARAMETER);
    uint32_t errorCode = ERROR_SUCCESS;
    // Converts thousandths of a millimetre to tenths, rounded to the nearest: 210000 gives 2100,
    // and 88950 gives 89000 / 100 = 890. A positive size below 50 becomes 0.
    const TPaperForm paper{form.Name, 0, (form.Width + 50) / 100, (form.Height + 50) / 100};
    return printer->BackEnd->AddForm(printer->Device, paper, errorCode) || Fail(errorCode);
}

bool GetPrinter(HANDLE printer, PRINTER_INFO_2& info)
{
    TPrinterEntry entry;
    // The entry is looked up again by name, so a printer that has left the list since it was
    // opened also gives ERROR_INVALID_HANDLE.
    if (!PrinterHandles().Contains(printer) || !BackEndOf(printer->Device, &entry))
        return Fail(ERROR_INVALID_HANDLE);
    info = PRINTER_INFO_2{entry.Device, entry.Port, entry.Driver};
    return true;
}

bool GetPrinterDriver(HANDLE printer, DRIVER_INFO_2& info)
{
    TPrinterEntry entry;
    if (!PrinterHandles().Contains(printer) || !BackEndOf(printer->Device, &entry))
        return Fail(ERROR_INVALID_HANDLE);
    const TPrinterModel model = printer->BackEnd->Model(printer->Device);
    info = DRIVER_INFO_2{entry.Driver, model.DriverPath, model.ConfigFile};
    return true;
}

QStringList EnumDefaultPrinters()
{
    // Only the system's back end is asked, so the PDF printer is not offered as a default when the
    // system has none.
    const QString name = SystemPrinterBackEnd().DefaultPrinter();
    return name.isEmpty() ? QStringList() : QStringList{name};
}

HMODULE LoadDriverLibrary(const QString& path)
{
    std::shared_ptr<TDriverLibrary> library = SystemPrinterBackEnd().LoadDriverLibrary(path);
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The module handle holds its own share of the library, released when FreeLibrary removes it.
    return DriverModules().Add(std::make_unique<TDriverModule>(TDriverModule{std::move(library)}));
}

void* GetProcAddress(HMODULE module, const char* name)
{
    // As with printers, the handle is checked before it is followed, so a freed module is refused.
    if (!DriverModules().Contains(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = module->Library->ProcAddress(name);
    if (!address)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return address;
}

bool FreeLibrary(HMODULE module)
{
    return DriverModules().Remove(module) || Fail(ERROR_INVALID_HANDLE);
}

} // namespace vcl
