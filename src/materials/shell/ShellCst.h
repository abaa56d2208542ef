#pragma once
// The constants of the shell controls: the column titles of the file list, the clipboard
// formats of shell drag and drop, the special-folder and attribute tables and the kinds
// of namespace objects.

#include "foundation/ShellFolderNumbers.h"

#include <QString>

#include <array>
#include <cstdint>

// The five column titles of the shell list view, in column order.
constexpr int ShellColumnCount = 5;
QString ShellColumnTitle(int column);

// Clipboard formats. Shell objects travel as the file URLs of their paths: the item-ID
// list array and the file-drop format both map to one MIME type. The other names keep
// their registered-format form (platform/ui/ClipboardFormats.h).
inline constexpr char CFSTR_SHELLIDLIST[] = "Shell IDList Array";
inline constexpr char CFSTR_SHELLIDLISTOFFSET[] = "Shell Object Offsets";
inline constexpr char CFSTR_FILENAMEMAPA[] = "FileNameMap";
inline constexpr char CFSTR_FILENAMEMAPW[] = "FileNameMapW";
inline constexpr char CFSTR_PERFORMEDDROPEFFECT[] = "Performed DropEffect";
constexpr uint16_t CF_HDROP = 15;
inline constexpr char ShellObjectsMimeType[] = "text/uri-list";
// The MIME type a shell clipboard format travels as: text/uri-list for the item-ID list
// array and CF_HDROP, the registered format's type for the other names.
QString ShellClipboardMimeType(const QString& formatName);
QString ShellClipboardMimeType(uint16_t format);

// Special folders by index 0..14: 0..11 name the folder numbers 0..11, 12 the desktop
// directory (16), 13 the computer (17), 14 the network (18).
constexpr int SpecialFolderCount = 15;
constexpr std::array<int, SpecialFolderCount> SpecialFolderNumbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18};
constexpr int sfDesktop = 0;
constexpr int sfPersonal = 5;
constexpr int sfBitBucket = 10;
constexpr int sfDesktopDirectory = 12;
constexpr int sfMyComputer = 13;
constexpr int sfNetwork = 14;

// Shell attribute masks.
constexpr uint32_t SFGAO_CANCOPY = 0x1;
constexpr uint32_t SFGAO_CANMOVE = 0x2;
constexpr uint32_t SFGAO_CANLINK = 0x4;
constexpr uint32_t SFGAO_CANRENAME = 0x10;
constexpr uint32_t SFGAO_CANDELETE = 0x20;
constexpr uint32_t SFGAO_HASPROPSHEET = 0x40;
constexpr uint32_t SFGAO_DROPTARGET = 0x100;
constexpr uint32_t SFGAO_CAPABILITYMASK = 0x177;
constexpr uint32_t SFGAO_LINK = 0x10000;
constexpr uint32_t SFGAO_SHARE = 0x20000;
constexpr uint32_t SFGAO_READONLY = 0x40000;
constexpr uint32_t SFGAO_GHOSTED = 0x80000;
constexpr uint32_t SFGAO_HIDDEN = 0x80000;
constexpr uint32_t SFGAO_DISPLAYATTRMASK = 0xF0000;
constexpr uint32_t SFGAO_FILESYSANCESTOR = 0x10000000;
constexpr uint32_t SFGAO_FOLDER = 0x20000000;
constexpr uint32_t SFGAO_FILESYSTEM = 0x40000000;
constexpr uint32_t SFGAO_HASSUBFOLDER = 0x80000000;
constexpr uint32_t SFGAO_CONTENTSMASK = 0x80000000;
constexpr uint32_t SFGAO_VALIDATE = 0x1000000;
constexpr uint32_t SFGAO_REMOVABLE = 0x2000000;
constexpr uint32_t SFGAO_COMPRESSED = 0x4000000;
constexpr uint32_t SFGAO_BROWSABLE = 0x8000000;
constexpr uint32_t SFGAO_NONENUMERATED = 0x100000;
// Attributes by index 0..23, as the controls name them.
constexpr int ShellAttributeCount = 24;
constexpr std::array<uint32_t, ShellAttributeCount> ShellAttributeMasks = {
    SFGAO_CANCOPY,        SFGAO_CANMOVE,        SFGAO_CANLINK,      SFGAO_CANRENAME,    SFGAO_CANDELETE,
    SFGAO_HASPROPSHEET,   SFGAO_DROPTARGET,     SFGAO_CAPABILITYMASK, SFGAO_LINK,       SFGAO_SHARE,
    SFGAO_READONLY,       SFGAO_GHOSTED,        SFGAO_HIDDEN,       SFGAO_DISPLAYATTRMASK, SFGAO_FILESYSANCESTOR,
    SFGAO_FOLDER,         SFGAO_FILESYSTEM,     SFGAO_HASSUBFOLDER, SFGAO_CONTENTSMASK, SFGAO_VALIDATE,
    SFGAO_REMOVABLE,      SFGAO_COMPRESSED,     SFGAO_BROWSABLE,    SFGAO_NONENUMERATED};
constexpr int saCanCopy = 0;
constexpr int saCanMove = 1;
constexpr int saCanLink = 2;
constexpr int saCanRename = 3;
constexpr int saCanDelete = 4;
constexpr int saHasPropSheet = 5;
constexpr int saDropTarget = 6;
constexpr int saCapabilityMask = 7;
constexpr int saLink = 8;
constexpr int saShare = 9;
constexpr int saReadOnly = 10;
constexpr int saGhosted = 11;
constexpr int saHidden = 12;
constexpr int saDisplayAttrMask = 13;
constexpr int saFileSysAncestor = 14;
constexpr int saFolder = 15;
constexpr int saFileSystem = 16;
constexpr int saHasSubFolder = 17;
constexpr int saContentsMask = 18;
constexpr int saValidate = 19;
constexpr int saRemovable = 20;
constexpr int saCompressed = 21;
constexpr int saBrowsable = 22;
constexpr int saNonEnumerated = 23;

// What a namespace object is to the controls.
enum TShItemIDType { itDeskTop, itMyComputer, itRootDrive, itFolder, itFile, itInterNet, itBitBucket, itNetWork, itVirtual, itUnknown };
