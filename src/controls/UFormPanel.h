#pragma once
// TFormPanel: a panel that shows a whole form inside itself, so that one window can show
// interchangeable editors and pages designed as separate forms. A base control may lie
// stretched under the hosted form, and the hosted form's help topic can answer F1.

#include "controls/UPanelLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"

#include <QPointer>

class TFormPanel : public vcl::TCustomPanel {
    Q_OBJECT
    VCL_CLASS(TFormPanel, vcl::TCustomPanel)

    explicit TFormPanel(vcl::TComponent* owner);
    // Removes the hosted form first: it is hidden, undocked and closed, never freed here.
    ~TFormPanel() override;

    // Shows Form inside the panel in place of the current one; the current one is hidden,
    // undocked and closed (its close events decide whether it goes). Null only removes the
    // current one; the form already hosted changes nothing.
    void EmbedForm(vcl::TCustomForm* form);
    vcl::TCustomForm* HostedForm() const { return FHostedForm.data(); }

    // A control stretched over the whole client area under the hosted form, or null; not
    // owned (the panel hears of its destruction).
    vcl::TCustomControl* BaseControl() const { return FLayout.BaseControl(); }
    void SetBaseControl(vcl::TCustomControl* control) { FLayout.SetBaseControl(control); }
    TAlignOffset* AlignOffset() const { return FLayout.AlignOffset(); }
    void SetAlignOffset(TAlignOffset* offset) { FLayout.AlignOffset()->Assign(offset); }
    // While set, F1 in the panel's form opens the hosted form's help topic when the hosted
    // form has one and the panel's form has none.
    bool TrapHelp() const { return FTrapHelp; }
    void SetTrapHelp(bool value);

    // Docks as every widget control does, then brings the panel's form to the front when it
    // is visible.
    void DockClient(QWidget* client, const vcl::TRect& screenRect, vcl::TAlign dropAlign,
                    QWidget* dropControl) override;

protected:
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    // The base control takes the whole rectangle; the children align inside it shrunk by
    // AlignOffset.
    void AlignControls(vcl::TRect& rect) override;

private:
    // The form the panel lies on, or null.
    vcl::TCustomForm* ParentForm() const;
    // WM_HELP sent to the panel's form: the hosted form's topic.
    void HelpHook(const vcl::tagMSG& message);

    bool FTrapHelp = false;
    // Cleared by Qt as well when the form goes: a form with the panel's owner is freed by that
    // owner without a word to the panel (a host whose constructor fails frees its pages so).
    QPointer<vcl::TCustomForm> FHostedForm;
    TPanelLayout FLayout{*this};
};
