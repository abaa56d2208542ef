#pragma once
// The system's tool bar and tool button. TToolBarEx clicks a button by its accelerator
// only with Alt held, so that plain letter keys on its form never click a tool button.
// TToolButtonEx keeps its own values when its action changes: only the values it still
// has at their defaults follow the action.

#include "platform/ui/ToolBar.h"

class TToolBarEx : public vcl::TToolBar {
    Q_OBJECT
    VCL_CLASS(TToolBarEx, vcl::TToolBar)

    using vcl::TToolBar::TToolBar;

    // Alt with the letter: the tool bar's own handling. A plain key goes on to the child
    // controls, none of which takes dialog characters: it is not used. The bar itself
    // asks for no keys that would change this.
    bool DialogChar(int key, vcl::TShiftState shift) override;
};

class TToolButtonEx : public vcl::TToolButton {
    VCL_CLASS(TToolButtonEx, vcl::TToolButton)

    using vcl::TToolButton::TToolButton;

protected:
    // Always with CheckDefaults.
    void ActionChange(vcl::TObject* sender, bool checkDefaults) override;
};
