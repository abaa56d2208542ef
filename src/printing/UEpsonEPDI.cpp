/*
 * Talks to an Epson driver's settings library, EPSET32.DLL, on behalf of one printer
 * configuration. Creating the object loads the library from the driver's own folder and opens a
 * handle on the configuration's device mode; the item calls then go through that handle. Without a
 * handle the setters do nothing and the readers fall back to fixed answers. Settings written
 * through the handle are brought back into the configuration by ApplyDevMode, while changes made
 * to the configuration's device mode need a new handle before the library works from them.
 */
#include "printing/UEpsonEPDI.h"

#include "foundation/UInterfacedObject.h"
#include "platform/core/OleError.h"
#include "platform/printing/MakerDriverLibraries.h"
#include "printing/GuardedResults.h"
#include "printing/UmPrinterConfiguration.h"

#include <QByteArray>
#include <QMap>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using namespace vcl;

// Built-in names of media types the driver does not name.
const QString BuiltInMediaNames = QStringLiteral("1=普通紙\r\n257=ﾌｧｲﾝ紙\r\n260=ｽｰﾊﾟｰﾌｧｲﾝ専用紙\r\n258=ﾌｫﾄﾌﾟﾘﾝﾄ紙(専用光沢紙)\r\n259=専用光沢ﾌｨﾙﾑ\r\n2=専用OHPｼｰﾄ\r\n261=ﾊﾞｯｸﾗｲﾄﾌｨﾙﾑ\r\n262=ｷｬﾝﾊﾞｽｸﾛｽ\r\n266=ｱｲﾛﾝﾌﾟﾘﾝﾄﾍﾟｰﾊﾟｰ\r\n267=ﾏｯﾄ紙\r\n268=半光沢ﾌｫﾄ紙\r\n271=PMﾏｯﾄ紙\r\n272=PM写真用紙\r\n273=MC光沢紙\r\n274=MCﾏｯﾄ紙\r\n275=MC写真用紙<半光沢>\r\n276=MC画材用紙\r\n277=MCﾏｯﾄ合成紙\r\n278=MCﾏｯﾄ合成紙(のり付き)\r\n279=MC厚手ﾏｯﾄ紙\r\n280=光沢ﾌｨﾙﾑ\r\n281=MC写真用紙<光沢>\r\n282=MCﾃﾞｻﾞｲﾝ光沢紙\r\n283=CD-R ﾚｰﾍﾞﾙ\r\n285=ﾏｯﾄﾎﾞｰﾄﾞ紙\r\n286=MCﾊﾞｯｸﾗｲﾄﾌｨﾙﾑ\r\n287=MCﾏｯﾄ塩ﾋﾞ<のり付き>\r\n288=MC/PMｸﾛｽ<防炎>\r\n");

// Paper source pairs: first and second member.
constexpr std::array<std::pair<int, int>, 4> SourcePairs{{{4, 270}, {7, 259}, {256, 257}, {267, 268}}};

// Searches the list line by line for the number before the equals sign, so 257 finds the second
// entry. An empty result means the type is unknown, which GetMediaName uses to go on to its last
// fallback.
QString BuiltInMediaName(int mediaType)
{
    for (const QString& line : BuiltInMediaNames.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(u'=');
        if (line.left(equals).toInt() == mediaType)
            return line.mid(equals + 1);
    }
    return QString();
}

// The driver's folder: the driver path up to its last separator.
QString DriverFolder(const QString& driverPath)
{
    const qsizetype separator = std::max(driverPath.lastIndexOf(u'\\'), driverPath.lastIndexOf(u'/'));
    // The separator is kept so that a file name can be appended directly. A path without a
    // separator gives an empty folder, which leaves Load with the bare library name.
    return separator < 0 ? QString() : driverPath.left(separator + 1);
}

// Holds the module, the entry points and at most one open handle. A null FHandle is the closed
// state, and the code tests for it before calling the library with a handle.
class TEPDI : public TAutoFreeInterface, public ImEpsonEPDI {
    VCL_CLASS(TEPDI, TAutoFreeInterface)

