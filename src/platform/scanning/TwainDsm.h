#pragma once
// A TWAIN 1.x data source manager of our own over SANE. The application talks to it
// through DSM_Entry with the standard's structures and values; the sources are SANE's
// devices. MSG_OPENDSM opens SANE ("libsane.so.1", or the library that
// LABELDESIGNER_SANE_LIBRARY names); when it cannot, the call fails with TWCC_NODS.
// MSG_USERSELECT picks a source in the modal "ソースの選択". MSG_ENABLEDS shows the
// source's window with the device's options; its "スキャン" and "閉じる" post a window
// message to the window given as parent, which MSG_PROCESSEVENT turns into
// MSG_XFERREADY and MSG_CLOSEDSREQ. A native transfer gives a packed DIB in a global
// memory block (grey 8-bit, line art 1-bit, colour 24-bit); pending after it: 0 on a
// flatbed, -1 (unknown) on a feeder. An empty feeder or a cancelled scan answers
// TWRC_CANCEL; a failing call TWRC_FAILURE with its condition code (DAT_STATUS).
// Only the operations below are known; the manager runs on the GUI thread.

#include <cstdint>

namespace vcl {

using TW_UINT16 = uint16_t;
using TW_UINT32 = uint32_t;
using TW_HANDLE = void*;
using TW_MEMREF = void*;
using TW_STR32 = char[34];

constexpr TW_UINT32 DG_CONTROL = 0x0001;
constexpr TW_UINT32 DG_IMAGE = 0x0002;

constexpr TW_UINT16 DAT_EVENT = 0x0002;
constexpr TW_UINT16 DAT_IDENTITY = 0x0003;
constexpr TW_UINT16 DAT_PARENT = 0x0004;
constexpr TW_UINT16 DAT_PENDINGXFERS = 0x0005;
constexpr TW_UINT16 DAT_STATUS = 0x0008;
constexpr TW_UINT16 DAT_USERINTERFACE = 0x0009;
constexpr TW_UINT16 DAT_IMAGENATIVEXFER = 0x0104;

constexpr TW_UINT16 MSG_NULL = 0x0000;
constexpr TW_UINT16 MSG_GET = 0x0001;
constexpr TW_UINT16 MSG_RESET = 0x0007;
constexpr TW_UINT16 MSG_XFERREADY = 0x0101;
constexpr TW_UINT16 MSG_CLOSEDSREQ = 0x0102;
constexpr TW_UINT16 MSG_OPENDSM = 0x0301;
constexpr TW_UINT16 MSG_CLOSEDSM = 0x0302;
constexpr TW_UINT16 MSG_OPENDS = 0x0401;
constexpr TW_UINT16 MSG_CLOSEDS = 0x0402;
constexpr TW_UINT16 MSG_USERSELECT = 0x0403;
constexpr TW_UINT16 MSG_DISABLEDS = 0x0501;
constexpr TW_UINT16 MSG_ENABLEDS = 0x0502;
constexpr TW_UINT16 MSG_PROCESSEVENT = 0x0601;
constexpr TW_UINT16 MSG_ENDXFER = 0x0701;

constexpr TW_UINT16 TWRC_SUCCESS = 0;
constexpr TW_UINT16 TWRC_FAILURE = 1;
constexpr TW_UINT16 TWRC_CHECKSTATUS = 2;
constexpr TW_UINT16 TWRC_CANCEL = 3;
constexpr TW_UINT16 TWRC_DSEVENT = 4;
constexpr TW_UINT16 TWRC_NOTDSEVENT = 5;
constexpr TW_UINT16 TWRC_XFERDONE = 6;

constexpr TW_UINT16 TWCC_SUCCESS = 0;
constexpr TW_UINT16 TWCC_LOWMEMORY = 2;
constexpr TW_UINT16 TWCC_NODS = 3;
constexpr TW_UINT16 TWCC_OPERATIONERROR = 5;
constexpr TW_UINT16 TWCC_BADPROTOCOL = 9;
constexpr TW_UINT16 TWCC_BADVALUE = 10;
constexpr TW_UINT16 TWCC_SEQERROR = 11;

struct TW_VERSION {
    TW_UINT16 MajorNum = 0;
    TW_UINT16 MinorNum = 0;
    TW_UINT16 Language = 0;
    TW_UINT16 Country = 0;
    TW_STR32 Info = {};
};

struct TW_IDENTITY {
    TW_UINT32 Id = 0;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor = 0;
    TW_UINT16 ProtocolMinor = 0;
    TW_UINT32 SupportedGroups = 0;
    TW_STR32 Manufacturer = {};
    TW_STR32 ProductFamily = {};
    TW_STR32 ProductName = {};
};

struct TW_USERINTERFACE {
    TW_UINT16 ShowUI = 0; // TW_BOOL
    TW_UINT16 ModalUI = 0;
    TW_HANDLE hParent = nullptr; // the window handle (platform/ui/Messages.h) the source posts to
};

struct TW_EVENT {
    TW_MEMREF pEvent = nullptr; // the application's message (a vcl::tagMSG)
    TW_UINT16 TWMessage = MSG_NULL;
};

struct TW_PENDINGXFERS {
    TW_UINT16 Count = 0; // 0xFFFF (-1): unknown
    TW_UINT32 Reserved = 0;
};

struct TW_STATUS {
    TW_UINT16 ConditionCode = TWCC_SUCCESS;
    TW_UINT16 Reserved = 0;
};

// The one entry. Origin is the application's identity (its Id is filled at MSG_OPENDSM),
// Dest null for the manager, else the source's identity; Data as the triplet wants it
// (for DAT_PARENT the parent window's handle, for the native transfer a TW_HANDLE that
// receives a vcl::HGLOBAL the caller frees with GlobalFree).
TW_UINT16 DSM_Entry(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                    TW_MEMREF data);

} // namespace vcl
