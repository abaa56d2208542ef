/*
 * Shows message boxes through QMessageBox and translates enumerations into captions and modal
 * results. MessageDlg takes icon, title, button texts and result from the small lookup functions
 * and repeats the box until a button other than Help ends it. The bitmap button functions follow
 * the same pattern but are not used by MessageDlg.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Application.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <vector>

namespace vcl {

const TEnumInfo& BitBtnKindTypeInfo()
{
    // The names stand in the order of the TBitBtnKind enumerators; keep both lists in step.
    static const TEnumInfo info{QStringLiteral("TBitBtnKind"),
                                {QStringLiteral("bkCustom"), QStringLiteral("bkOK"), QStringLiteral("bkCancel"),
                                 QStringLiteral("bkHelp"), QStringLiteral("bkYes"), QStringLiteral("bkNo"),
                                 QStringLiteral("bkClose"), QStringLiteral("bkAbort"), QStringLiteral("bkRetry"),
                                 QStringLiteral("bkIgnore"), QStringLiteral("bkAll")}};
    return info;
}

QString BitBtnKindCaption(TBitBtnKind kind)
{
    // With no default label the compiler can warn when a new kind has no case; the return after
    // the switch serves numbers outside the enumeration.
    switch (kind) {
    case TBitBtnKind::bkCustom: return QString();
    case TBitBtnKind::bkOK: return QStringLiteral("OK");
    case TBitBtnKind::bkCancel: return QStringLiteral("キャンセル");
    case TBitBtnKind::bkHelp: return QStringLiteral("ヘルプ");
    // The ampersand makes the next letter the shortcut, so this button shows an underlined Y in
    // the brackets and answers to Alt+Y.
    case TBitBtnKind::bkYes: return QStringLiteral("はい(&Y)");
    case TBitBtnKind::bkNo: return QStringLiteral("いいえ(&N)");
    case TBitBtnKind::bkClose: return QStringLiteral("閉じる");
    case TBitBtnKind::bkAbort: return QStringLiteral("中止(&A)");
    case TBitBtnKind::bkRetry: return QStringLiteral("再試行(&R)");
    case TBitBtnKind::bkIgnore: return QStringLiteral("無視(&I)");
    case TBitBtnKind::bkAll: return QStringLiteral("すべて(&A)");
    }
    return QString();
}

TModalResult BitBtnKindModalResult(TBitBtnKind kind)
{
    switch (kind) {
    case TBitBtnKind::bkOK: return mrOk;
    case TBitBtnKind::bkCancel: return mrCancel;
    case TBitBtnKind::bkYes: return mrYes;
    case TBitBtnKind::bkNo: return mrNo;
    case TBitBtnKind::bkAbort: return mrAbort;
    case TBitBtnKind::bkRetry: return mrRetry;
    case TBitBtnKind::bkIgnore: return mrIgnore;
    case TBitBtnKind::bkAll: return mrAll;
    case TBitBtnKind::bkCustom:
    case TBitBtnKind::bkHelp:
    case TBitBtnKind::bkClose: return mrNone;
    }
    return mrNone;
}

// Buttons that also exist as a bitmap button kind have the same text as in BitBtnKindCaption, so a
// change of wording belongs in both.
QString MsgDlgBtnCaption(TMsgDlgBtn button)
{
    switch (button) {
    case TMsgDlgBtn::mbYes: return QStringLiteral("はい(&Y)");
    case TMsgDlgBtn::mbNo: return QStringLiteral("いいえ(&N)");
    case TMsgDlgBtn::mbOK: return QStringLiteral("OK");
    case TMsgDlgBtn::mbCancel: return QStringLiteral("キャンセル");
    case TMsgDlgBtn::mbAbort: return QStringLiteral("中止(&A)");
    case TMsgDlgBtn::mbRetry: return QStringLiteral("再試行(&R)");
    case TMsgDlgBtn::mbIgnore: return QStringLiteral("無視(&I)");
    case TMsgDlgBtn::mbAll: return QStringLiteral("すべて(&A)");
    case TMsgDlgBtn::mbNoToAll: return QStringLiteral("すべていいえ");
    case TMsgDlgBtn::mbYesToAll: return QStringLiteral("すべてはい");
    case TMsgDlgBtn::mbHelp: return QStringLiteral("ヘルプ");
    }
    return QString();
}

TModalResult MsgDlgBtnModalResult(TMsgDlgBtn button)
{
    switch (button) {
    case TMsgDlgBtn::mbYes: return mrYes;
    case TMsgDlgBtn::mbNo: return mrNo;
    case TMsgDlgBtn::mbOK: return mrOk;
    case TMsgDlgBtn::mbCancel: return mrCancel;
    case TMsgDlgBtn::mbAbort: return mrAbort;
    case TMsgDlgBtn::mbRetry: return mrRetry;
    case TMsgDlgBtn::mbIgnore: return mrIgnore;
    case TMsgDlgBtn::mbAll: return mrAll;
    case TMsgDlgBtn::mbNoToAll: return mrNoToAll;
    case TMsgDlgBtn::mbYesToAll: return mrYesToAll;
    // MessageDlg does not get here, since it deals with Help before asking for a result.
    case TMsgDlgBtn::mbHelp: return mrNone;
    }
    return mrNone;
}

namespace {

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    case TMsgDlgType::mtCustom: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QString CaptionOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("警告");
    case TMsgDlgType::mtError: return QStringLiteral("エラー");
    case TMsgDlgType::mtInformation: return QStringLiteral("情報");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("確認");
    // Leaves the switch for the application's title, which is empty when there is no application
    // object.
    case TMsgDlgType::mtCustom: break;
    }
    return Application ? Application->Title() : QString();
}

} // namespace

TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int32_t helpCtx)
{
    // This array, not the set, decides which buttons can appear and in what order; a new button
    // missing from it would not be shown even when asked for.
    static constexpr std::array order{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbOK,
                                      TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbRetry,
                                      TMsgDlgBtn::mbIgnore, TMsgDlgBtn::mbAll, TMsgDlgBtn::mbNoToAll,
                                      TMsgDlgBtn::mbYesToAll, TMsgDlgBtn::mbHelp};
    QMessageBox box(IconOf(type), CaptionOf(type), text, QMessageBox::NoButton);
    // Pairs each button with its kind, because the box later reports only the clicked button's
    // pointer. The box owns the buttons, and both live until this function returns. They all get
    // ActionRole because QMessageBox arranges buttons by role; with a single role they keep the
    // order in which they were added.
    std::vector<std::pair<QPushButton*, TMsgDlgBtn>> shown;
    for (TMsgDlgBtn b : order)
        if (buttons.Contains(b))
            shown.emplace_back(box.addButton(MsgDlgBtnCaption(b), QMessageBox::ActionRole), b);
    auto find = [&](TMsgDlgBtn b) -> QPushButton* {
        for (const auto& [button, kind] : shown)
            if (kind == b)
                return button;
        return nullptr;
    };
    // ActionRole says nothing about accepting or rejecting, so the default and escape buttons are
    // chosen by hand. With Yes, No and Help shown, Enter gives mrYes and Escape gives mrNo.
    QPushButton* defaultButton = find(TMsgDlgBtn::mbOK) ? find(TMsgDlgBtn::mbOK) : find(TMsgDlgBtn::mbYes);
    if (defaultButton)
        box.setDefaultButton(defaultButton);
    QPushButton* cancelButton = find(TMsgDlgBtn::mbCancel);
    if (!cancelButton)
        cancelButton = find(TMsgDlgBtn::mbNo);
    if (!cancelButton)
        cancelButton = find(TMsgDlgBtn::mbOK);
    // With none of the three present, as for Abort, Retry and Ignore, the choice of an escape
    // button is left to QMessageBox.
    if (cancelButton)
        box.setEscapeButton(cancelButton);
    // Only Help comes round again, showing the same box with the same buttons; the other outcomes
    // return.
    for (;;) {
        box.exec();
        const auto chosen = std::find_if(shown.begin(), shown.end(),
                                         [&](const auto& entry) { return entry.first == box.clickedButton(); });
        // The box was closed without one of the listed buttons. This counts as Cancel even if no
        // Cancel button was shown.
        if (chosen == shown.end())
            return mrCancel;
        if (chosen->second != TMsgDlgBtn::mbHelp)
            return MsgDlgBtnModalResult(chosen->second);
        // With no application object, Help just shows the box again.
        if (Application)
            Application->HelpContext(helpCtx);
    }
}

} // namespace vcl
