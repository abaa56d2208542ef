#pragma once
// TLoadedSpinEdit: a spin edit that gives back the value it was loaded with while the user
// has not changed its text. The edit shows a loaded value limited to its range, as every
// spin edit does; an object whose value lies outside the range (made by other means) keeps
// it through an OK that did not touch the edit. A changed text gives the limited value.

#include "controls/USpinEdit.h"

class TLoadedSpinEdit : public TExSpinEdit {
    Q_OBJECT
    VCL_CLASS(TLoadedSpinEdit, TExSpinEdit)

    using TExSpinEdit::TExSpinEdit;

    void LoadValue(int value);
    // The loaded value while the text is the one shown at loading, else Value.
    int StoredValue() const;

private:
    int FLoadedValue = 0;
    QString FLoadedText;
};

// An edit owned by Owner at Bounds on Parent of values in 0.1 mm, shown in mm with one
// decimal and stepping by 1 mm, limited to Min .. Max.
TLoadedSpinEdit* AddMillimetreEdit(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds,
                                   int min, int max);
