#pragma once
// TPrinterSetupDialog: the printer setup dialog: the printer to use and its properties (the
// printer's property sheet). OK makes the choice the application printer's.

#include "platform/core/Component.h"

namespace vcl {

class TPrinterSetupDialog : public TComponent {
    VCL_CLASS(TPrinterSetupDialog, TComponent)

    explicit TPrinterSetupDialog(TComponent* owner);

    // Shows the dialog modally over the active window; True with the printer changed on OK,
    // False with nothing changed on Cancel.
    bool Execute();
};

} // namespace vcl
