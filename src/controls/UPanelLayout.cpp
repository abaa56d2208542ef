/*
 * Changes reach the panel as Realign calls, and Apply then reads the current base control and
 * offset, so no rectangle is kept between layouts.
 */
#include "controls/UPanelLayout.h"

TPanelLayout::TPanelLayout(vcl::TCustomControl& panel) : FPanel(panel), FAlignOffset(std::make_unique<TAlignOffset>())
{
    FAlignOffset->OnChange = [this](vcl::TObject*) { FPanel.Realign(); };
}

void TPanelLayout::SetBaseControl(vcl::TCustomControl* control)
{
    if (control == FBaseControl)
        return;
    // The old control stops being watched before the pointer moves on, because Notification
    // recognises a control only while FBaseControl holds it.
    if (FBaseControl)
        FBaseControl->RemoveFreeNotification(&FPanel);
    FBaseControl = control;
    if (control) {
        control->FreeNotification(&FPanel);
        control->lower();
    }
    FPanel.Realign();
}

void TPanelLayout::Apply(vcl::TRect& rect) const
{
    if (FBaseControl)
        FBaseControl->setGeometry(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    FAlignOffset->AdjustRect(rect);
}

void TPanelLayout::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    if (operation == vcl::TOperation::opRemove && component == FBaseControl) {
        FBaseControl = nullptr;
        FPanel.Realign();
    }
}
