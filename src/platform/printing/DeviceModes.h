#pragma once
// The printer device mode in the Win32 byte layout, which the printing subsystem reads,
// writes and hands to drivers: DEVMODEA (names in the ANSI code page, 156 bytes) and DEVMODEW
// (names in UTF-16, 220 bytes), each followed by dmDriverExtra bytes of the driver's own.
// Only the fields of printers are named; the display fields are kept as bytes.

#include <cstddef>
#include <cstdint>

namespace vcl {

struct DEVMODEA {
    uint8_t dmDeviceName[32];
    uint16_t dmSpecVersion;
    uint16_t dmDriverVersion;
    uint16_t dmSize;
    uint16_t dmDriverExtra;
    uint32_t dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
    int16_t dmCollate;
    uint8_t dmFormName[32];
    uint16_t dmLogPixels;
    uint32_t dmBitsPerPel;
    uint32_t dmPelsWidth;
    uint32_t dmPelsHeight;
    uint32_t dmNup;
    uint32_t dmDisplayFrequency;
    uint32_t dmICMMethod;
    uint32_t dmICMIntent;
    uint32_t dmMediaType;
    uint32_t dmDitherType;
    uint32_t dmReserved1;
    uint32_t dmReserved2;
    uint32_t dmPanningWidth;
    uint32_t dmPanningHeight;
};

struct DEVMODEW {
    char16_t dmDeviceName[32];
    uint16_t dmSpecVersion;
    uint16_t dmDriverVersion;
    uint16_t dmSize;
    uint16_t dmDriverExtra;
    uint32_t dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
    int16_t dmCollate;
    char16_t dmFormName[32];
    uint16_t dmLogPixels;
    uint32_t dmBitsPerPel;
    uint32_t dmPelsWidth;
    uint32_t dmPelsHeight;
    uint32_t dmNup;
    uint32_t dmDisplayFrequency;
    uint32_t dmICMMethod;
    uint32_t dmICMIntent;
    uint32_t dmMediaType;
    uint32_t dmDitherType;
    uint32_t dmReserved1;
    uint32_t dmReserved2;
    uint32_t dmPanningWidth;
    uint32_t dmPanningHeight;
};

static_assert(sizeof(DEVMODEA) == 156 && sizeof(DEVMODEW) == 220);
static_assert(offsetof(DEVMODEA, dmSpecVersion) == 32 && offsetof(DEVMODEW, dmSpecVersion) == 64);
static_assert(offsetof(DEVMODEA, dmFields) == 40 && offsetof(DEVMODEW, dmFields) == 72);
static_assert(offsetof(DEVMODEA, dmOrientation) == 44 && offsetof(DEVMODEW, dmOrientation) == 76);
static_assert(offsetof(DEVMODEA, dmDefaultSource) == 56 && offsetof(DEVMODEW, dmDefaultSource) == 88);
static_assert(offsetof(DEVMODEA, dmCollate) == 68 && offsetof(DEVMODEW, dmCollate) == 100);
static_assert(offsetof(DEVMODEA, dmFormName) == 70 && offsetof(DEVMODEW, dmFormName) == 102);
static_assert(offsetof(DEVMODEA, dmLogPixels) == 102 && offsetof(DEVMODEW, dmLogPixels) == 166);
static_assert(offsetof(DEVMODEA, dmMediaType) == 132 && offsetof(DEVMODEW, dmMediaType) == 196);
static_assert(offsetof(DEVMODEA, dmPanningHeight) == 152 && offsetof(DEVMODEW, dmPanningHeight) == 216);

// The fixed part of each layout.
inline constexpr uint16_t DevModeASize = sizeof(DEVMODEA);
inline constexpr uint16_t DevModeWSize = sizeof(DEVMODEW);

// dmFields bits.
inline constexpr uint32_t DM_ORIENTATION = 0x00000001;
inline constexpr uint32_t DM_PAPERSIZE = 0x00000002;
inline constexpr uint32_t DM_PAPERLENGTH = 0x00000004;
inline constexpr uint32_t DM_PAPERWIDTH = 0x00000008;
inline constexpr uint32_t DM_SCALE = 0x00000010;
inline constexpr uint32_t DM_COPIES = 0x00000100;
inline constexpr uint32_t DM_DEFAULTSOURCE = 0x00000200;
inline constexpr uint32_t DM_PRINTQUALITY = 0x00000400;
inline constexpr uint32_t DM_YRESOLUTION = 0x00002000;
inline constexpr uint32_t DM_FORMNAME = 0x00010000;
inline constexpr uint32_t DM_MEDIATYPE = 0x02000000;

inline constexpr int16_t DMORIENT_PORTRAIT = 1;
inline constexpr int16_t DMORIENT_LANDSCAPE = 2;

// Paper identifiers the layer itself names.
inline constexpr int16_t DMPAPER_LETTER = 1;
inline constexpr int16_t DMPAPER_A4 = 9;
inline constexpr int16_t DMPAPER_USER = 256;
// The first identifier given to a paper size that has no Windows identifier.
inline constexpr int16_t FirstUnnumberedPaper = 257;

// The paper source of a printer with one bin.
inline constexpr int16_t DMBIN_AUTO = 7;

} // namespace vcl
