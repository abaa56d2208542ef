#pragma once
// The OLE error exceptions and the structured-storage constants: STG_E_* result codes,
// STGM_* open modes, STGC_* commit flags, STGTY_* element types, STATFLAG_* and
// STGMOVE_* flags and the stream seek origins.
//
// Interface methods answer an HRESULT as the platform's do; OleCheck turns a failed
// one into EOleSysError carrying the code and a Japanese description of it.

#include "platform/core/Exceptions.h"
#include "platform/core/Interface.h"

#include <cstdint>

namespace vcl {

// Result codes of structured storage.
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
inline constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);
inline constexpr HRESULT STG_E_PATHNOTFOUND = static_cast<HRESULT>(0x80030003u);
inline constexpr HRESULT STG_E_TOOMANYOPENFILES = static_cast<HRESULT>(0x80030004u);
inline constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005u);
inline constexpr HRESULT STG_E_INVALIDHANDLE = static_cast<HRESULT>(0x80030006u);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = static_cast<HRESULT>(0x80030008u);
inline constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009u);
inline constexpr HRESULT STG_E_NOMOREFILES = static_cast<HRESULT>(0x80030012u);
inline constexpr HRESULT STG_E_DISKISWRITEPROTECTED = static_cast<HRESULT>(0x80030013u);
inline constexpr HRESULT STG_E_SEEKERROR = static_cast<HRESULT>(0x80030019u);
inline constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);
inline constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
inline constexpr HRESULT STG_E_SHAREVIOLATION = static_cast<HRESULT>(0x80030020u);
inline constexpr HRESULT STG_E_LOCKVIOLATION = static_cast<HRESULT>(0x80030021u);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050u);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = static_cast<HRESULT>(0x80030057u);
inline constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);
inline constexpr HRESULT STG_E_ABNORMALAPIEXIT = static_cast<HRESULT>(0x800300FAu);
inline constexpr HRESULT STG_E_INVALIDHEADER = static_cast<HRESULT>(0x800300FBu);
inline constexpr HRESULT STG_E_INVALIDNAME = static_cast<HRESULT>(0x800300FCu);
inline constexpr HRESULT STG_E_UNKNOWN = static_cast<HRESULT>(0x800300FDu);
inline constexpr HRESULT STG_E_UNIMPLEMENTEDFUNCTION = static_cast<HRESULT>(0x800300FEu);
inline constexpr HRESULT STG_E_INVALIDFLAG = static_cast<HRESULT>(0x800300FFu);
inline constexpr HRESULT STG_E_INUSE = static_cast<HRESULT>(0x80030100u);
inline constexpr HRESULT STG_E_NOTCURRENT = static_cast<HRESULT>(0x80030101u);
inline constexpr HRESULT STG_E_REVERTED = static_cast<HRESULT>(0x80030102u);
inline constexpr HRESULT STG_E_CANTSAVE = static_cast<HRESULT>(0x80030103u);
inline constexpr HRESULT STG_E_OLDFORMAT = static_cast<HRESULT>(0x80030104u);
inline constexpr HRESULT STG_E_DOCFILECORRUPT = static_cast<HRESULT>(0x80030109u);
inline constexpr HRESULT STG_E_DOCFILETOOLARGE = static_cast<HRESULT>(0x80030111u);

// Open modes (grfMode): access, sharing, creation and transaction bits.
inline constexpr uint32_t STGM_DIRECT = 0x00000000;
inline constexpr uint32_t STGM_TRANSACTED = 0x00010000;
inline constexpr uint32_t STGM_SIMPLE = 0x08000000;
inline constexpr uint32_t STGM_READ = 0x00000000;
inline constexpr uint32_t STGM_WRITE = 0x00000001;
inline constexpr uint32_t STGM_READWRITE = 0x00000002;
inline constexpr uint32_t STGM_SHARE_DENY_NONE = 0x00000040;
inline constexpr uint32_t STGM_SHARE_DENY_READ = 0x00000030;
inline constexpr uint32_t STGM_SHARE_DENY_WRITE = 0x00000020;
inline constexpr uint32_t STGM_SHARE_EXCLUSIVE = 0x00000010;
inline constexpr uint32_t STGM_PRIORITY = 0x00040000;
inline constexpr uint32_t STGM_DELETEONRELEASE = 0x04000000;
inline constexpr uint32_t STGM_NOSCRATCH = 0x00100000;
inline constexpr uint32_t STGM_CREATE = 0x00001000;
inline constexpr uint32_t STGM_CONVERT = 0x00020000;
inline constexpr uint32_t STGM_FAILIFTHERE = 0x00000000;
inline constexpr uint32_t STGM_NOSNAPSHOT = 0x00200000;
inline constexpr uint32_t STGM_DIRECT_SWMR = 0x00400000;

// Commit flags.
inline constexpr uint32_t STGC_DEFAULT = 0;
inline constexpr uint32_t STGC_OVERWRITE = 1;
inline constexpr uint32_t STGC_ONLYIFCURRENT = 2;
inline constexpr uint32_t STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4;
inline constexpr uint32_t STGC_CONSOLIDATE = 8;

// Element types in STATSTG.type.
inline constexpr uint32_t STGTY_STORAGE = 1;
inline constexpr uint32_t STGTY_STREAM = 2;
inline constexpr uint32_t STGTY_LOCKBYTES = 3;
inline constexpr uint32_t STGTY_PROPERTY = 4;

// Stat flags.
inline constexpr uint32_t STATFLAG_DEFAULT = 0;
inline constexpr uint32_t STATFLAG_NONAME = 1;
inline constexpr uint32_t STATFLAG_NOOPEN = 2;

// MoveElementTo flags.
inline constexpr uint32_t STGMOVE_MOVE = 0;
inline constexpr uint32_t STGMOVE_COPY = 1;

// Seek origins of IStream.Seek.
inline constexpr uint32_t STREAM_SEEK_SET = 0;
inline constexpr uint32_t STREAM_SEEK_CUR = 1;
inline constexpr uint32_t STREAM_SEEK_END = 2;

// The Japanese description of an HRESULT followed by its code in hexadecimal,
// e.g. "指定されたファイルが見つかりません。 (エラー コード: 80030002)".
QString OleErrorMessage(HRESULT errorCode);

VCL_EXCEPTION_CLASS(EOleError, Exception);

// A failed OLE call. An empty message is replaced by OleErrorMessage of the code.
class EOleSysError : public EOleError {
public:
    EOleSysError(const QString& message, HRESULT errorCode, int helpContext = 0);
    explicit EOleSysError(HRESULT errorCode) : EOleSysError(QString(), errorCode) {}
    QString ClassName() const override { return QStringLiteral("EOleSysError"); }

    HRESULT ErrorCode() const { return FErrorCode; }
    int HelpContext() const { return FHelpContext; }

private:
    HRESULT FErrorCode;
    int FHelpContext;
};

// Raises EOleSysError for a failure code; answers a success code unchanged.
HRESULT OleCheck(HRESULT result);

} // namespace vcl
