#pragma once
// TSpinButton: a pair of arrow buttons, up over down, each half of the control's height.
// A left press on a half fires its event at once; held down, the half fires it again after
// InitRepeatPause and then every RepeatPause while the mouse stays on that half. The
// release, hiding or disabling the button ends the repeat.

#include "platform/ui/Control.h"

#include <QTimer>

namespace vcl {

class TSpinButton : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TSpinButton, TCustomControl)

    // Milliseconds from the press to the first repeat, and between repeats.
    static constexpr int InitRepeatPause = 400;
    static constexpr int RepeatPause = 100;

    // 20 x 25, takes no focus.
    explicit TSpinButton(TComponent* owner);
    ~TSpinButton() override;

    // Whether a held half is repeating (its timer runs).
    bool Repeating() const { return FRepeatTimer.isActive(); }
    // The pause before the next repeat, in milliseconds.
    int RepeatInterval() const { return FRepeatTimer.interval(); }
    // What the repeat timer runs: the held half fires its event while the mouse is on it,
    // and the pace becomes RepeatPause.
    void RepeatTick();

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class THalf { None, Up, Down };
    THalf HalfAt(int x, int y) const;
    void Fire(THalf half);
    void StopRepeat();

    THalf FHeldHalf = THalf::None;
    bool FMouseOnHeldHalf = false;
    QTimer FRepeatTimer;
};

} // namespace vcl
