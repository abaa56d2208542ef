#pragma once
// The file dialog enabler: while one is held, the program's open and save dialogs show
// their newer form. Qt's file dialog has only one form, so the enabler changes nothing;
// the movie frame picker holds one for the time of its file choice all the same.

#include "foundation/UInterfacedObject.h"

// Frees itself when its last reference goes.
class TNewCommDlgEnabler : public TAutoFreeInterface {
    VCL_CLASS(TNewCommDlgEnabler, TAutoFreeInterface)
};

vcl::TIntf<vcl::IUnknown> CreateNewCommDlgEnabler();
