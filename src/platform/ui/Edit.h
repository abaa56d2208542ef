#pragma once
// TCustomEdit: a one-line edit box, a host widget whose line edit fills it. OnChange
// follows every change of the text, from the user or from code.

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

    TNotifyEvent OnChange;

protected:
    QLineEdit* LineEdit() const override { return FEdit; }
    // Fires OnChange.
    virtual void Change();

    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* FEdit;
};

class TEdit : public TCustomEdit {
    Q_OBJECT
    VCL_CLASS(TEdit, TCustomEdit)

    using TCustomEdit::TCustomEdit;
};

} // namespace vcl
