/*
 * Talks to a printer driver's configuration library through its BJDeviceMode entry point and
 * offers the answers as item types, counts, names and values. The constructor of TCanonExtDDI
 * decides once whether the extension can be used: it keeps a TExtDDICaller only when the version
 * query succeeds, and without one the queries fall back to defaults such as 0 or an empty list.
 * Requests run through Call, where 0 means success. The caller object holds the configuration and
 * the loaded library for as long as it lives.
 */
#include "printing/UCanonExtDDI.h"

#include "foundation/UAppFrame.h"
#include "foundation/UInterfacedObject.h"
#include "platform/core/OleError.h"
#include "platform/printing/MakerDriverLibraries.h"
#include "printing/GuardedResults.h"

#include <algorithm>
#include <memory>

namespace {

using namespace vcl;

// Finds the driver's configuration library and calls its entry point; the system is of the
// NT family, so the library is called directly with the wide device mode.
class TExtDDICaller {
public:
    // A missing driver record, library or entry point leaves FEntry null, which CallDeviceMode
    // answers with 1 instead of raising.
    explicit TExtDDICaller(ImPrinterConfiguration* configuration) : FConfiguration(configuration)
    {
        HANDLE printer = nullptr;
        FConfiguration->GetPrinterHandle(printer);
        DRIVER_INFO_2 driver;
        if (!GetPrinterDriver(printer, driver) || driver.ConfigFile.isEmpty())
            return;
        FModule = LoadDriverLibrary(driver.ConfigFile);
        if (FModule)
            FEntry = reinterpret_cast<BJDeviceModeProc>(GetProcAddress(FModule, "BJDeviceMode"));
    }
    ~TExtDDICaller()
    {
        if (FModule)
            FreeLibrary(FModule);
    }
    // A copy would free the same module a second time.
    TExtDDICaller(const TExtDDICaller&) = delete;
    TExtDDICaller& operator=(const TExtDDICaller&) = delete;

    ImPrinterConfiguration* Configuration() const { return FConfiguration.Get(); }

    // The entry point's result, 1 when there is none.
    int CallDeviceMode(int function, int item, void* data)
    {
        if (!FEntry)
            return 1;
        // Handle, names and device mode are fetched anew for each call, so a change made in the
        // configuration between two calls takes effect.
        HANDLE printer = nullptr;
        QString device, port;
        FConfiguration->GetPrinterHandle(printer);
        FConfiguration->GetDeviceName(device);
        FConfiguration->GetPortName(port);
        TIntf<ImDeviceMode> deviceMode;
        // OleCheck throws on a failed result, so a call can end in an exception as well as in a
        // non-zero answer.
        OleCheck(FConfiguration->GetDeviceMode(deviceMode));
        DEVMODEW* mode = nullptr;
        OleCheck(deviceMode->GetDevModeW(mode));
        return FEntry(printer, reinterpret_cast<const char16_t*>(device.utf16()),
                      reinterpret_cast<const char16_t*>(port.utf16()), function, item, mode, data);
    }
    int UpdateDevMode()
    {
        // The entry point is given somewhere to write, but nothing is read back from it.
        int32_t unused = 0;
        return CallDeviceMode(6, 2, &unused);
    }

private:
    TIntf<ImPrinterConfiguration> FConfiguration;
    HMODULE FModule = nullptr;
    BJDeviceModeProc FEntry = nullptr;
};

// Values outside 1 to 3 share one name, so two qualities can read alike; GetQualityValues lists
// the numbers in the same order as GetQualityNames and tells them apart.
QString QualityName(int value)
{
    switch (value) {
    case 1: return QStringLiteral("きれい");
    case 2: return QStringLiteral("標準");
    case 3: return QStringLiteral("はやい");
    default: return QStringLiteral("カスタム");
    }
}

class TCanonExtDDI : public TInterfacedObjectEx, public ImCanonExtDDI {
    VCL_CLASS(TCanonExtDDI, TInterfacedObjectEx)

