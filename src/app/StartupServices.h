#pragma once
// The steps of the start-up whose subsystems are not built yet (the Photo CD format),
// and a stand-in for the message form. Each slot does nothing (answers its neutral value)
// until its subsystem installs it; the data module calls them in the order of its
// sequence. Once a subsystem exists, the data module calls it directly and its slot goes.

#include "foundation/UAppFrame.h"

#include <functional>

struct TStartupServices {
    // Registers the Photo CD picture format; the data module calls it first among the
    // picture formats it registers.
    std::function<void()> RegisterPhotoCDFormat;
    // Shows a message in place of the program's message form (tests replace the form with it).
    std::function<vcl::TModalResult(const QString& message, const TBitBtnKinds& buttons, int defaultIndex,
                                    int cancelIndex)>
        ShowMessageForm;
};

TStartupServices& StartupServices();
