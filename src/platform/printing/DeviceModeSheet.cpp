/*
 * Builds the property sheet in code, runs it and copies the choices into the device mode. Each box
 * carries the numeric identifier as item data, so the texts shown play no part in reading the
 * result. The mode sets the initial choices and is written only after OK.
 */
#include "platform/printing/DeviceModeSheet.h"

#include "platform/printing/PaperForms.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace vcl {

namespace {

// A value the list lacks leaves the box on its first entry, because Qt selects the first item
// added to an empty box.
void SelectData(QComboBox& box, int value)
{
    const int index = box.findData(value);
    if (index >= 0)
        box.setCurrentIndex(index);
}

} // namespace

bool RunDeviceModeSheet(QWidget* parent, const QString& device, const TPrinterModel& model, DEVMODEA& mode)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DeviceModeSheet"));
    dialog.setWindowTitle(QStringLiteral("%1のプロパティ").arg(device));
    auto* layout = new QFormLayout(&dialog);

    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("Paper"));
    // Forms may be absent. The user size is left out, as the sheet has no fields for its
    // dimensions.
    if (model.Forms)
        for (const TPaperForm& form : *model.Forms)
            if (form.PaperID != DMPAPER_USER)
                paper->addItem(form.Name, form.PaperID);
    SelectData(*paper, mode.dmPaperSize);
    // A printer without forms shows a disabled, empty paper box.
    paper->setEnabled(paper->count() > 0);
    layout->addRow(QStringLiteral("用紙サイズ"), paper);

    auto* orientation = new QComboBox(&dialog);
    orientation->setObjectName(QStringLiteral("Orientation"));
    orientation->addItem(QStringLiteral("縦"), DMORIENT_PORTRAIT);
    orientation->addItem(QStringLiteral("横"), DMORIENT_LANDSCAPE);
    SelectData(*orientation, mode.dmOrientation);
    layout->addRow(QStringLiteral("印刷の向き"), orientation);

    auto* source = new QComboBox(&dialog);
    source->setObjectName(QStringLiteral("Source"));
    for (int16_t bin : model.Bins)
        source->addItem(bin == DMBIN_AUTO ? QStringLiteral("自動選択") : QStringLiteral("給紙方法 %1").arg(bin), bin);
    SelectData(*source, mode.dmDefaultSource);
    layout->addRow(QStringLiteral("給紙方法"), source);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);

    // Cancel returns before anything is written, so the caller's mode is unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // An index of -1 means an empty list. This test also guards the access to Forms, which is set
    // whenever the box has entries.
    if (paper->currentIndex() >= 0)
        for (const TPaperForm& form : *model.Forms)
            if (form.PaperID == paper->currentData().toInt()) {
                // The whole form is handed over, not just its identifier.
                SetPaperForm(mode, form);
                break;
            }
    // Needs no index test, since this box is always filled with two entries.
    mode.dmOrientation = static_cast<int16_t>(orientation->currentData().toInt());
    // With no bins in the model, the source in the mode stays as it was.
    if (source->currentIndex() >= 0)
        mode.dmDefaultSource = static_cast<int16_t>(source->currentData().toInt());
    return true;
}

} // namespace vcl
