#include "controls/UFormPanel.h"

#include "foundation/UHookComponent.h"

#include "platform/ui/Application.h"
#include "platform/ui/Docking.h"

const vcl::TClassInfo& TFormPanel::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TFormPanel>, QStringLiteral("TFormPanel"), [](auto& p) {
        p.Boolean(QStringLiteral("TrapHelp"), &TFormPanel::TrapHelp, &TFormPanel::SetTrapHelp).NoDefault();
        p.template Object<TAlignOffset>(QStringLiteral("AlignOffset"), &TFormPanel::AlignOffset,
                                        &TFormPanel::SetAlignOffset);
        p.template Component<vcl::TCustomControl>(QStringLiteral("BaseControl"), &TFormPanel::BaseControl,
                                                  &TFormPanel::SetBaseControl);
    });
    return info;
}

TFormPanel::TFormPanel(vcl::TComponent* owner) : vcl::TCustomPanel(owner)
{
    SetFullRepaint(false);
}

TFormPanel::~TFormPanel()
{
    SetTrapHelp(false);
    // The hosted form is not the panel's: it leaves before Qt frees the panel's children.
    EmbedForm(nullptr);
    DestroyComponents();
}

vcl::TCustomForm* TFormPanel::ParentForm() const
{
    return dynamic_cast<vcl::TCustomForm*>(window());
}

void TFormPanel::EmbedForm(vcl::TCustomForm* form)
{
    if (form == FHostedForm)
        return;
    if (vcl::TCustomForm* previous = FHostedForm.data()) {
        FHostedForm = nullptr;
        previous->RemoveFreeNotification(this);
        // Every ancestor of the last focused child remembers it, the panel too (even once
        // the focus has moved on outside the panel): that memory must not go with the form,
        // which may be freed while the window lives on.
        for (QWidget* last : {window()->focusWidget(), focusWidget()})
            if (last && previous->isAncestorOf(last))
                last->clearFocus();
        previous->Hide();
        vcl::ManualFloat(previous, vcl::TRect{-1, -1, -1, -1});
        previous->Close();
    }
    FHostedForm = form;
    if (!form)
        return;
    form->FreeNotification(this);
    form->setWindowFlag(Qt::FramelessWindowHint); // no border, also once it floats again
    vcl::ManualDock(form, this, nullptr, vcl::TAlign::alNone);
    vcl::SetAlignOf(form, vcl::TAlign::alClient);
    form->setGeometry(0, 0, Width(), Height());
    form->SetVisible(true);
    if (form->OnActivate)
        form->OnActivate(form);
}

void TFormPanel::DockClient(QWidget* client, const vcl::TRect& screenRect, vcl::TAlign dropAlign,
                            QWidget* dropControl)
{
    vcl::TCustomPanel::DockClient(client, screenRect, dropAlign, dropControl);
    vcl::TCustomForm* form = ParentForm();
    if (form && form->isVisible()) {
        form->raise();
        form->activateWindow();
    }
}

void TFormPanel::SetTrapHelp(bool value)
{
    if (value == FTrapHelp)
        return;
    FTrapHelp = value;
    if (value)
        SendMessageHooks().AddHook(this, [this](vcl::tagMSG& message) { HelpHook(message); });
    else
        SendMessageHooks().RemoveHook(this);
}

void TFormPanel::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomPanel::Notification(component, operation);
    if (operation == vcl::TOperation::opRemove && component == FHostedForm)
        FHostedForm = nullptr;
    FLayout.Notification(component, operation);
}

void TFormPanel::AlignControls(vcl::TRect& rect)
{
    FLayout.Apply(rect);
    vcl::TCustomPanel::AlignControls(rect);
}

void TFormPanel::HelpHook(const vcl::tagMSG& message)
{
    // Help asked of the panel's form itself; within the hosted form that form answers.
    vcl::TCustomForm* form = ParentForm();
    if (message.message != vcl::WM_HELP || !FHostedForm || FHostedForm->HelpContext() == 0 || !form ||
        form->HelpContext() != 0 || message.hwnd != vcl::WindowHandle(form))
        return;
    if (vcl::Application)
        vcl::Application->HelpContext(FHostedForm->HelpContext());
}
