#pragma once
// The parts forms built in code are made of: the dialogs' font, group boxes, radio
// buttons and check boxes (Qt's own widgets, named as the form's components), labels that
// focus their edit box, controls and plain panels.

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
// A control of the class owned by Owner at Bounds on Parent.
template <typename TControlClass>
TControlClass* AddControl(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds)
{
    auto* control = new TControlClass(owner);
    control->SetName(name);
    control->setParent(parent);
    control->setGeometry(bounds);
    return control;
}
// A panel without caption or bevel, owned by Owner on Parent.
template <typename TPanelClass = vcl::TPanel>
TPanelClass* AddPlainPanel(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds)
{
    auto* panel = AddControl<TPanelClass>(owner, parent, name, bounds);
    panel->SetCaption(QString());
    panel->SetBevelOuter(vcl::TBevelCut::bvNone);
    return panel;
}
