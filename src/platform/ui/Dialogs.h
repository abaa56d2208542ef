#pragma once
// Message dialogs and the kinds of the bitmap buttons, with the class library's
// Japanese button captions and modal results.

#include "platform/core/Set.h"
#include "platform/ui/Form.h"

#include <QString>

namespace vcl {

// The predefined kinds of a bitmap button: each has a caption and a modal result.
enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
const TEnumInfo& BitBtnKindTypeInfo();
// The caption of a kind; empty for bkCustom.
QString BitBtnKindCaption(TBitBtnKind kind);
// The modal result a button of that kind gives its form; mrNone for bkCustom, bkHelp and bkClose.
TModalResult BitBtnKindModalResult(TBitBtnKind kind);

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

QString MsgDlgBtnCaption(TMsgDlgBtn button);
// The modal result of a message-dialog button; mrNone for mbHelp, which shows help and keeps the dialog.
TModalResult MsgDlgBtnModalResult(TMsgDlgBtn button);

// Shows Text in a modal message box with the icon and caption of Type (the application's
// title for mtCustom) and the buttons in their declaration order. The default button is
// OK, else Yes; Escape gives Cancel, else No, else OK. Help shows the help topic HelpCtx.
// Answers the modal result of the chosen button.
TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int32_t helpCtx);

} // namespace vcl
