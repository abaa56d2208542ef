#pragma once
// TCustomEdit: a one-line edit box, a host widget whose line edit fills it. OnChange
// follows every change of the text, from the user or from code. The keys typed into the
// line edit go through KeyDown and KeyPress first, and its focus changes through DoEnter
// and DoExit.

#include "platform/ui/Control.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/EditText.h"

class QLineEdit;

namespace vcl {

// A character typed; a handler may set it to 0 to drop it.
using TKeyPressEvent = std::function<void(TObject* sender, QChar& key)>;

class TCustomEdit : public TCustomControl, public TEditText {
    Q_OBJECT
    VCL_CLASS(TCustomEdit, TCustomControl)

    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;

    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    // Shown in place of every character typed; 0 shows the text itself.
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar value);
    // Whether the user changed the text since it was last set from code or the flag cleared.
    bool Modified() const;
    void SetModified(bool value);
    // bsNone shows the text without the edit's frame.
    void SetBorderStyle(TBorderStyle value);
    // False keeps every input method away from the edit.
    void SetInputMethodEnabled(bool value);
    // Whether entering the edit selects its text.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }

    TNotifyEvent OnChange;
    TKeyPressEvent OnKeyPress;

protected:
    QLineEdit* LineEdit() const override { return FEdit; }
    // Fires OnChange.
    virtual void Change();
    // A character about to be typed; a Key set to 0 is dropped. Fires OnKeyPress.
    virtual void KeyPress(QChar& key);
    // The focus came: selects the text with AutoSelect unless the left button is down;
    // fires OnEnter.
    virtual void DoEnter();
    // The focus went: fires OnExit.
    virtual void DoExit();

    void resizeEvent(QResizeEvent* event) override;
    // The host passes keys on: the line edit's have been handled (eventFilter).
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key press of the line edit: KeyDown, the cut and paste keys, KeyPress. Answers
    // whether it was taken here.
    bool FilterKeyPress(QKeyEvent& event);

    QLineEdit* FEdit;
    bool FAutoSelect = true;
    QChar FPasswordChar;
};

class TEdit : public TCustomEdit {
    Q_OBJECT
    VCL_CLASS(TEdit, TCustomEdit)

    using TCustomEdit::TCustomEdit;
};

} // namespace vcl
