#pragma once
// TCustomEdit: a one-line edit box, a host widget whose line edit fills it. MaxLength
// limits what the user types, in CP932 bytes as the class library's edit boxes count
// (0: no limit); text set from code is taken whole. OnChange follows every change of the
// text, from the user or from code.

#include "platform/ui/Control.h"
#include "platform/ui/EditText.h"

class QLineEdit;

namespace vcl {

class TCustomEdit : public TCustomControl, public TEditText {
    Q_OBJECT
    VCL_CLASS(TCustomEdit, TCustomControl)

    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;

    QString Text() const;
    void SetText(const QString& text);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int maxLength);

    TNotifyEvent OnChange;

protected:
    QLineEdit* LineEdit() const override { return FEdit; }
    // Fires OnChange.
    virtual void Change();

    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* FEdit;
    int FMaxLength = 0;
};

class TEdit : public TCustomEdit {
    Q_OBJECT
    VCL_CLASS(TEdit, TCustomEdit)

    using TCustomEdit::TCustomEdit;
};

} // namespace vcl
