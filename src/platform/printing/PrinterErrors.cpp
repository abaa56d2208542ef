/*
 * Holds the last error number separately for each thread and turns it into a message or an
 * exception. Reading the number does not clear it, so it stays until the next SetLastError on that
 * thread.
 */
#include "platform/printing/PrinterErrors.h"

namespace vcl {

namespace {
thread_local uint32_t LastError = ERROR_SUCCESS;
}

uint32_t GetLastError()
{
    return LastError;
}

void SetLastError(uint32_t errorCode)
{
    LastError = errorCode;
}

QString SysErrorMessage(uint32_t errorCode)
{
    switch (errorCode) {
    case ERROR_SUCCESS: return QStringLiteral("この操作を正しく終了しました。");
    case ERROR_INVALID_HANDLE: return QStringLiteral("ハンドルが無効です。");
    case ERROR_NOT_SUPPORTED: return QStringLiteral("要求はサポートされていません。");
    case ERROR_FILE_EXISTS: return QStringLiteral("ファイルが存在します。");
    case ERROR_INVALID_PARAMETER: return QStringLiteral("パラメーターが間違っています。");
    case ERROR_INSUFFICIENT_BUFFER: return QStringLiteral("システム コールに渡されるデータ領域が小さすぎます。");
    case ERROR_MOD_NOT_FOUND: return QStringLiteral("指定されたモジュールが見つかりません。");
    case ERROR_PROC_NOT_FOUND: return QStringLiteral("指定されたプロシージャが見つかりません。");
    case ERROR_CANCELLED: return QStringLiteral("操作はユーザーによって取り消されました。");
    case ERROR_INVALID_PRINTER_NAME: return QStringLiteral("プリンター名が無効です。");
    // An unlisted number gives an empty text, so the raised message then ends after the line with
    // the code.
    default: return QString();
    }
}

void RaiseLastOSError()
{
    const uint32_t code = GetLastError();
    // For 50 the message reads "システム エラー。 コード: 50。", then the system's text on a second line.
    throw EOSError(code, QStringLiteral("システム エラー。 コード: %1。\n%2").arg(code).arg(SysErrorMessage(code)));
}

} // namespace vcl
