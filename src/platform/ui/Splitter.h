#pragma once
// TSplitter: a thin bar, aligned to a side of its parent, that the user drags to resize the
// control aligned to the same side just before it (the one whose edge touches the bar).
// The control keeps at least MinSize, and so does the room left for the others; the new
// size takes effect while dragging, and OnMoved fires when the button is released after a
// change. Left and right bars are 3 pixels wide with the horizontal split cursor, top and
// bottom ones 3 pixels high with the vertical one.

#include "platform/ui/Control.h"

#include <QPointer>

#include <algorithm>

namespace vcl {

class TSplitter : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TSplitter, TCustomControl)

    // Aligned left, 3 pixels wide, MinSize 30.
    explicit TSplitter(TComponent* owner);
    ~TSplitter() override;

    // Also turns the bar and its cursor to the side's direction.
    void SetAlign(TAlign align);
    int MinSize() const { return FMinSize; }
    void SetMinSize(int value) { FMinSize = std::max(value, 1); }

    TNotifyEvent OnMoved;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint() override;

private:
    bool Horizontal() const;
    // The sibling the bar resizes; null when none touches it.
    QWidget* FindControl() const;
    // The size along the bar's direction.
    int SizeOf(const QWidget* widget) const;
    // The largest size the control may take, leaving MinSize: of the control filling the
    // rest when there is one, else of the parent less the others on the same axis.
    int MaxSize() const;

    QPointer<QWidget> FControl;
    QPoint FDownPos;
    int FDownSize = 0;
    int FMinSize = 30;
    bool FMoved = false;
};

} // namespace vcl
