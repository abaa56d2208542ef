#pragma once
// Scanning through the TWAIN source manager (platform/scanning/TwainDsm.h). One global
// TTwainManager keeps the connection: the application's identity, the chosen source and
// whether it is open and enabled. TTwain runs one acquisition: it enables the source with
// its own window, takes the source's notices from the application's message hook
// (Application->OnMessage) and hands each image on as a BMP file stream. While the source
// is enabled the floating-point exceptions stay masked (T8087ExceptionDisabler).

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/scanning/TwainDsm.h"
#include "platform/ui/Application.h"

#include <QString>

#include <cfenv>
#include <functional>
#include <memory>

namespace vcl {
class TStream;
}

VCL_EXCEPTION_CLASS(ETwain, vcl::Exception);

// Keeps the floating-point environment and masks every exception; puts it back when freed.
class T8087ExceptionDisabler {
public:
    T8087ExceptionDisabler();
    ~T8087ExceptionDisabler();
    T8087ExceptionDisabler(const T8087ExceptionDisabler&) = delete;
    T8087ExceptionDisabler& operator=(const T8087ExceptionDisabler&) = delete;

private:
    std::fenv_t FKept;
};

using TDsmEntry = vcl::TW_UINT16 (*)(vcl::TW_IDENTITY*, vcl::TW_IDENTITY*, vcl::TW_UINT32, vcl::TW_UINT16,
                                     vcl::TW_UINT16, vcl::TW_MEMREF);

class TTwain;

class TTwainManager {
public:
    TTwainManager();
    // Unloads: closes the source and the source manager.
    ~TTwainManager();
    TTwainManager(const TTwainManager&) = delete;
    TTwainManager& operator=(const TTwainManager&) = delete;

    // Copies the title (at most 33 characters) into the identity's Info, ProductFamily and
    // ProductName; ETwain "Product Name is already setting." when the name is set.
    void SetProductName(const QString& title);
    // Opens the source manager once (the identity named after the application's title
    // when unnamed); ETwain "TWAINドライバが見つかりません" when it cannot be opened.
    void LoadDSM();
    bool Loaded() const { return FLoaded; }

    // A call of the source manager and one of the source (which opens it first), both
    // loading the manager when needed; failures raise through CheckResult.
    vcl::TW_UINT16 CallDSM(vcl::TW_UINT16 dat, vcl::TW_UINT16 msg, vcl::TW_MEMREF data);
    vcl::TW_UINT16 CallSource(vcl::TW_UINT32 dg, vcl::TW_UINT16 dat, vcl::TW_UINT16 msg, vcl::TW_MEMREF data);

    void OpenSource();
    // Disables the source first.
    void CloseSource();
    void EnableSource();
    void DisableSource();
    bool SourceOpen() const { return FSourceOpen; }
    bool SourceEnabled() const { return FSourceEnabled; }

    const vcl::TW_IDENTITY& Identity() const { return FIdentity; }
    vcl::TW_IDENTITY& SourceIdentity() { return FSource; }
    // The acquisition under way; cleared when it is destroyed.
    TTwain* Current = nullptr;
    // The source manager's entry; tests put one of their own in front of it.
    TDsmEntry Entry = vcl::DSM_Entry;

private:
    vcl::TW_UINT16 Call(vcl::TW_IDENTITY* dest, vcl::TW_UINT32 dg, vcl::TW_UINT16 dat, vcl::TW_UINT16 msg,
                        vcl::TW_MEMREF data);
    // TWRC_FAILURE and TWRC_CHECKSTATUS: the condition code is asked for, the source
    // disabled and closed, and ETwain "TWAIN ERROR : <code>" raised.
    void CheckResult(vcl::TW_UINT16 rc);
    void Unload();

    vcl::TW_IDENTITY FIdentity;
    vcl::TW_IDENTITY FSource;
    bool FLoaded = false;
    bool FSourceOpen = false;
    bool FSourceEnabled = false;
    bool FClosingOnError = false;
    vcl::TMessageEvent FSavedHook;
    std::unique_ptr<T8087ExceptionDisabler> FGuard;
};

// Made by InitializeTwainManager (a program unit) and freed by FinalizeTwainManager.
TTwainManager& TwainManager();
void InitializeTwainManager();
void FinalizeTwainManager();

// The source manager's selection of the source.
class TTWainSelectDialog : public vcl::TComponent {
    VCL_CLASS(TTWainSelectDialog, vcl::TComponent)

    explicit TTWainSelectDialog(vcl::TComponent* owner);

    // Closes an open source, then shows the selection; true when a source was chosen.
    bool Execute();
};

// Stream null and Canceled true when the source cancelled.
using TTransferFromStreamEvent = std::function<void(vcl::TStream* stream, bool canceled)>;

class TTwain : public vcl::TComponent {
    VCL_CLASS(TTwain, vcl::TComponent)

    explicit TTwain(vcl::TComponent* owner);
    // The current acquisition closes its source first, so that no hook calls it freed.
    ~TTwain() override;

    // Enables the source; its notices come through the application's message hook.
    void Acquire();
    // The application's message hook while the source is enabled.
    void ProcessMessage(vcl::tagMSG& msg, bool& handled);

    // Disable the source after a transfer.
    bool AutoClose = true;
    // Take every pending image; else the rest are reset after the first.
    bool MultipleTransfer = true;
    TTransferFromStreamEvent OnTransferFromStream;
    // Fired when the manager disables the source of the current acquisition; Sender is it.
    vcl::TNotifyEvent OnDisableSource;

private:
    void Transfer();
    // Writes the BMP file of the DIB to a "kzt" temporary file and fires the event with it.
    void DeliverImage(vcl::TW_HANDLE dib);
    void Cancelled();
};

// The size of a packed DIB's header and colour table, as the BMP file's bits offset
// needs it: 40-byte headers with ClrUsed colours (else 2, 16, 256 for 1, 4, 8 bits),
// 12-byte ones with 2, 16 or 256 three-byte entries.
int DibHeaderAndColourSize(const uint8_t* dib);
