#pragma once
// The printer's property sheet, shown by DocumentProperties with DM_IN_PROMPT: paper,
// orientation and paper source of the printer's model.

#include "platform/printing/DeviceModes.h"
#include "platform/printing/PrinterBackEnd.h"

class QWidget;

namespace vcl {

// Shows the sheet modally over Parent; True with Mode changed when the user chose OK.
bool RunDeviceModeSheet(QWidget* parent, const QString& device, const TPrinterModel& model, DEVMODEA& mode);

} // namespace vcl
