// The simulated Epson settings library.
#include "platform/printing/MakerDriverLibraries.h"

#include "platform/printing/internal/LibrarySlots.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace vcl {

namespace {

// The items kept in the driver bytes; the paper source is the device mode's dmDefaultSource.
struct TEpsonItems {
    // Open refuses driver bytes that do not begin with EpsonMagic.
    uint32_t Magic;
    uint16_t Item201;
    uint16_t Quality[4]; // item 70: mode, quality, media, 2
    int32_t Item204[3];
    int32_t Item205[3];
    uint8_t PaperSize[EpsonPaperSizeRecordBytes]; // item 30
};
constexpr uint32_t EpsonMagic = 0x45505344; // "EPSD"

struct TEpsonLibraryState {
    TEpsonDriverModel Model;
    std::shared_ptr<TEpsonLibraryLog> Log;
};

// One opened handle. It works on its own copy of the device mode, so SetData does not touch the
// caller's until GetDevMode copies the results back. The shared pointer keeps the library state
// alive even if the library object goes first.
struct TEpsonSession {
    std::shared_ptr<TEpsonLibraryState> Library;
    QByteArray Mode; // DEVMODEA and driver bytes
    bool SourceSet = false; // item 40 written since the handle was opened

    // Both accessors are views into Mode, not copies: writing through them changes the session,
    // and resizing Mode would leave them dangling.
    DEVMODEA& DevMode() { return *reinterpret_cast<DEVMODEA*>(Mode.data()); }
    TEpsonItems& Items() { return *reinterpret_cast<TEpsonItems*>(Mode.data() + sizeof(DEVMODEA)); }
};

TLibrarySlots<TEpsonLibraryState>& Slots()
{
    static TLibrarySlots<TEpsonLibraryState> librarySlots;
    return librarySlots;
}

// The handles now open, for all slots together. Open adds to it and Close removes.
std::set<TEpsonSession*>& Sessions()
{
    static std::set<TEpsonSession*> sessions;
    return sessions;
}

// The pointer is only compared with the open handles before use, never followed, so a closed or
// foreign handle gives null instead of a bad access.
TEpsonSession* SessionOf(void* handle)
{
    auto* session = static_cast<TEpsonSession*>(handle);
    return Sessions().count(session) ? session : nullptr;
}

// The values an item can take, or null for an item without a range.
const std::vector<uint16_t>* RangeOf(const TEpsonDriverModel& model, int item)
{
    static std::vector<uint16_t> quality;
    switch (item) {
    case 40: return &model.Sources;
    case 60: return &model.Media;
    case 201: return &model.Item201Values;
    // Item 70 has no list in the model, so a one-element list is built from the maximum. The
    // static vector is overwritten by the next such request; GetRange copies from it at once.
    case 70: quality = {model.MaxQuality}; return &quality;
    default: return nullptr;
    }
}

// Checks the caller's device mode and opens a session on a copy of it. Returns 0 on success and 1
// otherwise; the handle is nulled first, so a failed open leaves null behind.
int Open(int slot, const char*, const char*, int mode, const DEVMODEA* devMode, void** handle)
{
    *handle = nullptr;
    const std::shared_ptr<TEpsonLibraryState> library = Slots().At(slot);
    // The size test must come before the magic number is read, or short driver bytes would be read
    // past their end.
    if (!library || !devMode || devMode->dmDriverExtra < sizeof(TEpsonItems))
        return 1;
    const auto* items = reinterpret_cast<const TEpsonItems*>(reinterpret_cast<const char*>(devMode) + devMode->dmSize);
    if (items->Magic != EpsonMagic)
        return 1;
    // The log is optional and records only opens that passed the checks.
    if (library->Log)
        library->Log->OpenModes.push_back(mode);
    // The copy takes the fixed part and all driver bytes. The session is owned through the raw
    // handle and freed by Close.
    auto* session = new TEpsonSession{library, QByteArray(reinterpret_cast<const char*>(devMode),
                                                          devMode->dmSize + devMode->dmDriverExtra)};
    Sessions().insert(session);
    *handle = session;
    return 0;
}

// Its results differ from the other calls: 1 is success, 0 an unknown handle and 4 a missing
// buffer. The buffer receives two words, 4 bytes.
int GetDriverInfo(int, void* handle, void* buffer)
{
    TEpsonSession* session = SessionOf(handle);
    if (!session)
        return 0;
    if (!buffer)
        return 4;
    const uint16_t words[2] = {session->Library->Model.DriverInfoWord, 0};
    std::memcpy(buffer, words, sizeof words);
    return 1;
}

// 0 stands both for an unknown handle and for an item the model gives no level.
int GetCommandLevel(int, void* handle, int item)
{
    TEpsonSession* session = SessionOf(handle);
    return session ? session->Library->Model.CommandLevels.value(item, 0) : 0;
}

// Can be called twice: first with Values null to learn the count, then with an array of that size.
int GetRange(int, void* handle, int item, EPDM_RANGE* range)
{
    TEpsonSession* session = SessionOf(handle);
    const std::vector<uint16_t>* values = session ? RangeOf(session->Library->Model, item) : nullptr;
    if (!values || !range)
        return 1;
    range->Kind = 2;
    // Count is the array's capacity on entry and the full number of values on return, so the copy
    // must come first. With room for 2 of 5 values, 2 are copied and Count becomes 5.
    if (range->Values)
        std::copy_n(values->begin(), std::min<size_t>(range->Count, values->size()), range->Values);
    range->Count = static_cast<uint16_t>(values->size());
    return 0;
}

// Copies an item's current value into data, whose size the caller must match to the item: one word
// for 40 and 201, four for 70, three 32-bit numbers for 204 and 205.
int GetData(int, void* handle, int item, void* data)
{
    TEpsonSession* session = SessionOf(handle);
    if (!session || !data)
        return 1;
    TEpsonItems& items = session->Items();
    const TEpsonDriverModel& model = session->Library->Model;
    switch (item) {
    case 30: std::memcpy(data, items.PaperSize, sizeof items.PaperSize); return 0;
    // The source lives in the device mode's own field, not in the driver bytes.
    case 40: *static_cast<uint16_t*>(data) = static_cast<uint16_t>(session->DevMode().dmDefaultSource); return 0;
    case 70: std::memcpy(data, items.Quality, sizeof items.Quality); return 0;
    case 201: *static_cast<uint16_t*>(data) = items.Item201; return 0;
    case 204: std::memcpy(data, items.Item204, sizeof items.Item204); return 0;
    case 205: std::memcpy(data, items.Item205, sizeof items.Item205); return 0;
    // Here data is a request: MediaType selects the name and Length is the room in Name.
    case 213: {
        auto* request = static_cast<EPDM_MEDIANAME*>(data);
        if (!model.MediaNames.contains(request->MediaType)) {
            // An unknown media type is still a success, told apart by a length of 0.
            request->Length = 0;
            return 0;
        }
        const QByteArray name = model.MediaNames.value(request->MediaType).toLocal8Bit();
        if (request->Name) {
            // Copies at most Length bytes of the name in the local code page and adds no
            // terminating zero, so the caller has to know the length.
            std::memcpy(request->Name, name.constData(), std::min<size_t>(static_cast<size_t>(request->Length), name.size()));
            // Lets a model report more than it wrote: a 10-byte name gives a Length of 50. In
            // other models Length keeps the caller's value.
            if (model.OverstatesNameLength)
                request->Length = static_cast<int32_t>(name.size()) + 40;
        } else {
            // Without a buffer the call only asks for the size in bytes.
            request->Length = static_cast<int32_t>(name.size());
        }
        return 0;
    }
    default: return 1;
    }
}

// The last argument is the number itself for items 40 and 201, and an address for 30, 70, 204 and
// 205.
int SetData(int, void* handle, int item, intptr_t valueOrData)
{
    TEpsonSession* session = SessionOf(handle);
    if (!session)
        return 1;
    TEpsonItems& items = session->Items();
    const auto* data = reinterpret_cast<const void*>(valueOrData);
    switch (item) {
    case 30:
        // Rebuilds the record from the caller's first 8 bytes: they go to the start, and bytes 4
        // and 5 are repeated at 12 and 13. The rest becomes zero, so nothing of the previous size
        // remains.
        std::memset(items.PaperSize, 0, sizeof items.PaperSize);
        std::memcpy(items.PaperSize, data, 8);
        std::memcpy(items.PaperSize + 12, static_cast<const char*>(data) + 4, 2);
        return 0;
    case 40:
        session->DevMode().dmDefaultSource = static_cast<int16_t>(valueOrData);
        // Remembered so that GetDevMode hands back the source only when it was set through this
        // handle.
        session->SourceSet = true;
        return 0;
    case 70: {
        uint16_t quality[4];
        std::memcpy(quality, data, sizeof quality);
        // Too high a quality is lowered, not refused: with a maximum of 3, a 5 is stored as 3. The
        // local copy keeps the caller's data unchanged.
        if (quality[1] > session->Library->Model.MaxQuality)
            quality[1] = session->Library->Model.MaxQuality;
        std::memcpy(items.Quality, quality, sizeof quality);
        // The media type is kept in the device mode too, because GetDevMode returns it from there.
        session->DevMode().dmMediaType = quality[2];
        return 0;
    }
    case 201: items.Item201 = static_cast<uint16_t>(valueOrData); return 0;
    case 204: std::memcpy(items.Item204, data, sizeof items.Item204); return 0;
    case 205: std::memcpy(items.Item205, data, sizeof items.Item205); return 0;
    default: return 1;
    }
}

int GetDevMode(int, void* handle, DEVMODEA* devMode)
{
    TEpsonSession* session = SessionOf(handle);
    // The caller's mode needs room for all items, since they are copied whole.
    if (!session || !devMode || devMode->dmDriverExtra < sizeof(TEpsonItems))
        return 1;
    // What the driver keeps: its bytes, the media type and a source set through item 40; the
    // caller's other fields stay.
    std::memcpy(reinterpret_cast<char*>(devMode) + devMode->dmSize, &session->Items(), sizeof(TEpsonItems));
    devMode->dmMediaType = session->DevMode().dmMediaType;
    if (session->SourceSet)
        devMode->dmDefaultSource = session->DevMode().dmDefaultSource;
    return 0;
}

int Close(int, void* handle)
{
    TEpsonSession* session = SessionOf(handle);
    if (!session)
        return 1;
    // Removed from the set before it is freed, so a second Close of the same handle returns 1 and
    // does not free it again.
    Sessions().erase(session);
    delete session;
    return 0;
}

// Gives the table an address for four names whose calls are not simulated, so that looking them up
// succeeds.
int ResolvedOnly()
{
    return 0;
}

// One set of entry points per slot, as the addresses carry no state. Only Open needs the slot to
// find its library; the other calls reach it through their session.
template <int Slot>
struct TEpsonEntryPoints {
    // The vcl:: prefix is needed: inside the struct a plain Open would name this member, not the
    // function above.
    static int Open(const char* d, const char* p, int m, const DEVMODEA* dm, void** h) { return vcl::Open(Slot, d, p, m, dm, h); }
    static int GetDriverInfo(void* h, void* b) { return vcl::GetDriverInfo(Slot, h, b); }
    static int GetCommandLevel(void* h, int i) { return vcl::GetCommandLevel(Slot, h, i); }
    static int GetRange(void* h, int i, EPDM_RANGE* r) { return vcl::GetRange(Slot, h, i, r); }
    static int GetData(void* h, int i, void* d) { return vcl::GetData(Slot, h, i, d); }
    static int SetData(void* h, int i, intptr_t v) { return vcl::SetData(Slot, h, i, v); }
    static int GetDevMode(void* h, DEVMODEA* dm) { return vcl::GetDevMode(Slot, h, dm); }
    static int Close(void* h) { return vcl::Close(Slot, h); }