    explicit TEPDI(ImPrinterConfiguration* configuration) : FConfiguration(configuration) { Open(2); }
    ~TEPDI() override
    {
        // The handle goes first: FClose points into the module, so it cannot be called once the
        // library is unloaded.
        CloseHandle();
        if (FModule)
            FreeLibrary(FModule);
    }

    bool GetInterface(const TGUID& iid, void** out) override
    {
        return AnswerInterfaces<ImEpsonEPDI>(this, iid, out) || inherited::GetInterface(iid, out);
    }

    HRESULT GetPrinterConfiguration(TIntf<ImPrinterConfiguration>& configuration) override
    {
        configuration = FConfiguration;
        return S_OK;
    }
    HRESULT GetDriverKind(int& kind) override
    {
        // Set before the guarded call, so the caller has the fallback kind even if the body does
        // not run to its end.
        kind = 4;
        return GuardedResult([&] { kind = DriverKind(); });
    }
    HRESULT GetMediaName(int mediaType, QString& name) override
    {
        name.clear();
        return GuardedResult([&] {
            // Three sources in order: the driver's name, the built-in list, and last a text
            // holding the number. Type 263, for instance, is not in the built-in list, so if the
            // driver does not name it either the caller gets the numbered text.
            name = DriverMediaName(mediaType);
            if (name.isEmpty())
                name = BuiltInMediaName(mediaType);
            if (name.isEmpty())
                name = QStringLiteral("不明な用紙種類(%1)").arg(mediaType);
        });
    }
    // This getter reports a closed handle or a refused read as E_FAIL, where the other item
    // getters answer S_OK with a default.
    HRESULT GetQualitySetting(TEpsonQualitySetting& setting) override { return Read(70, &setting) ? S_OK : E_FAIL; }
    HRESULT SetQualitySetting(const TEpsonQualitySetting& setting) override { return Write(70, &setting); }
    HRESULT GetPaperSource(int& source) override
    {
        uint16_t value = 0;
        // 7 stands in when there is no handle or the driver refuses the read. It is the first
        // member of the pair 7 and 259, so it does not count as an alternate source.
        source = Read(40, &value) ? value : 7;
        return S_OK;
    }
    HRESULT SetPaperSource(int source) override { return WriteValue(40, source); }
    HRESULT GetItem201Value(int& value) override
    {
        uint16_t read = 0;
        value = Read(201, &read) ? read : 0;
        return S_OK;
    }
    HRESULT SetItem201Value(int value) override { return WriteValue(201, value); }
    HRESULT GetPaperSize(TEpsonPaperSize& size) override
    {
        // The driver fills its whole record, of which the words at 0, 2 and 12 are taken.
        std::array<uint8_t, EpsonPaperSizeRecordBytes> record{};
        size = TEpsonPaperSize{};
        // The record is read into its own buffer because TEpsonPaperSize has only 8 bytes, while
        // the word at offset 12 alone needs a record of at least 14. A failed read leaves the size
        // at zeros.
        if (Read(30, record.data())) {
            uint16_t word12 = 0;
            std::memcpy(&size.Width, record.data(), 2);
            std::memcpy(&size.Height, record.data() + 2, 2);
            std::memcpy(&word12, record.data() + 12, 2);
            size.Value = word12;
        }
        return S_OK;
    }
    HRESULT SetPaperSize(const TEpsonPaperSize& size) override { return Write(30, &size); }
    HRESULT GetItem205Record(TEpsonItemRecord& record) override { return ReadRecord(205, record); }
    HRESULT SetItem205Record(const TEpsonItemRecord& record) override { return Write(205, &record); }
    HRESULT GetItem204Record(TEpsonItemRecord& record) override { return ReadRecord(204, record); }
    HRESULT SetItem204Record(const TEpsonItemRecord& record) override { return Write(204, &record); }
    HRESULT GetMaxQuality(int& level) override
    {
        level = 0;
        return GuardedResult([&] { level = MaxQuality(); });
    }
    HRESULT GetMediaRange(std::vector<int>& values) override { return Range(60, values); }
    HRESULT GetSourceRange(std::vector<int>& values) override { return Range(40, values); }
    HRESULT GetItem201Range(std::vector<int>& values) override { return Range(201, values); }
    HRESULT IsOpen(bool& open) override
    {
        open = FHandle != nullptr;
        return S_OK;
    }
    HRESULT ReopenForDriverKind() override
    {
        // The result picks the mode of the new handle: kind 0 reopens in mode 1, every other kind,
        // including the fallback 4, in mode 0.
        return GuardedResult([&] {
            // The kind is asked while the handle is still open: the library answers nothing without one.
            const int kind = DriverKind();
            Open(kind == 0 ? 1 : 0);
        });
    }
    HRESULT IsAlternateSourceAvailable(bool& available) override
    {
        available = false;
        return GuardedResult([&] {
            // Source 7 gives 259 here, and so does 259 itself. A source outside the pairs gives -1
            // and leaves the answer false.
            const int alternate = PairMember(Working()->dmDefaultSource, true);
            if (alternate < 0)
                return;
            QString device, port;
            FConfiguration->GetDeviceName(device);
            FConfiguration->GetPortName(port);
            // The first call, without a buffer, only returns the number of bins; the second fills
            // a buffer of that size. The alternate is available if its number is among them.
            const int count = DeviceCapabilities(device, port, DC_BINS, nullptr, Working());
            if (count <= 0)
                return;
            std::vector<int16_t> bins(static_cast<size_t>(count));
            DeviceCapabilities(device, port, DC_BINS, bins.data(), Working());
            available = std::count(bins.begin(), bins.end(), alternate) > 0;
        });
    }
    HRESULT SetAlternateSource(bool alternate) override
    {
        return GuardedResult([&] {
            DEVMODEA* mode = Working();
            const int source = PairMember(mode->dmDefaultSource, alternate);
            if (source < 0)
                return;
            // Both members of the pair 267 and 268 set media type 337, in whichever direction the
            // switch goes.
            if (source == 267 || source == 268)
                mode->dmMediaType = 337;
            // With source 4 and alternate true the new source is 270, which is validated and
            // followed by a fresh handle, because the old handle was opened with the device mode
            // as it was before. If the source is already the wanted member, the handle is kept.
            if (source != mode->dmDefaultSource) {
                mode->dmDefaultSource = static_cast<int16_t>(source);
                OleCheck(FConfiguration->ValidateDeviceMode());
                Open(2);
            }
        });
    }
    HRESULT IsAlternateSource(bool& alternate) override
    {
        const int source = Working()->dmDefaultSource;
        // These are the second members of SourcePairs. A pair added there has to be added here
        // too, or SetAlternateSource could choose a source that this test does not recognise.
        alternate = source == 257 || source == 259 || source == 268 || source == 270;
        return S_OK;
    }
    HRESULT ApplyDevMode() override
    {
        return GuardedResult([&] {
            if (!FHandle)
                return;
            // The device mode must be fetched first, so that the printer form is invalidated after
            // the configuration has received the new settings.
            FetchDevMode();
            OleCheck(FConfiguration->InvalidatePrinterForm());
        });
    }
    HRESULT Reopen() override
    {
        return GuardedResult([&] { Open(2); });
    }
    HRESULT GetCommandLevel(int item, int& level) override
    {
        level = FHandle ? FGetCommandLevel(FHandle, item) : -1;
        return S_OK;
    }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    // Gives direct access to the configuration's device mode, not a copy: SetAlternateSource
    // writes through this pointer and then has the configuration validate the result. The caller
    // does not own it and fetches it anew for each use. A failing interface call throws through
    // OleCheck.
    DEVMODEA* Working()
    {
        TIntf<ImDeviceMode> deviceMode;
        OleCheck(FConfiguration->GetDeviceMode(deviceMode));
        DEVMODEA* mode = nullptr;
        OleCheck(deviceMode->GetDevModeA(mode));
        return mode;
    }