    explicit TCanonExtDDI(ImPrinterConfiguration* configuration)
    {
        SetAutoFree(true);
        // With the setting off FCaller stays null; the object still exists and reports itself as
        // unavailable.
        if (!ReadSettingBool(QStringLiteral("EnableExtDDI"), true))
            return;
        FCaller = std::make_unique<TExtDDICaller>(configuration);
        int32_t version = 0;
        // The high word of the version has to be 1: 0x00010003 passes, 0x00020000 does not. The
        // cast to unsigned keeps sign bits out of the shift.
        if (FCaller->CallDeviceMode(2, 1, &version) != 0 || (static_cast<uint32_t>(version) >> 16) != 1)
            FCaller.reset();
    }

    bool GetInterface(const TGUID& iid, void** out) override
    {
        return AnswerInterfaces<ImCanonExtDDI>(this, iid, out) || inherited::GetInterface(iid, out);
    }

    HRESULT GetPrinterConfiguration(TIntf<ImPrinterConfiguration>& configuration) override
    {
        // Without a caller the reference is also cleared, so no earlier interface stays in it
        // beside the failure.
        configuration = FCaller ? TIntf<ImPrinterConfiguration>(FCaller->Configuration()) : nullptr;
        return FCaller ? S_OK : E_FAIL;
    }
    HRESULT CallDeviceMode(int function, int item, void* data, int& result) override
    {
        // Set before the guarded call, so that result already holds the failure value if the call
        // throws.
        result = 1;
        return GuardedResult([&] { result = Call(function, item, data); });
    }
    HRESULT GetItemType(int item, int& kind) override
    {
        // Value catches exceptions itself, so no guard is needed here. An answer of 0 can mean a
        // failed call as well as a true zero.
        kind = Value(0, item);
        return S_OK;
    }
    HRESULT GetItemCount(int item, int& count) override
    {
        count = Value(1, item);
        return S_OK;
    }
    HRESULT GetItemNames(int item, QString& names) override
    {
        names.clear();
        return GuardedResult([&] {
            const int count = Value(1, item);
            if (count <= 0)
                return;
            // The call is not told the buffer's size, so there must be room for each slot
            // beforehand: 3 names take 384 characters.
            std::vector<char16_t> buffer(static_cast<size_t>(count) * 128);
            if (Call(7, item, buffer.data()) != 0)
                return;
            for (int i = 0; i < count; ++i) {
                // Each name ends at its first zero, and within its slot of 128 characters.
                const char16_t* slot = buffer.data() + 128 * i;
                const auto end = std::find(slot, slot + 128, u'\0');
                // The last name gets a line break too, so splitting the text at the breaks yields
                // an empty piece at the end.
                names += QString(reinterpret_cast<const QChar*>(slot), end - slot) + QStringLiteral("\r\n");
            }
        });
    }
    HRESULT GetItemValues(int item, std::vector<int>& values) override
    {
        values.clear();
        return GuardedResult([&] { values = ItemValues(item); });
    }
    HRESULT GetQualityValues(std::vector<int>& values) override
    {
        values.clear();
        return GuardedResult([&] {
            for (const auto& [value, detail] : QualityRecords())
                values.push_back(value);
        });
    }
    HRESULT GetQualityNames(QString& names) override
    {
        names.clear();
        return GuardedResult([&] {
            for (const auto& [value, detail] : QualityRecords())
                names += QualityName(value) + QStringLiteral("\r\n");
        });
    }
    HRESULT GetQualityDetail(int& value) override
    {
        value = 0;
        return GuardedResult([&] {
            int32_t current = 0;
            // Item 5 is the quality. Its current value is looked up among the records; the first
            // match gives the detail, and no match leaves 0.
            if (Call(2, 5, &current) != 0)
                return;
            for (const auto& [quality, detail] : QualityRecords())
                if (quality == current) {
                    value = detail;
                    return;
                }
        });
    }
    HRESULT GetItem22Rect(QRect& rect) override
    {
        rect = QRect();
        return GuardedResult([&] {
            int32_t values[4] = {};
            // The last two numbers are extents added to the first two: 10, 20, 100, 50 give the
            // corners (10, 20) and (110, 70).
            if (Call(2, 22, values) == 0)
                rect = QRect(QPoint(values[0], values[1]), QPoint(values[0] + values[2], values[1] + values[3]));
        });
    }
    HRESULT GetItemValue(int item, int& value) override
    {
        value = Value(2, item);
        return S_OK;
    }
    HRESULT SetItemValue(int item, int value, bool check, bool& done) override
    {
        done = false;
        return GuardedResult([&] {
            // With check set, a value the item does not list ends here: done stays false and the
            // driver is not asked to set it.
            if (check) {
                std::vector<int> values;
                // Item 5 lists pairs, not single numbers, so its permitted values are the first
                // halves of its records.
                if (item == 5) {
                    for (const auto& [quality, detail] : QualityRecords())
                        values.push_back(quality);
                } else {
                    values = ItemValues(item);
                }
                if (std::find(values.begin(), values.end(), value) == values.end())
                    return;
            }
            int32_t data = value;
            done = Call(3, item, &data) == 0;
        });
    }
    HRESULT GetValueIndex(int item, int& index) override
    {
        index = -1;
        return GuardedResult([&] {
            // With the values 10, 20, 30 and 20 current, the index is 1; a current value that is
            // not listed gives -1.
            const std::vector<int> values = ItemValues(item);
            const int current = Value(2, item);
            const auto found = std::find(values.begin(), values.end(), current);
            index = found == values.end() ? -1 : static_cast<int>(found - values.begin());
        });
    }
    HRESULT SetItemIndex(int item, int index, bool& done) override
    {
        done = false;
        return GuardedResult([&] {
            const std::vector<int> values = ItemValues(item);
            // The index counts in the order of ItemValues, as in GetValueIndex, and one outside
            // the list leaves done false. OleCheck turns a failure of the inner call back into an
            // exception, so it is not lost inside this guard.
            if (index >= 0 && index < static_cast<int>(values.size()))
                OleCheck(SetItemValue(item, values[static_cast<size_t>(index)], true, done));
        });
    }
    HRESULT IsAvailable(bool& available) override
    {
        available = FCaller != nullptr;
        return S_OK;
    }
    HRESULT UpdateDevMode() override
    {
        return GuardedResult([&] {
            if (FCaller)
                FCaller->UpdateDevMode();
        });
    }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    // Answers 1 without a caller, the same as for a missing entry point, so users need to test
    // only for 0.
    int Call(int function, int item, void* data) { return FCaller ? FCaller->CallDeviceMode(function, item, data) : 1; }
    // A 32-bit answer of Function, 0 when the call fails.
    int Value(int function, int item)
    {
        int32_t value = 0;
        try {
            return Call(function, item, &value) == 0 ? value : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }
    std::vector<int> ItemValues(int item)
    {
        const int count = Value(1, item);
        // Only items of type 4 are read as plain 32-bit values. Others give an empty list, which
        // makes a checked SetItemValue refuse them, item 5 apart.
        if (count <= 0 || Value(0, item) != 4)
            return {};
        std::vector<int32_t> values(static_cast<size_t>(count));
        if (Call(4, item, values.data()) != 0)
            return {};
        return std::vector<int>(values.begin(), values.end());
    }
    std::vector<std::pair<int, int>> QualityRecords()
    {
        const int count = Value(1, 5);
        if (count <= 0)
            return {};
        // Each record takes two numbers, the quality and its detail: 4 qualities need room for 8,
        // and the record at index 3 sits at 6 and 7.
        std::vector<int32_t> records(static_cast<size_t>(count) * 2);
        if (Call(4, 5, records.data()) != 0)
            return {};
        std::vector<std::pair<int, int>> result;
        for (size_t i = 0; i < static_cast<size_t>(count); ++i)
            result.emplace_back(records[2 * i], records[2 * i + 1]);
        return result;
    }

    // Null means the extension is unavailable. Only the constructor sets it, so the answer of
    // IsAvailable stays the same for the object's life.
    std::unique_ptr<TExtDDICaller> FCaller;
};

VCL_DEFINE_CLASS(TCanonExtDDI, "TCanonExtDDI")

} // namespace

vcl::TIntf<ImCanonExtDDI> CreateCanonExtDDI(ImPrinterConfiguration* configuration)
{
    // An object comes back even when the driver lacks the extension, so callers have to ask
    // IsAvailable rather than test for null.
    return vcl::TIntf<ImCanonExtDDI>(new TCanonExtDDI(configuration));
}
