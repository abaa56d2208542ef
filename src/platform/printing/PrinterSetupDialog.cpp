/*
 * Lets the user pick a printer and edit its device mode, and hands both to the application printer
 * only on OK. The mode travels as a byte vector, the fixed part followed by the driver bytes; it
 * is refilled when another printer is selected and replaced when the property sheet is confirmed.
 * The lambdas capture locals of Execute by reference, so they must not run after it returns.
 */
#include "platform/printing/PrinterSetupDialog.h"

#include "platform/printing/Printer.h"
#include "platform/printing/Spooler.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include <cstring>
#include <vector>

namespace vcl {

namespace {

// A printer's device mode as the dialog edits it: the current one for the current printer,
// else the driver's defaults.
std::vector<char> DeviceModeOf(const QString& device, HGLOBAL current)
{
    // The bytes are copied while the block is locked, so editing works on the copy and the
    // caller's block keeps its contents.
    if (current) {
        const char* bytes = static_cast<const char*>(GlobalLock(current));
        std::vector<char> mode(bytes, bytes + GlobalSize(current));
        GlobalUnlock(current);
        return mode;
    }
    HANDLE printer = nullptr;
    if (!OpenPrinter(device, &printer))
        return {};
    // Mode 0 asks only for the size. A failure answers -1, which would become a huge size_t
    // without the clamp to 0; the size test below then leaves the result empty.
    std::vector<char> mode(static_cast<size_t>(std::max(DocumentProperties(0, printer, device, nullptr, nullptr, 0), 0)));
    if (mode.size() < DevModeASize
        || DocumentProperties(0, printer, device, reinterpret_cast<DEVMODEA*>(mode.data()), nullptr, DM_OUT_BUFFER) != IDOK)
        mode.clear();
    ClosePrinter(printer);
    return mode;
}

} // namespace

VCL_DEFINE_CLASS(TPrinterSetupDialog, "TPrinterSetupDialog")

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* owner) : TComponent(owner) {}

bool TPrinterSetupDialog::Execute()
{
    TPrinter* printer = Printer();
    QString currentDevice, currentDriver, currentPort;
    HGLOBAL currentMode = nullptr;
    printer->GetPrinter(currentDevice, currentDriver, currentPort, currentMode);
    const std::vector<TPrinterEntry> printers = InstalledPrinters();

    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
    auto* layout = new QFormLayout(&dialog);
    auto* names = new QComboBox(&dialog);
    names->setObjectName(QStringLiteral("Printer"));
    // Rows are added in the order of the vector, so a row index is also an index into printers.
    for (const TPrinterEntry& entry : printers)
        names->addItem(entry.Device);
    // findText gives -1 for a name that is not listed, and the clamp picks the first row instead.
    // With no printers at all the index stays -1, which the test after exec catches.
    names->setCurrentIndex(std::max(0, names->findText(currentDevice)));
    auto* properties = new QPushButton(QStringLiteral("プロパティ(&P)..."), &dialog);
    properties->setObjectName(QStringLiteral("Properties"));
    layout->addRow(QStringLiteral("プリンタ名(&N):"), names);
    layout->addRow(QString(), properties);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    std::vector<char> mode = DeviceModeOf(currentDevice, currentMode);
    // Connected after the initial selection, so filling the box does not run it. Returning to the
    // current printer loads its original mode again, so edits made before switching away are
    // dropped.
    QObject::connect(names, &QComboBox::currentIndexChanged, &dialog, [&](int index) {
        const QString device = printers[static_cast<size_t>(index)].Device;
        mode = DeviceModeOf(device, device == currentDevice ? currentMode : nullptr);
    });
    QObject::connect(properties, &QPushButton::clicked, &dialog, [&] {
        const QString device = names->currentText();
        HANDLE handle = nullptr;
        // An empty mode means none could be read for this printer, so there is nothing to edit.
        if (mode.empty() || !OpenPrinter(device, &handle))
            return;
        auto* devMode = reinterpret_cast<DEVMODEA*>(mode.data());
        // The sheet writes into a buffer of its own, so a cancelled or failed call leaves mode as
        // it was.
        std::vector<char> edited(static_cast<size_t>(std::max(DocumentProperties(0, handle, device, nullptr, nullptr, 0), 0)));
        if (edited.size() >= DevModeASize
            && DocumentProperties(reinterpret_cast<HWND>(&dialog), handle, device, reinterpret_cast<DEVMODEA*>(edited.data()),
                               devMode, DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER)
            == IDOK)
            mode = edited;
        ClosePrinter(handle);
    });

    if (dialog.exec() != QDialog::Accepted || names->currentIndex() < 0)
        return false;
    const TPrinterEntry& chosen = printers[static_cast<size_t>(names->currentIndex())];
    // Stays null when there is no mode; SetPrinter then gets the names without a device mode.
    HGLOBAL block = nullptr;
    if (!mode.empty()) {
        block = GlobalAlloc(GMEM_MOVEABLE, mode.size());
        std::memcpy(GlobalLock(block), mode.data(), mode.size());
        GlobalUnlock(block);
    }
    printer->SetPrinter(chosen.Device, chosen.Driver, chosen.Port, block);
    return true;
}

} // namespace vcl
