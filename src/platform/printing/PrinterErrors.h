#pragma once
// The printer layer's failures: EPrinter for a misused printer object or a job the system
// refused, EOSError for a spooler call that failed with a Windows error number. Spooler calls
// answer False (or a negative count) and leave the number for GetLastError, per thread.

#include "platform/core/Exceptions.h"

#include <cstdint>

namespace vcl {

VCL_EXCEPTION_CLASS(EPrinter, Exception);

class EOSError : public Exception {
public:
    EOSError(uint32_t errorCode, const QString& message) : Exception(message), FErrorCode(errorCode) {}
    QString ClassName() const override { return QStringLiteral("EOSError"); }
    uint32_t ErrorCode() const { return FErrorCode; }

private:
    uint32_t FErrorCode;
};

// Windows error numbers the spooler calls leave.
inline constexpr uint32_t ERROR_SUCCESS = 0;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_NOT_SUPPORTED = 50;
inline constexpr uint32_t ERROR_FILE_EXISTS = 80;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr uint32_t ERROR_MOD_NOT_FOUND = 126;
inline constexpr uint32_t ERROR_PROC_NOT_FOUND = 127;
inline constexpr uint32_t ERROR_CANCELLED = 1223;
inline constexpr uint32_t ERROR_INVALID_PRINTER_NAME = 1801;

uint32_t GetLastError();
void SetLastError(uint32_t errorCode);
// The system's text for the error number.
QString SysErrorMessage(uint32_t errorCode);
// Raises EOSError for GetLastError().
[[noreturn]] void RaiseLastOSError();

} // namespace vcl
