/*
 * Builds the standard buttons and actions of the album dialogs and hands them back for further
 * changes, as the album editor does when it takes the modal result off its OK button.
 */
#include "albums/AlbumFormParts.h"

#include "controls/UFramedSpeedButton.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"

vcl::TBitBtn* AddOkButton(vcl::TComponent* owner, QWidget* parent, const QRect& bounds)
{
    auto* button = AddControl<vcl::TBitBtn>(owner, parent, QStringLiteral("btnOk"), bounds);
    button->SetKind(vcl::TBitBtnKind::bkOK);
    return button;
}

vcl::TBitBtn* AddCancelButton(vcl::TComponent* owner, QWidget* parent, const QRect& bounds)
{
    auto* button = AddCaptionedControl<vcl::TBitBtn>(owner, parent, QStringLiteral("btnCancel"),
                                                     QStringLiteral("キャンセル"), bounds);
    // Set by hand rather than through a kind, which would bring its own caption.
    button->SetModalResult(vcl::mrCancel);
    button->SetCancel(true);
    return button;
}

TFramedSpeedButton* AddHelpButton(vcl::TComponent* owner, QWidget* parent, const QRect& bounds)
{
    // The panel takes the bounds and the button fills it from (0, 0). To move the button later,
    // move its parent panel.
    auto* panel = AddPlainPanel(owner, parent, QStringLiteral("pnlHelp"), bounds);
    auto* button = AddCaptionedControl<TFramedSpeedButton>(owner, panel, QStringLiteral("btnHelp"),
                                                           QStringLiteral("ヘルプ"), {0, 0, bounds.width(), bounds.height()});
    button->SetFlat(true);
    button->SetHint(QStringLiteral("この項目のヘルプを呼び出します"));
    return button;
}

vcl::TAction* AddAction(vcl::TComponent* owner, vcl::TActionList* list, const QString& name, const QString& category,
                        const QString& caption, const QString& hint)
{
    // The owner frees the action; the list only groups it.
    auto* action = new vcl::TAction(owner);
    action->SetName(name);
    action->SetCategory(category);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetActionList(list);
    return action;
}
