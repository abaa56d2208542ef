// The simulated Canon configuration library.
#include "platform/printing/MakerDriverLibraries.h"

#include "platform/printing/internal/LibrarySlots.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <utility>

namespace vcl {

namespace {

constexpr int32_t CanonMagic = 0x434E4244; // "CNBD"

struct TCanonLibraryState {
    TCanonDriverModel Model;
};

// One slot table for the process, built on first use. The entry points are plain functions without
// an object, so they find their library here.
TLibrarySlots<TCanonLibraryState>& CanonSlots()
{
    static TLibrarySlots<TCanonLibraryState> librarySlots;
    return librarySlots;
}

// The current value of Item in the device mode's driver bytes: after the magic number, one
// (item, value) pair per item; null when the bytes hold none.
int32_t* CurrentValue(DEVMODEW* devMode, int item)
{
    if (!devMode || devMode->dmDriverExtra < 4)
        return nullptr;
    // The driver's bytes start where dmSize says the fixed part ends.
    auto* words = reinterpret_cast<int32_t*>(reinterpret_cast<char*>(devMode) + devMode->dmSize);
    if (words[0] != CanonMagic)
        return nullptr;
    // One word goes to the magic number and two to each pair: 20 extra bytes are 5 words, so 2
    // pairs. An incomplete pair at the end is dropped by the division.
    const int pairs = (devMode->dmDriverExtra / 4 - 1) / 2;
    for (int i = 0; i < pairs; ++i)
        if (words[1 + 2 * i] == item)
            return &words[2 + 2 * i];
    return nullptr;
}

// Serves every simulated entry point: function selects the operation, item its subject, and data
// is input or output depending on the function. Returns 0 when done and 1 when refused.
int Call(int slot, int function, int item, DEVMODEW* devMode, void* data)
{
    // The shared pointer keeps the library's state alive until this call returns.
    const std::shared_ptr<TCanonLibraryState> library = CanonSlots().At(slot);
    if (!library || !data)
        return 1;
    const TCanonDriverModel& model = library->Model;
    auto* value = static_cast<int32_t*>(data);
    // Item 1 is answered before the lookup, so it works even when the model does not list it.
    if (item == 1) {
        if (function == 0)
            *value = 1;
        else if (function == 2)
            *value = static_cast<int32_t>(model.Version);
        else
            return 1;
        return 0;
    }
    // Function 6 succeeds for any item other than 1, listed or not, and writes nothing.
    if (function == 6)
        return 0;
    const auto found = model.Items.constFind(item);
    if (found == model.Items.cend())
        return 1;
    const TCanonItem& entry = found.value();
    switch (function) {
    case 0: *value = entry.Values.empty() ? 1 : 4; return 0;
    case 1: *value = static_cast<int32_t>(entry.Values.size()); return 0;
    case 2:
        // Item 22 comes from the model, not from the device mode, and writes up to four values, so
        // data must have room for them.
        if (item == 22) {
            std::copy_n(entry.Values.begin(), std::min<size_t>(4, entry.Values.size()), value);
            return 0;
        }
        if (int32_t* current = CurrentValue(devMode, item)) {
            *value = *current;
            return 0;
        }
        return 1;
    case 3: {
        int32_t* current = CurrentValue(devMode, item);
        // A refused value leaves the device mode as it was. The refused list holds for all items
        // of the model, and an item without a pair in the driver bytes cannot be set.
        if (!current || std::count(model.RefusedValues.begin(), model.RefusedValues.end(), *value))
            return 1;
        *current = *value;
        return 0;
    }
    case 4:
        for (size_t i = 0; i < entry.Values.size(); ++i) {
            // Item 5 writes two numbers per value, the value and its detail (0 when the details
            // run short), so the buffer needs twice the count that function 1 reports.
            if (item == 5) {
                value[2 * i] = entry.Values[i];
                value[2 * i + 1] = i < entry.Details.size() ? entry.Details[i] : 0;
            } else {
                value[i] = entry.Values[i];
            }
        }
        return 0;
    // Each name has a fixed place of 128 UTF-16 units, 256 bytes: name 2 starts at unit 256.
    // Longer names are cut, and shorter ones are followed by zeros from the memset.
    case 7: {
        auto* names = static_cast<char16_t*>(data);
        for (qsizetype i = 0; i < static_cast<qsizetype>(entry.Values.size()); ++i) {
            const QString name = entry.Names.value(i).left(128);
            std::memset(names + 128 * i, 0, 256);
            std::memcpy(names + 128 * i, name.utf16(), static_cast<size_t>(name.size()) * 2);
        }
        return 0;
    }
    default: return 1;
    }
}

// A caller gets only a bare function address, which cannot carry state. Each slot therefore has
// its own instance with the slot number built in.
template <int Slot>
int BJDeviceMode(void*, const char16_t*, const char16_t*, int function, int item, DEVMODEW* devMode, void* data)
{
    return Call(Slot, function, item, devMode, data);
}

// Turns the run-time slot into the matching compile-time instance by comparing it with every
// number of the sequence; a slot outside the sequence gives null.
template <int... Slot>
void* EntryPoint(int slot, std::integer_sequence<int, Slot...>)
{
    void* address = nullptr;
    ((slot == Slot ? (address = reinterpret_cast<void*>(&BJDeviceMode<Slot>), 0) : 0), ...);
    return address;
}

class TCanonConfigLibrary : public TDriverLibrary {
public:
    // The library holds its slot from construction to destruction. An address obtained from it
    // should not be used after that, as its slot is then released.
    explicit TCanonConfigLibrary(std::shared_ptr<TCanonLibraryState> state) : FSlot(CanonSlots().Take(std::move(state))) {}
    ~TCanonConfigLibrary() override { CanonSlots().Release(FSlot); }

    void* ProcAddress(const char* name) override
    {
        return std::strcmp(name, "BJDeviceMode") == 0
                   ? EntryPoint(FSlot, std::make_integer_sequence<int, SimulatedLibrarySlots>())
                   : nullptr;
    }

private:
    int FSlot;
};

} // namespace

// Builds the layout CurrentValue searches: the magic number, then item and initial value for each
// item. Two items give 5 words, 20 bytes.
QByteArray CanonDriverBytes(const TCanonDriverModel& model)
{
    std::vector<int32_t> words{CanonMagic};
    for (auto entry = model.Items.cbegin(); entry != model.Items.cend(); ++entry) {
        words.push_back(entry.key());
        words.push_back(entry.value().Initial);
    }
    return QByteArray(reinterpret_cast<const char*>(words.data()), static_cast<qsizetype>(words.size() * 4));
}

std::shared_ptr<TDriverLibrary> CreateCanonConfigLibrary(const TCanonDriverModel& model)
{
    return std::make_shared<TCanonConfigLibrary>(std::make_shared<TCanonLibraryState>(TCanonLibraryState{model}));
}

} // namespace vcl
