/*
 * Keeps the program's one TWAIN connection and steps it through manager loaded, source open and
 * source enabled. Going up, each step first brings about the one below it: CallSource loads the
 * manager and opens the source before sending its message. Going down, the source is disabled,
 * then closed, and the manager closed last. CallDSM and CallSource pass their result through
 * CheckResult, which closes the source and throws on failure, while the teardown steps use Call
 * and ignore the result. InitializeTwainManager has to run before TwainManager is used.
 */
#include "materials/UTwain.h"

#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <cstring>

namespace {

constexpr int ProductNameLength = 33;

// Built on first use and null until InitializeTwainManager fills it, so it does not depend on the
// order in which static objects are constructed.
std::unique_ptr<TTwainManager>& ManagerInstance()
{
    static std::unique_ptr<TTwainManager> manager;
    return manager;
}

// Zeroes the whole field and copies at most one byte less than its size, so a longer name is cut
// and the terminator stays.
void CopyName(vcl::TW_STR32& to, const QByteArray& from)
{
    std::memset(to, 0, sizeof(to));
    std::strncpy(to, from.constData(), sizeof(to) - 1);
}

} // namespace

T8087ExceptionDisabler::T8087ExceptionDisabler()
{
    // Saves the environment, clears the exception flags and goes into non-stop mode in a single
    // call.
    std::feholdexcept(&FKept);
}

T8087ExceptionDisabler::~T8087ExceptionDisabler()
{
    // The status flags return to their saved state too, so exceptions flagged in between leave no
    // trace.
    std::fesetenv(&FKept);
}

TTwainManager& TwainManager()
{
    if (!ManagerInstance())
        throw ETwain(QStringLiteral("TWAINドライバが見つかりません"));
    return *ManagerInstance();
}

void InitializeTwainManager()
{
    // A second call replaces the manager; the old one is unloaded by its destructor.
    ManagerInstance() = std::make_unique<TTwainManager>();
}

void FinalizeTwainManager()
{
    ManagerInstance().reset();
}

TTwainManager::TTwainManager()
{
    FIdentity.Version.MajorNum = 1;
    FIdentity.Version.MinorNum = 0;
    FIdentity.Version.Language = 2;
    FIdentity.Version.Country = 81;
    FIdentity.ProtocolMajor = 1;
    FIdentity.ProtocolMinor = 6;
    FIdentity.SupportedGroups = vcl::DG_CONTROL | vcl::DG_IMAGE;
    CopyName(FIdentity.Manufacturer, "Varnock");
}

TTwainManager::~TTwainManager()
{
    Unload();
}

void TTwainManager::Unload()
{
    if (!FLoaded)
        return;
    FClosingOnError = true; // failures while unloading raise nothing
    // The source goes before the manager through which it was opened.
    CloseSource();
    vcl::HWND none = 0;
    Call(nullptr, vcl::DG_CONTROL, vcl::DAT_PARENT, vcl::MSG_CLOSEDSM, &none);
    FClosingOnError = false;
    FLoaded = false;
}

void TTwainManager::SetProductName(const QString& title)
{
    // The first byte of the name serves as the "already set" mark, so an empty title does not use
    // up the one setting.
    if (FIdentity.ProductName[0])
        throw ETwain(QStringLiteral("Product Name is already setting."));
    // Cut twice, because the local encoding may take several bytes for a character: 20 characters
    // of two bytes give 40 bytes, of which 33 stay.
    const QByteArray name = title.left(ProductNameLength).toLocal8Bit().left(ProductNameLength);
    CopyName(FIdentity.Version.Info, name);
    CopyName(FIdentity.ProductFamily, name);
    CopyName(FIdentity.ProductName, name);
}

void TTwainManager::LoadDSM()
{
    if (FLoaded)
        return;
    // Named before the opening call, since Call sends the identity along with it.
    if (!FIdentity.ProductName[0] && vcl::Application)
        SetProductName(vcl::Application->Title());
    vcl::HWND parent = vcl::Application && vcl::Application->MainForm()
                           ? vcl::WindowHandle(vcl::Application->MainForm())
                           : 0;
    // The manager stays unloaded, so that a later call tries again.
    if (Call(nullptr, vcl::DG_CONTROL, vcl::DAT_PARENT, vcl::MSG_OPENDSM, &parent) != vcl::TWRC_SUCCESS)
        throw ETwain(QStringLiteral("TWAINドライバが見つかりません"));
    FLoaded = true;
}

vcl::TW_UINT16 TTwainManager::Call(vcl::TW_IDENTITY* dest, vcl::TW_UINT32 dg, vcl::TW_UINT16 dat,
                                   vcl::TW_UINT16 msg, vcl::TW_MEMREF data)
{
    return Entry(&FIdentity, dest, dg, dat, msg, data);
}

