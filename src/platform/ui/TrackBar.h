#pragma once
// TTrackBar: a slider that is a component. Position lies between Min and Max (0 to 10
// unless set); LineSize is the arrow-key step, PageSize the page-key step, Frequency the
// distance of the tick marks. OnChange follows every change of the position, by the
// user or by code, also when a narrower range moves it.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <QSlider>

namespace vcl {

enum class TTrackBarOrientation { trHorizontal, trVertical };
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };

class TTrackBar : public QSlider, public TComponent {
    Q_OBJECT
    VCL_CLASS(TTrackBar, TComponent)

    // 150 x 45, horizontal, 0 to 10 at 0, line size 1, page size 2, a tick every step
    // below the slider.
    explicit TTrackBar(TComponent* owner);
    ~TTrackBar() override;

    void SetName(const QString& name) override;

    int Min() const { return minimum(); }
    void SetMin(int value);
    int Max() const { return maximum(); }
    void SetMax(int value);
    int Position() const { return value(); }
    // Taken into the range.
    void SetPosition(int position) { setValue(position); }
    int LineSize() const { return singleStep(); }
    void SetLineSize(int value) { setSingleStep(value); }
    int PageSize() const { return pageStep(); }
    void SetPageSize(int value) { setPageStep(value); }
    int Frequency() const { return tickInterval(); }
    void SetFrequency(int value) { setTickInterval(value); }
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark value);
    TTrackBarOrientation Orientation() const;
    void SetOrientation(TTrackBarOrientation value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& hint);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

    TNotifyEvent OnChange;

protected:
    // Fires OnChange.
    virtual void Changed();

private:
    TTickMark FTickMarks = TTickMark::tmBottomRight;
    QString FHint;
};

} // namespace vcl