    // Finds the entry point by its exact name; an unknown name gives null.
    static void* Address(const QByteArray& name)
    {
        const std::pair<const char*, void*> table[] = {
            {"EPDM_Open", reinterpret_cast<void*>(&Open)},
            {"EPDM_GetDriverInfo", reinterpret_cast<void*>(&GetDriverInfo)},
            {"EPDM_GetCommandLevel", reinterpret_cast<void*>(&GetCommandLevel)},
            {"EPDM_GetRange", reinterpret_cast<void*>(&GetRange)},
            {"EPDM_GetData", reinterpret_cast<void*>(&GetData)},
            {"EPDM_SetData", reinterpret_cast<void*>(&SetData)},
            {"EPDM_CreateDC", reinterpret_cast<void*>(&ResolvedOnly)},
            {"EPDM_ResetDC", reinterpret_cast<void*>(&ResolvedOnly)},
            {"EPDM_DeleteDC", reinterpret_cast<void*>(&ResolvedOnly)},
            {"EPDM_GetDevMode", reinterpret_cast<void*>(&GetDevMode)},
            {"EPDM_UpdateDevMode", reinterpret_cast<void*>(&ResolvedOnly)},
            {"EPDM_Close", reinterpret_cast<void*>(&Close)},
        };
        for (const auto& [entry, address] : table)
            if (name == entry)
                return address;
        return nullptr;
    }
};

// Picks the instance whose number equals slot and asks it for the name; null when no number
// matches.
template <int... Slot>
void* EntryPoint(int slot, const QByteArray& name, std::integer_sequence<int, Slot...>)
{
    void* address = nullptr;
    ((slot == Slot ? (address = TEpsonEntryPoints<Slot>::Address(name), 0) : 0), ...);
    return address;
}

class TEpsonSettingsLibrary : public TDriverLibrary {
public:
    // Members are initialised in the order they are declared, so FMissing is copied from the state
    // before the state is moved into the slot table. Swapping FMissing and FSlot below would read
    // a pointer already moved away.
    explicit TEpsonSettingsLibrary(std::shared_ptr<TEpsonLibraryState> state)
        : FMissing(state->Model.MissingEntryPoints), FSlot(Slots().Take(std::move(state)))
    {
    }
    // Sessions still open keep the state through their own shared pointer.
    ~TEpsonSettingsLibrary() override { Slots().Release(FSlot); }