    // Loads the library beside an Epson driver once, then opens a handle in Mode.
    void Open(int mode)
    {
        // A load that failed is tried again at each Open, since FModule is then still null.
        if (!FModule)
            Load();
        if (!FModule)
            return;
        // The old handle is closed before the new one is requested. If the library then refuses,
        // the object stays closed and does not fall back to the previous handle.
        CloseHandle();
        QString device, port;
        FConfiguration->GetDeviceName(device);
        FConfiguration->GetPortName(port);
        void* handle = nullptr;
        if (FOpen(device.toLocal8Bit().constData(), port.toLocal8Bit().constData(), mode, Working(), &handle) == 0)
            FHandle = handle;
    }

    // Leaves FModule null unless the printer is an Epson, its driver can be queried and the
    // library has every expected entry point. Open relies on this: a module that is set means that
    // all the function pointers are set.
    void Load()
    {
        QString device;
        FConfiguration->GetDeviceName(device);
        if (!UmPrinterConfiguration::IsEpsonPrinter(device))
            return;
        HANDLE printer = nullptr;
        FConfiguration->GetPrinterHandle(printer);
        DRIVER_INFO_2 driver;
        if (!GetPrinterDriver(printer, driver))
            return;
        FModule = LoadDriverLibrary(DriverFolder(driver.DriverPath) + QStringLiteral("EPSET32.DLL"));
        if (!FModule)
            return;
        const auto resolve = [this](const char* name) { return GetProcAddress(FModule, name); };
        FOpen = reinterpret_cast<EPDM_OpenProc>(resolve("EPDM_Open"));
        FGetDriverInfo = reinterpret_cast<EPDM_GetDriverInfoProc>(resolve("EPDM_GetDriverInfo"));
        FGetCommandLevel = reinterpret_cast<EPDM_GetCommandLevelProc>(resolve("EPDM_GetCommandLevel"));
        FGetRange = reinterpret_cast<EPDM_GetRangeProc>(resolve("EPDM_GetRange"));
        FGetData = reinterpret_cast<EPDM_GetDataProc>(resolve("EPDM_GetData"));
        FSetData = reinterpret_cast<EPDM_SetDataProc>(resolve("EPDM_SetData"));
        FGetDevMode = reinterpret_cast<EPDM_GetDevModeProc>(resolve("EPDM_GetDevMode"));
        FClose = reinterpret_cast<EPDM_CloseProc>(resolve("EPDM_Close"));
        bool complete = FOpen && FGetDriverInfo && FGetCommandLevel && FGetRange && FGetData && FSetData
                        && FGetDevMode && FClose;
        // These four are never called here; they only have to exist for the library to be
        // accepted.
        for (const char* name : {"EPDM_CreateDC", "EPDM_ResetDC", "EPDM_DeleteDC", "EPDM_UpdateDevMode"})
            complete = complete && resolve(name);
        if (!complete) {
            // An incomplete library is unloaded again. Pointers already resolved may remain in the
            // fields, but with FModule null no handle can be opened and so none of them is called.
            FreeLibrary(FModule);
            FModule = nullptr;
        }
    }

