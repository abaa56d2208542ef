#include "editor/properties/LoadedSpinEdit.h"

VCL_DEFINE_CLASS(TLoadedSpinEdit, "TLoadedSpinEdit")

void TLoadedSpinEdit::LoadValue(int value)
{
    SetValue(value);
    FLoadedValue = value;
    FLoadedText = Text();
}

int TLoadedSpinEdit::StoredValue() const
{
    return Text() == FLoadedText ? FLoadedValue : Value();
}
