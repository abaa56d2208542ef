#pragma once
// The host's object that plug-ins talk back to: the application's name, its settings
// key, the active window and macro expansion. The data module creates one for the run.

#include "foundation/IVarnockComponent.h"

class TVQAppFrameClient : public vq::TUnknownObject<vq::IVQClientV1> {
public:
    // Each answers S_OK, or E_UNEXPECTED (with an empty result) when the step fails.
    vq::HRESULT GetAppName(vq::BSTR* name) override;
    vq::HRESULT GetRegistryKey(vq::BSTR* key) override;
    // The window of the application's active form; E_UNEXPECTED when no form is active.
    vq::HRESULT GetActiveWindow(vq::HWND* wnd) override;
    vq::HRESULT ExpandMacro(const char16_t* text, vq::BSTR* expanded) override;
};

// The host object of the run, handed to every plug-in a dialog creates: the data module
// fills it with its client and empties it when it goes (tests fill their own). Empty
// while there is none.
vq::TComPtr<vq::IVQClientV1>& AppFrameClient();
