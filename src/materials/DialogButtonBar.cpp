/*
 * Builds a dialog's bottom button bar and wires it to the caller's two functions. The OK button
 * goes through an action: its update handler asks canOK and enables or disables it, and its
 * execute handler runs onOK. The panel, action list and action are constructed with the form, and
 * the returned struct carries bare pointers to the parts.
 */
#include "materials/DialogButtonBar.h"

#include "controls/FormParts.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Form.h"
#include "platform/ui/SpeedButton.h"

// Both functions must hold a target, since calling an empty std::function throws.
TDialogButtonBar AddDialogButtonBar(vcl::TForm* form, int width, bool withHelp, std::function<bool()> canOK,
                                    std::function<void()> onOK)
{
    TDialogButtonBar bar;
    bar.Panel = AddPlainPanel(form, form, QString(), {0, 0, width, 40});
    bar.Panel->SetAlign(vcl::TAlign::alBottom);
    bar.ActionList1 = new vcl::TActionList(form);
    bar.ActionList1->SetName(QStringLiteral("ActionList1"));
    vcl::TAction* actOK = bar.actOK = new vcl::TAction(form);
    actOK->SetName(QStringLiteral("actOK"));
    actOK->SetCaption(QStringLiteral("OK"));
    actOK->SetActionList(bar.ActionList1);
    actOK->OnUpdate = [actOK, canOK = std::move(canOK)](vcl::TObject*) { actOK->SetEnabled(canOK()); };
    actOK->OnExecute = [onOK = std::move(onOK)](vcl::TObject*) { onOK(); };
    if (withHelp) {
        bar.btnHelp = AddCaptionedControl<vcl::TSpeedButton>(form, bar.Panel, QStringLiteral("btnHelp"),
                                                             QStringLiteral("ヘルプ"), {8, 6, 76, 28});
        bar.btnHelp->SetHint(QStringLiteral("この項目のヘルプを呼び出します"));
    }
    // Positions count back from the right edge: with a width of 400, OK spans 216 to 300 and
    // Cancel 308 to 392, which leaves 8 pixels between and beside them.
    bar.btnOk = AddControl<vcl::TBitBtn>(form, bar.Panel, QStringLiteral("btnOk"), {width - 184, 6, 84, 28});
    vcl::SetBitBtnAction(bar.btnOk, actOK);
    bar.btnCancel = AddCaptionedControl<vcl::TBitBtn>(form, bar.Panel, QStringLiteral("btnCancel"),
                                                      QStringLiteral("キャンセル"), {width - 92, 6, 84, 28});
    // Only Cancel is given a modal result here; what OK leads to is left to onOK.
    bar.btnCancel->SetModalResult(vcl::mrCancel);
    bar.btnCancel->SetCancel(true);
    for (QWidget* button : {static_cast<QWidget*>(bar.btnOk), static_cast<QWidget*>(bar.btnCancel)})
        vcl::SetAnchorsOf(button, {vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});
    return bar;
}
