#pragma once
// TCheckBox: a check box that is a component. Its state is unchecked, checked or grayed;
// a click (or the space key, or the caption's "&" accelerator) toggles it: unchecked to
// checked, or to grayed with AllowGrayed; checked to unchecked; grayed to checked. OnClick
// follows every change of the state, by the user or by code. Alignment taRightJustify puts
// the caption right of the box, taLeftJustify left of it.

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/ui/ControlTypes.h"

#include <QCheckBox>

namespace vcl {

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public QCheckBox, public TComponent {
    Q_OBJECT
    VCL_CLASS(TCheckBox, TComponent)

    // 97 x 17, unchecked, the caption right of the box.
    explicit TCheckBox(TComponent* owner);
    ~TCheckBox() override;

    void SetName(const QString& name) override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return State() == TCheckBoxState::cbChecked; }
    // cbChecked or cbUnchecked.
    void SetChecked(bool value);
    TCheckBoxState State() const;
    // A grayed state may be set whatever AllowGrayed says; AllowGrayed governs the toggle.
    void SetState(TCheckBoxState value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    // taLeftJustify or taRightJustify (taCenter counts as the latter).
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

    TNotifyEvent OnClick;

protected:
    // Fires OnClick.
    virtual void Click();
    // The toggle of the user's click.
    void nextCheckState() override;
    // The caption reads left to right on either side of the box.
    void paintEvent(QPaintEvent* event) override;

private:
    bool FAllowGrayed = false;
    TAlignment FAlignment = TAlignment::taRightJustify;
};

} // namespace vcl
