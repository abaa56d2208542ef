/*
 * Turns failed HRESULTs into exceptions with a readable message. OleCheck throws EOleSysError,
 * whose constructor asks OleErrorMessage for a text when it is given none, and that function looks
 * the code up in ErrorTexts.
 */
#include "platform/core/OleError.h"

namespace vcl {

namespace {

struct TErrorText {
    HRESULT Code;
    const char* Text;
};

// OleErrorMessage decodes these texts as UTF-8, so they must be compiled as UTF-8. A code without
// an entry gets the general text.
constexpr TErrorText ErrorTexts[] = {
    {STG_E_INVALIDFUNCTION, "この操作は行えません。"},
    {STG_E_FILENOTFOUND, "指定されたファイルが見つかりません。"},
    {STG_E_PATHNOTFOUND, "指定されたパスが見つかりません。"},
    {STG_E_TOOMANYOPENFILES, "開いているファイルが多すぎます。"},
    {STG_E_ACCESSDENIED, "アクセスが拒否されました。"},
    {STG_E_INVALIDHANDLE, "ハンドルが無効です。"},
    {STG_E_INSUFFICIENTMEMORY, "この操作を完了するのに十分なメモリがありません。"},
    {STG_E_INVALIDPOINTER, "ポインタが無効です。"},
    {STG_E_NOMOREFILES, "これ以上ファイルはありません。"},
    {STG_E_DISKISWRITEPROTECTED, "ディスクは書き込み禁止になっています。"},
    {STG_E_SEEKERROR, "シーク中にエラーが発生しました。"},
    {STG_E_WRITEFAULT, "書き込み中にエラーが発生しました。"},
    {STG_E_READFAULT, "読み取り中にエラーが発生しました。"},
    {STG_E_SHAREVIOLATION, "ファイルは別のプロセスが使用中のため、アクセスできません。"},
    {STG_E_LOCKVIOLATION, "ファイルの一部がロックされているため、アクセスできません。"},
    {STG_E_FILEALREADYEXISTS, "ファイルは既に存在するか、ストレージ ファイルではありません。"},
    {STG_E_INVALIDPARAMETER, "パラメータが正しくありません。"},
    {STG_E_MEDIUMFULL, "ディスクの空き領域が不足しています。"},
    {STG_E_ABNORMALAPIEXIT, "操作が異常終了しました。"},
    {STG_E_INVALIDHEADER, "複合ファイルのヘッダーが正しくありません。"},
    {STG_E_INVALIDNAME, "名前が正しくありません。"},
    {STG_E_UNKNOWN, "予期しないエラーが発生しました。"},
    {STG_E_UNIMPLEMENTEDFUNCTION, "この機能は実装されていません。"},
    {STG_E_INVALIDFLAG, "フラグが正しくありません。"},
    {STG_E_INUSE, "オブジェクトは使用中です。"},
    {STG_E_NOTCURRENT, "最後に開いた後で別の変更が行われました。"},
    {STG_E_REVERTED, "オブジェクトは既に無効になっています。"},
    {STG_E_CANTSAVE, "保存できません。"},
    {STG_E_OLDFORMAT, "古い形式のファイルです。"},
    {STG_E_DOCFILECORRUPT, "複合ファイルが壊れています。"},
    {STG_E_DOCFILETOOLARGE, "複合ファイルが大きすぎます。"},
    {E_NOTIMPL, "この機能は実装されていません。"},
    {E_NOINTERFACE, "インターフェイスがサポートされていません。"},
    {E_POINTER, "ポインタが無効です。"},
    {E_FAIL, "エラーが発生しました。"},
    {E_UNEXPECTED, "予期しないエラーが発生しました。"},
    {E_OUTOFMEMORY, "メモリが不足しています。"},
    {E_INVALIDARG, "引数が正しくありません。"},
};

} // namespace

QString OleErrorMessage(HRESULT errorCode)
{
    QString description = QStringLiteral("OLE エラーが発生しました。");
    for (const TErrorText& entry : ErrorTexts) {
        if (entry.Code == errorCode) {
            description = QString::fromUtf8(entry.Text);
            break;
        }
    }
    // HRESULT is signed and failure codes are negative; without the cast the number would carry a
    // minus sign. STG_E_FILENOTFOUND gives 80030002, and a short code such as 5 is padded to
    // 00000005.
    const QString hex = QString::number(static_cast<uint32_t>(errorCode), 16).toUpper();
    return description + QStringLiteral(" (エラー コード: %1)").arg(hex, 8, QLatin1Char('0'));
}

// The code is kept even when the caller supplies its own message, but it appears in the text only
// when OleErrorMessage builds it.
EOleSysError::EOleSysError(const QString& message, HRESULT errorCode, int helpContext)
    : EOleError(message.isEmpty() ? OleErrorMessage(errorCode) : message),
      FErrorCode(errorCode),
      FHelpContext(helpContext)
{
}

HRESULT OleCheck(HRESULT result)
{
    // FAILED tests the sign, so success codes other than S_OK, such as S_FALSE, also reach the
    // caller.
    if (FAILED(result))
        throw EOleSysError(result);
    return result;
}

} // namespace vcl
