#pragma once
// The parts the album dialogs share: OK, "キャンセル" and help buttons, and actions of a
// category placed on a list.

#include "controls/FormParts.h"

#include <QRect>
#include <QString>

class TFramedSpeedButton;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TComponent;
} // namespace vcl

// OK (default, modal result OK) at Bounds.
vcl::TBitBtn* AddOkButton(vcl::TComponent* owner, QWidget* parent, const QRect& bounds);
// "キャンセル" (cancel, modal result Cancel) at Bounds.
vcl::TBitBtn* AddCancelButton(vcl::TComponent* owner, QWidget* parent, const QRect& bounds);
// The help button "btnHelp" on its panel "pnlHelp" at Bounds.
TFramedSpeedButton* AddHelpButton(vcl::TComponent* owner, QWidget* parent, const QRect& bounds);
// An action of List with its category and caption (and hint).
vcl::TAction* AddAction(vcl::TComponent* owner, vcl::TActionList* list, const QString& name, const QString& category,
                        const QString& caption, const QString& hint = QString());
