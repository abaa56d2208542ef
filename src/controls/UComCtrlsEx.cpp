/*
 * Both overrides change one thing and defer to the platform: keys without Alt are dropped, and
 * checkDefaults is replaced by true.
 */
#include "controls/UComCtrlsEx.h"

VCL_DEFINE_CLASS(TToolBarEx, "TToolBarEx")

bool TToolBarEx::DialogChar(int key, vcl::TShiftState shift)
{
    if (!shift.Contains(vcl::TShiftStateFlag::ssAlt))
        return false;
    return vcl::TToolBar::DialogChar(key, shift);
}

VCL_DEFINE_CLASS(TToolButtonEx, "TToolButtonEx")

void TToolButtonEx::ActionChange(vcl::TObject* sender, bool)
{
    vcl::TToolButton::ActionChange(sender, true);
}
