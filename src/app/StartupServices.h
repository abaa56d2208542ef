#pragma once
// A stand-in for the message form during the start-up: the slot does nothing (answers
// its neutral value) until a test installs it.

#include "foundation/UAppFrame.h"

#include <functional>

struct TStartupServices {
    // Shows a message in place of the program's message form (tests replace the form with it).
    std::function<vcl::TModalResult(const QString& message, const TBitBtnKinds& buttons, int defaultIndex,
                                    int cancelIndex)>
        ShowMessageForm;
};

TStartupServices& StartupServices();