    void CloseHandle()
    {
        if (FHandle)
            FClose(FHandle);
        FHandle = nullptr;
    }

    // Asks for the size of the driver information, then for the information itself, and maps its
    // first word to a kind: 48 to 0, 32 to 1, 40 to 2, 16 to 3. Any other word and any failure
    // give 4.
    int DriverKind()
    {
        if (!FHandle)
            return 4;
        const int size = FGetDriverInfo(FHandle, nullptr);
        if (size <= 0)
            return 4;
        // At least two bytes, so that the word can be copied out even if the library reports a
        // size of 1.
        QByteArray info(std::max(size, 2), '\0');
        if (FGetDriverInfo(FHandle, info.data()) == 0)
            return 4;
        uint16_t word = 0;
        std::memcpy(&word, info.constData(), 2);
        switch (word) {
        case 48: return 0;
        case 32: return 1;
        case 40: return 2;
        case 16: return 3;
        default: return 4;
        }
    }

    QString DriverMediaName(int mediaType)
    {
        if (!FHandle)
            return QString();
        // With a null name the first request only obtains the length; the second, with the buffer
        // attached, obtains the text. A length of zero or less counts as no name.
        EPDM_MEDIANAME request{1, sizeof(EPDM_MEDIANAME), 0, 3, mediaType, nullptr};
        if (FGetData(FHandle, 213, &request) != 0 || request.Length <= 0)
            return QString();
        const int length = request.Length;
        // The extra zero byte keeps the text terminated even when the driver fills the whole
        // length.
        QByteArray buffer(length + 1, '\0');
        request.Name = buffer.data();
        if (FGetData(FHandle, 213, &request) != 0)
            return QString();
        // No more than the buffer holds, whatever length the driver reports now.
        const int taken = std::clamp(request.Length, 0, length);
        return QString::fromLocal8Bit(buffer.constData(), static_cast<qsizetype>(strnlen(buffer.constData(), static_cast<size_t>(taken))));
    }

