/*
 * Serves plug-ins with facts about the running application and holds the shared client object.
 * Both name queries and macro expansion go through ExpandInto, which clears the result before it
 * starts. The work runs inside GuardBoundaryCall, with E_UNEXPECTED as its failure code.
 */
#include "foundation/UVQAppFrameClient.h"

#include "foundation/UAppFrame.h"
#include "foundation/UVarnockComponentClient.h"

#include "platform/ui/Screen.h"

namespace {

// Expands Text into *Result; the result is cleared first.
vq::HRESULT ExpandInto(const QString& text, vq::BSTR* result)
{
    if (result == nullptr)
        return vq::E_POINTER;
    *result = nullptr;
    return GuardBoundaryCall(vq::E_UNEXPECTED, [&] {
        *result = AllocBoundaryString(ExpandMacroString(text));
        return vq::S_OK;
    });
}

} // namespace

vq::HRESULT TVQAppFrameClient::GetAppName(vq::BSTR* name)
{
    return ExpandInto(QStringLiteral("$(AppName)"), name);
}

vq::HRESULT TVQAppFrameClient::GetRegistryKey(vq::BSTR* key)
{
    return ExpandInto(QStringLiteral("$(SysRegistryKey)"), key);
}

vq::HRESULT TVQAppFrameClient::GetActiveWindow(vq::HWND* wnd)
{
    if (wnd == nullptr)
        return vq::E_POINTER;
    *wnd = nullptr;
    return GuardBoundaryCall(vq::E_UNEXPECTED, [&] {
        vcl::TCustomForm* form = vcl::Screen ? vcl::Screen->ActiveForm() : nullptr;
        if (form == nullptr)
            return vq::E_UNEXPECTED;
        *wnd = static_cast<QWidget*>(form);
        return vq::S_OK;
    });
}

vq::HRESULT TVQAppFrameClient::ExpandMacro(const char16_t* text, vq::BSTR* expanded)
{
    // Null text counts as an empty string.
    return ExpandInto(text ? QString::fromUtf16(text) : QString(), expanded);
}

vq::TComPtr<vq::IVQClientV1>& AppFrameClient()
{
    // Created at the first call and returned by reference, so callers fill and empty this one
    // shared pointer.
    static vq::TComPtr<vq::IVQClientV1> client;
    return client;
}
