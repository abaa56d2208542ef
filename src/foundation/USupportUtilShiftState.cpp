// The shift state of the support unit: the modifiers and buttons of the last input
// event noted, kept for the GUI thread.
#include "foundation/USupportUtil.h"

#include "platform/ui/Control.h"

namespace {
vcl::TShiftState LastInputShiftState;
}

vcl::TShiftState GetShiftState()
{
    return LastInputShiftState;
}

void NoteInputShiftState(vcl::TShiftState shift)
{
    LastInputShiftState = shift;
}