    bool Read(int item, void* data) { return FHandle && FGetData(FHandle, item, data) == 0; }
    // Passes the address of a record in the integer argument, where WriteValue passes the number
    // itself; which one fits depends on the item. The library's answer is not passed on, so S_OK
    // does not tell whether the setting was taken.
    HRESULT Write(int item, const void* data)
    {
        if (FHandle)
            FSetData(FHandle, item, reinterpret_cast<intptr_t>(data));
        return S_OK;
    }
    HRESULT WriteValue(int item, int value)
    {
        // Only the low 16 bits are sent: -1 arrives as 65535.
        if (FHandle)
            FSetData(FHandle, item, static_cast<uint16_t>(value));
        return S_OK;
    }
    HRESULT ReadRecord(int item, TEpsonItemRecord& record)
    {
        // The version and size are filled in before the read. With no handle the caller gets
        // exactly this record, with value 0.
        record = TEpsonItemRecord{1, 12, 0};
        Read(item, &record);
        return S_OK;
    }
    // Lists the values an item accepts, in two calls: one for the kind and count, one for the
    // values. An empty list with S_OK covers a closed handle, a refusal and a range of a kind
    // other than 2.
    HRESULT Range(int item, std::vector<int>& values)
    {
        values.clear();
        if (!FHandle)
            return S_OK;
        EPDM_RANGE range{0, 0, nullptr};
        if (FGetRange(FHandle, item, &range) != 0 || range.Kind != 2)
            return S_OK;
        std::vector<uint16_t> buffer(range.Count);
        range.Values = buffer.data();
        if (FGetRange(FHandle, item, &range) != 0)
            return S_OK;
        // The count may differ in the second answer. A smaller one drops the unfilled tail, and a
        // larger one cannot reach past the buffer.
        buffer.resize(std::min<size_t>(buffer.size(), range.Count));
        values.assign(buffer.begin(), buffer.end());
        return S_OK;
    }

    void FetchDevMode()
    {
        TIntf<ImDeviceMode> deviceMode;
        OleCheck(FConfiguration->GetDeviceMode(deviceMode));
        DEVMODEA* mode = Working();
        // The driver's private data follows the public structure, so both sizes count: 156 and
        // 1000 bytes need a buffer of 1156. It starts as a copy of the current mode, which the
        // library then overwrites.
        QByteArray buffer(mode->dmSize + mode->dmDriverExtra, '\0');
        std::memcpy(buffer.data(), mode, static_cast<size_t>(buffer.size()));
        FGetDevMode(FHandle, reinterpret_cast<DEVMODEA*>(buffer.data()));
        OleCheck(deviceMode->SetDevMode(reinterpret_cast<const DEVMODEA*>(buffer.constData())));
    }