vcl::TW_UINT16 TTwainManager::CallDSM(vcl::TW_UINT16 dat, vcl::TW_UINT16 msg, vcl::TW_MEMREF data)
{
    LoadDSM();
    const vcl::TW_UINT16 rc = Call(nullptr, vcl::DG_CONTROL, dat, msg, data);
    CheckResult(rc);
    return rc;
}

vcl::TW_UINT16 TTwainManager::CallSource(vcl::TW_UINT32 dg, vcl::TW_UINT16 dat, vcl::TW_UINT16 msg,
                                         vcl::TW_MEMREF data)
{
    LoadDSM();
    OpenSource();
    const vcl::TW_UINT16 rc = Call(&FSource, dg, dat, msg, data);
    CheckResult(rc);
    return rc;
}

void TTwainManager::CheckResult(vcl::TW_UINT16 rc)
{
    // Other codes, such as a cancel or a finished transfer, go back to the caller to be judged
    // there.
    if ((rc != vcl::TWRC_FAILURE && rc != vcl::TWRC_CHECKSTATUS) || FClosingOnError)
        return;
    vcl::TW_STATUS status;
    // Asked before the source is closed, while the source that failed can still answer.
    Call(FSourceOpen ? &FSource : nullptr, vcl::DG_CONTROL, vcl::DAT_STATUS, vcl::MSG_GET, &status);
    // CloseSource can run an OnDisableSource handler; a call failing in there must not raise a
    // second error over this one.
    FClosingOnError = true;
    CloseSource();
    FClosingOnError = false;
    throw ETwain(QStringLiteral("TWAIN ERROR : %1").arg(status.ConditionCode));
}

void TTwainManager::OpenSource()
{
    if (FSourceOpen)
        return;
    // An error thrown by CallDSM leaves the flag false, so a later call tries again.
    CallDSM(vcl::DAT_IDENTITY, vcl::MSG_OPENDS, &FSource);
    FSourceOpen = true;
}

void TTwainManager::CloseSource()
{
    if (!FSourceOpen)
        return;
    DisableSource();
    FSourceOpen = false;
    Call(nullptr, vcl::DG_CONTROL, vcl::DAT_IDENTITY, vcl::MSG_CLOSEDS, &FSource);
}

void TTwainManager::EnableSource()
{
    if (FSourceEnabled)
        return;
    vcl::TW_USERINTERFACE ui;
    ui.ShowUI = 1;
    ui.ModalUI = 0;
    vcl::TCustomForm* active = vcl::Screen ? vcl::Screen->ActiveForm() : nullptr;
    if (!active && vcl::Application)
        active = vcl::Application->MainForm();
    ui.hParent = reinterpret_cast<vcl::TW_HANDLE>(active ? vcl::WindowHandle(active) : 0);
    CallSource(vcl::DG_CONTROL, vcl::DAT_USERINTERFACE, vcl::MSG_ENABLEDS, &ui);
    FSourceEnabled = true;
    // Saved before TTwain::Acquire puts in its own hook. A source already enabled returned above,
    // so the acquisition's hook is never saved as the one to restore.
    if (vcl::Application)
        FSavedHook = vcl::Application->OnMessage;
    FGuard = std::make_unique<T8087ExceptionDisabler>();
}

void TTwainManager::DisableSource()
{
    if (!FSourceEnabled)
        return;
    // Cleared first, so that a nested call returns at once and ProcessMessage takes no further
    // messages.
    FSourceEnabled = false;
    vcl::TW_USERINTERFACE ui;
    ui.ShowUI = 1;
    Call(&FSource, vcl::DG_CONTROL, vcl::DAT_USERINTERFACE, vcl::MSG_DISABLEDS, &ui);
    FGuard.reset();
    if (vcl::Application)
        vcl::Application->OnMessage = std::move(FSavedHook);
    FSavedHook = nullptr;
    // Told last, when the previous hook and the floating-point environment are back in place.
    if (Current && Current->OnDisableSource)
        Current->OnDisableSource(Current);
}

VCL_DEFINE_CLASS(TTWainSelectDialog, "TTWainSelectDialog")

TTWainSelectDialog::TTWainSelectDialog(vcl::TComponent* owner) : vcl::TComponent(owner) {}

bool TTWainSelectDialog::Execute()
{
    TTwainManager& manager = TwainManager();
    // The selection writes into the identity that an open source is still using, hence the closing
    // first.
    manager.CloseSource();
    const vcl::TW_UINT16 rc = manager.CallDSM(vcl::DAT_IDENTITY, vcl::MSG_USERSELECT, &manager.SourceIdentity());
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(Owner())) {
        form->raise();
        form->activateWindow();
    }
    // A cancelled selection gives false; a failure has already thrown in CallDSM.
    return rc == vcl::TWRC_SUCCESS;
}
