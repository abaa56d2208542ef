/*
 * Answers an application's scanning calls by moving one process-wide record through a chain of
 * states, from closed to transferring. DSM_Entry hands a call without a destination to
 * ManagerCall, which loads the library and picks, opens and closes the source; other calls go to
 * SourceCall, which shows the source's window, reads its notices and transfers images. A scan is
 * asked for in the window, arrives at ProcessEvent as a posted message, is run by NativeTransfer
 * and is ended by PendingTransfers. A failing call leaves a condition code for a later status call
 * to fetch.
 */
#include "platform/scanning/TwainDsm.h"

#include "platform/scanning/internal/SaneLibrary.h"
#include "platform/scanning/internal/SaneSource.h"
#include "platform/scanning/internal/SourceSelection.h"
#include "platform/scanning/internal/SourceWindow.h"

#include <QByteArray>
#include <QStringList>

#include <cstring>
#include <memory>
#include <vector>

namespace vcl {

using namespace scanning;

namespace {

// The states of the standard: 3 manager open, 4 source open, 5 enabled, 6 a transfer
// ready, 7 an image transferred and not yet ended.
enum class TState { Closed, ManagerOpen, SourceOpen, Enabled, TransferReady, Transferring };

// Ids start at 1, so 0, which a fresh TW_IDENTITY carries and SourceId holds while no source is
// open, matches no device.
constexpr TW_UINT32 FirstSourceId = 1;
constexpr TW_UINT32 ApplicationId = 0x100;

// Taking the array by reference keeps sizeof(to) at 34, so at most 33 bytes are copied and the
// last stays zero. A 40-byte device name is cut to 33, which does no harm to opening: OpenSource
// finds the full name by Id.
void CopyName(TW_STR32& to, const char* from)
{
    std::memset(to, 0, sizeof(to));
    if (from)
        std::strncpy(to, from, sizeof(to) - 1);
}

struct TManager {
    // Source keeps a reference to this library's call table, so the library has to outlive it.
    std::unique_ptr<TSaneLibrary> Library;
    // The device names, an Id each (FirstSourceId for the first): known for the process's life.
    std::vector<QByteArray> Devices;
    // Works on *Source by reference, so it has to go before the source does.
    std::unique_ptr<TSourceWindow> Window;
    std::unique_ptr<TSaneSource> Source;
    TW_UINT32 SourceId = 0;
    TState State = TState::Closed;
    // The last failure of each side stays here until a status call reads and clears it or another
    // failure replaces it; most successful calls leave it alone.
    TW_UINT16 ManagerCondition = TWCC_SUCCESS;
    TW_UINT16 SourceCondition = TWCC_SUCCESS;
};

TManager& Manager()
{
    static TManager manager;
    return manager;
}

TW_UINT16 Fail(TW_UINT16& condition, TW_UINT16 code)
{
    condition = code;
    return TWRC_FAILURE;
}

// Gives a name the Id it already has, or appends it and gives the next one. Entries are not
// removed or reordered, so an Id the application kept stays valid after the manager is closed and
// reopened. With two names known, a third gets 1 + 3 - 1 = 3.
TW_UINT32 DeviceId(const QByteArray& name)
{
    TManager& m = Manager();
    for (size_t i = 0; i < m.Devices.size(); ++i)
        if (m.Devices[i] == name)
            return FirstSourceId + static_cast<TW_UINT32>(i);
    m.Devices.push_back(name);
    return FirstSourceId + static_cast<TW_UINT32>(m.Devices.size() - 1);
}

void Disable(TManager& m)
{
    m.Window.reset();
    // From TransferReady on, a batch may be under way in the device; in Enabled there is nothing
    // to cancel.
    if (m.State > TState::Enabled)
        m.Source->Cancel();
    m.State = TState::SourceOpen;
}

void CloseSource(TManager& m)
{
    // MSG_CLOSEDSM may arrive with the window still up. The window refers to the source, so it is
    // taken down first.
    if (m.State >= TState::Enabled)
        Disable(m);
    m.Source.reset();
    m.SourceId = 0;
    m.State = TState::ManagerOpen;
}

TW_UINT16 UserSelect(TManager& m, TW_IDENTITY& source)
{
    const SANE_Device** devices = nullptr;
    // SANE_FALSE asks for network devices as well as local ones.
    if (m.Library->Calls().get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices || !devices[0])
        return Fail(m.ManagerCondition, TWCC_NODS);
    QStringList titles;
    int current = 0;
    for (int i = 0; devices[i]; ++i) {
        const SANE_Device& d = *devices[i];
        titles << QStringLiteral("%1 %2 (%3)").arg(QString::fromUtf8(d.vendor), QString::fromUtf8(d.model),
                                                  QString::fromUtf8(d.name));
        // DeviceId also registers each listed device, so this loop is what makes new ones known.
        // The list order need not follow the Ids: if the device with Id 2 is listed first, a
        // source passed in with Id 2 preselects row 0.
        if (source.Id == DeviceId(d.name))
            current = i;
    }
    const int chosen = SelectSource(titles, current);
    if (chosen < 0)
        return TWRC_CANCEL;
    const SANE_Device& d = *devices[chosen];
    // Reset only after a choice, so cancelling leaves the caller's identity as it was.
    source = TW_IDENTITY();
    source.Id = DeviceId(d.name);
    source.ProtocolMajor = 1;
    source.SupportedGroups = DG_CONTROL | DG_IMAGE;
    CopyName(source.Manufacturer, d.vendor);
    CopyName(source.ProductFamily, d.model);
    CopyName(source.ProductName, d.name);
    return TWRC_SUCCESS;
}

TW_UINT16 OpenSource(TManager& m, TW_IDENTITY& source)
{
    if (m.State != TState::ManagerOpen)
        return Fail(m.ManagerCondition, TWCC_SEQERROR);
    // The first test keeps the unsigned subtraction from wrapping for Id 0. With three devices, Id
    // 3 gives index 2 and passes, while Id 4 gives 3 and is refused.
    if (source.Id < FirstSourceId || source.Id - FirstSourceId >= m.Devices.size())
        return Fail(m.ManagerCondition, TWCC_NODS);
    m.Source = TSaneSource::Open(m.Library->Calls(), m.Devices[source.Id - FirstSourceId]);
    if (!m.Source)
        return Fail(m.ManagerCondition, TWCC_OPERATIONERROR);
    m.SourceId = source.Id;
    m.SourceCondition = TWCC_SUCCESS;
    m.State = TState::SourceOpen;
    return TWRC_SUCCESS;
}

TW_UINT16 ManagerCall(TManager& m, TW_IDENTITY* origin, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    if (dat == DAT_PARENT && msg == MSG_OPENDSM) {
        if (m.State != TState::Closed)
            return Fail(m.ManagerCondition, TWCC_SEQERROR);
        m.Library = TSaneLibrary::Open();
        if (!m.Library)
            return Fail(m.ManagerCondition, TWCC_NODS);
        origin->Id = ApplicationId;
        m.State = TState::ManagerOpen;
        m.ManagerCondition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    // Handled before the Closed check, so that the reason for a failed MSG_OPENDSM can still be
    // read.
    if (dat == DAT_STATUS && msg == MSG_GET) {
        if (!data)
            return Fail(m.ManagerCondition, TWCC_BADVALUE);
        static_cast<TW_STATUS*>(data)->ConditionCode = m.ManagerCondition;
        m.ManagerCondition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    if (m.State == TState::Closed)
        return Fail(m.ManagerCondition, TWCC_SEQERROR);
    if (dat == DAT_PARENT && msg == MSG_CLOSEDSM) {
        // The source's destructor calls into the library, so the source is closed before the
        // library is unloaded.
        if (m.Source)
            CloseSource(m);
        m.Library.reset();
        m.State = TState::Closed;
        return TWRC_SUCCESS;
    }
    if (dat != DAT_IDENTITY)
        return Fail(m.ManagerCondition, TWCC_BADPROTOCOL);
    if (!data)
        return Fail(m.ManagerCondition, TWCC_BADVALUE);
    auto& source = *static_cast<TW_IDENTITY*>(data);
    switch (msg) {
    case MSG_USERSELECT:
        return UserSelect(m, source);
    case MSG_OPENDS:
        return OpenSource(m, source);
    case MSG_CLOSEDS:
        // An enabled source must be disabled first; only a source in SourceOpen is closed by this
        // call.
        if (!m.Source || source.Id != m.SourceId || m.State != TState::SourceOpen)
            return Fail(m.ManagerCondition, TWCC_SEQERROR);
        CloseSource(m);
        return TWRC_SUCCESS;
    default:
        return Fail(m.ManagerCondition, TWCC_BADPROTOCOL);
    }
}

TW_UINT16 ProcessEvent(TManager& m, TW_EVENT& event)
{
    event.TWMessage = MSG_NULL;
    const auto* msg = static_cast<const tagMSG*>(event.pEvent);
    // The notice carries the source's Id in wParam, so one left in the queue by another source is
    // passed over, as is one that arrives after disabling.
    if (!msg || msg->message != SourceNoticeMessage || msg->wParam != m.SourceId || m.State < TState::Enabled)
        return TWRC_NOTDSEVENT;
    event.TWMessage = static_cast<TW_UINT16>(msg->lParam);
    if (event.TWMessage == MSG_XFERREADY) {
        // A scan asked for while one is under way changes nothing.
        if (m.State != TState::Enabled)
            event.TWMessage = MSG_NULL;
        else
            m.State = TState::TransferReady;
    }
    return TWRC_DSEVENT;
}

TW_UINT16 NativeTransfer(TManager& m, TW_MEMREF data)
{
    if (m.State != TState::TransferReady)
        return Fail(m.SourceCondition, TWCC_SEQERROR);
    if (!data)
        return Fail(m.SourceCondition, TWCC_BADVALUE);
    const TScanResult scan = m.Source->Scan();
    // A failed scan leaves the state at TransferReady: the application may try again or end the
    // batch through DAT_PENDINGXFERS.
    if (scan.Result == TWRC_FAILURE)
        return Fail(m.SourceCondition, scan.ConditionCode);
    *static_cast<TW_HANDLE*>(data) = scan.Dib;
    // A cancelled scan moves on too, with a null handle stored, and the application still has to
    // end it.
    m.State = TState::Transferring;
    return scan.Result;
}

TW_UINT16 PendingTransfers(TManager& m, TW_UINT16 msg, TW_MEMREF data)
{
    // Both messages are taken in TransferReady and Transferring. Only MSG_ENDXFER after a transfer
    // on a feeder keeps the batch going; the other cases cancel it and return to Enabled, where
    // the window can ask for a new scan.
    if (m.State < TState::TransferReady)
        return Fail(m.SourceCondition, TWCC_SEQERROR);
    if (!data)
        return Fail(m.SourceCondition, TWCC_BADVALUE);
    auto& pending = *static_cast<TW_PENDINGXFERS*>(data);
    // The device is not cancelled here, so the next Scan goes on with the same batch. The count
    // stays unknown until a scan answers TWRC_CANCEL.
    if (msg == MSG_ENDXFER && m.State == TState::Transferring && m.Source->IsFeeder()) {
        pending.Count = 0xFFFF;
        m.State = TState::TransferReady;
        return TWRC_SUCCESS;
    }
    pending.Count = 0;
    m.Source->Cancel();
    m.State = TState::Enabled;
    return TWRC_SUCCESS;
}

TW_UINT16 SourceCall(TManager& m, TW_IDENTITY& dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    if (dg == DG_CONTROL && dat == DAT_STATUS && msg == MSG_GET) {
        if (!data)
            return Fail(m.SourceCondition, TWCC_BADVALUE);
        static_cast<TW_STATUS*>(data)->ConditionCode = m.SourceCondition;
        m.SourceCondition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    if (dg == DG_IMAGE && dat == DAT_IMAGENATIVEXFER && msg == MSG_GET)
        return NativeTransfer(m, data);
    if (dg != DG_CONTROL)
        return Fail(m.SourceCondition, TWCC_BADPROTOCOL);
    if (dat == DAT_EVENT && msg == MSG_PROCESSEVENT) {
        if (!data)
            return Fail(m.SourceCondition, TWCC_BADVALUE);
        return ProcessEvent(m, *static_cast<TW_EVENT*>(data));
    }
    if (dat == DAT_PENDINGXFERS && (msg == MSG_ENDXFER || msg == MSG_RESET))
        return PendingTransfers(m, msg, data);
    if (dat == DAT_USERINTERFACE && msg == MSG_ENABLEDS) {
        if (m.State != TState::SourceOpen)
            return Fail(m.SourceCondition, TWCC_SEQERROR);
        if (!data)
            return Fail(m.SourceCondition, TWCC_BADVALUE);
        const auto& ui = *static_cast<const TW_USERINTERFACE*>(data);
        const QString title = QStringLiteral("%1 %2").arg(QString::fromUtf8(dest.Manufacturer),
                                                         QString::fromUtf8(dest.ProductFamily));
        // The window gets the Id so that its notices can be matched in ProcessEvent.
        m.Window = std::make_unique<TSourceWindow>(*m.Source, title, reinterpret_cast<HWND>(ui.hParent), m.SourceId);
        m.Window->show();
        m.State = TState::Enabled;
        return TWRC_SUCCESS;
    }
    // Disabling from a transfer not yet ended discards it as well.
    if (dat == DAT_USERINTERFACE && msg == MSG_DISABLEDS) {
        if (m.State < TState::Enabled)
            return Fail(m.SourceCondition, TWCC_SEQERROR);
        Disable(m);
        return TWRC_SUCCESS;
    }
    return Fail(m.SourceCondition, TWCC_BADPROTOCOL);
}

} // namespace

TW_UINT16 DSM_Entry(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                    TW_MEMREF data)
{
    TManager& m = Manager();
    if (!origin)
        return Fail(m.ManagerCondition, TWCC_BADVALUE);
    if (!dest)
        return dg == DG_CONTROL ? ManagerCall(m, origin, dat, msg, data) : Fail(m.ManagerCondition, TWCC_BADPROTOCOL);
    // A destination that is not the open source is reported through the manager's condition, as
    // there is no source to ask for it.
    if (!m.Source || dest->Id != m.SourceId)
        return Fail(m.ManagerCondition, TWCC_NODS);
    return SourceCall(m, *dest, dg, dat, msg, data);
}

} // namespace vcl
