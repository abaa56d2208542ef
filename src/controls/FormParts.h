#pragma once
// The parts forms built in code are made of: the dialogs' font, group boxes, radio
// buttons and check boxes (Qt's own widgets, named as the form's components), labels that
// focus their edit box, edit boxes and plain panels.

#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

// "ＭＳ Ｐゴシック" of 12 pixels.
void SetDialogFont(QWidget* form);
QGroupBox* AddGroupBox(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds);
QRadioButton* AddRadioButton(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds);
QCheckBox* AddCheckBox(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds);
// A label owned by Owner at Left, Top on Parent; its accelerator focuses FocusControl.
vcl::TLabel* AddLabel(vcl::TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                      const QPoint& at, vcl::TComponent* focusControl = nullptr);
// An edit box owned by Owner on Parent.
template <typename TEditBox = vcl::TEdit>
TEditBox* AddEditBox(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds)
{
    auto* edit = new TEditBox(owner);
    edit->SetName(name);
    edit->setParent(parent);
    edit->setGeometry(bounds);
    return edit;
}
// A panel without caption or bevel, owned by Owner on Parent.
template <typename TPanelClass = vcl::TPanel>
TPanelClass* AddPlainPanel(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds)
{
    auto* panel = new TPanelClass(owner);
    panel->SetName(name);
    panel->setParent(parent);
    panel->setGeometry(bounds);
    panel->SetCaption(QString());
    panel->SetBevelOuter(vcl::TBevelCut::bvNone);
    return panel;
}
