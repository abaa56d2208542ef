/*
 * Remembers a loaded value beside the text shown for it, and sets up such edits for millimetres.
 */
#include "editor/properties/LoadedSpinEdit.h"

#include "controls/FormParts.h"

VCL_DEFINE_CLASS(TLoadedSpinEdit, "TLoadedSpinEdit")

void TLoadedSpinEdit::LoadValue(int value)
{
    SetValue(value);
    FLoadedValue = value;
    // Read after SetValue, so that it is the text of the limited value. Typing that same text
    // again therefore still counts as unchanged.
    FLoadedText = Text();
}

int TLoadedSpinEdit::StoredValue() const
{
    return Text() == FLoadedText ? FLoadedValue : Value();
}

TLoadedSpinEdit* AddMillimetreEdit(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds,
                                   int min, int max)
{
    auto* edit = AddControl<TLoadedSpinEdit>(owner, parent, name, bounds);
    edit->SetValueRatio(10);
    edit->SetDisplayFormat(QStringLiteral("%.1f"));
    edit->SetIncrement(10);
    edit->SetMinValue(min);
    edit->SetMaxValue(max);
    return edit;
}