    // Finds the highest quality level the driver really keeps for the current media type by
    // writing levels downwards and reading each back. This disturbs the driver's settings, so they
    // are saved first and restored on the way out.
    int MaxQuality()
    {
        if (!FHandle)
            return 0;
        EPDM_RANGE record{0, 0, nullptr};
        if (FGetRange(FHandle, 70, &record) != 0 || record.Count == 0)
            return 0;
        std::vector<uint16_t> values(record.Count);
        record.Values = values.data();
        if (FGetRange(FHandle, 70, &record) != 0)
            return 0;
        // The search starts at the first value of the range and goes down from there.
        int level = values.front();
        TIntf<ImDeviceMode> deviceMode;
        OleCheck(FConfiguration->GetDeviceMode(deviceMode));
        const TIntf<ImDeviceMode> saved = UmPrinterConfiguration::CreateDeviceMode();
        OleCheck(saved->Assign(deviceMode.Get()));
        DEVMODEA* savedMode = nullptr;
        OleCheck(saved->GetDevModeA(savedMode));
        // Replaces the saved copy's contents with the library's own current state, so settings
        // written through the handle but not yet applied survive the probing.
        FGetDevMode(FHandle, savedMode);
        // Runs on every exit from here on. The device mode is put back before Open, which hands it
        // to the new handle. That handle is in mode 2, whatever mode the earlier one had.
        const auto restore = qScopeGuard([&] {
            deviceMode->Assign(saved.Get());
            Open(2);
        });
        TEpsonQualitySetting setting;
        Read(70, &setting);
        // If the range starts at 4 and the driver turns 4 into 3, the readback differs, 3 is tried
        // next and, once it reads back as 3, returned. Level 1 is accepted without a probe, and a
        // start of 0 or 1 is returned as it is.
        while (level > 1) {
            const TEpsonQualitySetting probe{1, static_cast<uint16_t>(level), setting.MediaType, 2};
            FSetData(FHandle, 70, reinterpret_cast<intptr_t>(&probe));
            // Starts at zero, so a failed read cannot match a level above 1 and counts as a
            // refusal.
            TEpsonQualitySetting back;
            Read(70, &back);
            if (back.Quality == level)
                break;
            --level;
        }
        return level;
    }

    // The other member of Source's pair, or the first or second (-1 outside the pairs).
    static int PairMember(int source, bool second)
    {
        // Either member finds the pair: 257 gives 256 when the first is wanted and 257 when the
        // second is.
        for (const auto& [first, other] : SourcePairs)
            if (source == first || source == other)
                return second ? other : first;
        return -1;
    }

    TIntf<ImPrinterConfiguration> FConfiguration;
    // Null while closed. It depends on FModule staying loaded.
    void* FHandle = nullptr;
    HMODULE FModule = nullptr;
    EPDM_OpenProc FOpen = nullptr;
    EPDM_GetDriverInfoProc FGetDriverInfo = nullptr;
    EPDM_GetCommandLevelProc FGetCommandLevel = nullptr;
    EPDM_GetRangeProc FGetRange = nullptr;
    EPDM_GetDataProc FGetData = nullptr;
    EPDM_SetDataProc FSetData = nullptr;
    EPDM_GetDevModeProc FGetDevMode = nullptr;
    EPDM_CloseProc FClose = nullptr;
};

VCL_DEFINE_CLASS(TEPDI, "TEPDI")

} // namespace

// An object is returned even when no library could be opened; IsOpen tells the two cases apart.
vcl::TIntf<ImEpsonEPDI> CreateEpsonEPDI(ImPrinterConfiguration* configuration)
{
    return vcl::TIntf<ImEpsonEPDI>(new TEPDI(configuration));
}