    void* ProcAddress(const char* name) override
    {
        // Entry points the model lists as missing are hidden before the table is asked, as in a
        // driver that lacks them.
        if (FMissing.contains(QString::fromLatin1(name)))
            return nullptr;
        return EntryPoint(FSlot, QByteArray(name), std::make_integer_sequence<int, SimulatedLibrarySlots>());
    }

private:
    QStringList FMissing;
    int FSlot;
};

} // namespace

// Initial driver bytes in the layout Open accepts, with the magic number set and everything not
// named here zero. Their size is exactly the minimum Open asks of dmDriverExtra.
QByteArray EpsonDriverBytes()
{
    TEpsonItems items{};
    items.Magic = EpsonMagic;
    items.Quality[0] = 1;
    items.Quality[1] = 1;
    items.Quality[2] = 1;
    items.Quality[3] = 2;
    items.Item204[0] = items.Item205[0] = 1;
    items.Item204[1] = items.Item205[1] = 12;
    return QByteArray(reinterpret_cast<const char*>(&items), sizeof items);
}

// The model is copied into the library's state, while the log is shared with the caller and may be
// null.
std::shared_ptr<TDriverLibrary> CreateEpsonSettingsLibrary(const TEpsonDriverModel& model,
                                                           std::shared_ptr<TEpsonLibraryLog> log)
{
    return std::make_shared<TEpsonSettingsLibrary>(std::make_shared<TEpsonLibraryState>(TEpsonLibraryState{model, std::move(log)}));
}

} // namespace vcl
