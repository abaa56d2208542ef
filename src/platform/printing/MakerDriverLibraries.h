#pragma once
// Simulations of the printer makers' driver libraries, which cannot exist here: the Epson
// settings library with its EPDM_ entry points and the Canon configuration library with its
// BJDeviceMode entry point, answering as the printing subsystem calls them. Their items live
// in the driver's private bytes of the device mode they are opened with, so the settings reach
// the device mode only when the caller fetches it back. Only test printers carry them: real
// printers get no maker settings here.

#include "platform/printing/DeviceModes.h"
#include "platform/printing/PrinterBackEnd.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vcl {

// --- Epson ---

// EPDM_GetRange's record; only kind 2 (a list of 16-bit values) is answered.
struct EPDM_RANGE {
    uint16_t Count;
    uint16_t Kind;
    uint16_t* Values;
};
// Item 213's request: the name of a media type.
struct EPDM_MEDIANAME {
    int32_t Version;   // 1
    int32_t Size;      // sizeof(EPDM_MEDIANAME)
    int32_t Length;    // filled: the name's length in bytes
    int32_t Kind;      // 3
    int32_t MediaType;
    char* Name;        // null on the first call, then Length + 1 bytes
};
// Item 30's record as the driver keeps it.
inline constexpr size_t EpsonPaperSizeRecordBytes = 16;

using EPDM_OpenProc = int (*)(const char* device, const char* port, int mode, const DEVMODEA* devMode, void** handle);
using EPDM_GetDriverInfoProc = int (*)(void* handle, void* buffer);
using EPDM_GetCommandLevelProc = int (*)(void* handle, int item);
using EPDM_GetRangeProc = int (*)(void* handle, int item, EPDM_RANGE* range);
using EPDM_GetDataProc = int (*)(void* handle, int item, void* data);
using EPDM_SetDataProc = int (*)(void* handle, int item, intptr_t valueOrData);
// Puts the driver's state into the device mode: its private bytes, the media type and a paper
// source set through item 40.
using EPDM_GetDevModeProc = int (*)(void* handle, DEVMODEA* devMode);
using EPDM_CloseProc = int (*)(void* handle);
using EPDM_ResolvedOnlyProc = int (*)();

struct TEpsonDriverModel {
    uint16_t DriverInfoWord = 48; // the first word of the driver information
    QMap<int, int> CommandLevels{{30, 1}, {40, 1}, {60, 1}, {70, 1}, {201, 1}, {204, 1}, {205, 1}, {213, 1}};
    std::vector<uint16_t> Sources{7, 259, 256, 257};
    std::vector<uint16_t> Media{1, 258, 259, 337};
    std::vector<uint16_t> Item201Values{0, 1};
    uint16_t MaxQuality = 3;       // item 70's range starts here; higher levels are refused
    QMap<int, QString> MediaNames; // item 213; a type missing here has no name
    bool OverstatesNameLength = false; // item 213 reports a longer name on the second call
    QStringList MissingEntryPoints;
};

// The driver bytes that hold the simulated items, to append to a test printer's device mode.
QByteArray EpsonDriverBytes();

// The last EPDM_Open modes, for tests.
struct TEpsonLibraryLog {
    std::vector<int> OpenModes;
};

std::shared_ptr<TDriverLibrary> CreateEpsonSettingsLibrary(const TEpsonDriverModel& model,
                                                           std::shared_ptr<TEpsonLibraryLog> log = nullptr);

// --- Canon ---

using BJDeviceModeProc = int (*)(void* printer, const char16_t* device, const char16_t* port, int function,
                                 int item, DEVMODEW* devMode, void* data);

struct TCanonItem {
    std::vector<int32_t> Values;
    std::vector<int32_t> Details; // item 5: the second value of each record
    QStringList Names;            // function 7; a name of 128 characters has no terminator
    int32_t Initial = 0;
};

struct TCanonDriverModel {
    uint32_t Version = 0x00010000; // item 1
    QMap<int, TCanonItem> Items;   // 3, 4, 5, 21, 22
    std::vector<int32_t> RefusedValues; // function 3 answers 1 for these
};

// The driver bytes that hold the simulated items' current values.
QByteArray CanonDriverBytes(const TCanonDriverModel& model);

std::shared_ptr<TDriverLibrary> CreateCanonConfigLibrary(const TCanonDriverModel& model);

} // namespace vcl
