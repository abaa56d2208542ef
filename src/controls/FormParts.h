#pragma once
// The parts forms built in code are made of: the dialogs' font, labels that focus their
// edit box, controls, captioned controls and plain panels.

#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

// "ＭＳ Ｐゴシック" of 12 pixels.
void SetDialogFont(QWidget* form);
// Takes the input method off an edit box (and the line edit inside it): only plain
// keyboard characters reach it.
void SetInputMethodOff(QWidget* edit);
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
// The same with a caption (buttons, check boxes, radio buttons, group boxes).
template <typename TControlClass>
TControlClass* AddCaptionedControl(vcl::TComponent* owner, QWidget* parent, const QString& name,
                                   const QString& caption, const QRect& bounds)
{
    auto* control = AddControl<TControlClass>(owner, parent, name, bounds);
    control->SetCaption(caption);
    return control;
}
// The same with a hint (speed buttons and the other controls with SetHint).
template <typename TControlClass>
TControlClass* AddHintedControl(vcl::TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                                const QRect& bounds, const QString& hint)
{
    auto* control = AddCaptionedControl<TControlClass>(owner, parent, name, caption, bounds);
    control->SetHint(hint);
    return control;
}

// A panel without caption or bevel, owned by Owner on Parent.
template <typename TPanelClass = vcl::TPanel>
TPanelClass* AddPlainPanel(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds)
{
    auto* panel = AddCaptionedControl<TPanelClass>(owner, parent, name, QString(), bounds);
    panel->SetBevelOuter(vcl::TBevelCut::bvNone);
    return panel;
}
