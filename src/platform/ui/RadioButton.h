#pragma once
// TRadioButton: a radio button that is a component. The radio buttons of one parent are
// exclusive: checking one, by the user or by code, turns the others off (buttons on other
// widgets, nested ones included, are not touched). OnClick fires when the button becomes
// checked, by the user or by code; a click on a checked button and turning a button off
// fire nothing. Only the checked button of a parent is a tab stop; the arrow keys move to
// the next or previous enabled button of the parent and check it. "&" in the caption
// marks its accelerator.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <QRadioButton>

#include <vector>

namespace vcl {

class TRadioButton : public QRadioButton, public TComponent {
    Q_OBJECT
    VCL_CLASS(TRadioButton, TComponent)

    // 113 x 17, unchecked.
    explicit TRadioButton(TComponent* owner);
    ~TRadioButton() override;

    void SetName(const QString& name) override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    // Turning the checked button off leaves its parent with none checked.
    void SetChecked(bool value) { setChecked(value); }

    TNotifyEvent OnClick;

protected:
    // Fires OnClick.
    virtual void Click();
    // A click checks the button and never turns it off.
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Toggled(bool checked);
    // The radio buttons of the parent in their order, this one among them.
    std::vector<TRadioButton*> Siblings();
};

} // namespace vcl
