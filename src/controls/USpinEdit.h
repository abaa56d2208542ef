#pragma once
// TExSpinEdit: a numeric edit with up and down buttons. Its value is an integer in units
// of 1 / ValueRatio, shown as a decimal number by DisplayFormat (sizes in hundredths of a
// millimetre shown as millimetres, angles, percentages). A limit applies while MinValue or
// MaxValue is not 0.

#include "platform/ui/Edit.h"

namespace vcl {
class TSpinButton;
}

class TExSpinEdit : public vcl::TCustomEdit {
    Q_OBJECT
    VCL_CLASS(TExSpinEdit, vcl::TCustomEdit)

    // Text "0", Increment 1, DisplayFormat "%g", ValueRatio 1.
    explicit TExSpinEdit(vcl::TComponent* owner);
    ~TExSpinEdit() override;

    // The text times ValueRatio, rounded and limited; text that is no number counts as 0.
    int Value() const;
    // Shows the limited value divided by ValueRatio in DisplayFormat.
    void SetValue(int value);
    // Whether the text is empty, no number, or beyond the limits.
    bool IsInvalidValue() const;
    const QString& DisplayFormat() const { return FDisplayFormat; }
    // Shows a valid value again in the new format.
    void SetDisplayFormat(const QString& value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value) { FMinValue = value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value) { FMaxValue = value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool value) { FEditorEnabled = value; }
    // Values below 1 count as 1.
    int ValueRatio() const { return FValueRatio; }
    void SetValueRatio(int value) { FValueRatio = value; }

    vcl::TSpinButton* Button() const { return FButton; }

    // The smallest height that shows the font: shorter sizes are raised to it.
    int MinHeight() const;

    // Whether a typed character is taken.
    virtual bool IsValidChar(QChar key) const;
    // Value plus or minus Increment; a beep with ReadOnly.
    virtual void UpClick();
    virtual void DownClick();

    // Only while the editor is enabled and not read-only.
    void CutToClipboard() override;
    void PasteFromClipboard() override;

protected:
    // Refused characters are dropped with a beep.
    void KeyPress(QChar& key) override;
    // The arrow keys step the value, then go to the edit.
    void KeyDown(int& key, vcl::TShiftState shift) override;
    // Writes the value back: the text is limited and formatted again.
    void DoExit() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int Ratio() const;
    bool HasLimits() const { return FMinValue != 0 || FMaxValue != 0; }
    int Limited(int value) const;
    void StepBy(int delta);

    QString FDisplayFormat = QStringLiteral("%g");
    int FMinValue = 0;
    int FMaxValue = 0;
    int FIncrement = 1;
    bool FEditorEnabled = true;
    int FValueRatio = 1;
    vcl::TSpinButton* FButton;
};
