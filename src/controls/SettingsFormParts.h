#pragma once
// The parts the settings forms are built of: group boxes, radio buttons and check boxes
// (Qt's own widgets, named as the form's components), labels that focus their edit box,
// and edit boxes.

#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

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
